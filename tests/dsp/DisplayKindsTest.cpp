// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DisplayKinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orv {
namespace {

LabelFormat Integer(int multiplier, int offset, std::string unit, int min = 0) {
    LabelFormat f;
    f.min = min;
    f.multiplier = multiplier;
    f.offset = offset;
    f.unit = std::move(unit);
    return f;
}

LabelFormat Real(double step, double offset, std::string unit) {
    LabelFormat f;
    f.step = step;
    f.realOffset = offset;
    f.unit = std::move(unit);
    return f;
}

LabelFormat Unit(std::string unit) {
    LabelFormat f;
    f.unit = std::move(unit);
    return f;
}

NumEditFormat Linear(double step, double offset, int min, int max) {
    NumEditFormat f;
    f.step = step;
    f.offset = offset;
    f.range = RawRange{min, max};
    return f;
}

NumEditFormat FreqEdit(std::string unit) {
    NumEditFormat f;
    f.unit = std::move(unit);
    return f;
}

// The EQ band gain edit: raw 60..180 is -12.0 .. +12.0 dB.
const NumEditFormat kGain = Linear(0.2, 24.0, 60, 180);
// A level edit: raw 0..40 is -10.0 .. +10.0.
const NumEditFormat kLevel = Linear(0.5, 10.0, 0, 40);

TEST(DisplayKindsTest, LabelText) {
    struct Case {
        int kind;
        int raw;
        LabelFormat format;
        std::string expected;
    };
    const Case cases[] = {
        {5, 0, Unit("ms"), "0.5ms"},
        {5, 19, Unit("ms"), "400ms"},
        {5, 20, Unit("ms"), "400ms"},  // past the table: its last entry
        {5, -1, Unit("ms"), "0.5ms"},
        {6, 0, {}, "Atk X2"},
        {6, 7, {}, "Atk X32"},
        {6, 255, {}, "Atk X32"},
        {46, 4, {}, "Atk X12"},
        {8, 0, Unit("Hz"), "OFF"},
        {8, 1, {}, "20.1"},
        {8, 81, {}, "94.0"},
        {8, 82, {}, "95"},
        {8, 204, Unit("Hz"), "1000Hz"},
        {8, 400, Unit("Hz"), "20600Hz"},
        {12, 0, {}, "1.0"},
        {12, 27, {}, "12"},
        {12, 40, {}, "100"},
        {12, 41, {}, "100"},
        {14, 0, Real(0.5, 10.0, "dB"), "-10.0dB"},
        {14, 20, Real(0.5, 10.0, "dB"), "0.0dB"},
        {14, 40, Real(0.5, 10.0, "dB"), "10.0dB"},
        {14, 1500, Real(0.1, 0.0, "ms"), "150.0ms"},
        {14, 3, Real(0.1, 0.3, ""), "0.0"},  // 3 x 0.1 - 0.3 is a hair below zero
        {20, 84, Integer(1, 0, ""), "84"},
        {20, 0, Integer(1, 48, "dBV"), "-48dBV"},
        {20, 60, Integer(1, 48, "dBV"), "12dBV"},
        {20, 65535, Integer(65535, 0, ""), "4294836225"},  // no int overflow
        {45, 10, {}, "0.71"},
        {45, 100, {}, "128.00"},
        {45, 101, {}, "128.00"},
        {47, 0, Integer(1, 78, "dBV"), "OFF"},
        {47, 1, Integer(1, 78, "dBV"), "-77dBV"},
        {47, 60, Integer(1, 78, "dBV"), "-18dBV"},
        {47, 5, Integer(1, 0, "dB", 5), "OFF"},
        {48, 100, {}, "3.400m"},
        {48, 0, {}, "0.000m"},
        {48, 105, {}, "3.570m"},
        {48, 1500, {}, "51.000m"},
        {99, 10, Unit("dB"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelText(c.kind, c.raw, c.format), c.expected)
            << "kind " << c.kind << " raw " << c.raw;
}

TEST(DisplayKindsTest, LabelParse) {
    struct Case {
        int kind;
        std::string text;
        LabelFormat format;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {5, "0.5", {}, 0},
        {5, "0.5ms", Unit("ms"), 0},
        {5, " 400 ms ", Unit("ms"), 19},
        {5, "1", Unit("ms"), 2},  // the number of "1.0"
        {5, "3", Unit("ms"), std::nullopt},
        {5, "0.5s", Unit("ms"), std::nullopt},
        {6, "Atk X8", {}, 3},
        {6, "atk x8", {}, 3},
        {6, "X8", {}, std::nullopt},
        {46, "Atk X32", {}, 7},
        {12, "4", {}, 10},
        {12, "4.0", {}, 10},
        {12, "100", {}, 40},
        {12, "4.1", {}, std::nullopt},
        {8, "OFF", {}, 0},
        {8, "1000", Unit("Hz"), 204},
        {8, "1000Hz", Unit("Hz"), 204},
        {8, "10", {}, 1},  // the lowest frequency, not OFF
        {14, "-3.2", Real(0.5, 10.0, "dB"), 14},  // nearest step: -3.0
        {14, "0.0dB", Real(0.5, 10.0, "dB"), 20},
        {14, "0 dB", Real(0.5, 10.0, "dB"), 20},
        {14, "0dBV", Real(0.5, 10.0, "dB"), std::nullopt},
        {14, "1", Real(0.0, 0.0, ""), std::nullopt},
        {20, "12dBV", Integer(1, 48, "dBV"), 60},
        {20, "-48", Integer(1, 48, "dBV"), 0},
        {20, "+3", Integer(1, 0, ""), 3},
        {20, "151", Integer(2, 0, "ms"), 76},  // 151 ms on a 2 ms step: 152 ms
        {20, "abc", Integer(1, 0, ""), std::nullopt},
        {20, "12x", Integer(1, 0, ""), std::nullopt},
        {20, "nan", Integer(1, 0, ""), std::nullopt},
        {20, "", Integer(1, 0, ""), std::nullopt},
        {20, "1e99", Integer(1, 0, ""), std::nullopt},
        {20, "99999999999", Integer(1, 0, ""), std::nullopt},
        {47, "OFF", Integer(1, 78, "dBV", 0), 0},
        {47, "-77dBV", Integer(1, 78, "dBV", 0), 1},
        {45, "0.71", {}, 10},
        {48, "3.400m", {}, 100},
        {48, "3.4", {}, 100},
        {99, "1", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelParse(c.kind, c.text, c.format), c.expected)
            << "kind " << c.kind << " text \"" << c.text << "\"";
}

// Every label text reads back as the raw value it was made from.
TEST(DisplayKindsTest, EveryLabelTextParsesBack) {
    struct Setup {
        int kind;
        LabelFormat format;
        int min;
        int max;
    };
    const Setup setups[] = {
        {5, Unit("ms"), 0, 19},           {6, {}, 0, 7},
        {46, {}, 0, 7},                   {12, {}, 0, 40},
        {8, Unit("Hz"), 0, 361},          {14, Real(0.5, 10.0, "dB"), 0, 40},
        {14, Real(0.1, 0.0, "ms"), 0, 1500}, {20, Integer(1, 22, "dBV"), 0, 34},
        {20, Integer(2, 0, "ms"), 0, 250}, {20, Integer(50, 0, "ms"), 0, 100},
        {47, Integer(1, 78, "dBV"), 0, 60}, {45, {}, 0, 100},
        {48, {}, 0, 1500},
    };
    for (const Setup& s : setups)
        for (int raw = s.min; raw <= s.max; ++raw) {
            const std::string text = LabelText(s.kind, raw, s.format);
            EXPECT_EQ(LabelParse(s.kind, text, s.format), raw)
                << "kind " << s.kind << " raw " << raw << " shown " << text;
        }
}

TEST(DisplayKindsTest, LabelKinds) {
    for (int kind : {5, 6, 8, 12, 14, 20, 45, 46, 47, 48}) EXPECT_TRUE(IsLabelKind(kind)) << kind;
    for (int kind : {-1, 0, 4, 7, 11, 23, 49}) EXPECT_FALSE(IsLabelKind(kind)) << kind;
}

TEST(DisplayKindsTest, NumEditText) {
    struct Case {
        int kind;
        int raw;
        NumEditFormat format;
        std::string expected;
    };
    const Case cases[] = {
        {4, 82, {}, "95.0"},
        {4, 85, {}, "101"},
        {4, 0, FreqEdit("Hz"), "19.7Hz"},
        {4, 361, FreqEdit("Hz"), "20600Hz"},
        {4, 5000, FreqEdit("Hz"), "20600Hz"},
        {11, 10, {}, "0.710"},
        {11, 100, {}, "128.000"},
        {11, -3, {}, "0.400"},
        {23, 120, kGain, "0.0"},
        {23, 135, kGain, "3.0"},
        {23, 60, kGain, "-12.0"},
        {23, 180, kGain, "12.0"},
        {24, 0, Linear(0.5, 20.0, 0, 80), "-20.0dBu"},
        {24, 50, Linear(0.5, 20.0, 0, 80), "5.0dBu"},
        {25, 40, kLevel, "10.0"},
        {30, 1, kLevel, "-9.5"},
        {32, 0, kLevel, "-10.0"},
        {10, 21, kLevel, "0.5"},
        {26, 5, Linear(1.0, 0.0, 0, 10), "5dB"},
        {26, 0, Linear(1.0, 0.0, 0, 10), "0dB"},
        {7, 1, kLevel, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumEditText(c.kind, c.raw, c.format), c.expected)
            << "kind " << c.kind << " raw " << c.raw;
}

struct ParseCase {
    int kind;
    std::string typed;
    NumEditFormat format;
    std::optional<int> expected;
};

void ExpectParses(const ParseCase& c, std::optional<int> got) {
    EXPECT_EQ(got, c.expected) << "kind " << c.kind << " typed \"" << c.typed << "\"";
}

TEST(DisplayKindsTest, NumEditParseCommit) {
    NumEditFormat narrowFreq;
    narrowFreq.range = RawRange{0, 200};
    const ParseCase cases[] = {
        // Gain: truncated to the 0.2 dB step, clamped to the range.
        {23, "3.1", kGain, 135},
        {23, "3.0", kGain, 135},
        {23, "-23.8", Linear(0.2, 24.0, 0, 180), 1},  // -23.8 + 24 is a hair below 0.2
        {23, "0", kGain, 120},
        {23, "20", kGain, 180},
        {23, "-20", kGain, 60},
        {23, "OFF", kGain, 60},
        {23, " OFF ", kGain, 60},
        {23, " 3.0 ", kGain, 135},
        {23, "+3", kGain, 135},
        {23, "-.4", kGain, 118},
        {23, "5.", kGain, 145},
        {23, "", kGain, std::nullopt},
        {23, "-", kGain, std::nullopt},
        {23, ".", kGain, std::nullopt},
        {23, "abc", kGain, std::nullopt},
        {23, "nan", kGain, std::nullopt},
        {23, "inf", kGain, std::nullopt},
        {23, "-inf", kGain, std::nullopt},
        {23, "off", kGain, std::nullopt},
        // The number "OFF" stands for, per kind.
        {24, "OFF", Linear(1.0, 0.0, 0, 40), 20},
        {30, "OFF", kLevel, 20},
        {32, "OFF", kLevel, 40},
        {32, "OFF", NumEditFormat{0.5, 10.0, "", std::nullopt}, std::nullopt},
        {10, "OFF", kLevel, std::nullopt},
        {25, "OFF", kLevel, std::nullopt},
        {26, "OFF", Linear(1.0, 0.0, 0, 10), std::nullopt},
        // A shown text with its unit parses back.
        {24, "5.0dBu", Linear(0.5, 20.0, 0, 80), 50},
        {26, "7dB", Linear(1.0, 0.0, 0, 10), 7},
        {25, "10.0", kLevel, 40},
        {25, "-99", kLevel, 0},
        // Frequency: clamped to the table, then the nearest index.
        {4, "1000", {}, 204},
        {4, "1000Hz", FreqEdit("Hz"), 204},
        {4, "25000", FreqEdit("Hz"), 361},
        {4, "5", FreqEdit("Hz"), 0},
        {4, "-5", {}, 0},
        {4, "22.75", {}, 8},
        {4, "5000", narrowFreq, 200},
        {4, "OFF", {}, std::nullopt},
        {4, "Hz", {}, std::nullopt},
        // Q.
        {11, "0.7", {}, 10},
        {11, "0.710", {}, 10},
        {11, "200", {}, 100},
        {11, "0", {}, 0},
        {11, "x", {}, std::nullopt},
        // A linear edit without a step, or an unknown kind, yields nothing.
        {23, "3", NumEditFormat{}, std::nullopt},
        {7, "3", kLevel, std::nullopt},
    };
    for (const ParseCase& c : cases) ExpectParses(c, NumEditParse(c.kind, c.typed, c.format));
}

TEST(DisplayKindsTest, NumEditParsePendingLeavesOutOfRangeNumbers) {
    const ParseCase cases[] = {
        {4, "1000", {}, 204},
        {4, "25000", {}, std::nullopt},
        {4, "5", {}, std::nullopt},
        {4, "19.7", {}, 0},
        {11, "200", {}, 100},
        {23, "3.1", kGain, 135},
        {23, "12", kGain, 180},
        {23, "20", kGain, std::nullopt},
        {23, "OFF", kGain, std::nullopt},  // -120 lies outside -12 .. 12
        {30, "OFF", kLevel, 20},
        {23, "abc", kGain, std::nullopt},
    };
    for (const ParseCase& c : cases)
        ExpectParses(c, NumEditParsePending(c.kind, c.typed, c.format));
}

// What an edit shows must read back as the same raw value, for every raw value
// of the formats the pages use.
TEST(DisplayKindsTest, EveryShownTextParsesBack) {
    struct Setup {
        int kind;
        NumEditFormat format;
        int min;
        int max;
    };
    const Setup setups[] = {
        {4, FreqEdit("Hz"), 0, 361},
        {11, {}, 0, 100},
        {23, Linear(0.2, 24.0, 0, 180), 0, 180},
        {25, kLevel, 0, 40},
        {24, Linear(0.5, 20.0, 0, 80), 0, 80},
        {26, Linear(1.0, 0.0, 0, 10), 0, 10},
        {30, Linear(0.1, 0.0, 0, 1500), 0, 1500},
    };
    for (const Setup& s : setups)
        for (int raw = s.min; raw <= s.max; ++raw) {
            const std::string text = NumEditText(s.kind, raw, s.format);
            EXPECT_EQ(NumEditParse(s.kind, text, s.format), raw)
                << "kind " << s.kind << " raw " << raw << " shown " << text;
        }
}

TEST(DisplayKindsTest, NumEditRange) {
    EXPECT_EQ(NumEditRange(4), (RawRange{0, 361}));
    EXPECT_EQ(NumEditRange(11), (RawRange{0, 100}));
    for (int kind : {10, 23, 24, 25, 26, 30, 32, 7}) EXPECT_EQ(NumEditRange(kind), std::nullopt);
    for (int kind : {4, 10, 11, 23, 24, 25, 26, 30, 32}) EXPECT_TRUE(IsNumEditKind(kind)) << kind;
    for (int kind : {0, 5, 20, 48}) EXPECT_FALSE(IsNumEditKind(kind)) << kind;
}

TEST(DisplayKindsTest, FixedTextNeverShowsMinusZero) {
    EXPECT_EQ(FixedText(-1e-15, 1), "0.0");
    EXPECT_EQ(FixedText(-0.04, 1), "0.0");
    EXPECT_EQ(FixedText(-0.4, 0), "0");
    EXPECT_EQ(FixedText(-0.06, 1), "-0.1");
    EXPECT_EQ(FixedText(2.5, 0), "2");  // as printf: the binary value, halves to even
    EXPECT_EQ(FixedText(94.0, 1), "94.0");
}

}  // namespace
}  // namespace orv
