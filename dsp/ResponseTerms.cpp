// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ResponseTerms.h"

#include <cmath>
#include <numbers>

#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"

namespace orv::response {

const GridTrig& Grid() {
    // The table is built during the first call; another thread calling meanwhile waits for it, and
    // later calls return the same object.
    static const GridTrig grid = [] {
        GridTrig g{};
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            const auto tenths = static_cast<long>(10.0 * kGridFreq[k]);
            const double half = static_cast<double>(tenths) * std::numbers::pi / 960000.0 / 2.0;
            const double s = std::sin(half);
            const double c = std::cos(half);
            g.hz[k] = static_cast<double>(tenths) / 10.0;
            g.phi[k] = s * s;
            g.cphi[k] = c * c;
            g.sc[k] = s * c;
            g.psi[k] = g.sc[k] * g.sc[k];
            g.s[k] = s;
            g.c[k] = c;
        }
        return g;
    }();
    return grid;
}

Design DesignAt(double hz) {
    const double w0 = 2.0 * std::numbers::pi * hz / kSampleRate;
    const double s = std::sin(w0 / 2.0);
    return {s * s, std::sin(w0)};
}

BandTerms BandTermsOf(int type, int freqIndex, int gainRaw, int qIndex) {
    const double f = IndexToFreq(freqIndex);
    const double gain = gainRaw * 0.2 - 24.0;
    const double q = IndexToQ(qIndex);
    const Design d = DesignAt(f);
    // A is the square root of the linear gain, hence the 40 instead of 20. Raw 120 gives 0 dB and
    // A = 1, which makes numerator and denominator equal.
    const double A = std::pow(10.0, gain / 40.0);
    const double alpha = d.sinW0 / (2.0 * q);
    // These are the peak's coefficients; a shelf overwrites the six after the sigma terms.
    BandTerms t{d.sigma, 1.0 - 2.0 * d.sigma, 1.0, 0.0, alpha * A, 1.0, 0.0, alpha / A};
    if (type != EQ_PEAK) {
        const double sq = 2.0 * std::sqrt(A) * alpha;
        // The sign picks the end that is lifted. At 0 Hz phi = 0, so u = v = sigma: a low shelf
        // gives 2 A A sigma / (2 sigma) = A squared, a high shelf 2 A sigma / (2 A sigma) = 1.
        const double sign = type == EQ_LOWSHELF ? 1.0 : -1.0;
        t.nu = A * (A + 1.0);
        t.nv = sign * A * (A - 1.0);
        t.nIm = A * sq;
        t.du = A + 1.0;
        t.dv = -sign * (A - 1.0);
        t.dIm = sq;
    }
    return t;
}

}  // namespace orv::response
