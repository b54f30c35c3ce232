// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <thread>

namespace orv {
namespace {

// hidraw0 < hidraw2 < hidraw10: shorter paths first, then alphabetical.
bool NaturalLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

constexpr std::chrono::milliseconds kControlTimeout{1000};
// The kernel's HID driver comes back and udev sets the node's permissions
// within a few hundred milliseconds of the rebinding.
constexpr std::chrono::milliseconds kReappearTimeout{3000};

}  // namespace

HidapiDevice::HidapiDevice() {
    hid_init();
}

HidapiDevice::~HidapiDevice() {
    Close();
}

std::vector<std::string> HidapiDevice::Enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    hid_device_info* list = hid_enumerate(kBridgeVendorId, kBridgeProductId);
    for (hid_device_info* info = list; info != nullptr; info = info->next)
        if (info->path != nullptr) paths.emplace_back(info->path);
    hid_free_enumeration(list);
    std::sort(paths.begin(), paths.end(), NaturalLess);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool HidapiDevice::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    device_ = hid_open_path(path.c_str());
    if (device_.load() == nullptr) return false;
    path_ = path;
    return true;
}

bool HidapiDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

std::optional<HidIdentity> HidapiDevice::Identity() {
    std::lock_guard lock(mutex_);
    if (device_ == nullptr) return std::nullopt;
    hid_device_info* info = hid_get_device_info(device_);  // owned by the handle
    if (info == nullptr) return std::nullopt;
    return HidIdentity{info->vendor_id, info->product_id, info->release_number};
}

int HidapiDevice::ReadReport(std::span<std::uint8_t, kHidReportSize> report,
                             std::chrono::milliseconds timeout) {
    // The one call made without the mutex: hidapi allows a single reader
    // alongside the other calls, and a reader holding the mutex would stall
    // every write for the length of its wait.
    hid_device_* device = device_;
    if (device == nullptr) return -1;
    int got =
        hid_read_timeout(device, report.data(), report.size(), static_cast<int>(timeout.count()));
    return got < 0 ? -1 : got;
}

bool HidapiDevice::WriteReport(std::span<const std::uint8_t, kHidReportSize> report) {
    std::lock_guard lock(mutex_);
    if (device_ == nullptr) return false;
    // hidapi takes the report id first; the bridge uses none, which is id 0.
    std::array<unsigned char, kHidReportSize + 1> buffer{};
    std::copy(report.begin(), report.end(), buffer.begin() + 1);
    return hid_write(device_, buffer.data(), buffer.size()) == static_cast<int>(buffer.size());
}

bool HidapiDevice::SendUartConfiguration(std::span<const std::uint8_t, kHidReportSize> config) {
    std::lock_guard lock(mutex_);
    if (device_ == nullptr) return false;
    auto where = control_.Locate(path_);
    if (!where) return false;
    // The transfer unbinds the kernel driver, which takes the hidraw node away:
    // close it now and open the node that comes back.
    CloseLocked();
    const bool sent = control_.SendOutputReport(*where, config, kControlTimeout);
    auto again = control_.FindHidraw(*where, kReappearTimeout);
    if (!again) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kReappearTimeout;
    hid_device* reopened = nullptr;
    while ((reopened = hid_open_path(again->c_str())) == nullptr && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // udev still at work
    if (reopened == nullptr) return false;
    device_ = reopened;
    path_ = *again;
    return sent;
}

void HidapiDevice::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void HidapiDevice::CloseLocked() {
    if (hid_device* open = device_.exchange(nullptr)) hid_close(open);
}

}  // namespace orv
