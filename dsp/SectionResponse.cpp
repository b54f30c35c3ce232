// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/SectionResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/ResponseTerms.h"
#include "dsp/ValueConversion.h"

namespace orv {
namespace {

using response::Grid;
using response::GridTrig;

constexpr int kMaxFreqIndex = 361;
constexpr int kMaxQIndex = 100;

void Unity(SectionResponse& out) {
    out.value.fill({1.0, 0.0});
    out.delaySamples.fill(0.0);
}

// d arg X / dw for X = re + j im with derivatives dre, dim.
double PhaseSlope(double re, double im, double dre, double dim) {
    const double m = re * re + im * im;
    return m > 0.0 ? (re * dim - im * dre) / m : 0.0;
}

}  // namespace

bool IsFlat(const BandValues& band) {
    // A band at 0 dB is flat whatever its Q and type.
    return !IsBandType(band.type) || band.type == EQ_BYPASS || band.gainRaw == 120;
}

bool IsFlat(const CrossoverValues& crossover) {
    return !IsCrossoverSlope(crossover.slope) || crossover.slope == SLOPE_BYPASS;
}

void ComputeSection(const BandValues& band, SectionResponse& out) {
    if (IsFlat(band)) {
        Unity(out);
        return;
    }
    const GridTrig& g = Grid();
    const response::BandTerms t =
        response::BandTermsOf(band.type, std::clamp(band.freqIndex, 0, kMaxFreqIndex), band.gainRaw,
                              std::clamp(band.qIndex, 0, kMaxQIndex));
    // d(u)/dw = -sc, d(v)/dw = sc (1 - 2 sigma), d(sc)/dw = (cphi - phi) / 2.
    const double nSlope = -t.nu + t.nv * t.oneMinus2Sigma;
    const double dSlope = -t.du + t.dv * t.oneMinus2Sigma;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double u = t.sigma - g.phi[k];
        const double v = t.sigma + g.phi[k] * t.oneMinus2Sigma;
        const double nr = t.nu * u + t.nv * v;
        const double ni = t.nIm * g.sc[k];
        const double dr = t.du * u + t.dv * v;
        const double di = t.dIm * g.sc[k];
        const double inv = 1.0 / (dr * dr + di * di);
        out.value[k] = {(nr * dr + ni * di) * inv, (ni * dr - nr * di) * inv};
        const double dsc = (g.cphi[k] - g.phi[k]) / 2.0;
        out.delaySamples[k] = PhaseSlope(dr, di, dSlope * g.sc[k], t.dIm * dsc) -
                              PhaseSlope(nr, ni, nSlope * g.sc[k], t.nIm * dsc);
    }
}

// Turned by e^(jw), a second-order section (a = sin w0 / 2Q) is
//   high-pass  H = -(1 - sigma) phi / ((sigma - phi) + j a sc),
//   low-pass   H = sigma (1 - phi) / ((sigma - phi) + j a sc);
// turned by e^(jw/2), the pre-warped first-order section (t = tan(w0 / 2),
// s, c = sin, cos of w/2) is
//   high-pass  H = j s / (t c + j s),  low-pass  H = t c / (t c + j s).
// Every numerator has a constant phase, so the group delay is the
// denominators' alone.
void ComputeSection(const CrossoverValues& crossover, SectionResponse& out) {
    Unity(out);
    if (IsFlat(crossover)) return;
    const CrossoverSections& sections = kSectionQ[static_cast<std::size_t>(crossover.slope)];
    const GridTrig& g = Grid();
    const double f = IndexToFreq(std::clamp(crossover.freqIndex, 0, kMaxFreqIndex));
    const response::Design d = response::DesignAt(f);
    const double sigma = d.sigma;
    const bool highPass = crossover.highPass;
    for (std::size_t i = 0; i < sections.count; ++i) {
        const double a = d.sinW0 / (2.0 * sections.q[i]);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            const double num = highPass ? -(1.0 - sigma) * g.phi[k] : sigma * g.cphi[k];
            const std::complex<double> den(sigma - g.phi[k], a * g.sc[k]);
            out.value[k] *= num / den;
            const double dsc = (g.cphi[k] - g.phi[k]) / 2.0;
            out.delaySamples[k] += PhaseSlope(den.real(), den.imag(), -g.sc[k], a * dsc);
        }
    }
    if (sections.firstOrder) {
        const double t = std::tan(std::numbers::pi * f / response::kSampleRate);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            const std::complex<double> den(t * g.c[k], g.s[k]);
            const std::complex<double> num = highPass ? std::complex<double>(0.0, g.s[k])
                                                      : std::complex<double>(t * g.c[k], 0.0);
            out.value[k] *= num / den;
            out.delaySamples[k] +=
                PhaseSlope(den.real(), den.imag(), -t * g.s[k] / 2.0, g.c[k] / 2.0);
        }
    }
}

}  // namespace orv
