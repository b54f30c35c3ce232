// SPDX-License-Identifier: GPL-3.0-or-later
// The response math of EqFilter against an independent evaluation: the biquad
// coefficients are built here from the cookbook formulas in long double and
// |N/D| is evaluated from them directly, so a slip in the filter's own algebra
// (a sign, a swapped shelf, a wrong section Q) shows as a mismatch.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/EqFilter.h"
#include "dsp/GridFrequencies.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

using LD = long double;
using CLD = std::complex<LD>;
constexpr LD kPi = 3.141592653589793238462643383279502884L;
constexpr LD kFs = 192000.0L;

struct Biquad {
    LD b0, b1, b2, a0, a1, a2;
};

// The cookbook peak / shelf coefficients, as the processor's display defines them.
Biquad BandCoefficients(int kind, LD f, LD gainDb, LD q) {
    const LD w0 = 2 * kPi * f / kFs;
    const LD A = std::pow(10.0L, gainDb / 40);
    const LD alpha = std::sin(w0) / (2 * q);
    const LD cs = std::cos(w0);
    const LD sq = 2 * std::sqrt(A) * alpha;
    switch (kind) {
        case 1:
            return {1 + alpha * A, -2 * cs, 1 - alpha * A, 1 + alpha / A, -2 * cs, 1 - alpha / A};
        case 2:
            return {A * ((A + 1) - (A - 1) * cs + sq), 2 * A * ((A - 1) - (A + 1) * cs),
                    A * ((A + 1) - (A - 1) * cs - sq), (A + 1) + (A - 1) * cs + sq,
                    -2 * ((A - 1) + (A + 1) * cs),     (A + 1) + (A - 1) * cs - sq};
        default:
            return {A * ((A + 1) + (A - 1) * cs + sq), -2 * A * ((A - 1) + (A + 1) * cs),
                    A * ((A + 1) + (A - 1) * cs - sq), (A + 1) - (A - 1) * cs + sq,
                    2 * ((A - 1) - (A + 1) * cs),      (A + 1) - (A - 1) * cs - sq};
    }
}

Biquad SectionCoefficients(bool highPass, LD f, LD q) {
    const LD w0 = 2 * kPi * f / kFs;
    const LD cs = std::cos(w0);
    const LD alpha = std::sin(w0) / (2 * q);
    if (highPass) return {(1 + cs) / 2, -(1 + cs), (1 + cs) / 2, 1 + alpha, -2 * cs, 1 - alpha};
    return {(1 - cs) / 2, 1 - cs, (1 - cs) / 2, 1 + alpha, -2 * cs, 1 - alpha};
}

// Normalised by a0 like the filter's definition.
Biquad Normalised(Biquad c) {
    return {c.b0 / c.a0, c.b1 / c.a0, c.b2 / c.a0, 1, c.a1 / c.a0, c.a2 / c.a0};
}

// z^-1 = e^(-jw) written as 1 + e with e = -2j sin(w/2) e^(-jw/2): the
// polynomials expanded about z = 1 keep their digits where a 192 kHz section
// at a few hertz would otherwise cancel to noise.
CLD Ez(LD w) {
    return CLD(0, -2 * std::sin(w / 2)) * std::polar(1.0L, -w / 2);
}

CLD Evaluate(const Biquad& c, LD w) {
    const CLD e = Ez(w);
    const CLD n = (c.b0 + c.b1 + c.b2) + (c.b1 + 2 * c.b2) * e + c.b2 * e * e;
    const CLD d = (c.a0 + c.a1 + c.a2) + (c.a1 + 2 * c.a2) * e + c.a2 * e * e;
    return n / d;
}

// The pre-warped first-order section.
CLD EvaluateFirstOrder(bool highPass, LD f, LD w) {
    const LD wc = 2 * kPi * f;
    const LD K = wc / std::tan(kPi * f / kFs);
    const LD a1 = (wc - K) / (K + wc);
    const LD b0 = highPass ? K / (K + wc) : wc / (K + wc);
    const LD b1 = highPass ? -K / (K + wc) : wc / (K + wc);
    const CLD e = Ez(w);
    return ((b0 + b1) + b1 * e) / ((1 + a1) + a1 * e);
}

// The evaluation frequency: the grid point in whole tenths of a hertz.
LD GridW(std::size_t k) {
    const auto tenths = static_cast<long>(10.0 * kGridFreq[k]);
    return static_cast<LD>(tenths) * kPi / 960000.0L;
}

LD Db(CLD h) {
    return 20 * std::log10(std::abs(h));
}

