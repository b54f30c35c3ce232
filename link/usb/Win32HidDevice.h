// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HID device on Windows. The bridge is not looked for there yet: the
// list of bridges is empty, so a connect goes on to the serial ports.

#include "link/usb/HidDevice.h"

namespace orv {

class Win32HidDevice final : public HidDevice {
public:
    std::vector<std::string> Enumerate() override { return {}; }
    bool Open(const std::string&) override { return false; }
    bool IsOpen() const override { return false; }
    std::optional<HidIdentity> Identity() override { return std::nullopt; }
    int ReadReport(std::span<std::uint8_t, kHidReportSize>, std::chrono::milliseconds) override {
        return -1;
    }
    bool WriteReport(std::span<const std::uint8_t, kHidReportSize>) override { return false; }
    bool SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize>) override {
        return false;
    }
    void Close() override {}
};

}  // namespace orv
