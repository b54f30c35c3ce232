// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parametric-EQ text formats Orv writes: Equalizer APO configuration
// lines, AutoEq's ParametricEQ.txt and REW's filter settings text.

#include <optional>
#include <string_view>

namespace orv {

enum class EqTextFormat { Apo, AutoEq, Rew };

// "apo", "autoeq", "rew" (exact, lower case); nullopt for anything else.
std::optional<EqTextFormat> EqTextFormatFromName(std::string_view name);
std::string_view EqTextFormatName(EqTextFormat format);

}  // namespace orv
