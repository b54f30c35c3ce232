// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names by which the command line and scripts pick a channel's EQ curve,
// one per CurveKind a page shows: music-a, music-b, mic-a, mic-b, echo-a,
// echo-b, reverb, out-0 .. out-7 (the output channels of the effective scene's
// set) and deq-a, deq-b (the dynamic EQ of music A and B). Each name also
// gives the prefixes of the channel's fields in the parameter names
// (image/ParameterNames.h): "music-a.eq" for its bands, "music-a" for its
// "hpf" / "lpf" crossovers.

#include <array>
#include <string>
#include <string_view>

#include "dsp/CurveKind.h"

namespace orv {

struct EqChannelName {
    std::string_view name;
    CurveKind kind;
    std::string_view bands;       // parameter prefix of the bands: "<bands>.<n>.freq"
    std::string_view crossovers;  // parameter prefix of "<crossovers>.hpf.freq"; empty when none
};

inline constexpr std::array<EqChannelName, 17> kEqChannelNames = {{
    {"music-a", CurveKind::MusicA, "music-a.eq", "music-a"},
    {"music-b", CurveKind::MusicB, "music-b.eq", "music-b"},
    {"mic-a", CurveKind::MicA, "mic-a.eq", "mic-a"},
    {"mic-b", CurveKind::MicB, "mic-b.eq", "mic-b"},
    {"echo-a", CurveKind::EchoA, "echo-a.eq", "echo-a"},
    {"echo-b", CurveKind::EchoB, "echo-b.eq", "echo-b"},
    {"reverb", CurveKind::Reverb, "reverb.eq", "reverb"},
    {"out-0", CurveKind::Output0, "out-0.eq", "out-0"},
    {"out-1", CurveKind::Output1, "out-1.eq", "out-1"},
    {"out-2", CurveKind::Output2, "out-2.eq", "out-2"},
    {"out-3", CurveKind::Output3, "out-3.eq", "out-3"},
    {"out-4", CurveKind::Output4, "out-4.eq", "out-4"},
    {"out-5", CurveKind::Output5, "out-5.eq", "out-5"},
    {"out-6", CurveKind::Output6, "out-6.eq", "out-6"},
    {"out-7", CurveKind::Output7, "out-7.eq", "out-7"},
    {"deq-a", CurveKind::DynamicEqA, "music-a.deq", ""},
    {"deq-b", CurveKind::DynamicEqB, "music-b.deq", ""},
}};

// The entry of a name (exact, lower case), or null.
const EqChannelName* FindEqChannel(std::string_view name);
// The entry of a kind, or null (the reverb's shadow copy has no name: no
// page edits it on its own).
const EqChannelName* FindEqChannelByKind(CurveKind kind);
// Every name, comma-separated, for messages and help texts.
std::string EqChannelList();

}  // namespace orv
