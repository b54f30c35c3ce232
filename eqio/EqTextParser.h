// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads parametric-EQ text as measurement and correction programs write it:
// Equalizer APO configuration lines, AutoEq's ParametricEQ.txt (a subset of
// those) and REW's "filter settings as text" with its header block and padded
// columns. All three share one line grammar:
//
//   Preamp: -6.5 dB
//   Filter 1: ON PK Fc 100 Hz Gain -3.0 dB Q 1.41
//   Filter  2: ON  LS 12dB   Fc   80,5 Hz  Gain   4.00 dB
//
// Only "ON" filter lines apply; "OFF" lines and "None" slots are skipped, and
// the number after "Filter" is ignored. Keywords are read in any letter case,
// a decimal comma reads as a point, and units may stand apart or attached.
// Types: PK / PEQ (peak); LS, LSC, LSQ and HS, HSC, HSQ (shelves, by Q, by
// bandwidth or by a slope written right after the type, "LS 6dB", S = dB / 12);
// LP / HP (second order, Q 0.7071 unless a Q is given), LPQ / HPQ (second
// order by Q), LP1 / HP1 (first order). A shelf with a slope and no "C" ("LS
// 12dB") names its corner frequency and is moved to its centre; LSC / HSC /
// LSQ / HSQ and shelves by Q name the centre. A shelf with neither Q nor slope
// gets the 12 dB slope (Q 0.7071). BW Oct gives Q = sqrt(2^N) / (2^N - 1).
//
// Every line that is not blank gets a report line; nothing is clamped here
// (the processor's ranges belong to the channel, see EqSnapper).

#include <optional>
#include <string_view>
#include <vector>

#include "eqio/EqImportReport.h"
#include "eqio/ParametricFilter.h"

namespace orv {

struct EqTextParse {
    std::vector<ParametricFilter> filters;  // in the order of the text
    std::optional<double> preampDb;
    EqImportReport report;
};

class EqTextParser {
public:
    // A frequency must lie below half the processor's 192 kHz rate.
    static constexpr double kMaxFrequency = 96000.0;
    static constexpr double kMaxGain = 100.0;  // |dB|
    // Below this a filter spans more than the whole audible range (about 13
    // octaves) and its response is no longer a number worth comparing.
    static constexpr double kMinQ = 0.01;
    static constexpr double kMaxQ = 1000.0;
    static constexpr std::size_t kMaxShownLine = 200;  // characters of a line kept in the report

    static EqTextParse Parse(std::string_view text);
};

}  // namespace orv
