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

#ifdef _WIN32
// The port is waited on through its backend, which keeps a read pending.
class Win32SerialBackend;
using SerialWaitTarget = Win32SerialBackend*;
inline constexpr SerialWaitTarget kNoWaitTarget = nullptr;
#else
// The port's descriptor, polled beside the self-pipe.
using SerialWaitTarget = int;
inline constexpr SerialWaitTarget kNoWaitTarget = -1;
#endif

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
#ifdef _WIN32
    bool IsCreated() const { return handles_[0] != nullptr; }
#else
    bool IsCreated() const { return pipe_[0] >= 0; }
#endif

    void Set(Event e);
    void Reset(Event e);
    bool IsSet(Event e) const { return flags_[e].load(); }

    // Waits for the first signalled event, or for the port (kNoWaitTarget:
    // none) to become readable or hang up, or for the time-out.
    Wake Wait(SerialWaitTarget port, ms timeout);
    // Sleeps for `duration` unless the shutdown event is or becomes set;
    // true when it ended early for shutdown.
    bool SleepUnlessShutdown(ms duration);

private:
    void Drain();

    std::array<std::atomic<bool>, 3> flags_{};
#ifdef _WIN32
    // Manual-reset event objects, one per event, beside the flags.
    std::array<void*, 3> handles_{};
#else
    int pipe_[2] = {-1, -1};
#endif
};

}  // namespace orv
