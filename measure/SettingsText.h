// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words by which the command line (and anyone else writing settings as
// text) names a target, a frequency range and a smoothing:
//
//   target:    flat | tilt:DB_PER_OCT | house[:BASS_DB[:CORNER_HZ[:TILT]]]
//              | column | FILE (any measurement format)
//   range:     LO-HI in Hz, "500-2000", "20-20k"
//   smoothing: 1/N with N one of 48, 24, 12, 6, 3, or "none"
//
// Each returns its value or a message saying what is wrong with the text.

#include <optional>
#include <string>
#include <string_view>

#include "measure/LevelAlignment.h"
#include "measure/Target.h"

namespace orv {

template <typename T>
struct ParsedSetting {
    std::optional<T> value;
    std::string error;
    bool fileError = false;  // the text named a file that could not be read as a measurement
};

ParsedSetting<Target> ParseTarget(std::string_view text);
ParsedSetting<FrequencyRange> ParseRange(std::string_view text);
ParsedSetting<int> ParseSmoothing(std::string_view text);

}  // namespace orv