// Section Qs per slope, typed here on their own so a slip in the filter's table shows.
struct Slope {
    std::vector<LD> q;
    bool firstOrder;
};
const std::array<Slope, 13> kSlopes = {{
    {{}, false},
    {{}, true},
    {{0.5773L}, false},
    {{0.7071L}, false},
    {{0.5L}, false},
    {{0.691L}, true},
    {{1.0L}, true},
    {{0.5219L, 0.8055L}, false},
    {{0.5412L, 1.3065L}, false},
    {{0.71L, 0.71L}, false},
    {{0.5103L, 0.6112L, 1.0234L}, false},
    {{0.5177L, 0.7071L, 1.932L}, false},
    {{0.5L, 1.0L, 1.0L}, false},
}};

struct BandRecord {
    std::array<std::uint8_t, 5> bytes{};
    ByteArea View() { return {bytes.data(), bytes.size()}; }
    BandRecord(int freq, int gain, int q, int type)
        : bytes{static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
                static_cast<std::uint8_t>(gain), static_cast<std::uint8_t>(q),
                static_cast<std::uint8_t>(type)} {}
};

struct CrossoverRecord {
    std::array<std::uint8_t, 4> bytes{};
    ByteArea View() { return {bytes.data(), bytes.size()}; }
    CrossoverRecord(int side, int freq, int slope)
        : bytes{static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(freq & 0xFF),
                static_cast<std::uint8_t>(freq >> 8), static_cast<std::uint8_t>(slope)} {}
};

constexpr double kTolerance = 1e-9;  // dB

TEST(EqFilterResponse, BandsMatchTheirCoefficientsAtEveryGridPoint) {
    const std::array<int, 7> freqs = {0, 1, 37, 120, 204, 300, 361};
    const std::array<int, 6> gains = {0, 60, 119, 121, 150, 180};
    const std::array<int, 4> qs = {0, 10, 50, 100};
    for (int kind = 1; kind <= 3; ++kind)
        for (int fi : freqs)
            for (int gain : gains)
                for (int qi : qs) {
                    BandRecord rec(fi, gain, qi, kind);
                    EqFilter filter;
                    filter.AttachBand(rec.View());
                    const Biquad c = Normalised(
                        BandCoefficients(kind, kFreqTable[static_cast<std::size_t>(fi)],
                                         gain * 0.2L - 24, kQTable[static_cast<std::size_t>(qi)]));
                    double worst = 0;
                    std::size_t worstK = 0;
                    for (std::size_t k = 0; k < kGridPoints; ++k) {
                        const CLD h = Evaluate(c, GridW(k));
                        const double err =
                            std::fabs(filter.ResponseDb()[k] - static_cast<double>(Db(h)));
                        if (err > worst) worst = err, worstK = k;
                        // The complex response is the same N / D.
                        const std::complex<double> r = filter.Response()[k];
                        ASSERT_NEAR(r.real(), static_cast<double>(h.real()),
                                    1e-9 * std::abs(h) + 1e-15);
                        ASSERT_NEAR(r.imag(), static_cast<double>(h.imag()),
                                    1e-9 * std::abs(h) + 1e-15);
                    }
                    EXPECT_LT(worst, kTolerance) << "kind " << kind << " freq " << fi << " gain "
                                                 << gain << " q " << qi << " at k " << worstK;
                }
}

TEST(EqFilterResponse, CrossoversMatchTheirSectionsAtEveryGridPoint) {
    const std::array<int, 5> freqs = {0, 50, 204, 330, 361};
    for (int side = 0; side <= 1; ++side)
        for (int slope = 0; slope < 13; ++slope)
            for (int fi : freqs) {
                CrossoverRecord rec(side, fi, slope);
                EqFilter filter;
                filter.SetType(side == 0 ? EQ_HIGHPASS : EQ_LOWPASS);
                filter.AttachCrossover(rec.View());
                const LD f = kFreqTable[static_cast<std::size_t>(fi)];
                const Slope& s = kSlopes[static_cast<std::size_t>(slope)];
                double worst = 0;
                for (std::size_t k = 0; k < kGridPoints; ++k) {
                    LD db = 0;
                    for (LD q : s.q)
                        db += Db(
                            Evaluate(Normalised(SectionCoefficients(side == 0, f, q)), GridW(k)));
                    if (s.firstOrder) db += Db(EvaluateFirstOrder(side == 0, f, GridW(k)));
                    worst = std::max(worst,
                                     std::fabs(filter.ResponseDb()[k] - static_cast<double>(db)));
                }
                EXPECT_LT(worst, kTolerance)
                    << "side " << side << " slope " << slope << " freq " << fi;
            }
}

TEST(EqFilterResponse, CrossoverSideComesFromTheRecord) {
    // A high-pass filter whose record says low-pass computes a low-pass.
    CrossoverRecord rec(1, 204, 3);
    EqFilter filter;
    filter.SetType(EQ_HIGHPASS);
    filter.AttachCrossover(rec.View());
    EXPECT_NEAR(filter.ResponseDb()[0], 0.0, 1e-3);  // 10 Hz passes
    EXPECT_LT(filter.ResponseDb()[419], -30.0);      // 32 kHz is cut
}

