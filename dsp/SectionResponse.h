// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The complex response and the group delay of one filter section of a
// signal chain (an EQ band or a crossover filter) at the 420 grid points, for
// the 192 kHz processor. These are the same filters the EQ graph draws
// (EqFilter), with their phase kept: a band is the cookbook peak or shelf
// biquad, a crossover the cascade of its second-order sections and, for odd
// orders, its pre-warped first-order section.
//
// The group delay is computed analytically, not by differencing the phase:
// for a response N / D written in the turned form of dsp/ResponseTerms.h,
// -d arg H / dw = d arg D / dw - d arg N / dw, and d arg X / dw =
// (Re X Im X' - Im X Re X') / |X|^2 with the derivatives of phi and sc taken
// by hand (phi' = sc, sc' = (cos^2(w/2) - sin^2(w/2)) / 2). It is in samples;
// dividing by 192 gives milliseconds.

#include <array>
#include <complex>

#include "dsp/GridFrequencies.h"

namespace orv {

// An EQ band as the processor plays it: type EQ_PEAK, EQ_LOWSHELF or
// EQ_HIGHSHELF (anything else is flat), frequency index 0..361, raw gain, Q
// index 0..100.
struct BandValues {
    int type = 0;
    int freqIndex = 0;
    int gainRaw = 120;
    int qIndex = 0;
};

// A crossover filter: slope (CrossoverSlope; 0 and anything outside 0..12 are
// flat), frequency index 0..361, side.
struct CrossoverValues {
    int slope = 0;
    int freqIndex = 0;
    bool highPass = true;
};

struct SectionResponse {
    std::array<std::complex<double>, kGridPoints> value;
    std::array<double, kGridPoints> delaySamples;  // group delay
};

// Whether the section changes nothing (the response is 1 at every point).
bool IsFlat(const BandValues& band);
bool IsFlat(const CrossoverValues& crossover);

// Fills `out` with the section's response; a flat section gives 1 and 0.
void ComputeSection(const BandValues& band, SectionResponse& out);
void ComputeSection(const CrossoverValues& crossover, SectionResponse& out);

}  // namespace orv
