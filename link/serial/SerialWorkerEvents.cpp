// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/SerialWorkerEvents.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace orv {

namespace {

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool SerialWorkerEvents::Create() {
    Destroy();
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return false;
    }
    return true;
}

void SerialWorkerEvents::Destroy() {
    for (auto& f : flags_) f.store(false);
    for (int& fd : pipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void SerialWorkerEvents::Set(Event e) {
    flags_[e].store(true);
    if (pipe_[1] >= 0) {
        char one = 1;
        // A full pipe already wakes the waiter; the byte is only a kick.
        [[maybe_unused]] auto n = ::write(pipe_[1], &one, 1);
    }
}

void SerialWorkerEvents::Reset(Event e) {
    flags_[e].store(false);
}

void SerialWorkerEvents::Drain() {
    char sink[64];
    while (::read(pipe_[0], sink, sizeof sink) > 0) {
    }
}

SerialWorkerEvents::Wake SerialWorkerEvents::Wait(SerialWaitTarget portFd, ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Drain before looking at the flags: a Set after the look leaves a
        // byte in the pipe, so poll() below returns at once.
        Drain();
        if (flags_[Shutdown].load()) return Wake::Shutdown;
        if (flags_[Write].load()) return Wake::Write;
        if (flags_[DataRequest].load()) return Wake::DataRequest;
        pollfd p[2] = {{pipe_[0], POLLIN, 0}, {portFd, POLLIN, 0}};
        int n = ::poll(p, portFd >= 0 ? 2 : 1, RemainingMs(deadline));
        if (n < 0 && errno != EINTR) return Wake::PortHangup;
        if (n == 0) return Wake::Timeout;
        if (n < 0 || p[0].revents) continue;  // an event (or a signal): look again
        if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) return Wake::PortHangup;
        if (p[1].revents & POLLIN) return Wake::PortEvent;
    }
}

bool SerialWorkerEvents::SleepUnlessShutdown(ms duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        Drain();
        if (flags_[Shutdown].load()) return true;
        int left = RemainingMs(deadline);
        if (left == 0) return false;
        pollfd p{pipe_[0], POLLIN, 0};
        ::poll(&p, 1, left);
    }
}

}  // namespace orv
