// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/ChainCalculator.h"
#include "dsp/ChainResponse.h"
#include "dsp/ChainSum.h"
#include "dsp/SignalChain.h"
#include "support/ReferenceChain.h"

namespace orv {
namespace {

using testing::ReferenceChain;

// Where the level is this far down, the plain polynomial of the reference
// has lost its phase; such points are not compared.
constexpr long double kComparedDb = -200;
constexpr long double kComparedDelayDb = -150;

// Holds a computed chain against the reference at every grid point.
void ExpectMatches(const ChainResponse& got, const ReferenceChain& ref) {
    int compared = 0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const testing::Complex h = ref.AtPoint(k);
        const long double db = testing::DbOf(h);
        if (db < kComparedDb) continue;
        ++compared;
        ASSERT_NEAR(got.Db(k), static_cast<double>(db), 1e-6) << "point " << k;
        ASSERT_NEAR(
            static_cast<double>(testing::PhaseDifference(got.PhaseDeg(k), testing::PhaseDegOf(h))),
            0.0, 1e-5)
            << "point " << k << " phase " << got.PhaseDeg(k);
        ASSERT_LE(std::abs(got.PhaseDeg(k)), 180.0);
        if (db < kComparedDelayDb) continue;
        const double gd = static_cast<double>(ref.GroupDelayMs(k));
        ASSERT_NEAR(got.GroupDelayMs(k), gd, 1e-4 + 1e-4 * std::abs(gd)) << "point " << k;
    }
    EXPECT_GT(compared, 100);
}

struct Case {
    std::string name;
    std::vector<BandValues> bands;
    std::vector<CrossoverValues> crossovers;
    double gain = 1.0;
    double delayMs = 0.0;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Every slope on both sides, low, in the middle and high.
    for (int slope = 1; slope <= 12; ++slope)
        for (bool highPass : {true, false})
            for (int freq : {0, 96, 204, 361})
                cases.push_back({"slope " + std::to_string(slope) + (highPass ? " hp " : " lp ") +
                                     std::to_string(freq),
                                 {},
                                 {{slope, freq, highPass}}});
    // Every band type, cut and boost, narrow and wide, low and high.
    for (int type : {1, 2, 3})
        for (int gain : {0, 90, 150, 180})
            for (int q : {0, 10, 100})
                for (int freq : {0, 150, 330})
                    cases.push_back({"band " + std::to_string(type) + "/" + std::to_string(gain) +
                                         "/" + std::to_string(q) + "/" + std::to_string(freq),
                                     {{type, freq, gain, q}},
                                     {}});
    // Delays and gains on a chain of several sections, as an output plays it.
    const std::vector<BandValues> bands = {{1, 204, 150, 10}, {2, 60, 100, 5}, {3, 300, 130, 20}};
    const std::vector<CrossoverValues> crossovers = {{9, 96, true}, {6, 320, false}};
    for (double delay : {0.0, 0.1, 4.0, 37.5, 150.0})
        for (double gain : {0.5, 1.0, 2.0})
            cases.push_back(
                {"chain delay " + std::to_string(delay) + " gain " + std::to_string(gain), bands,
                 crossovers, gain, delay});
    return cases;
}

TEST(ChainResponse, MatchesTheReferenceForEverySectionKindDelayAndGain) {
    // One calculator for every case: a section kept from an earlier case must
    // never stand in for another.
    ChainCalculator calculator;
    ChainResponse got;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        SignalChain chain;
        ReferenceChain ref;
        for (const BandValues& b : c.bands) {
            chain.AddBand(b);
            ref.Add(testing::BandBiquads(b.type, b.freqIndex, b.gainRaw, b.qIndex));
        }
        for (const CrossoverValues& x : c.crossovers) {
            chain.AddCrossover(x);
            ref.Add(testing::CrossoverBiquads(x.slope, x.freqIndex, x.highPass));
        }
        chain.ScaleGain(c.gain);
        chain.AddDelayMs(c.delayMs);
        ref.gain = c.gain;
        ref.delayMs = c.delayMs;
        calculator.Compute(chain, got);
        EXPECT_FALSE(got.silent);
        ExpectMatches(got, ref);
        if (HasFatalFailure()) return;
    }
    EXPECT_LE(calculator.KeptSections(), ChainCalculator::kKeptSections);
}

