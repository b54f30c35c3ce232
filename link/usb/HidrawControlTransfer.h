// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class SET_REPORT of type Output on the control pipe of the USB interface
// behind a hidraw node. hidraw itself cannot send one to this bridge: the kernel
// routes every Output report written to hidraw (write() and HIDIOCSOUTPUT) down
// the interrupt OUT endpoint when the device has one, and the bridge takes its
// UART configuration only on the control pipe. So the request goes through
// libusb-1.0: the kernel's HID driver is detached from the interface for the
// transfer and attached again afterwards.
//
// Detaching the driver removes the hidraw node; attaching it creates a new one,
// possibly under another number. The caller therefore closes its hidraw handle
// first and finds the node again with FindHidraw afterwards. The USB interface
// is named by its sysfs directory, which stays the same across the rebinding.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv {

class HidrawControlTransfer {
public:
    struct Location {
        std::string interfaceDir;  // sysfs directory of the USB interface
        int bus = 0;               // USB bus number
        int address = 0;           // device address on that bus
        int interfaceNumber = 0;
    };

    // `sysfsRoot` is "/sys" on a running system; tests pass a directory tree
    // built like it.
    explicit HidrawControlTransfer(std::string sysfsRoot = "/sys");

    // Where the hidraw node `hidrawPath` (for example /dev/hidraw3) sits on USB.
    std::optional<Location> Locate(const std::string& hidrawPath) const;
    // The /dev path of the hidraw node now bound to the interface, waiting up to
    // `timeout` for it to appear.
    std::optional<std::string> FindHidraw(const Location& where,
                                          std::chrono::milliseconds timeout) const;
    // Sends `report` as SET_REPORT (bmRequestType 0x21, bRequest 0x09, wValue
    // 0x0200, wIndex = the interface number); true when all of it was taken.
    bool SendOutputReport(const Location& where, std::span<const std::uint8_t> report,
                          std::chrono::milliseconds timeout) const;

private:
    std::string sysfsRoot_;
};

}  // namespace orv
