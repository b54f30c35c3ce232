// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A second computation of what a signal chain plays, written apart from the
// product's: every section is the cookbook biquad (or first-order section)
// with its six coefficients, evaluated as a plain complex polynomial in
// z^-1 = e^(-jw) in long double, the delay as e^(-j 2 pi f tau), and the
// group delay as the numerical derivative of the phase (central difference,
// the phase step unwrapped). Tests hold the product's chains against it.

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

#include "dsp/GridFrequencies.h"
#include "dsp/ValueTables.h"

namespace orv::testing {

using Complex = std::complex<long double>;

struct Biquad {
    long double b0, b1, b2, a0, a1, a2;
    Complex At(long double w) const {
        const Complex z1 = std::polar(1.0L, -w);
        return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
    }
};

inline constexpr long double kReferenceRate = 192000.0L;

// The evaluation frequency of grid point k: the display frequency in whole
// tenths of a hertz, the tenths counted in double as the processor's display
// counts them (10 x 10.2 is 102 there, 101.99... in long double).
inline long double EvaluationHz(std::size_t k) {
    return std::trunc(10.0 * kGridFreq[k]) / 10.0L;
}

// type 1 peak, 2 low shelf, 3 high shelf; anything else is no section.
inline std::vector<Biquad> BandBiquads(int type, int freqIndex, int gainRaw, int qIndex) {
    if (type < 1 || type > 3) return {};
    const long double f = kFreqTable[static_cast<std::size_t>(freqIndex)];
    const long double gain = gainRaw * 0.2L - 24.0L;
    const long double q = kQTable[static_cast<std::size_t>(qIndex)];
    const long double w0 = 2 * std::numbers::pi_v<long double> * f / kReferenceRate;
    const long double A = std::pow(10.0L, gain / 40.0L);
    const long double alpha = std::sin(w0) / (2 * q);
    const long double cs = std::cos(w0);
    const long double sq = 2 * std::sqrt(A) * alpha;
    switch (type) {
        case 1:
            return {{1 + alpha * A, -2 * cs, 1 - alpha * A, 1 + alpha / A, -2 * cs, 1 - alpha / A}};
        case 2:
            return {{A * ((A + 1) - (A - 1) * cs + sq), 2 * A * ((A - 1) - (A + 1) * cs),
                     A * ((A + 1) - (A - 1) * cs - sq), (A + 1) + (A - 1) * cs + sq,
                     -2 * ((A - 1) + (A + 1) * cs), (A + 1) + (A - 1) * cs - sq}};
        default:
            return {{A * ((A + 1) + (A - 1) * cs + sq), -2 * A * ((A - 1) + (A + 1) * cs),
                     A * ((A + 1) + (A - 1) * cs - sq), (A + 1) - (A - 1) * cs + sq,
                     2 * ((A - 1) - (A + 1) * cs), (A + 1) - (A - 1) * cs - sq}};
    }
}

// The Qs of each slope's second-order sections and whether a first-order
// section is added, written out again here.
inline std::vector<Biquad> CrossoverBiquads(int slope, int freqIndex, bool highPass) {
    static const std::vector<std::vector<long double>> kQs = {{},
                                                              {},
                                                              {0.5773L},
                                                              {0.7071L},
                                                              {0.5L},
                                                              {0.691L},
                                                              {1.0L},
                                                              {0.5219L, 0.8055L},
                                                              {0.5412L, 1.3065L},
                                                              {0.71L, 0.71L},
                                                              {0.5103L, 0.6112L, 1.0234L},
                                                              {0.5177L, 0.7071L, 1.932L},
                                                              {0.5L, 1.0L, 1.0L}};
    const bool firstOrder = slope == 1 || slope == 5 || slope == 6;
    if (slope < 1 || slope > 12) return {};
    const long double f = kFreqTable[static_cast<std::size_t>(freqIndex)];
    const long double w0 = 2 * std::numbers::pi_v<long double> * f / kReferenceRate;
    const long double cs = std::cos(w0);
    std::vector<Biquad> out;
    for (long double q : kQs[static_cast<std::size_t>(slope)]) {
        const long double alpha = std::sin(w0) / (2 * q);
        if (highPass)
            out.push_back({(1 + cs) / 2, -(1 + cs), (1 + cs) / 2, 1 + alpha, -2 * cs, 1 - alpha});
        else
            out.push_back({(1 - cs) / 2, 1 - cs, (1 - cs) / 2, 1 + alpha, -2 * cs, 1 - alpha});
    }
    if (firstOrder) {
        const long double wc = 2 * std::numbers::pi_v<long double> * f;
        const long double K = wc / std::tan(std::numbers::pi_v<long double> * f / kReferenceRate);
        const long double a1 = (wc - K) / (K + wc);
        if (highPass)
            out.push_back({K / (K + wc), -K / (K + wc), 0, 1, a1, 0});
        else
            out.push_back({wc / (K + wc), wc / (K + wc), 0, 1, a1, 0});
    }
    return out;
}

struct ReferenceChain {
    std::vector<Biquad> sections;
    long double gain = 1;
    long double delayMs = 0;
    bool muted = false;

    void Add(const std::vector<Biquad>& more) {
        sections.insert(sections.end(), more.begin(), more.end());
    }

    Complex At(long double hz) const {
        if (muted) return 0;
        const long double w = 2 * std::numbers::pi_v<long double> * hz / kReferenceRate;
        Complex h = std::polar(gain, -2 * std::numbers::pi_v<long double> * hz * delayMs / 1000);
        for (const Biquad& b : sections) h *= b.At(w);
        return h;
    }
    Complex AtPoint(std::size_t k) const { return At(EvaluationHz(k)); }

    // -d phase / d omega in ms, from the phase a small step either side.
    long double GroupDelayMs(std::size_t k) const {
        const long double hz = EvaluationHz(k);
        const long double step = hz * 1e-6L;
        long double dphi = std::arg(At(hz + step)) - std::arg(At(hz - step));
        while (dphi > std::numbers::pi_v<long double>) dphi -= 2 * std::numbers::pi_v<long double>;
        while (dphi < -std::numbers::pi_v<long double>) dphi += 2 * std::numbers::pi_v<long double>;
        return -dphi / (2 * std::numbers::pi_v<long double> * 2 * step) * 1000;
    }
};

inline long double DbOf(Complex h) {
    return 20 * std::log10(std::abs(h));
}
inline long double PhaseDegOf(Complex h) {
    return std::arg(h) * 180 / std::numbers::pi_v<long double>;
}
// The difference of two phases in degrees, wrapped to -180 .. 180.
inline long double PhaseDifference(long double a, long double b) {
    long double d = std::fmod(a - b, 360.0L);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace orv::testing
