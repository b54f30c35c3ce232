// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ProcessorServer.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

namespace orv {

bool ProcessorServer::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now() - processor_.Now();
    // The processor's clock is the wall clock since the start, read again after
    // every wake: a frame is stamped, and its delays start, when it arrived,
    // not when the server last went to sleep.
    auto catchUp = [&] {
        const auto elapsed = std::chrono::duration_cast<VirtualProcessor::ms>(Clock::now() - start);
        processor_.Advance(elapsed - processor_.Now());
    };
    std::vector<pollfd> fds;
    while (true) {
        catchUp();
        if (lineUp_ && processor_.LineClosed()) {
            lineUp_ = false;
            out_.clear();
            if (onLineClosed) onLineClosed();
        }
        if (lineUp_ && outPos_ == out_.size()) {
            out_.clear();
            outPos_ = 0;
            if (auto chunk = processor_.NextChunk()) out_ = std::move(*chunk);
        }
        const bool writing = lineUp_ && outPos_ < out_.size();

        int timeout = -1;
        if (lineUp_ && !writing) {
            if (auto wait = processor_.UntilNextChunk()) timeout = static_cast<int>(wait->count());
        }
        fds.clear();
        for (const Stop& stop : stops_) fds.push_back({stop.fd, POLLIN, 0});
        if (lineUp_) fds.push_back({fd_, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0});

        if (poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        catchUp();
        for (std::size_t i = 0; i < stops_.size(); ++i)
            if (fds[i].revents && StopFired(stops_[i], fds[i].revents)) return true;
        if (!lineUp_) continue;
        const short revents = fds.back().revents;
        if ((revents & POLLIN) && !ReadInput()) return false;
        if ((revents & POLLOUT) && !WriteOutput()) return false;
        if ((revents & (POLLHUP | POLLERR | POLLNVAL)) && !(revents & POLLIN)) return false;
    }
}

bool ProcessorServer::StopFired(const Stop& stop, short revents) {
    std::array<char, 256> buffer;
    const ssize_t n = ::read(stop.fd, buffer.data(), buffer.size());
    if (n > 0) return stop.dataStops;
    if (n == 0) return true;
    if (errno == EAGAIN || errno == EINTR) return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return true;  // an unreadable stop descriptor cannot hold the server any longer
}

bool ProcessorServer::ReadInput() {
    std::array<std::uint8_t, 4096> buffer;
    while (lineUp_) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) {
            processor_.Receive(std::span<const std::uint8_t>(buffer.data(), std::size_t(n)));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        // EIO: a pseudo-terminal's master while no client holds the slave.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO;
    }
    return true;
}

bool ProcessorServer::WriteOutput() {
    while (outPos_ < out_.size()) {
        const ssize_t n = ::write(fd_, out_.data() + outPos_, out_.size() - outPos_);
        if (n > 0) {
            outPos_ += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

}  // namespace orv
