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

enum class ParameterSection {
    MusicA,
    MusicB,
    MicA,
    MicB,
    EchoA,
    EchoB,
    Reverb,
    DynEqA,
    DynEqB,
    Out0,
    Out1,
    Out2,
    Out3,
    Out4,
    Out5,
    Out6,
    Out7,
    Mode,
    System,
};

// Every section in the order the comparisons list them.
inline constexpr std::array<ParameterSection, 19> kParameterSections = {
    ParameterSection::MusicA, ParameterSection::MusicB, ParameterSection::MicA,
    ParameterSection::MicB,   ParameterSection::EchoA,  ParameterSection::EchoB,
    ParameterSection::Reverb, ParameterSection::DynEqA, ParameterSection::DynEqB,
    ParameterSection::Out0,   ParameterSection::Out1,   ParameterSection::Out2,
    ParameterSection::Out3,   ParameterSection::Out4,   ParameterSection::Out5,
    ParameterSection::Out6,   ParameterSection::Out7,   ParameterSection::Mode,
    ParameterSection::System,
};

ParameterSection SectionOf(const ParameterEntry& entry);
// "music-a", "deq-b", "out-5", "mode", "system".
std::string_view SectionKey(ParameterSection section);
// The section of a key (exact, lower case).
std::optional<ParameterSection> SectionNamed(std::string_view key);
// Every key, comma-separated, for messages and help texts.
std::string SectionList();

}  // namespace orv
