// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The A/B pair of TuningSlots as it stands at one moment: the kept tuning
// (empty before "Keep as B") and the label of the tuning the current mode
// holds. The edit history keeps it around each step that changed the pair,
// so that undo and redo put the labels and the kept tuning back together with
// the bytes of the current mode, and neither tuning is ever lost.

#include <cstdint>
#include <vector>

namespace orv {

struct SlotState {
    std::vector<std::uint8_t> kept;
    bool bPlaying = false;

    bool operator==(const SlotState&) const = default;
};

}  // namespace orv
