// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outputs summed at the seat: the complex sum of their chains and, beside
// it, the sum of their magnitudes (what they would give if they were all in
// phase), both in dB; -inf where nothing plays. A silent chain adds nothing.
// A chain may be taken times a measured response (what the output's speaker
// gives at the seat) first; NaN where that is not known.

#include <array>
#include <complex>
#include <cstddef>
#include <span>

#include "dsp/ChainResponse.h"
#include "dsp/GridFrequencies.h"

namespace orv {

struct SumResponse {
    std::array<std::complex<double>, kGridPoints> value{};
    std::array<double, kGridPoints> inPhase{};  // sum of |H| (linear)

    double Db(std::size_t k) const;
    double InPhaseDb(std::size_t k) const;
};

void SumChains(std::span<const ChainResponse* const> chains, SumResponse& out);
// The chain times a measured response at the grid points (`measured` has
// kGridPoints values; NaN where not measured).
void MultiplyByMeasured(std::span<const std::complex<double>> measured, ChainResponse& chain);

}  // namespace orv
