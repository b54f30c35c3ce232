// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small group of manual-reset events that a worker waits on together. An
// event stays signalled until it is reset; a wait reports the lowest-numbered
// signalled event, so the order of the numbers is the order of priority (a
// stop event numbered 0 always wins over work that is also pending).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace orv {

class ManualResetEvents {
public:
    static constexpr std::size_t kMaxEvents = 16;

    explicit ManualResetEvents(std::size_t count);

    void Set(std::size_t event);
    void Reset(std::size_t event);
    void ResetAll();
    bool IsSet(std::size_t event) const;

    // Waits until any event is signalled or `timeout` has passed. Returns the
    // lowest signalled event, or nothing on time-out. Resets nothing.
    std::optional<std::size_t> WaitAny(std::chrono::milliseconds timeout) const;
    // Waits until `event` is signalled or `timeout` has passed; true when it is
    // signalled. Used as a sleep that ends early when a stop is requested.
    bool WaitFor(std::size_t event, std::chrono::milliseconds timeout) const;

private:
    std::optional<std::size_t> LowestSet() const;  // mutex_ held

    std::size_t count_;
    std::uint32_t signalled_ = 0;  // bit i = event i
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
};

}  // namespace orv