TEST(ChainResponse, FlatSectionsAddNothingAndSilentChainsPlayNothing) {
    SignalChain chain;
    chain.AddBand({0, 204, 180, 10});     // bypass type
    chain.AddBand({7, 204, 180, 10});     // a type byte no band has
    chain.AddBand({1, 204, 120, 0});      // a peak at 0 dB
    chain.AddCrossover({0, 200, true});   // "ByPass"
    chain.AddCrossover({13, 200, true});  // a slope byte no list has
    EXPECT_TRUE(chain.Sections().empty());

    ChainCalculator calculator;
    ChainResponse flat;
    calculator.Compute(chain, flat);
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        EXPECT_EQ(flat.Db(k), 0.0);
        EXPECT_EQ(flat.PhaseDeg(k), 0.0);
        EXPECT_EQ(flat.GroupDelayMs(k), 0.0);
    }

    for (bool muted : {true, false}) {
        SignalChain silent;
        silent.AddBand({1, 204, 150, 10});
        silent.SetMuted(muted);
        if (!muted) silent.ScaleGain(0.0);  // a mix level of 0
        ChainResponse r;
        calculator.Compute(silent, r);
        EXPECT_TRUE(r.silent);
        EXPECT_TRUE(std::isinf(r.Db(239)) && r.Db(239) < 0);
        EXPECT_TRUE(std::isnan(r.PhaseDeg(239)));
        EXPECT_TRUE(std::isnan(r.GroupDelayMs(239)));
    }
}

// Main and sub crossed over at 125 Hz with 24 dB Linkwitz-Riley filters: in
// step they add up to about 0 dB at the crossover, where each is 6 dB down;
// with one of them half a period (4 ms) late they cancel there, while the
// in-phase sum does not move.
TEST(ChainResponse, OutputsDelayedHalfAPeriodApartCancelAtTheCrossover) {
    constexpr int k125 = 131;
    ASSERT_EQ(kGridFreq[k125], 125.0);
    ChainCalculator calculator;
    for (double subDelay : {0.0, 4.0}) {
        SCOPED_TRACE(subDelay);
        SignalChain main;
        main.AddCrossover({9, 96, true});
        SignalChain sub;
        sub.AddCrossover({9, 96, false});
        sub.AddDelayMs(subDelay);
        ChainResponse m, s;
        calculator.Compute(main, m);
        calculator.Compute(sub, s);
        const ChainResponse* both[] = {&m, &s};
        SumResponse sum;
        SumChains(both, sum);

        ReferenceChain refMain, refSub;
        refMain.Add(testing::CrossoverBiquads(9, 96, true));
        refSub.Add(testing::CrossoverBiquads(9, 96, false));
        refSub.delayMs = subDelay;
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            const testing::Complex a = refMain.AtPoint(k), b = refSub.AtPoint(k);
            const long double db = testing::DbOf(a + b);
            if (db > kComparedDb) {
                EXPECT_NEAR(sum.Db(k), static_cast<double>(db), 1e-6) << k;
            }
            EXPECT_NEAR(sum.InPhaseDb(k),
                        static_cast<double>(20 * std::log10(std::abs(a) + std::abs(b))), 1e-6)
                << k;
        }
        EXPECT_NEAR(sum.InPhaseDb(k125), 0.07, 0.05);
        if (subDelay == 0.0) {
            EXPECT_NEAR(sum.Db(k125), 0.07, 0.05);
        } else {
            EXPECT_LT(sum.Db(k125), -60.0);
        }

        // A muted output adds nothing to either sum.
        SignalChain mutedSub = sub;
        mutedSub.SetMuted(true);
        calculator.Compute(mutedSub, s);
        SumChains(both, sum);
        for (std::size_t k = 0; k < kGridPoints; k += 37) {
            EXPECT_NEAR(sum.Db(k), m.Db(k), 1e-9);
            EXPECT_NEAR(sum.InPhaseDb(k), m.Db(k), 1e-9);
        }
    }
}

}  // namespace
}  // namespace orv