TEST(EqFilterResponse, KnownPointsAtTheFilterFrequency) {
    struct Case {
        int slope;
        int side;
        double db;
        double tolerance;
    };
    const Case cases[] = {
        {3, 0, -3.0103, 5e-4},                         // 12 dB Butterworth high-pass: Q 0.7071
        {3, 1, -3.0103, 5e-4}, {4, 0, -6.0206, 5e-4},  // 12 dB Linkwitz-Riley: Q 0.5
        {9, 0, -5.9497, 5e-4},  // 24 dB Linkwitz-Riley: two sections of Q 0.71
        {1, 0, -3.0103, 5e-4},  // first order: -3 dB at its corner, pre-warped
        {1, 1, -3.0103, 5e-4}, {12, 1, -6.0206, 5e-4},  // 0.5, 1, 1: -6.02 + 0 + 0
    };
    for (const Case& c : cases) {
        CrossoverRecord rec(c.side, 204, c.slope);
        EqFilter filter;
        filter.SetType(c.side == 0 ? EQ_HIGHPASS : EQ_LOWPASS);
        filter.AttachCrossover(rec.View());
        EXPECT_NEAR(filter.ResponseDb()[239], c.db, c.tolerance) << "slope " << c.slope;
    }
}

TEST(EqFilterResponse, PeakAtItsFrequencyReadsItsGain) {
    for (int qi = 0; qi <= 100; qi += 5) {
        BandRecord rec(204, 180, qi, 1);
        EqFilter filter;
        filter.AttachBand(rec.View());
        EXPECT_NEAR(filter.ResponseDb()[239], 12.0, 1e-9) << "q index " << qi;
    }
}

TEST(EqFilterResponse, FlatFiltersAreExactlyZero) {
    // A band at 0 dB of any kind and Q, a bypassed band and a ByPass crossover.
    for (int kind = 0; kind <= 3; ++kind)
        for (int qi = 0; qi <= 100; ++qi) {
            BandRecord rec(204, kind == 0 ? 180 : 120, qi, kind);
            EqFilter filter;
            filter.AttachBand(rec.View());
            for (std::size_t k = 0; k < kGridPoints; ++k)
                ASSERT_EQ(filter.ResponseDb()[k], 0.0)
                    << "kind " << kind << " q " << qi << " k " << k;
        }
    for (int side = 0; side <= 1; ++side) {
        CrossoverRecord rec(side, 100, 0);
        EqFilter filter;
        filter.SetType(side == 0 ? EQ_HIGHPASS : EQ_LOWPASS);
        filter.AttachCrossover(rec.View());
        for (double db : filter.ResponseDb()) ASSERT_EQ(db, 0.0);
    }
}

TEST(EqFilterResponse, CorruptRecordsStayInsideTheTables) {
    // Bytes a damaged preset may carry: every lookup is clamped, nothing reads
    // past a table, and every response value is finite.
    BandRecord band(1000, 255, 200, 9);
    EqFilter b;
    b.AttachBand(band.View());
    EXPECT_DOUBLE_EQ(b.GetFreqHz(), 20600.0);
    EXPECT_EQ(b.GetType(), EQ_BYPASS);  // unknown kind draws flat
    EXPECT_EQ(band.bytes[4], 9);        // and the byte is kept
    EXPECT_EQ(band.bytes[3], 200);      // q is clamped for the math only:
    EXPECT_DOUBLE_EQ(b.GetQValue(), 128.0);  // the byte stays as it came
    EXPECT_EQ(band.bytes[2], 255);
    b.SetType(EQ_PEAK);
    for (double db : b.ResponseDb()) ASSERT_TRUE(std::isfinite(db));

    CrossoverRecord xo(0, 0xFFFF, 77);
    EqFilter x;
    x.SetType(EQ_HIGHPASS);
    x.AttachCrossover(xo.View());
    EXPECT_DOUBLE_EQ(x.GetFreqHz(), 20600.0);
    for (double db : x.ResponseDb()) ASSERT_EQ(db, 0.0);  // unknown slope draws flat
    x.SetSlope(12);
    for (double db : x.ResponseDb()) ASSERT_TRUE(std::isfinite(db));
}

TEST(EqFilterResponse, UnboundFilterIsFlat) {
    EqFilter filter;
    filter.SetRect({0, 0, 400, 288});
    for (double db : filter.ResponseDb()) ASSERT_EQ(db, 0.0);
    EXPECT_EQ(filter.GetType(), EQ_PEAK);
    EXPECT_DOUBLE_EQ(filter.GetFreqHz(), 20.0);
    EXPECT_DOUBLE_EQ(filter.GetQValue(), 0.3);
    EXPECT_EQ(filter.GetNumber(), -1);
    EXPECT_FALSE(filter.DragBand({100, 100}));
    EXPECT_FALSE(filter.DragCrossover({100, 100}));
}

}  // namespace
}  // namespace orv
