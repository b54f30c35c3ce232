// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ValueConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "dsp/ValueTables.h"

namespace orv {
namespace {

// Pins the parameter tables and the conversions built on them. Spot values fix sizes and entries,
// a round trip ties each frequency and Q index to its value, and edge cases cover clamping, ties
// and NaN. The graph tests then check the logarithmic frequency axis and the linear gain axis,
// including the ends and inputs that have no logarithm.
TEST(ValueTablesTest, SizesAndSpotValues) {
    EXPECT_EQ(kFreqTable.size(), 362u);
    EXPECT_EQ(kQTable.size(), 101u);
    EXPECT_EQ(kAttackTable.size(), 20u);
    EXPECT_EQ(kReleaseTable.size(), 8u);
    EXPECT_EQ(kReleaseTable2.size(), 8u);
    EXPECT_EQ(kRatioTable.size(), 41u);

    // Compared exactly: an entry must be the same double that the literal reads as.
    EXPECT_EQ(kFreqTable[0], 19.7);
    EXPECT_EQ(kFreqTable[81], 94.0);
    EXPECT_EQ(kFreqTable[82], 95.0);
    EXPECT_EQ(kFreqTable[85], 101.0);
    EXPECT_EQ(kFreqTable[204], 1000.0);
    EXPECT_EQ(kFreqTable[324], 10100.0);
    EXPECT_EQ(kFreqTable[361], 20600.0);
    EXPECT_EQ(kQTable[0], 0.4);
    EXPECT_EQ(kQTable[10], 0.71);
    EXPECT_EQ(kQTable[16], 1.0);
    EXPECT_EQ(kQTable[100], 128.0);
    EXPECT_EQ(kAttackTable[0], "0.5");
    EXPECT_EQ(kAttackTable[9], "11");
    EXPECT_EQ(kAttackTable[19], "400");
    EXPECT_EQ(kRatioTable[0], "1.0");
    EXPECT_EQ(kRatioTable[27], "12");
    EXPECT_EQ(kRatioTable[39], "30");
    EXPECT_EQ(kRatioTable[40], "100");
    // The two release tables must agree in every entry, so the spot checks below hold for both.
    EXPECT_EQ(kReleaseTable, kReleaseTable2);
    EXPECT_EQ(kReleaseTable[0], "Atk X2");
    EXPECT_EQ(kReleaseTable[7], "Atk X32");
}

// Every table entry must come back as its own index; a duplicated or swapped
// entry would break this.
TEST(ValueTablesTest, EveryEntryLooksUpItsOwnIndex) {
    // The bound has to be the table size: IndexToFreq clamps, so index 362 would give 20600 and
    // come back as 361.
    for (int i = 0; i < static_cast<int>(kFreqTable.size()); ++i)
        EXPECT_EQ(FreqToIndex(IndexToFreq(i)), i) << "frequency index " << i;
    for (int i = 0; i < static_cast<int>(kQTable.size()); ++i)
        EXPECT_EQ(QToIndex(IndexToQ(i)), i) << "Q index " << i;
}

TEST(ValueConversionTest, LookupEdgeCases) {
    struct Case {
        std::string what;
        // Returns double so that index lookups and value lookups share one case list; an int index
        // converts without loss.
        std::function<double()> compute;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Lookups go to the nearest entry and a tie goes up. With 99 at index 84 and 101 at 85, 99.5
    // is 0.5 from the lower entry and gives 84, while 100 is 1 from both and gives 85.
    const Case cases[] = {
        {"FreqToIndex 1000 Hz", [] { return FreqToIndex(1000.0); }, 204},
        {"FreqToIndex below the table", [] { return FreqToIndex(19.0); }, 0},
        {"FreqToIndex at the first entry", [] { return FreqToIndex(19.7); }, 0},
        {"FreqToIndex at the last entry", [] { return FreqToIndex(20600.0); }, 361},
        {"FreqToIndex above the table", [] { return FreqToIndex(25000.0); }, 361},
        {"FreqToIndex 99.5 nearer to 99", [] { return FreqToIndex(99.5); }, 84},
        {"FreqToIndex tie 22.75 takes the upper", [] { return FreqToIndex(22.75); }, 8},
        {"FreqToIndex tie 100 takes the upper", [] { return FreqToIndex(100.0); }, 85},
        {"FreqToIndex just below a tie", [] { return FreqToIndex(22.74); }, 7},
        {"FreqToIndex zero", [] { return FreqToIndex(0.0); }, 0},
        {"FreqToIndex negative", [=] { return FreqToIndex(-50.0); }, 0},
        {"FreqToIndex NaN", [=] { return FreqToIndex(nan); }, 0},
        {"QToIndex 0.7 to 0.71", [] { return QToIndex(0.7); }, 10},
        {"QToIndex above the table", [] { return QToIndex(200.0); }, 100},
        {"QToIndex below the table", [] { return QToIndex(0.0); }, 0},
        {"QToIndex tie 124.5 takes the upper", [] { return QToIndex(124.5); }, 100},
        {"QToIndex NaN", [=] { return QToIndex(nan); }, 0},
        {"IndexToFreq first", [] { return IndexToFreq(0); }, 19.7},
        {"IndexToFreq last", [] { return IndexToFreq(361); }, 20600.0},
        {"IndexToFreq negative clamps", [] { return IndexToFreq(-1); }, 19.7},
        {"IndexToFreq one past clamps", [] { return IndexToFreq(362); }, 20600.0},
        {"IndexToFreq u16 garbage clamps", [] { return IndexToFreq(0xFFFF); }, 20600.0},
        {"IndexToQ negative clamps", [] { return IndexToQ(-5); }, 0.4},
        {"IndexToQ byte garbage clamps", [] { return IndexToQ(255); }, 128.0},
        {"IndexToQ int max clamps",
         [] { return IndexToQ(std::numeric_limits<int>::max()); }, 128.0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.compute(), c.expected) << c.what;
}

// The same number serves as width and as height. FreqToX truncates, so a ratio rounded to just
// under 1 at 30000 Hz would return w - 1; sweeping the sizes catches that.
TEST(ValueConversionTest, GraphAxisEndsForEveryWidth) {
    for (int w = 1; w <= 4000; ++w) {
        ASSERT_EQ(FreqToX(10.0, w), 0) << "width " << w;
        ASSERT_EQ(FreqToX(30000.0, w), w) << "width " << w;
        // The gain axis spans 36 dB, from +12 at the top to -24 at the bottom.
        ASSERT_EQ(GainToY(12.0, w), 0.0) << "height " << w;
        ASSERT_DOUBLE_EQ(GainToY(-24.0, w), w) << "height " << w;
    }
}

TEST(ValueConversionTest, GraphMappings) {
    // (log10(1000) - 1) / (log10(30000) - 1) x 600 = 345.09, truncated.
    EXPECT_EQ(FreqToX(1000.0, 600), 345);
    // The exact position is about -7.9, so rounding down would give -8 instead.
    EXPECT_EQ(FreqToX(9.0, 600), -7);   // left of the axis truncates toward zero
    EXPECT_NEAR(XToFreq(0, 600), 10.0, 1e-9);
    EXPECT_NEAR(XToFreq(600, 600), 30000.0, 1e-6);
    // Starts from the middle of each pixel, because a frequency taken at its left edge could come
    // back a hair lower and truncate to x - 1.
    for (int x = 0; x <= 600; ++x) EXPECT_EQ(FreqToX(XToFreq(x + 0.5, 600), 600), x) << x;

    EXPECT_DOUBLE_EQ(GainToY(0.0, 360), 120.0);
    // YToGain takes g = 12 - 36 * y / height and moves it half a dB away from zero: y 180 of 360
    // gives -6, then -6.5. It is therefore not the plain inverse of GainToY.
    EXPECT_DOUBLE_EQ(YToGain(180, 360), -6.5);  // g = -6
    EXPECT_DOUBLE_EQ(YToGain(0, 360), 12.5);
    EXPECT_DOUBLE_EQ(YToGain(95, 360), 3.0);    // g = 2.5
    EXPECT_DOUBLE_EQ(YToGain(120, 360), -0.5);  // g = 0 is not above zero
    EXPECT_DOUBLE_EQ(YToGain(360, 360), -24.5);
}

TEST(ValueConversionTest, FreqToXOfNoFrequencyStaysDefined) {
    // log10 of 0 or a negative number must not reach an int conversion.
    EXPECT_LT(FreqToX(0.0, 600), -1000000);
    // The logarithm of a negative number is NaN, so this and the NaN input both end at 0, the same
    // x as 10 Hz, while zero hertz lands far to the left.
    EXPECT_EQ(FreqToX(-5.0, 600), 0);
    EXPECT_EQ(FreqToX(std::numeric_limits<double>::quiet_NaN(), 600), 0);
}

}  // namespace
}  // namespace orv
