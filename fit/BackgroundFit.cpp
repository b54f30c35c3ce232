// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit/BackgroundFit.h"

#include <utility>

namespace orv {

// Runs FitEq on its own thread, with cancel and progress tied to this object's atomics before the
// request moves into the lambda, so the destructor has to end the thread before those members go.
BackgroundFit::BackgroundFit(FitChannel channel, FitRequest request, Done done) {
    request.cancel = &cancel_;
    request.progress = [this](double share) { progress_.store(share, std::memory_order_relaxed); };
    thread_ = std::thread(
        [this, channel = std::move(channel), request = std::move(request), done = std::move(done)] {
            FitResult result = FitEq(channel, request);
            progress_.store(1.0, std::memory_order_relaxed);
            done(*this, std::move(result));
        });
}

BackgroundFit::~BackgroundFit() {
    Cancel();
    Join();
}

void BackgroundFit::Join() {
    // A second call finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

}  // namespace orv
