#include "cli/CliLinkNotices.h"

#include <array>
#include <utility>

#include "link/usb/UsbPort.h"

namespace orv::cli {

std::string EnglishMessage(const std::string& text) {
    static const std::array<std::pair<std::string_view, std::string_view>, 5> kUsbMessages = {{
        {kUsbOpenFailed, "USB open failed!"},
        {kUsbIdentityFailed, "Could not read the device's VID and PID"},
        {kUsbWrongIdentity, "The device's VID and PID are wrong"},
        {kUsbThreadFailed, "The USB receive thread could not start!"},
        {kUsbNotConnected, "The device is not connected"},
    }};
    for (const auto& [chinese, english] : kUsbMessages)
        if (text == chinese) return std::string(english);
    return text;
}

void CliLinkNotices::Post(const PostedNotice& notice) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(notice);
    }
    posted_.notify_all();
}

void CliLinkNotices::ShowMessage(const std::string& text, const std::string&) {
    Say(EnglishMessage(text));
}

void CliLinkNotices::ProgressArmed(int steps) {
    std::lock_guard lock(mutex_);
    progress_.Armed(steps);
}

void CliLinkNotices::ProgressStep(int step) {
    std::lock_guard lock(mutex_);
    progress_.Step(step);
}

void CliLinkNotices::ProgressBusy() {
    std::lock_guard lock(mutex_);
    progress_.Busy();
}

std::optional<PostedNotice> CliLinkNotices::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, wait, [this] { return !queue_.empty(); })) return std::nullopt;
    PostedNotice notice = queue_.front();
    queue_.pop_front();
    return notice;
}

void CliLinkNotices::SetActivity(std::string activity) {
    std::lock_guard lock(mutex_);
    progress_.SetActivity(std::move(activity));
}

void CliLinkNotices::Say(const std::string& line) {
    std::lock_guard lock(mutex_);
    progress_.BreakLine();
    err_ << "orv-cli: " << line << "\n" << std::flush;
}

}  // namespace orv::cli
