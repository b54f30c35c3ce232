// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parameter names picked by glob patterns, as a shell matches file names:
// "*" stands for any run of characters (dots included), "?" for one
// character, anything else for itself. "mic-*" picks both mic channels,
// "out-*.delay" every output delay, "music-a.eq.*" the bands of music A's
// EQ and their bypass.

#include <string>
#include <string_view>
#include <vector>

#include "image/ParameterNames.h"

namespace orv {

bool NameMatches(std::string_view pattern, std::string_view name);

// The entries any of the patterns matches, in table order, each once.
std::vector<const ParameterRow*> ParametersMatching(const std::vector<std::string>& patterns);

}  // namespace orv
