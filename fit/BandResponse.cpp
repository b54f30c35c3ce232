// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit/BandResponse.h"

#include <cmath>
#include <numbers>

#include "dsp/EqBandType.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

// Computes a band's gain in decibels at the display frequencies from squared magnitudes, without
// complex numbers. Two tables, one per display frequency and one per band frequency step, are
// filled on first use and shared by later calls, which leaves a little arithmetic and one
// logarithm per point.
struct GridTerms {
    std::array<double, kGridPoints> phi{};  // sin^2(w/2)
    std::array<double, kGridPoints> psi{};  // sin^2(w) / 4
    GridTerms() {
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            // The cast cuts to whole tenths of a hertz: 20.57 Hz counts as 20.5.
            const auto tenths = static_cast<long>(10.0 * kGridFreq[k]);
            const double s =
                std::sin(static_cast<double>(tenths) * std::numbers::pi / (2.0 * 960000.0));
            phi[k] = s * s;
            // sin^2(w) / 4 equals sin^2(w/2) cos^2(w/2), which needs no second sine.
            psi[k] = phi[k] * (1.0 - phi[k]);
        }
    }
};

struct StepTerms {
    std::array<double, kFreqTable.size()> sigma{};  // sin^2(w0/2)
    std::array<double, kFreqTable.size()> sinW0{};
    StepTerms() {
        for (std::size_t i = 0; i < kFreqTable.size(); ++i) {
            const double half = std::numbers::pi * kFreqTable[i] / 192000.0;
            sigma[i] = std::sin(half) * std::sin(half);
            sinW0[i] = std::sin(2.0 * half);
        }
    }
};

const GridTerms& Grid() {
    static const GridTerms terms;
    return terms;
}
const StepTerms& Steps() {
    static const StepTerms terms;
    return terms;
}

}  // namespace

void BandResponseDb(const FitBand& band, GridCurve& out) {
    // Raw gain 120 is 0 dB. Returning here also means the indexes of a bypassed band are not read.
    if (band.type < EQ_PEAK || band.type > EQ_HIGHSHELF || band.gainRaw == 120) {
        out.fill(0.0);
        return;
    }
    const GridTerms& g = Grid();
    const StepTerms& s = Steps();
    const auto fi = static_cast<std::size_t>(band.freqIndex);
    const double sigma = s.sigma[fi];
    const double alpha = s.sinW0[fi] / (2.0 * kQTable[static_cast<std::size_t>(band.qIndex)]);
    const double alpha2 = alpha * alpha;
    // A quarter of the gain's power exponent: 12 dB gives 10^0.3, about 2.
    const double a = std::pow(10.0, band.GainDb() / 40.0);
    if (band.type == EQ_PEAK) {
        const double up = alpha2 * a * a;
        const double down = alpha2 / (a * a);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            // At the band's own frequency u is 0 and the ratio becomes up / down = a^4, the full
            // gain; far away u2 dominates and the result nears 0 dB.
            const double u = sigma - g.phi[k];
            const double u2 = u * u;
            out[k] = 10.0 * std::log10((u2 + up * g.psi[k]) / (u2 + down * g.psi[k]));
        }
        return;
    }
    // Real parts of the low shelf's numerator and denominator (the high shelf
    // swaps them); both imaginary parts square to A alpha^2 psi (x 4, which cancels).
    const bool low = band.type == EQ_LOWSHELF;
    const double a2 = a * a;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double phi = g.phi[k];
        const double p = a * sigma - phi - phi * sigma * (a - 1.0);
        const double r = sigma - a * phi + phi * sigma * (a - 1.0);
        const double im = a * alpha2 * g.psi[k];
        const double num = (low ? p * p : r * r) + im;
        const double den = (low ? r * r : p * p) + im;
        // At phi = 0 a low shelf has num / den = a^2, so a2 brings it to a^4, the full gain; a
        // high shelf has 1 / a^2 there and ends at 0 dB.
        out[k] = 10.0 * std::log10(a2 * num / den);
    }
}

GridCurve BandResponseDb(const FitBand& band) {
    GridCurve out;
    BandResponseDb(band, out);
    return out;
}

}  // namespace orv
