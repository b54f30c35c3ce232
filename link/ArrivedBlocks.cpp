// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ArrivedBlocks.h"

namespace orv {

// Each flag is a separate atomic, so a reader on another thread can see some marks cleared and
// others still set.
void ArrivedBlocks::Clear() {
    system_ = false;
    current_ = false;
    for (auto& mode : stored_) mode = false;
}

void ArrivedBlocks::StoredModeArrived(int k) {
    // Modes count from 1 and slots from 0: k = 1 marks slot 0, while an unchecked k = 0 would
    // index far outside the array.
    if (k >= 1 && k <= static_cast<int>(layout::kStoredModeCount))
        stored_[static_cast<std::size_t>(k - 1)] = true;
}

bool ArrivedBlocks::StoredMode(int k) const {
    if (k < 1 || k > static_cast<int>(layout::kStoredModeCount)) return false;
    return stored_[static_cast<std::size_t>(k - 1)].load();
}

std::optional<std::string> ArrivedBlocks::MissingForModeFile() const {
    if (!System()) return "the system block";
    if (!CurrentMode()) return "the current mode";
    return std::nullopt;
}

std::optional<std::string> ArrivedBlocks::MissingForAllModesFile() const {
    if (!System()) return "the system block";
    // Lowest number first: with modes 3 and 7 absent, the result is "stored mode 3".
    for (int k = 1; k <= static_cast<int>(layout::kStoredModeCount); ++k)
        if (!StoredMode(k)) return "stored mode " + std::to_string(k);
    return std::nullopt;
}

}  // namespace orv
