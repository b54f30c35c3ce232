// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fit on a thread of its own: the channel and the request go in as plain
// data, and the result comes out through `done`, called on that thread once
// with the run it belongs to (also when the fit was cancelled, with
// `cancelled` set). The owner reads
// the progress whenever it likes, may cancel at any time without waiting, and
// joins the thread once `done` has run, or lets the destructor cancel and
// join it.

#include <atomic>
#include <functional>
#include <thread>

#include "fit/EqFit.h"

namespace orv {

class BackgroundFit {
public:
    using Done = std::function<void(BackgroundFit& run, FitResult result)>;
    BackgroundFit(FitChannel channel, FitRequest request, Done done);
    ~BackgroundFit();
    BackgroundFit(const BackgroundFit&) = delete;
    BackgroundFit& operator=(const BackgroundFit&) = delete;

    // Asks the fit to stop early; returns at once.
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // The share done, 0..1.
    double Progress() const { return progress_.load(std::memory_order_relaxed); }
    // Waits for the thread to end (`done` has returned then).
    void Join();

private:
    std::atomic<bool> cancel_{false};
    std::atomic<double> progress_{0.0};
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace orv
