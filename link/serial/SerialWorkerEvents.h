// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial worker's wake-up sources: three manual-reset events (shutdown,
// write, data request) and the port itself. One wait returns the first of them
// that is signalled, in that order, the port last: readable input is the port
// event, a hung-up or broken line is reported apart. A self-pipe lets Set wake
// a thread blocked in poll().

#include <array>
#include <atomic>
#include <chrono>

namespace orv {

class SerialWorkerEvents {
public:
    using ms = std::chrono::milliseconds;

    enum Event { Shutdown = 0, Write = 1, DataRequest = 2 };
    enum class Wake { Shutdown, Write, DataRequest, PortEvent, PortHangup, Timeout };

    SerialWorkerEvents() = default;
    SerialWorkerEvents(const SerialWorkerEvents&) = delete;
    SerialWorkerEvents& operator=(const SerialWorkerEvents&) = delete;
    ~SerialWorkerEvents() { Destroy(); }

    // Creates the pipe; all events start cleared. False when it cannot.
    bool Create();
    void Destroy();
    bool IsCreated() const { return pipe_[0] >= 0; }

    void Set(Event e);
    void Reset(Event e);
    bool IsSet(Event e) const { return flags_[e].load(); }

    // Waits for the first signalled event, or for the port (portFd; -1: none)
    // to become readable or hang up, or for the time-out.
    Wake Wait(int portFd, ms timeout);
    // Sleeps for `duration` unless the shutdown event is or becomes set;
    // true when it ended early for shutdown.
    bool SleepUnlessShutdown(ms duration);

private:
    void Drain();

    std::array<std::atomic<bool>, 3> flags_{};
    int pipe_[2] = {-1, -1};
};

}  // namespace orv
