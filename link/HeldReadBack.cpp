// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/HeldReadBack.h"

#include <algorithm>

namespace orv {

void HeldReadBack::Arm(std::vector<PendingParameter> unsent) {
    Clear();
    armed_ = true;
    unsent_ = std::move(unsent);
}

void HeldReadBack::Clear() {
    armed_ = systemArrived_ = modeArrived_ = false;
    unsent_.clear();
}

void HeldReadBack::NameArrived(std::span<const std::uint8_t> name) {
    std::copy_n(name.begin(), std::min(name.size(), layout::mode::kNameSize),
                mode_.begin() + layout::mode::kName);
}

void HeldReadBack::SystemArrived(std::span<const std::uint8_t> system) {
    std::copy_n(system.begin(), std::min(system.size(), system_.size()), system_.begin());
    systemArrived_ = true;
}

void HeldReadBack::ModeArrived(std::span<const std::uint8_t> mode) {
    std::copy_n(mode.begin(), std::min(mode.size(), mode_.size()), mode_.begin());
    modeArrived_ = true;
}

}  // namespace orv
