// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bridge's HID device through hidapi (hidraw backend), with the UART
// configuration sent on the control pipe through libusb (HidrawControlTransfer).
//
// hidapi is not thread-safe: one thread may sit in hid_read_timeout, everything
// else goes through one mutex.

#include <atomic>
#include <mutex>
#include <string>

#include "link/usb/HidDevice.h"
#include "link/usb/HidrawControlTransfer.h"

struct hid_device_;

namespace orv {

class HidapiDevice : public HidDevice {
public:
    HidapiDevice();
    ~HidapiDevice() override;
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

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
    void CloseLocked();

    mutable std::mutex mutex_;
    std::atomic<hid_device_*> device_{nullptr};  // read by the reader without the mutex
    std::string path_;
    HidrawControlTransfer control_;
};

}  // namespace orv
