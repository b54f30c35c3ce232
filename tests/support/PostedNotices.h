#pragma once
// A LinkNotices for tests with a real worker thread: posted notices queue up
// like a window thread's messages, to be taken and handled on the test's own
// thread; messages and progress calls are recorded. Every call is thread-safe.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkNotices.h"

namespace orv {

class PostedNotices : public LinkNotices {
public:
    struct Notice {
        int message = 0;
        std::intptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };

    void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({message, wParam, lParam});
            posted_.push_back({message, wParam, lParam});
        }
        arrived_.notify_all();
    }
    void ShowMessage(const std::string& text, const std::string&) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }
    void ProgressArmed(int steps) override {
        std::lock_guard lock(mutex_);
        armed_.push_back(steps);
    }
    void ProgressStep(int step) override {
        std::lock_guard lock(mutex_);
        steps_.push_back(step);
    }

    // The next posted notice, waiting up to `timeout` for one.
    std::optional<Notice> Take(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return !queue_.empty(); }))
            return std::nullopt;
        Notice n = queue_.front();
        queue_.pop_front();
        return n;
    }

    std::vector<Notice> Posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    int Count(int message) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Notice& p : posted_) n += p.message == message;
        return n;
    }
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<int> Armed() const {
        std::lock_guard lock(mutex_);
        return armed_;
    }
    std::vector<int> Steps() const {
        std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Notice> queue_;
    std::vector<Notice> posted_;
    std::vector<std::string> messages_;
    std::vector<int> armed_;
    std::vector<int> steps_;
};

}  // namespace orv
