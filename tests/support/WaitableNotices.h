#pragma once
// A LinkNotices for tests of the threaded link: remembers every notice, box and
// progress step under a lock, and lets the test wait for a notice.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/LinkNotices.h"

namespace orv::test {

using std::chrono::milliseconds;

class WaitableNotices : public LinkNotices {
public:
    struct Posted {
        int message;
        std::intptr_t wParam;
        std::intptr_t lParam;
    };
    void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override {
        std::lock_guard lock(mutex_);
        posts_.push_back({message, wParam, lParam});
        changed_.notify_all();
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        std::lock_guard lock(mutex_);
        boxes_.push_back({text, caption});
    }
    void ProgressStep(int step) override {
        std::lock_guard lock(mutex_);
        steps_.push_back(step);
    }
    // Waits for the n-th (1-based) notice `message`.
    std::optional<Posted> WaitFor(int message, milliseconds timeout, int n = 1) {
        std::unique_lock lock(mutex_);
        std::optional<Posted> found;
        changed_.wait_for(lock, timeout, [&] {
            int seen = 0;
            for (const Posted& p : posts_)
                if (p.message == message && ++seen == n) found = p;
            return found.has_value();
        });
        return found;
    }
    int Count(int message) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Posted& p : posts_) n += p.message == message;
        return n;
    }
    std::vector<std::pair<std::string, std::string>> Boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }
    std::vector<int> Steps() {
        std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Posted> posts_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    std::vector<int> steps_;
};

}  // namespace orv::test
