// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The response of a signal chain at the 420 grid points: the complex value
// (sections multiplied, times the gain, times e^(-j 2 pi f tau) for the
// delay tau at the quantised evaluation frequency of the filters), its
// magnitude in dB, its phase wrapped to -180 .. +180 degrees and its group
// delay in milliseconds (the sections' analytic group delays plus tau). A
// silent chain (muted, or no gain) is 0 everywhere: -inf dB, and neither
// phase nor group delay (NaN). ChainCalculator computes it.

#include <array>
#include <complex>
#include <cstddef>

#include "dsp/GridFrequencies.h"

namespace orv {

struct ChainResponse {
    std::array<std::complex<double>, kGridPoints> value{};
    std::array<double, kGridPoints> groupDelayMs{};
    bool silent = true;

    double Db(std::size_t k) const;
    double PhaseDeg(std::size_t k) const;
    double GroupDelayMs(std::size_t k) const;
};

// 10 log10 of a power: -inf for 0, NaN for NaN (a point not measured).
double DbOfPower(double power);

}  // namespace orv
