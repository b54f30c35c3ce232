// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twelve level meters of the system page as one JSON object, for the
// levels topic: {"music-l": {"level": N, "limit": N}, ...} in the meters'
// order (music L, R, mic A, B, main L, R, centre, sub, rear L, R, surround
// L, R). Level and limit are the processor's raw bytes of its level replies.

#include <array>
#include <cstdint>
#include <string_view>

#include "cli/JsonOutput.h"
#include "image/ParameterImage.h"

namespace orv::cli {

inline constexpr std::array<std::string_view, 12> kMeterNames = {
    "music-l", "music-r", "mic-a",  "mic-b",  "main-l",     "main-r",
    "centre",  "sub",     "rear-l", "rear-r", "surround-l", "surround-r",
};

// The level reply bytes as the image holds them.
std::array<std::uint8_t, 24> LevelBytes(const ParameterImage& image);
Json LevelReport(const std::array<std::uint8_t, 24>& bytes);

}  // namespace orv::cli
