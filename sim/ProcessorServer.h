// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serves a virtual processor on a file descriptor (a pseudo-terminal's master,
// one end of a socket pair): reads what the tool writes, hands it to the
// processor and writes its answers back chunk by chunk at the processor's
// times. One thread, poll() for every wait.

#include <functional>
#include <vector>

#include "sim/VirtualProcessor.h"

namespace orv {

class ProcessorServer {
public:
    // fd must be non-blocking; it stays owned by the caller.
    ProcessorServer(VirtualProcessor& processor, int fd) : processor_(processor), fd_(fd) {}

    // A descriptor that ends Run() when it reaches end of file or hangs up, and
    // also when a byte arrives if `dataStops` (a signal pipe); otherwise bytes
    // on it are read and dropped (standard input held by a parent).
    void AddStopFd(int fd, bool dataStops) { stops_.push_back({fd, dataStops}); }

    // Called once when the processor drops the line (Fault::ClosedLine); the
    // owner closes the descriptor there. Run() keeps waiting for a stop.
    std::function<void()> onLineClosed;

    // Serves until a stop descriptor fires (true) or the descriptor fails or
    // its other end goes away (false).
    bool Run();

private:
    struct Stop {
        int fd;
        bool dataStops;
    };
    bool StopFired(const Stop& stop, short revents);
    bool ReadInput();
    bool WriteOutput();

    VirtualProcessor& processor_;
    int fd_;
    bool lineUp_ = true;
    std::vector<Stop> stops_;
    std::vector<std::uint8_t> out_;
    std::size_t outPos_ = 0;
};

}  // namespace orv
