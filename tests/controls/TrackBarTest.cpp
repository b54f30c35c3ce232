// SPDX-License-Identifier: GPL-3.0-or-later
// The trackbar: a press jumps to the nearest position and a drag follows,
// keys and the wheel step, every change is reported once, and the thumb is
// drawn where the value is.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "controls/ControlEvents.h"
#include "controls/TrackBar.h"

namespace orv {
namespace {

using test::Key;
using test::Move;
using test::Press;
using test::Release;
using test::Wheel;

class TrackBarTest : public ::testing::Test {
protected:
    TrackBarTest() {
        bar.setRange(0, 5);
        bar.resize(300, 26);
        bar.show();
        QObject::connect(&bar, &QSlider::valueChanged, [this](int v) { reported.push_back(v); });
    }
    QPointF At(int value) const { return QPointF(bar.CentreOf(value), 13); }

    TrackBar bar;
    std::vector<int> reported;
};

TEST_F(TrackBarTest, PositionsSpanTheWidthAndMapBack) {
    EXPECT_EQ(bar.CentreOf(0), TrackBar::kThumbWidth / 2);
    EXPECT_EQ(bar.CentreOf(5), 300 - TrackBar::kThumbWidth / 2);
    for (int v = 0; v <= 5; ++v) {
        EXPECT_EQ(bar.ValueAt(bar.CentreOf(v)), v);
        EXPECT_EQ(bar.ValueAt(bar.CentreOf(v) + 20), v) << "nearest position";
    }
    EXPECT_EQ(bar.ValueAt(-50), 0);
    EXPECT_EQ(bar.ValueAt(900), 5);
}

TEST_F(TrackBarTest, PressJumpsDragFollowsAndEachChangeIsReportedOnce) {
    Press(&bar, At(3));
    EXPECT_TRUE(bar.isSliderDown());
    Move(&bar, At(4));
    Move(&bar, At(4) + QPointF(3, 0));
    Move(&bar, QPointF(-40, 13));
    Release(&bar, QPointF(-40, 13));
    EXPECT_FALSE(bar.isSliderDown());
    EXPECT_EQ(reported, (std::vector<int>{3, 4, 0}));
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(TrackBarTest, KeysAndWheelStepOnePosition) {
    Key(&bar, Qt::Key_Right);
    Key(&bar, Qt::Key_End);
    Key(&bar, Qt::Key_Right);  // already at the end
    Key(&bar, Qt::Key_Left);
    Wheel(&bar, -120);
    EXPECT_EQ(reported, (std::vector<int>{1, 5, 4, 3}));
}

TEST_F(TrackBarTest, DisabledIgnoresThePointer) {
    bar.setEnabled(false);
    Press(&bar, At(4));
    Release(&bar, At(4));
    EXPECT_TRUE(reported.empty());
}

TEST_F(TrackBarTest, TheThumbIsDrawnAtItsValue) {
    bar.setValue(4);
    const QImage image = bar.grab().toImage();
    const int y = 26 * 2 / 5;
    // The thumb's face is light; the channel elsewhere is dark.
    EXPECT_GT(qGray(image.pixel(bar.CentreOf(4), y)), 150);
    EXPECT_LT(qGray(image.pixel(bar.CentreOf(1), y)), 100);
}

}  // namespace
}  // namespace orv
