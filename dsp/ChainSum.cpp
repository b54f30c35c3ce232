// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChainSum.h"

#include <cmath>

namespace orv {

double SumResponse::Db(std::size_t k) const {
    return DbOfPower(std::norm(value[k]));
}

double SumResponse::InPhaseDb(std::size_t k) const {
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

}  // namespace orv
