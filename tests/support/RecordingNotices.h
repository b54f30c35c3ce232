// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A LinkNotices for tests that remembers every notice, message box and
// progress call. Every call is thread-safe, so a link worker may post while
// the test reads. A test can wait for a notice (WaitFor), or take the posted
// notices one by one as a window thread takes its messages (Take). Switches
// set the main-window and shown-tab conditions some replies depend on.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link/LinkNotices.h"

namespace orv {

// A notice in GoogleTest's failure output.
inline void PrintTo(const PostedNotice& n, std::ostream* os) {
    *os << "{notice " << static_cast<int>(n.notice) << ", link " << static_cast<int>(n.link)
        << ", probe " << n.probe << ", reply " << n.replyCode << "}";
}

}  // namespace orv

namespace orv::test {

class RecordingNotices : public LinkNotices {
public:
    std::atomic<bool> hasMainWindow{true};
    std::atomic<bool> systemPageShown{false};

    void Post(const PostedNotice& notice) override {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(notice);
            untaken_.push_back(notice);
        }
        changed_.notify_all();
    }
    // Boxes keep the English form; Shown keeps both.
    void ShowMessage(const LinkMessage& message) override {
        std::lock_guard lock(mutex_);
        boxes_.emplace_back(message.english, kLinkMessageCaption);
        shown_.push_back(message);
    }
    void ProgressArmed(int steps) override {
        std::lock_guard lock(mutex_);
        armed_.push_back(steps);
    }
    void ProgressStep(int step) override {
        std::lock_guard lock(mutex_);
        steps_.push_back(step);
    }
    void ProgressBusy() override {
        std::lock_guard lock(mutex_);
        ++busy_;
    }
    bool HasMainWindow() const override { return hasMainWindow; }
    bool SystemPageShown() const override { return systemPageShown; }

    // The n-th (1-based) notice `notice` posted so far, waiting up to
    // `timeout` for it.
    std::optional<PostedNotice> WaitFor(Notice notice, std::chrono::milliseconds timeout,
                                        int n = 1) {
        std::unique_lock lock(mutex_);
        std::optional<PostedNotice> found;
        changed_.wait_for(lock, timeout, [&] {
            int seen = 0;
            for (const PostedNotice& p : posted_)
                if (p.notice == notice && ++seen == n) found = p;
            return found.has_value();
        });
        return found;
    }
    // The oldest notice not taken yet, waiting up to `timeout` for one.
    std::optional<PostedNotice> Take(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [this] { return !untaken_.empty(); }))
            return std::nullopt;
        const PostedNotice n = untaken_.front();
        untaken_.pop_front();
        return n;
    }

    // Every notice posted since the start or the last ClearPosted, in order.
    std::vector<PostedNotice> Posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    int Count(Notice notice) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const PostedNotice& p : posted_) n += p.notice == notice;
        return n;
    }
    // Forgets the notices posted so far (taken or not).
    void ClearPosted() {
        std::lock_guard lock(mutex_);
        posted_.clear();
        untaken_.clear();
    }
    // The message boxes as (text, caption), and their texts alone.
    std::vector<std::pair<std::string, std::string>> Boxes() const {
        std::lock_guard lock(mutex_);
        return boxes_;
    }
    std::vector<LinkMessage> Shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& box : boxes_) texts.push_back(box.first);
        return texts;
    }
    std::vector<int> Armed() const {
        std::lock_guard lock(mutex_);
        return armed_;
    }
    std::vector<int> Steps() const {
        std::lock_guard lock(mutex_);
        return steps_;
    }
    int Busy() const {
        std::lock_guard lock(mutex_);
        return busy_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PostedNotice> posted_;
    std::deque<PostedNotice> untaken_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::vector<LinkMessage> shown_;
    std::vector<int> armed_;
    std::vector<int> steps_;
    int busy_ = 0;
};

}  // namespace orv::test
