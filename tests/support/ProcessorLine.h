// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual processor served on a pseudo-terminal by a thread of its own
// (the program orv-sim's server, in process): the code under test opens
// Path() like any serial port. Every frame the processor receives is recorded
// and can be waited for. The processor itself may be read once Stop() has
// returned; faults and the starting image are set before the server starts.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/ProcessorServer.h"
#include "sim/PseudoTerminal.h"
#include "sim/VirtualProcessor.h"

namespace orv::test {

class ProcessorLine {
public:
    explicit ProcessorLine(const FaultPlan& plan = {},
                           const std::function<void(VirtualProcessor&)>& setup = {}) {
        std::string error;
        ok_ = pty_.Open(&error) && ::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) == 0;
        if (!ok_) return;
        processor_.SetFaults(plan);
        if (setup) setup(processor_);
        processor_.SetFrameObserver([this](const ReceivedFrame& f) {
            std::lock_guard lock(mutex_);
            frames_.push_back(f);
            arrivals_.push_back(std::chrono::steady_clock::now());
            changed_.notify_all();
        });
        server_ = std::make_unique<ProcessorServer>(processor_, pty_.MasterFd());
        server_->AddStopFd(stop_[0], true);
        server_->onLineClosed = [this] { pty_.Close(); };
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~ProcessorLine() {
        Stop();
        for (int fd : stop_)
            if (fd >= 0) ::close(fd);
    }
    bool Ok() const { return ok_; }
    const std::string& Path() const { return pty_.SlavePath(); }
    void Stop() {
        if (!thread_.joinable()) return;
        [[maybe_unused]] auto n = ::write(stop_[1], "x", 1);
        thread_.join();
    }
    // The processor stops answering, as one that hangs, at the moment the
    // test chooses (a frame budget would depend on how many resends a busy
    // machine causes first). The line stays open: the code under test sees
    // silence, not a hang-up.
    void FallSilent() { Stop(); }
    // A change made on the processor's own panel, or a look at its image:
    // the server pauses between two chunks, `change` runs on the processor,
    // and serving goes on.
    void WhilePaused(const std::function<void(VirtualProcessor&)>& change) {
        Stop();
        change(processor_);
        thread_ = std::thread([this] { server_->Run(); });
    }
    VirtualProcessor& Processor() { return processor_; }

    std::vector<ReceivedFrame> Frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // When each frame was complete at the processor, in the order of Frames().
    std::vector<std::chrono::steady_clock::time_point> Arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    // Waits until `done` holds for the frames received so far.
    bool WaitFrames(const std::function<bool(const std::vector<ReceivedFrame>&)>& done,
                    std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return done(frames_); });
    }
    bool WaitFrame(std::uint8_t code, std::chrono::milliseconds timeout) {
        return WaitFrames(
            [code](const auto& frames) {
                for (const ReceivedFrame& f : frames)
                    if (f.code == code) return true;
                return false;
            },
            timeout);
    }

private:
    orv::PseudoTerminal pty_;
    VirtualProcessor processor_;
    std::unique_ptr<ProcessorServer> server_;
    int stop_[2] = {-1, -1};
    bool ok_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReceivedFrame> frames_;
    std::vector<std::chrono::steady_clock::time_point> arrivals_;
    std::thread thread_;
};

inline int CountCode(const std::vector<ReceivedFrame>& frames, std::uint8_t code) {
    int n = 0;
    for (const ReceivedFrame& f : frames) n += f.code == code;
    return n;
}

}  // namespace orv::test
