// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which blocks of the image the processor has sent since the link opened: the
// system block, the current mode and each stored mode. A save of what the
// processor holds (a pull, the export of all modes) saves only blocks that
// arrived; the tool's own defaults in their place would be a file that looks
// right and is not.
//
// The worker marks a block under linkLock when its data reply is taken in; the
// window thread (or orv-cli's main thread) reads the marks.

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "image/ImageLayout.h"

namespace orv {

class ArrivedBlocks {
public:
    void Clear();
    void SystemArrived() { system_ = true; }
    void CurrentModeArrived() { current_ = true; }
    void StoredModeArrived(int k);  // k = 1..21; others are ignored

    bool System() const { return system_.load(); }
    bool CurrentMode() const { return current_.load(); }
    bool StoredMode(int k) const;

    // The first block a mode file (system block and current mode) or an
    // all-modes file (system block and the 21 stored modes) would need that
    // has not arrived, by name ("the system block", "the current mode",
    // "stored mode 7"); nothing when every one has.
    std::optional<std::string> MissingForModeFile() const;
    std::optional<std::string> MissingForAllModesFile() const;

private:
    std::atomic<bool> system_{false};
    std::atomic<bool> current_{false};
    std::array<std::atomic<bool>, layout::kStoredModeCount> stored_{};
};

}  // namespace orv
