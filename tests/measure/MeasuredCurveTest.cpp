// SPDX-License-Identifier: GPL-3.0-or-later
// Resampling on a log axis, fractional-octave smoothing, targets and level
// alignment: what a measurement becomes before it is drawn or fitted.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "measure/LogResample.h"
#include "measure/MeasuredCurve.h"
#include "measure/OctaveSmoothing.h"
#include "measure/SettingsText.h"

namespace orv {
namespace {

// n points from 20 Hz to 20 kHz, evenly spaced on a log axis, level from `level(f)`.
template <typename F>
Measurement Sweep(std::size_t n, F level) {
    Measurement m;
    for (std::size_t i = 0; i < n; ++i) {
        const double f = 20.0 * std::pow(1000.0, static_cast<double>(i) / static_cast<double>(n - 1));
        m.freqHz.push_back(f);
        m.db.push_back(level(f));
    }
    return m;
}

TEST(LogResample, InterpolatesOnALogAxisAndLeavesUnmeasuredPointsOut) {
    const std::vector<double> f = {100.0, 400.0, 1000.0};
    const std::vector<double> v = {0.0, 6.0, 6.0};
    const std::vector<double> at = {50.0, 100.0, 200.0, 400.0, 700.0, 1000.0, 1001.0};
    const std::vector<double> out = ResampleLog(f, v, at);
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    EXPECT_NEAR(out[2], 3.0, 1e-12);  // 200 Hz is halfway between 100 and 400 on a log axis
    EXPECT_DOUBLE_EQ(out[3], 6.0);
    EXPECT_DOUBLE_EQ(out[4], 6.0);
    EXPECT_DOUBLE_EQ(out[5], 6.0);
    EXPECT_TRUE(std::isnan(out[6]));
}

TEST(OctaveSmoothing, AveragesPowerOverTheBandAndKeepsAFlatCurve) {
    // A 1/48-octave-wide notch of -30 dB at 1 kHz on a flat 80 dB curve,
    // sampled densely at the top as linear-spaced exports are.
    Measurement m;
    for (int i = 0; i < 4000; ++i) {
        const double f = 20.0 + i * 5.0;
        m.freqHz.push_back(f);
        m.db.push_back(std::fabs(std::log2(f / 1000.0)) < 1.0 / 96 ? 50.0 : 80.0);
    }
    const Measurement none = SmoothedOctave(m, 0);
    EXPECT_EQ(none.db, m.db);
    const Measurement third = SmoothedOctave(m, 3);
    ASSERT_EQ(third.Size(), m.Size());
    // A power average over 1/3 octave of a notch 1/48 wide: about 1/16 of the
    // band loses almost all its power, 10 log10(15/16 + tiny) = -0.28 dB.
    const std::size_t at1k = 196;  // 20 + 196 x 5 = 1000 Hz
    EXPECT_NEAR(third.db[at1k], 80.0 + 10.0 * std::log10(15.0 / 16.0 + 1e-3 / 16.0), 0.1);
    EXPECT_NEAR(third.db[10], 80.0, 1e-9);     // far from the notch: flat stays flat
    EXPECT_NEAR(third.db.back(), 80.0, 1e-9);  // the truncated window at the end too
    const Measurement fine = SmoothedOctave(m, 48);
    EXPECT_LT(fine.db[at1k], third.db[at1k] - 1.0);  // narrower smoothing keeps more of it
}

TEST(Targets, ShapesAndTheirTexts) {
    const std::vector<double> at = {100.0, 1000.0, 2000.0};
    const Measurement none;
    EXPECT_EQ(TargetAt(Target::Flat(), none, at).db, std::vector<double>(3, 0.0));
    const std::vector<double> tilt = TargetAt(Target::Tilt(-1.0), none, at).db;
    EXPECT_NEAR(tilt[1], 0.0, 1e-12);
    EXPECT_NEAR(tilt[2], -1.0, 1e-12);
    const std::vector<double> house = TargetAt(Target::House(6.0, 100.0, -0.5), none, at).db;
    EXPECT_NEAR(house[0], 3.0 + 0.5 * std::log2(10.0), 1e-12);  // half the shelf at the corner
    EXPECT_NEAR(house[1], 6.0 / 101.0, 1e-12);

    struct TextCase {
        const char* text;
        bool ok;
        Target::Kind kind;
    };
    for (const TextCase& c : {TextCase{"flat", true, Target::Kind::Flat},
                              TextCase{"tilt:-0.8", true, Target::Kind::Tilt},
                              TextCase{"house", true, Target::Kind::House},
                              TextCase{"house:4:80:-0.3", true, Target::Kind::House},
                              TextCase{"column", true, Target::Kind::Column},
                              TextCase{"tilt:", false, Target::Kind::Flat},
                              TextCase{"tilt:abc", false, Target::Kind::Flat},
                              TextCase{"house:4:5", false, Target::Kind::Flat},
                              TextCase{"/nonexistent/target.txt", false, Target::Kind::Flat}}) {
        const ParsedSetting<Target> t = ParseTarget(c.text);
        EXPECT_EQ(t.value.has_value(), c.ok) << c.text << ": " << t.error;
        if (t.value) {
            EXPECT_EQ(t.value->kind, c.kind) << c.text;
        }
    }
    EXPECT_TRUE(ParseTarget("/nonexistent/target.txt").fileError);
    EXPECT_EQ(ParseRange("20-20k").value->hiHz, 20000.0);
    for (const char* bad : {"2000-500", "20", "0-100", "a-b", "20-200001"})
        EXPECT_FALSE(ParseRange(bad).value) << bad;
    EXPECT_EQ(*ParseSmoothing("1/6").value, 6);
    EXPECT_EQ(*ParseSmoothing("none").value, 0);
    for (const char* bad : {"1/5", "1/", "6", "1/0"}) EXPECT_FALSE(ParseSmoothing(bad).value) << bad;
}

TEST(PrepareMeasurement, AlignsTheMeasurementToTheTargetOverTheRange) {
    // 80 dB with a +6 dB step above 3 kHz: aligned over 500..2000 Hz the flat
    // part sits on 0 dB and the step stays a step.
    const Measurement m = Sweep(700, [](double f) { return f > 3000.0 ? 86.0 : 80.0; });
    const std::vector<double> at = {10.0, 1000.0, 5000.0};
    MeasurementSettings s;
    const MeasuredCurve c = PrepareMeasurement(m, s, at);
    ASSERT_TRUE(c.Ok()) << c.error;
    EXPECT_NEAR(c.offsetDb, -80.0, 1e-9);
    EXPECT_TRUE(std::isnan(c.measuredDb[0]));  // below the measurement
    EXPECT_NEAR(c.measuredDb[1], 0.0, 1e-9);
    EXPECT_NEAR(c.measuredDb[2], 6.0, 1e-9);

    // Aligned over the step instead, the flat part lies below the target.
    s.align = {4000.0, 8000.0};
    EXPECT_NEAR(PrepareMeasurement(m, s, at).measuredDb[1], -6.0, 1e-9);

    s.align = {25000.0, 30000.0};  // nothing measured there
    EXPECT_FALSE(PrepareMeasurement(m, s, at).Ok());
    s.align = kDefaultAlignRange;
    s.target = Target::FromColumn();  // the sweep has no target column
    EXPECT_NE(PrepareMeasurement(m, s, at).error.find("'target'"), std::string::npos);
}

}  // namespace
}  // namespace orv
