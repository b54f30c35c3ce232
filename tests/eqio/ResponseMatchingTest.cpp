// SPDX-License-Identifier: GPL-3.0-or-later
// An EQ text's filters were designed at the text's own sample rate; the
// processor plays its bands at 192 kHz. The import that matches the response
// must come closer to the curve the text describes at its rate than the
// nearest steps do, and the worst-case difference it reports must be the one
// against that curve, computed here on its own (complex cookbook biquads at
// 48 kHz, the processor's filters through EqFilter).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "dsp/ByteArea.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "dsp/GridFrequencies.h"
#include "dsp/RecordLayout.h"
#include "dsp/ValueTables.h"
#include "eqio/EqSnapper.h"

namespace orv {
namespace {

// A room-measurement program's result: peaks across the band, a shelf, some
// gains between two 0.2 dB steps.
const std::string kRoomText =
    "Filter Settings file\n\nEqualiser: Generic\n"
    "Filter  1: ON  PK       Fc   42.3 Hz  Gain  -7.30 dB  Q  4.20\n"
    "Filter  2: ON  PK       Fc    118 Hz  Gain   3.10 dB  Q  1.90\n"
    "Filter  3: ON  PK       Fc    640 Hz  Gain  -2.50 dB  Q  2.60\n"
    "Filter  4: ON  PK       Fc   2950 Hz  Gain   2.90 dB  Q  1.30\n"
    "Filter  5: ON  PK       Fc   6200 Hz  Gain  -4.10 dB  Q  3.10\n"
    "Filter  6: ON  PK       Fc  11200 Hz  Gain   5.30 dB  Q  1.70\n"
    "Filter  7: ON  HS 12dB  Fc  15000 Hz  Gain  -3.00 dB\n";

// The cookbook filter in dB at f for a filter running at rate.
double CookbookDb(const ParametricFilter& p, double f, double rate) {
    const double w0 = 2.0 * std::numbers::pi * p.freqHz / rate;
    const double a = std::pow(10.0, p.gainDb / 40.0);
    const double alpha = std::sin(w0) / (2.0 * p.q), cs = std::cos(w0);
    const double sq = 2.0 * std::sqrt(a) * alpha;
    std::array<double, 6> c{};  // b0 b1 b2 a0 a1 a2
    if (p.kind == ParametricKind::Peak)
        c = {1 + alpha * a, -2 * cs, 1 - alpha * a, 1 + alpha / a, -2 * cs, 1 - alpha / a};
    else if (p.kind == ParametricKind::HighShelf)
        c = {a * ((a + 1) + (a - 1) * cs + sq), -2 * a * ((a - 1) + (a + 1) * cs),
             a * ((a + 1) + (a - 1) * cs - sq), (a + 1) - (a - 1) * cs + sq,
             2 * ((a - 1) - (a + 1) * cs), (a + 1) - (a - 1) * cs - sq};
    else
        c = {a * ((a + 1) - (a - 1) * cs + sq), 2 * a * ((a - 1) - (a + 1) * cs),
             a * ((a + 1) - (a - 1) * cs - sq), (a + 1) + (a - 1) * cs + sq,
             -2 * ((a - 1) + (a + 1) * cs), (a + 1) + (a - 1) * cs - sq};
    const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * f / rate);
    const std::complex<double> h =
        (c[0] + c[1] * z + c[2] * z * z) / (c[3] + c[4] * z + c[5] * z * z);
    return 20.0 * std::log10(std::abs(h));
}

struct Comparison {
    double worstDb = 0.0;
    double rmsDb = 0.0;
};

// The plan's bands through the processor's filters against the text at rate,
// over the display frequencies of 20 Hz .. 20 kHz.
Comparison Compare(const EqImportPlan& plan, const EqTextParse& parse, double rate) {
    std::array<double, kGridPoints> played{};
    for (const EqBandValues& b : plan.bands) {
        std::array<std::uint8_t, layout::eqband::kSize> r{};
        ByteArea area(r.data(), r.size());
        area.SetU16(layout::eqband::kFreq, static_cast<std::uint16_t>(b.freqIndex));
        area.Set(layout::eqband::kGain, static_cast<std::uint8_t>(b.gainRaw));
        area.Set(layout::eqband::kQ, static_cast<std::uint8_t>(b.qIndex));
        area.Set(layout::eqband::kType, static_cast<std::uint8_t>(b.type));
        EqFilter f;
        f.AttachBand(area);
        for (std::size_t k = 0; k < kGridPoints; ++k) played[k] += f.ResponseDb()[k];
    }
    Comparison c;
    int n = 0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        if (kGridFreq[k] < 20.0 || kGridFreq[k] > 20000.0) continue;
        // The grid frequency quantised to 0.1 Hz, as the processor's curve is computed.
        const double f = std::trunc(10.0 * kGridFreq[k]) / 10.0;
        double asked = 0.0;
        for (const ParametricFilter& p : parse.filters) asked += CookbookDb(p, f, rate);
        const double d = asked - played[k];
        c.worstDb = std::max(c.worstDb, std::fabs(d));
        c.rmsDb += d * d;
        ++n;
    }
    c.rmsDb = std::sqrt(c.rmsDb / n);
    return c;
}

