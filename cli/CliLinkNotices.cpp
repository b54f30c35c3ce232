// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliLinkNotices.h"

#include <array>
#include <utility>

namespace orv::cli {

// Carries the link's notices from the threads that post them to the thread that calls Take, and
// writes messages and progress to the error stream. One mutex covers the queue, the mute flag and
// the progress display, so a line and a progress update do not mix. After Mute, lines and progress
// are dropped, but posted notices still queue.
void CliLinkNotices::Post(const PostedNotice& notice) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(notice);
    }
    posted_.notify_all();
}

void CliLinkNotices::ShowMessage(const LinkMessage& message) {
    Say(message.english);
}

void CliLinkNotices::ProgressArmed(int steps) {
    std::lock_guard lock(mutex_);
    if (!muted_) progress_.Armed(steps);
}

void CliLinkNotices::ProgressStep(int step) {
    std::lock_guard lock(mutex_);
    if (!muted_) progress_.Step(step);
}

void CliLinkNotices::ProgressBusy() {
    std::lock_guard lock(mutex_);
    if (!muted_) progress_.Busy();
}

std::optional<PostedNotice> CliLinkNotices::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // The predicate is tested again after each wake-up, so a spurious one cannot lead to front()
    // on an empty queue.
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
    if (muted_) return;
    progress_.BreakLine();
    err_ << "orv-cli: " << line << "\n" << std::flush;
}

void CliLinkNotices::Mute() {
    std::lock_guard lock(mutex_);
    muted_ = true;
}

}  // namespace orv::cli
