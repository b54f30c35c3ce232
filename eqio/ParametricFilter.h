// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One filter as an EQ text asks for it, in physical values, before it meets
// the processor's steps. Shelves are already in the processor's terms: the
// cookbook shelf by Q at its centre (mid-gain) frequency, whatever the line
// said (corner frequency, slope, bandwidth); the line's own wording stays in
// the report. High- and low-pass filters are single sections: a 24 dB
// Linkwitz-Riley is two second-order lines at one frequency.

namespace orv {

enum class ParametricKind { Peak, LowShelf, HighShelf, LowPass, HighPass };

struct ParametricFilter {
    ParametricKind kind = ParametricKind::Peak;
    double freqHz = 1000.0;  // centre of a peak or shelf, cut-off of a pass filter
    double gainDb = 0.0;     // peaks and shelves; 0 for pass filters
    double q = 0.7071;       // peaks, shelves and second-order sections; unused at order 1
    int order = 2;           // pass filters: 1 or 2; 2 for everything else
    int reportLine = -1;     // index of the report line it came from, -1 when none
};

constexpr bool IsPassKind(ParametricKind kind) {
    return kind == ParametricKind::LowPass || kind == ParametricKind::HighPass;
}

}  // namespace orv
