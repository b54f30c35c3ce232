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
};

}  // namespace orv
