// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/HidrawControlTransfer.h"

#include <libusb.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

std::optional<int> ReadNumber(const fs::path& file, int base) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The sysfs directory of the HID device behind hidraw node `name`, resolved.
std::optional<fs::path> HidDeviceDir(const fs::path& sysfsRoot, const std::string& name) {
    std::error_code ec;
    fs::path resolved = fs::canonical(sysfsRoot / "class" / "hidraw" / name / "device", ec);
    if (ec) return std::nullopt;
    return resolved;
}

// Undoes the detaching of the kernel driver and frees libusb on every way out.
class LibusbSession {
public:
    LibusbSession() { ok_ = libusb_init(&context_) == 0; }
    ~LibusbSession() {
        if (handle_ != nullptr) {
            if (claimed_) libusb_release_interface(handle_, interface_);
            if (detached_) libusb_attach_kernel_driver(handle_, interface_);
            libusb_close(handle_);
        }
        if (ok_) libusb_exit(context_);
    }
    LibusbSession(const LibusbSession&) = delete;
    LibusbSession& operator=(const LibusbSession&) = delete;

    bool OpenAt(int bus, int address) {
        if (!ok_) return false;
        libusb_device** list = nullptr;
        ssize_t count = libusb_get_device_list(context_, &list);
        if (count < 0) return false;
        for (ssize_t i = 0; i < count && handle_ == nullptr; ++i) {
            libusb_device* dev = list[i];
            if (libusb_get_bus_number(dev) == bus && libusb_get_device_address(dev) == address)
                if (libusb_open(dev, &handle_) != 0) handle_ = nullptr;
        }
        libusb_free_device_list(list, 1);
        return handle_ != nullptr;
    }

    bool Claim(int interfaceNumber) {
        interface_ = interfaceNumber;
        if (libusb_kernel_driver_active(handle_, interface_) == 1) {
            if (libusb_detach_kernel_driver(handle_, interface_) != 0) return false;
            detached_ = true;
        }
        claimed_ = libusb_claim_interface(handle_, interface_) == 0;
        return claimed_;
    }

    libusb_device_handle* Handle() const { return handle_; }

private:
    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    bool ok_ = false;
    bool claimed_ = false;
    bool detached_ = false;
    int interface_ = 0;
};

}  // namespace

HidrawControlTransfer::HidrawControlTransfer(std::string sysfsRoot)
    : sysfsRoot_(std::move(sysfsRoot)) {}

std::optional<HidrawControlTransfer::Location> HidrawControlTransfer::Locate(
    const std::string& hidrawPath) const {
    const std::string name = fs::path(hidrawPath).filename().string();
    if (name.rfind("hidraw", 0) != 0) return std::nullopt;
    auto hidDir = HidDeviceDir(sysfsRoot_, name);
    if (!hidDir) return std::nullopt;
    // .../<usb device>/<usb interface>/<hid device>
    const fs::path interfaceDir = hidDir->parent_path();
    const fs::path usbDeviceDir = interfaceDir.parent_path();
    auto interfaceNumber = ReadNumber(interfaceDir / "bInterfaceNumber", 16);
    auto bus = ReadNumber(usbDeviceDir / "busnum", 10);
    auto address = ReadNumber(usbDeviceDir / "devnum", 10);
    if (!interfaceNumber || !bus || !address) return std::nullopt;
    return Location{interfaceDir.string(), *bus, *address, *interfaceNumber};
}

std::optional<std::string> HidrawControlTransfer::FindHidraw(
    const Location& where, std::chrono::milliseconds timeout) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    const fs::path classDir = fs::path(sysfsRoot_) / "class" / "hidraw";
    for (;;) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(classDir, ec)) {
            const std::string name = entry.path().filename().string();
            auto hidDir = HidDeviceDir(sysfsRoot_, name);
            if (hidDir && hidDir->parent_path() == fs::path(where.interfaceDir))
                return "/dev/" + name;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool HidrawControlTransfer::SendOutputReport(const Location& where,
                                             std::span<const std::uint8_t> report,
                                             std::chrono::milliseconds timeout) const {
    LibusbSession usb;
    if (!usb.OpenAt(where.bus, where.address) || !usb.Claim(where.interfaceNumber)) return false;
    constexpr std::uint8_t kClassInterfaceOut = 0x21;
    constexpr std::uint8_t kSetReport = 0x09;
    constexpr std::uint16_t kOutputReportId0 = 0x0200;
    std::vector<unsigned char> data(report.begin(), report.end());
    int sent = libusb_control_transfer(
        usb.Handle(), kClassInterfaceOut, kSetReport, kOutputReportId0,
        static_cast<std::uint16_t>(where.interfaceNumber), data.data(),
        static_cast<std::uint16_t>(data.size()), static_cast<unsigned>(timeout.count()));
    return sent == static_cast<int>(data.size());
}

}  // namespace orv
