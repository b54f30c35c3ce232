// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgressDisplay.h"

#include <algorithm>

namespace orv::cli {

namespace {
// Shows a series as a bar or as two log lines, with steps_ as the state between calls: Armed sets
// it, Step advances the display, and the last step puts it back to 0. Steps outside a series are
// therefore ignored.
constexpr int kBarWidth = 30;
}

void ProgressDisplay::Armed(int steps) {
    BreakLine();
    steps_ = steps;
    if (steps <= 0) return;
    if (terminal_)
        DrawBar(0);
    else
        err_ << activity_ << ": " << steps << " frames\n" << std::flush;
}

void ProgressDisplay::Step(int step) {
    if (steps_ <= 0 || step <= 0) return;
    step = std::min(step, steps_);
    if (terminal_) DrawBar(step);
    if (step < steps_) return;
    if (terminal_) {
        err_ << "\n" << std::flush;
        barDrawn_ = false;
    } else {
        err_ << activity_ << ": done\n" << std::flush;
    }
    steps_ = 0;
}

void ProgressDisplay::Busy() {
    if (busyShown_) return;
    busyShown_ = true;
    BreakLine();
    err_ << activity_ << " ...\n" << std::flush;
}

void ProgressDisplay::BreakLine() {
    if (!barDrawn_) return;
    err_ << "\n" << std::flush;
    barDrawn_ = false;
}

void ProgressDisplay::DrawBar(int step) {
    // Multiplied before dividing, since step / steps_ would be 0 until the end: step 7 of 21 gives
    // 7 * 30 / 21 = 10 marks and 20 dots.
    const int filled = steps_ > 0 ? step * kBarWidth / steps_ : 0;
    err_ << "\r" << activity_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << step << "/"
         << steps_ << std::flush;
    barDrawn_ = true;
}

}  // namespace orv::cli
