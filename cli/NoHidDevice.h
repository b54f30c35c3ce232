// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A HID device layer that finds no bridge: the USB side of a connect when the
// command line names the serial ports to use (--port), which are then the
// only candidates.

#include "link/usb/HidDevice.h"

namespace orv::cli {

class NoHidDevice : public HidDevice {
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

}  // namespace orv::cli
