// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement as complex values at the graph's frequencies: its level
// without the alignment shift, its phase unwrapped before it is read between
// points, phase 0 without one, NaN outside what was measured.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "measure/MeasuredComplex.h"
#include "measure/MeasuredCurve.h"

namespace orv {
namespace {

// Points 1/48 octave apart from `lo` to `hi` Hz.
std::vector<double> LogPoints(double lo, double hi) {
    std::vector<double> f;
    for (double v = lo; v <= hi; v *= std::pow(2.0, 1.0 / 48.0)) f.push_back(v);
    return f;
}

TEST(MeasuredComplex, ADelayMeasuredWithItsPhaseWrappedReadsAsThatDelayBetweenItsPoints) {
    constexpr double kDelay = 0.001;  // 1 ms
    Measurement m;
    m.freqHz = LogPoints(20.0, 20000.0);
    for (double f : m.freqHz) {
        m.db.push_back(-6.0);
        m.phaseDeg.push_back(std::remainder(-360.0 * f * kDelay, 360.0));  // wrapped to +-180
    }
    const std::vector<double> at = {10.0, 20.0, 97.0, 1000.0, 5130.0, 19000.0, 25000.0};
    MeasurementSettings settings;
    const MeasuredCurve curve = PrepareMeasurement(m, settings, at);
    ASSERT_TRUE(curve.Ok()) << curve.error;
    ASSERT_NE(curve.offsetDb, 0.0) << "the alignment shifted the curve";
    const std::vector<std::complex<double>> h = MeasuredComplex(m, curve, at);
    ASSERT_EQ(h.size(), at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(at[i]);
        if (at[i] < 20.0 || at[i] > 20000.0) {
            EXPECT_TRUE(std::isnan(h[i].real())) << "not measured there";
            continue;
        }
        EXPECT_NEAR(20 * std::log10(std::abs(h[i])), -6.0, 1e-9) << "the level as measured";
        const std::complex<double> exact = std::polar(1.0, -2 * std::numbers::pi * at[i] * kDelay);
        EXPECT_LT(std::abs(std::arg(h[i] / exact)), 0.01);
    }

    // Without a phase the measurement counts as phase 0.
    m.phaseDeg.clear();
    const std::vector<std::complex<double>> flat = MeasuredComplex(m, curve, at);
    EXPECT_NEAR(flat[3].imag(), 0.0, 1e-12);
    EXPECT_NEAR(20 * std::log10(flat[3].real()), -6.0, 1e-9);
}

}  // namespace
}  // namespace orv
