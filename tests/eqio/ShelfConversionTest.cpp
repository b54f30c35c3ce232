// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>

#include "dsp/GridFrequencies.h"
#include "eqio/EqTextParser.h"
#include "eqio/ParametricResponse.h"
#include "eqio/ShelfConversion.h"

namespace orv {
namespace {

using Complex = std::complex<double>;
constexpr double kSqrt2 = std::numbers::sqrt2;

double Omega(double hz) {
    return 2.0 * std::numbers::pi * hz;
}

// The shelves as their own definitions put them, as analog filters with
// their corners where the text says: a first-order shelf ("6dB") is one pole
// and one zero |G| / 20 decades apart; a second-order shelf ("12dB") a
// Butterworth pole pair and zero pair sqrt of that apart. A low shelf's
// corner is its lower corner, a high shelf's its upper one.
Complex FirstOrder(Complex s, double zero, double pole) {
    return (s + zero) / (s + pole);
}
Complex SecondOrder(Complex s, double zero, double pole) {
    return (s * s + kSqrt2 * zero * s + zero * zero) / (s * s + kSqrt2 * pole * s + pole * pole);
}

struct ShelfCase {
    const char* line;
    std::function<Complex(Complex)> original;
};

double Db(Complex h) {
    return 20.0 * std::log10(std::abs(h));
}

// Each conversion (slope to Q, corner to centre) is checked against the
// curve of the filter the line describes. Below 4 kHz the processor's
// 192 kHz filters follow their analog prototypes to a few thousandths of a dB.
TEST(ShelfConversionTest, ConvertedShelvesMatchTheFilterTheLineDescribes) {
    const double g6 = std::pow(10.0, 6.0 / 20.0);
    const double g9 = std::pow(10.0, 9.0 / 20.0);
    const double c100 = Omega(100.0);
    const double c1k = Omega(1000.0);
    const ShelfCase cases[] = {
        // Low shelves: the corner is the lower corner.
        {"Filter: ON LS 6dB Fc 100 Hz Gain 6 dB",
         [=](Complex s) { return FirstOrder(s, g6 * c100, c100); }},
        {"Filter: ON LS 6dB Fc 100 Hz Gain -6 dB",
         [=](Complex s) { return FirstOrder(s, c100, c100 * g6); }},
        {"Filter: ON LS 12dB Fc 100 Hz Gain 9 dB",
         [=](Complex s) { return SecondOrder(s, c100 * std::sqrt(g9), c100); }},
        {"Filter: ON LS 12dB Fc 100 Hz Gain -9 dB",
         [=](Complex s) { return SecondOrder(s, c100, c100 * std::sqrt(g9)); }},
        // High shelves: the corner is the upper corner.
        {"Filter: ON HS 6dB Fc 1000 Hz Gain 6 dB",
         [=](Complex s) { return g6 * FirstOrder(s, c1k / g6, c1k); }},
        {"Filter: ON HS 6dB Fc 1000 Hz Gain -6 dB",
         [=](Complex s) { return FirstOrder(s, c1k, c1k / g6) / g6; }},
        {"Filter: ON HS 12dB Fc 1000 Hz Gain 9 dB",
         [=](Complex s) { return g9 * SecondOrder(s, c1k / std::sqrt(g9), c1k); }},
        // A centre shelf by slope: the corners lie either side of the centre.
        {"Filter: ON LSC 6dB Fc 100 Hz Gain 6 dB",
         [=](Complex s) { return FirstOrder(s, c100 * std::sqrt(g6), c100 / std::sqrt(g6)); }},
        {"Filter: ON HSC 12dB Fc 1000 Hz Gain 9 dB",
         [=](Complex s) {
             const double q = std::pow(g9, 0.25);
             return g9 * SecondOrder(s, c1k / q, c1k * q);
         }},
    };
    for (const ShelfCase& c : cases) {
        SCOPED_TRACE(c.line);
        const EqTextParse p = EqTextParser::Parse(c.line);
        ASSERT_EQ(p.filters.size(), 1u);
        EXPECT_EQ(p.report.lines[0].outcome, LineOutcome::Converted);
        double worst = 0.0;
        for (std::size_t k = 0; k < kGridPoints && kGridFreq[k] <= 4000.0; ++k) {
            const double original = Db(c.original(Complex(0.0, Omega(kGridFreq[k]))));
            worst = std::max(worst, std::fabs(ParametricResponseDb(p.filters[0], k) - original));
        }
        EXPECT_LT(worst, 0.02);
    }
}

TEST(ShelfConversionTest, SlopeToQEdges) {
    // S = 1 is Q 1/sqrt(2) at any gain; S = 0.5 the first-order shelf, 1/Q = sqrt(A) + 1/sqrt(A).
    for (double g : {-12.0, 0.0, 3.0, 12.0}) {
        EXPECT_NEAR(*ShelfSlopeToQ(g, 1.0), 1.0 / std::sqrt(2.0), 1e-12);
        const double rootA = std::pow(10.0, g / 80.0);
        EXPECT_NEAR(*ShelfSlopeToQ(g, 0.5), 1.0 / (rootA + 1.0 / rootA), 1e-12);
    }
    EXPECT_FALSE(ShelfSlopeToQ(20.0, 4.0));  // too steep for that gain
    EXPECT_TRUE(ShelfSlopeToQ(0.0, 4.0));    // without gain every slope has a Q
    EXPECT_FALSE(ShelfSlopeToQ(6.0, 0.0));
    EXPECT_FALSE(ShelfSlopeToQ(6.0, -1.0));
    EXPECT_NEAR(*BandwidthToQ(1.0), std::sqrt(2.0), 1e-12);
    EXPECT_FALSE(BandwidthToQ(0.0));
}

}  // namespace
}  // namespace orv
