// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include "controls/LevelMeter.h"

namespace orv {
namespace {

// Checks a meter of sixteen level segments, a clip segment above them and a limit lamp with a
// value of its own. Level and limit go in as numbers and come back as lit segments. For geometry
// and colours the tests resize the meter, call Setup() and then read rectangles or grabbed pixels.
TEST(LevelMeterTest, LevelBytesLightSegmentsFromTheBottom) {
    LevelMeter meter;
    const struct {
        int level;
        int lit;  // segments 0..lit-1 of 0..16
    } cases[] = {{0, 0},    {109, 0},  {110, 1},  {115, 1}, {116, 2},
                 {199, 15}, {200, 17}, {255, 17}, {-5, 0}};
    for (const auto& c : cases) {
        // Segment 0 lights at 110 and segment 1 at 116. From 199 to 200 the count jumps from 15 to
        // 17, as segments 15 and 16 light together.
        meter.SetLevel(c.level);
        for (int i = 0; i <= LevelMeter::kClipSegment; ++i) {
            EXPECT_EQ(meter.IsLit(i), i < c.lit) << "level " << c.level << " segment " << i;
        }
        EXPECT_FALSE(meter.IsLit(LevelMeter::kLimitSegment));
    }
}

TEST(LevelMeterTest, LimitLampAndClear) {
    LevelMeter meter;
    meter.SetLimit(200);
    EXPECT_FALSE(meter.IsLit(LevelMeter::kLimitSegment));
    // The limit runs opposite to the level: 200 leaves the lamp dark and the lower 199 lights it.
    meter.SetLimit(199);
    EXPECT_TRUE(meter.IsLit(LevelMeter::kLimitSegment));
    meter.SetLevel(255);
    // Segments 0 to 16 from the level and the limit lamp set before make 18.
    EXPECT_EQ(meter.LitCount(), 18);
    meter.SetLevel(120);  // the limit lamp has its own byte
    EXPECT_TRUE(meter.IsLit(LevelMeter::kLimitSegment));
    meter.Clear();
    EXPECT_EQ(meter.LitCount(), 0);
}

TEST(LevelMeterTest, SegmentsStackWithAGapAboveEach) {
    LevelMeter meter;
    meter.resize(58, 170);  // segment height 10
    meter.Setup();
    // 170 / 17 gives 10 rows per segment: 4 for the lamp at the bottom and 6 free above it, so
    // segment i starts at 166 - 10 x i.
    EXPECT_EQ(meter.SegmentRect(0), QRect(0, 166, 58, 4));
    EXPECT_EQ(meter.SegmentRect(1), QRect(0, 156, 58, 4));
    EXPECT_EQ(meter.SegmentRect(16), QRect(0, 6, 58, 4));
    EXPECT_EQ(meter.SegmentRect(17), QRect(0, -4, 58, 4));  // above the client area
}

TEST(LevelMeterTest, ColoursAreWindowsColourValues) {
    // A Windows colour value keeps red in its lowest byte, so this green is 0x0050B000; read as a
    // QRgb, red and blue would change places.
    EXPECT_EQ(LevelMeter::FromColourRef(LevelMeter::kLevelColourRef), QColor(0x00, 0xB0, 0x50));
    EXPECT_EQ(LevelMeter::FromColourRef(LevelMeter::kClipColourRef), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(LevelMeter::FromColourRef(LevelMeter::kLimitColourRef), QColor(0xFF, 0xA5, 0x00));

    LevelMeter meter;
    meter.resize(30, 255);  // segment height 15: lamps 9 pixels high
    meter.Setup();
    meter.SetLevel(200);
    const QImage image = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto middle = [&](int segment) {
        const QRect r = meter.SegmentRect(segment);
        return image.pixel(r.center().x(), r.center().y());
    };
    EXPECT_EQ(middle(0), QColor(0x00, 0xB0, 0x50).rgb());
    EXPECT_EQ(middle(15), QColor(0x00, 0xB0, 0x50).rgb());
    EXPECT_EQ(middle(16), QColor(0xFF, 0xFF, 0x00).rgb());
    // The gap above a lamp shows the background.
    EXPECT_EQ(image.pixel(15, meter.SegmentRect(0).top() - 3), QColor(0x84, 0x84, 0x84).rgb());
}

}  // namespace
}  // namespace orv
