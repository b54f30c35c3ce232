// SPDX-License-Identifier: GPL-3.0-or-later
// The display grid: the 1/36-octave rule, the processor's four steps near 95 Hz,
// and every frequency-table step sitting exactly on a grid point.

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/GridFrequencies.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

// 1000 x 2^((k - 239) / 36) rounded to three significant digits, halves away from zero.
double RuleValue(int k) {
    const long double v = 1000.0L * std::exp2(static_cast<long double>(k - 239) / 36.0L);
    const int digits = static_cast<int>(std::floor(std::log10(v)));
    const long double unit = std::pow(10.0L, digits - 2);
    const long double steps = std::round(v / unit);  // std::round: halves away from zero
    // Back to a double the way the literal would read: steps x unit, or steps / 10^n.
    return digits >= 2 ? static_cast<double>(steps * unit)
                       : static_cast<double>(steps) / std::pow(10.0, 2 - digits);
}

TEST(GridFrequencies, FollowTheRuleExceptTheProcessorSteps) {
    for (int k = 0; k < static_cast<int>(kGridPoints); ++k) {
        if (k >= 116 && k <= 119) continue;
        EXPECT_EQ(kGridFreq[static_cast<std::size_t>(k)], RuleValue(k)) << "k " << k;
    }
    EXPECT_EQ(kGridFreq[59], 31.3);  // exactly 31.25: the half goes up
    EXPECT_EQ(kGridFreq[116], 94.0);
    EXPECT_EQ(kGridFreq[117], 95.0);
    EXPECT_EQ(kGridFreq[118], 97.0);
    EXPECT_EQ(kGridFreq[119], 99.0);
    EXPECT_EQ(kGridFreq[0], 10.0);
    EXPECT_EQ(kGridFreq[239], 1000.0);
    EXPECT_EQ(kGridFreq[419], 32000.0);
}

TEST(GridFrequencies, EveryTableStepIsAGridPoint) {
    for (std::size_t k = 0; k < kFreqTable.size(); ++k)
        EXPECT_EQ(kGridFreq[k + kGridOffset], kFreqTable[k]) << "step " << k;
}

}  // namespace
}  // namespace orv
