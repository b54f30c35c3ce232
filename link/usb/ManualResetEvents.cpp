// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/ManualResetEvents.h"

namespace orv {

// Keeps the events as bits of one word guarded by a mutex, and wakes waiting threads through a
// condition variable when a bit is set. The count is capped at 16, and event numbers at or beyond
// it are ignored or reported as not set, so no shift leaves the word.
ManualResetEvents::ManualResetEvents(std::size_t count)
    : count_(count < kMaxEvents ? count : kMaxEvents) {}

void ManualResetEvents::Set(std::size_t event) {
    if (event >= count_) return;
    {
        std::lock_guard lock(mutex_);
        signalled_ |= 1u << event;
    }
    // Wakes every waiter, since threads in WaitFor may be waiting for different events.
    changed_.notify_all();
}

void ManualResetEvents::Reset(std::size_t event) {
    if (event >= count_) return;
    std::lock_guard lock(mutex_);
    signalled_ &= ~(1u << event);
}

void ManualResetEvents::ResetAll() {
    std::lock_guard lock(mutex_);
    signalled_ = 0;
}

bool ManualResetEvents::IsSet(std::size_t event) const {
    if (event >= count_) return false;
    std::lock_guard lock(mutex_);
    return (signalled_ >> event) & 1u;
}

std::optional<std::size_t> ManualResetEvents::LowestSet() const {
    for (std::size_t i = 0; i < count_; ++i)
        if ((signalled_ >> i) & 1u) return i;
    return std::nullopt;
}

std::optional<std::size_t> ManualResetEvents::WaitAny(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so an event set earlier ends the wait at once.
    changed_.wait_for(lock, timeout, [this] { return signalled_ != 0; });
    return LowestSet();
}

bool ManualResetEvents::WaitFor(std::size_t event, std::chrono::milliseconds timeout) const {
    if (event >= count_) return false;
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ((signalled_ >> event) & 1u) != 0; });
}

}  // namespace orv
