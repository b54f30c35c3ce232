// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChainSum.h"

#include <algorithm>
#include <cmath>

namespace orv {

// Adds chains point by point, once as complex values and once as magnitudes, and squares either
// sum to read it as dB. MultiplyByMeasured changes a chain in place, so it has to run before
// SumChains reads that chain.
double SumResponse::Db(std::size_t k) const {
    return DbOfPower(std::norm(value[k]));
}

double SumResponse::InPhaseDb(std::size_t k) const {
    // Two chains of magnitude 1 sum to 2, power 4, about 6.02 dB.
    return DbOfPower(inPhase[k] * inPhase[k]);
}

void SumChains(std::span<const ChainResponse* const> chains, SumResponse& out) {
    out.value.fill({0.0, 0.0});
    out.inPhase.fill(0.0);
    for (const ChainResponse* chain : chains) {
        if (!chain || chain->silent) continue;
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            out.value[k] += chain->value[k];
            out.inPhase[k] += std::abs(chain->value[k]);
        }
    }
}

void MultiplyByMeasured(std::span<const std::complex<double>> measured, ChainResponse& chain) {
    // Zero times NaN is NaN, so a silent chain must not be multiplied.
    if (chain.silent) return;
    // Points beyond a short `measured` keep their value.
    const std::size_t n = std::min(measured.size(), kGridPoints);
    for (std::size_t k = 0; k < n; ++k) chain.value[k] *= measured[k];
}

}  // namespace orv
