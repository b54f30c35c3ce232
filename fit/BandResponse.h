// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor's response of one EQ band on its own steps (frequency-table
// index, Q-table index, raw gain, band type), at the 420 display frequencies,
// as EqFilter computes it (cookbook biquads at 192 kHz, each display
// frequency quantised to 0.1 Hz), but without a record and written in
// sigma = sin^2(w0/2) and phi = sin^2(w/2) with the per-step and per-point
// terms computed once: a fit evaluates millions of candidate bands.

#include <array>

#include "dsp/GridFrequencies.h"

namespace orv {

struct FitBand {
    int freqIndex = 0;  // kFreqTable index 0..361
    int qIndex = 10;    // kQTable index 0..100
    int gainRaw = 120;  // dB = raw x 0.2 - 24
    int type = 0;       // EqBandType 0..3

    double GainDb() const { return gainRaw * 0.2 - 24.0; }
    bool operator==(const FitBand&) const = default;
};

using GridCurve = std::array<double, kGridPoints>;

// responseDb of the band at every display frequency (all 0 for a bypassed
// band or a gain of 0 dB).
void BandResponseDb(const FitBand& band, GridCurve& out);
GridCurve BandResponseDb(const FitBand& band);

}  // namespace orv
