// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device mode number on the command line: 1..21, or F1..F5 for 17..21 as
// the GUI labels them.

#include <optional>
#include <string>

#include "image/ParameterImage.h"

namespace orv::cli {

std::optional<int> ParseModeNumber(const std::string& text);

// The status label's text for the current mode: "3:Party", "F2:Club"
// (SystemBlock byte 0 and the name of CurrentMode, trimmed).
std::string CurrentModeText(const ParameterImage& image);

}  // namespace orv::cli
