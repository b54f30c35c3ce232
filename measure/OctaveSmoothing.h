// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fractional-octave smoothing as measurement programs do it: the level at
// each frequency becomes the power average over the band 1/N octave wide
// centred on it (f x 2^(-1/2N) .. f x 2^(1/2N)), truncated at the ends of the
// measurement. The average is taken over log frequency, not over points, so
// a measurement dense at the top is not weighted towards it: the curve is
// first laid on a fine logarithmic grid (finer than 1/48 octave), smoothed
// there by running sums, and read back at the measurement's own frequencies.
// Phase is left as it is.

#include <vector>

#include "measure/Measurement.h"

namespace orv {

// Fractions offered: 0 (none), 48, 24, 12, 6, 3.
inline constexpr int kSmoothingFractions[] = {0, 48, 24, 12, 6, 3};

// The measurement smoothed to 1/fraction octave; fraction 0 returns it as it is.
Measurement SmoothedOctave(const Measurement& m, int fraction);

}  // namespace orv
