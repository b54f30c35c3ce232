// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HID side of the USB-to-UART bridge: what the bridge layer (UsbBridge)
// needs from a HID device and nothing more. The product uses HidapiDevice
// (hidraw); tests use a fake wired to the virtual processor.
//
// One object reaches one open device at a time. Threads: one thread may sit in
// ReadReport while others call WriteReport; Enumerate, Open,
// SendUartConfiguration and Close must not overlap a ReadReport (UsbBridge
// stops its receive thread around them).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv {

inline constexpr std::uint16_t kBridgeVendorId = 0x1A86;
inline constexpr std::uint16_t kBridgeProductId = 0xE010;
// Reports of the bridge are 32 bytes in both directions and carry no report id.
inline constexpr std::size_t kHidReportSize = 32;

using HidReport = std::array<std::uint8_t, kHidReportSize>;

struct HidIdentity {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Paths of the bridge devices present now, in a stable order.
    virtual std::vector<std::string> Enumerate() = 0;
    // Opens the device at `path`; a device that is already open is closed first.
    virtual bool Open(const std::string& path) = 0;
    virtual bool IsOpen() const = 0;
    virtual std::optional<HidIdentity> Identity() = 0;
    // Waits up to `timeout` for one input report and stores it (without any
    // report-id prefix) at the start of `report`. Returns the number of bytes
    // read (1..32; fewer than 32 is a short read), 0 on time-out, and -1 when the
    // device is gone or not open.
    virtual int ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                           std::chrono::milliseconds timeout) = 0;
    // Sends one 32-byte output report; true when the whole report was taken.
    virtual bool WriteReport(std::span<const std::uint8_t, kHidReportSize> report) = 0;
    // Sends the bridge's 32-byte UART configuration as a class SET_REPORT
    // (Output, report id 0) on the control pipe; true when it was delivered.
    virtual bool SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) = 0;
    virtual void Close() = 0;
};

}  // namespace orv