TEST(ResponseMatching, MatchesTheTextsResponseAtItsRateBetterThanTheNearestSteps) {
    const EqTextParse parse = EqTextParser::Parse(kRoomText);
    ASSERT_EQ(parse.filters.size(), 7u);
    EqChannelShape shape;
    shape.bandCount = 15;
    shape.hasCrossovers = true;

    for (double rate : {48000.0, 44100.0}) {
        EqSnapOptions nearestOptions{rate, false};
        const EqSnapResult nearest = EqSnapper::Snap(parse, shape, nearestOptions);
        const EqSnapResult matched = EqSnapper::Snap(parse, shape, EqSnapOptions::Matching(rate));
        ASSERT_TRUE(nearest.plan && matched.plan);
        const Comparison n = Compare(*nearest.plan, parse, rate);
        const Comparison m = Compare(*matched.plan, parse, rate);
        // The reported worst case is the difference against the text at its rate.
        EXPECT_NEAR(nearest.plan->worstCaseDb, n.worstDb, 0.01) << rate;
        EXPECT_NEAR(matched.plan->worstCaseDb, m.worstDb, 0.01) << rate;
        // The nearest steps miss the top of the band; matching does not.
        EXPECT_GT(n.worstDb, 0.5) << rate;
        EXPECT_LT(m.worstDb, 0.5 * n.worstDb) << rate;
        EXPECT_LT(m.rmsDb, 0.1) << rate;
        EXPECT_LT(m.rmsDb, 0.5 * n.rmsDb) << rate;
        RecordProperty("rate_" + std::to_string(static_cast<int>(rate)),
                       "nearest rms " + std::to_string(n.rmsDb) + " worst " +
                           std::to_string(n.worstDb) + "; matched rms " +
                           std::to_string(m.rmsDb) + " worst " + std::to_string(m.worstDb));

        // No band can move one gain step and come closer: a gain halfway
        // between two steps has gone to the one whose response is closer.
        for (std::size_t i = 0; i < matched.plan->bands.size(); ++i)
            for (int step : {-1, 1}) {
                EqImportPlan moved = *matched.plan;
                moved.bands[i].gainRaw += step;
                EXPECT_GE(Compare(moved, parse, rate).rmsDb, m.rmsDb - 1e-12)
                    << "band " << i + 1 << " step " << step << " at " << rate;
            }
    }

    // A text of the processor's own filters (192 kHz) on its steps: nothing to move.
    const EqTextParse own = EqTextParser::Parse(
        "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\nFilter 2: ON PK Fc 9330 Hz Gain -4.0 dB Q 2.0\n");
    const EqSnapResult same = EqSnapper::Snap(own, shape, EqSnapOptions::Matching(192000.0));
    ASSERT_TRUE(same.plan);
    EXPECT_LT(same.plan->worstCaseDb, 1e-6);
    EXPECT_EQ(same.plan->bands[1].freqIndex, 320);
}

}  // namespace
}  // namespace orv
