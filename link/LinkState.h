// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Link state shared by the worker and the window thread.

#include <atomic>
#include <cstdint>

namespace orv {

enum class LinkKind : int { None = 0, Serial = 1, Usb = 2 };

struct LinkState {
    std::atomic<LinkKind> linkKind{LinkKind::None};
    std::atomic<bool> linkOpen{false};
    std::atomic<bool> bulkBusy{false};
    std::atomic<std::uint8_t> deviceStatus{0};
    // The frame in flight when a worker last gave its link up (code, index),
    // so the user can be told what failed; -1 before any failure.
    std::atomic<int> failedCode{-1};
    std::atomic<int> failedIndex{0};
};

}  // namespace orv
