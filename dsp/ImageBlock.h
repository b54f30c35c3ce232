// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two blocks of the parameter image a parameter lives in: the current
// mode (a ModeBlock) and the system block. Every part that says "mode or
// system" (the parameter table, change detection, the bytes a change frame
// carries, the virtual processor's targets) says it with this type.

#include <cstdint>

namespace orv {

enum class ImageBlock : std::uint8_t { Mode, System };

}  // namespace orv
