#pragma once
// The names by which the command line and scripts pick a channel's EQ curve,
// one per EqGraphKind a page shows: music-a, music-b, mic-a, mic-b, echo-a,
// echo-b, reverb, out-0 .. out-7 (the output channels of the effective scene's
// set) and deq-a, deq-b (the dynamic EQ of music A and B). Each name also
// gives the prefixes of the channel's fields in the parameter names
// (link/ParameterNames.h): "music-a.eq" for its bands, "music-a" for its
// "hpf" / "lpf" crossovers.

#include <array>
#include <string>
#include <string_view>

namespace orv {

struct EqChannelName {
    std::string_view name;
    int kind;                     // EqGraphKind
    std::string_view bands;       // parameter prefix of the bands: "<bands>.<n>.freq"
    std::string_view crossovers;  // parameter prefix of "<crossovers>.hpf.freq"; empty when none
};

inline constexpr std::array<EqChannelName, 17> kEqChannelNames = {{
    {"music-a", 0, "music-a.eq", "music-a"},
    {"music-b", 1, "music-b.eq", "music-b"},
    {"mic-a", 2, "mic-a.eq", "mic-a"},
    {"mic-b", 3, "mic-b.eq", "mic-b"},
    {"echo-a", 4, "echo-a.eq", "echo-a"},
    {"echo-b", 5, "echo-b.eq", "echo-b"},
    {"reverb", 6, "reverb.eq", "reverb"},
    {"out-0", 8, "out-0.eq", "out-0"},
    {"out-1", 9, "out-1.eq", "out-1"},
    {"out-2", 10, "out-2.eq", "out-2"},
    {"out-3", 11, "out-3.eq", "out-3"},
    {"out-4", 12, "out-4.eq", "out-4"},
    {"out-5", 13, "out-5.eq", "out-5"},
    {"out-6", 14, "out-6.eq", "out-6"},
    {"out-7", 15, "out-7.eq", "out-7"},
    {"deq-a", 16, "music-a.deq", ""},
    {"deq-b", 17, "music-b.deq", ""},
}};

// The entry of a name (exact, lower case), or null.
const EqChannelName* FindEqChannel(std::string_view name);
// The entry of an EqGraphKind, or null (kind 7, the reverb's shadow copy, has
// no name: no page edits it on its own).
const EqChannelName* FindEqChannelByKind(int kind);
// Every name, comma-separated, for messages and help texts.
std::string EqChannelList();

}  // namespace orv
