// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections a parameter belongs to when two tunings are compared: one per
// channel of the processor (music A/B, mic A/B, echo A/B, reverb, the dynamic
// EQ of music A/B, output channels 0..7), the mode-wide settings (output
// scene and links) and the system block. A section's key is the prefix its
// parameter names start with where there is one ("music-a", "out-3"), and
// "deq-a" / "deq-b", "mode", "system" for the others, so the command line and
// the compare table speak of sections in the words of the parameter names.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "image/ParameterNames.h"

namespace orv {

// ParameterSection and kParameterSections are in image/ParameterTable.h: a
// row of the table names its section.

// The section of a row.
ParameterSection SectionOf(const ParameterRow& entry);
// "music-a", "deq-b", "out-5", "mode", "system".
std::string_view SectionKey(ParameterSection section);
// The section of a key (exact, lower case).
std::optional<ParameterSection> SectionNamed(std::string_view key);
// Every key, comma-separated, for messages and help texts.
std::string SectionList();

}  // namespace orv
