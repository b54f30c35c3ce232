// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HID device on Windows, through the system's HID API (hid.dll) and
// SetupAPI: the bridges are the present HID interfaces with the bridge's
// vendor and product id, reports go through overlapped reads and writes of
// the device (the report id, 0, first), and the UART configuration is a
// SET_REPORT on the control pipe (HidD_SetOutputReport). Unlike hidraw, the
// transfer leaves the device open.
//
// Threads as HidDevice says: one thread may sit in ReadReport while others
// write; each call has its own OVERLAPPED.

#include <atomic>
#include <mutex>
#include <string>

#include "link/usb/HidDevice.h"

namespace orv {

class Win32HidDevice final : public HidDevice {
public:
    Win32HidDevice() = default;
    Win32HidDevice(const Win32HidDevice&) = delete;
    Win32HidDevice& operator=(const Win32HidDevice&) = delete;
    ~Win32HidDevice() override;

    std::vector<std::string> Enumerate() override;
    bool Open(const std::string& path) override;
    bool IsOpen() const override;
    std::optional<HidIdentity> Identity() override;
    int ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                   std::chrono::milliseconds timeout) override;
    bool WriteReport(std::span<const std::uint8_t, kHidReportSize> report) override;
    bool SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) override;
    void Close() override;

private:
    mutable std::mutex mutex_;        // around everything but the read's wait
    std::atomic<void*> handle_{nullptr};
};

}  // namespace orv
