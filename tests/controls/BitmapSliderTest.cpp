// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "ControlEvents.h"
#include "controls/Artwork.h"
#include "controls/BitmapSlider.h"

namespace orv {
namespace {

using test::Key;
using test::Move;
using test::Press;
using test::Release;
using test::RunFor;
using test::RunPosted;
using test::Wheel;

constexpr int kId = 1084;

// A page slider as the pages build it: channel 142 / 155 (184 x 19), thumb 141
// (16 x 19), no margins, shown, with its notifications recorded.
class SliderTest : public ::testing::Test {
protected:
    void Make(int min, int max, int pos, bool vertical = false) {
        slider = std::make_unique<BitmapSlider>(nullptr, kId);
        slider->SetVertical(vertical);
        ASSERT_TRUE(slider->SetChannelBitmaps(142, 155));
        ASSERT_TRUE(slider->SetThumbBitmaps(141, 141));
        slider->SetRange(min, max);
        slider->SetPos(pos);
        slider->show();
        QObject::connect(slider.get(), &BitmapSlider::sliderTrack,
                         [this](int id, int p) { tracks.emplace_back(id, p); });
        QObject::connect(slider.get(), &BitmapSlider::sliderSet,
                         [this](int id, int p) { sets.emplace_back(id, p); });
    }
    QPointF Thumb() const { return QPointF(slider->ThumbCentre() + 0.5, 9.5); }

    std::unique_ptr<BitmapSlider> slider;
    std::vector<std::pair<int, int>> tracks, sets;
};

TEST_F(SliderTest, TakesTheChannelSizeAndKeepsThePositionInRange) {
    Make(0, 84, 0);
    EXPECT_EQ(slider->size(), QSize(184, 19));
    slider->SetPos(90);
    EXPECT_EQ(slider->GetPos(), 84);
    slider->SetPos(-5);
    EXPECT_EQ(slider->GetPos(), 0);
    slider->SetPos(40);
    slider->SetRange(10, 20);
    EXPECT_EQ(slider->GetPos(), 10);
    slider->SetPos(18);
    slider->SetMax(15);
    EXPECT_EQ(slider->GetPos(), 15);
    // Reversed: the top end is the maximum.
    slider->SetRange(0, 180);
    slider->SetPosReversed(150);
    EXPECT_EQ(slider->GetPos(), 30);
    EXPECT_EQ(slider->GetPosReversed(), 150);
    RunPosted();
    EXPECT_TRUE(tracks.empty());
    EXPECT_TRUE(sets.empty());
}

TEST_F(SliderTest, FrequencyPositionIsTheTruncatedLogarithm) {
    Make(0, 240, 0);
    const std::pair<double, int> cases[] = {{20, 0},      {1000, 135},  {2000, 159}, {20000, 239},
                                            {21000, 240}, {30000, 240}, {10, 0},     {0, 0}};
    for (const auto& [hz, pos] : cases) {
        slider->SetFrequency(hz);
        EXPECT_EQ(slider->GetPos(), pos) << hz << " Hz";
    }
}

TEST_F(SliderTest, ThumbGeometryMapsPositionsAndPixels) {
    Make(0, 100, 0);
    EXPECT_EQ(slider->PixelOfPosition(0), 8);
    EXPECT_EQ(slider->PixelOfPosition(50), 92);
    EXPECT_EQ(slider->PixelOfPosition(100), 176);
    EXPECT_EQ(slider->PositionOfPixel(8), 0);
    EXPECT_EQ(slider->PositionOfPixel(92), 50);
    EXPECT_EQ(slider->PositionOfPixel(176), 100);
    // Margins narrow the travel.
    slider->SetMargins(4, 0, 6, 0);
    EXPECT_EQ(slider->PixelOfPosition(0), 12);
    EXPECT_EQ(slider->PixelOfPosition(100), 170);
}

struct KeyCase {
    bool vertical;
    int key;
    int start;
    int expected;
};

// A horizontal slider's keys go the way its thumb moves: Right and Up to the
// right (higher), Left and Down to the left, Page Up / Page Down the same
// ways by the page step (20 here); a vertical slider's position grows
// downwards, so Up lowers it. Home and End go to the ends.
TEST_F(SliderTest, EachMovingKeySetsAClampedPositionAndPostsOneSet) {
    const KeyCase cases[] = {
        {false, Qt::Key_Up, 50, 51},      {false, Qt::Key_Down, 50, 49},
        {false, Qt::Key_Left, 50, 49},    {false, Qt::Key_Right, 50, 51},
        {true, Qt::Key_Up, 50, 49},       {true, Qt::Key_Down, 50, 51},
        {false, Qt::Key_PageUp, 95, 100}, {false, Qt::Key_PageDown, 50, 30},
        {false, Qt::Key_PageDown, 10, 0}, {true, Qt::Key_PageDown, 50, 70},
        {true, Qt::Key_PageUp, 50, 30},   {false, Qt::Key_End, 3, 100},
        {false, Qt::Key_Home, 97, 0},     {false, Qt::Key_Up, 100, 100},
        {false, Qt::Key_Left, 0, 0},
    };
    for (const KeyCase& c : cases) {
        tracks.clear();
        sets.clear();
        Make(0, 100, c.start, c.vertical);
        EXPECT_TRUE(Key(slider.get(), c.key));
        EXPECT_EQ(slider->GetPos(), c.expected) << "key " << c.key;
        // Posted: the parent hears of it only from the event loop.
        EXPECT_TRUE(sets.empty());
        RunPosted();
        ASSERT_EQ(sets.size(), 1u) << "key " << c.key;
        EXPECT_EQ(sets[0], std::make_pair(kId, c.expected));
        EXPECT_TRUE(tracks.empty());
    }
}

TEST_F(SliderTest, OtherKeysAndADisabledSliderPostNothing) {
    Make(0, 100, 50);
    EXPECT_FALSE(Key(slider.get(), Qt::Key_A, "a"));
    slider->Enable(false);
    Key(slider.get(), Qt::Key_Up);
    Wheel(slider.get(), 120);
    RunPosted();
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_TRUE(sets.empty());
}

TEST_F(SliderTest, PressOnTheChannelStepsOnceWithOneTrackAndNoSet) {
    Make(0, 100, 50);
    Press(slider.get(), QPointF(160, 9));
    EXPECT_EQ(slider->GetPos(), 51);
    EXPECT_FALSE(slider->IsDragging());
    Move(slider.get(), QPointF(170, 9));  // not a drag: the thumb stays
    EXPECT_EQ(slider->GetPos(), 51);
    ASSERT_TRUE(test::TimerTicks(slider.get()).Run(2));
    Release(slider.get(), QPointF(170, 9));
    RunPosted();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0], std::make_pair(kId, 51));
    EXPECT_TRUE(sets.empty());

    // Left of the thumb it steps down.
    tracks.clear();
    Press(slider.get(), QPointF(20, 9));
    EXPECT_EQ(slider->GetPos(), 50);
    Release(slider.get(), QPointF(20, 9));
    RunPosted();
    // A click released before the first timer tick still reports its step.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0], std::make_pair(kId, 50));
    EXPECT_TRUE(sets.empty());
}

TEST_F(SliderTest, DragFollowsThePointerAndEndsWithOneSet) {
    Make(0, 100, 50);
    // Grab the thumb 3 pixels right of its centre: the offset is kept.
    const QPointF grab = Thumb() + QPointF(3, 0);
    Press(slider.get(), grab);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(slider->GetPos(), 50);
    Move(slider.get(), grab + QPointF(42, 0));
    EXPECT_EQ(slider->GetPos(), slider->PositionOfPixel(92 + 42));
    ASSERT_TRUE(test::TimerTicks(slider.get()).Run(2));
    RunPosted();
    EXPECT_EQ(tracks.size(), 1u);         // one tick reports the move, idle ticks nothing
    Move(slider.get(), QPointF(-50, 9));  // far past the left end
    EXPECT_EQ(slider->GetPos(), 0);
    Release(slider.get(), QPointF(-50, 9));
    EXPECT_FALSE(slider->IsDragging());
    RunPosted();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], std::make_pair(kId, 0));
}

TEST_F(SliderTest, LowEndReachesTheMinimumWhenTwoPositionsShareItsPixel) {
    // 361 steps on 168 pixels: positions 0 and 1 both sit on pixel 8.
    Make(0, 361, 5);
    ASSERT_EQ(slider->PixelOfPosition(1), slider->PixelOfPosition(0));
    Press(slider.get(), Thumb());
    Move(slider.get(), QPointF(slider->PixelOfPosition(1) + 0.5, 9));
    slider->SetPos(1);
    Move(slider.get(), QPointF(8.5, 9));
    EXPECT_EQ(slider->GetPos(), 0);
    Release(slider.get(), QPointF(8.5, 9));
    RunPosted();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().second, 0);
}

TEST_F(SliderTest, DisablingEndsADrag) {
    Make(0, 100, 50);
    Press(slider.get(), Thumb());
    ASSERT_TRUE(slider->IsDragging());
    slider->Enable(false);
    EXPECT_FALSE(slider->IsDragging());
    Move(slider.get(), QPointF(170, 9));
    Release(slider.get(), QPointF(170, 9));
    RunFor(80);
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_TRUE(tracks.empty());
    EXPECT_TRUE(sets.empty());
}

TEST_F(SliderTest, WheelStepsPerNotchAndVerticalSlidersReportEveryMessage) {
    Make(0, 100, 50);
    Wheel(slider.get(), -60);
    RunPosted();
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_TRUE(sets.empty());
    Wheel(slider.get(), -60);
    RunPosted();
    EXPECT_EQ(slider->GetPos(), 49);  // toward the user lowers a horizontal slider
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0], std::make_pair(kId, 49));
    Wheel(slider.get(), 500);  // a big delta is one notch
    RunPosted();
    EXPECT_EQ(slider->GetPos(), 50);

    sets.clear();
    Make(0, 100, 50, true);
    Wheel(slider.get(), -60);
    Wheel(slider.get(), -60);
    RunPosted();
    EXPECT_EQ(slider->GetPos(), 51);  // toward the user moves a vertical thumb down
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].second, 50);
    EXPECT_EQ(sets[1].second, 51);
}

// What the slider shows: the lit channel up to the thumb centre, the plain
// channel after it, the thumb on its centre; a disabled slider shows only the
// plain channel.
TEST_F(SliderTest, PaintsTheSplitChannelAndTheThumb) {
    Make(0, 100, 50);
    const QImage shown = slider->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage normal = Artwork::Bitmap(142).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage lit = Artwork::Bitmap(155).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage thumb = Artwork::Bitmap(141).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_NE(normal.pixel(40, 9), lit.pixel(40, 9));
    const int centre = slider->ThumbCentre();
    // Over a transparent background the pixels match wherever both are opaque.
    auto same = [](QRgb a, QRgb b) { return qAlpha(b) < 255 || a == b; };
    EXPECT_TRUE(same(shown.pixel(40, 9), lit.pixel(40, 9)));
    EXPECT_TRUE(same(shown.pixel(150, 9), normal.pixel(150, 9)));
    EXPECT_EQ(shown.pixel(centre, 9), thumb.pixel(8, 9));

    slider->Enable(false);
    const QImage disabled = slider->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(same(disabled.pixel(40, 9), normal.pixel(40, 9)));
    EXPECT_TRUE(same(disabled.pixel(centre, 9), normal.pixel(centre, 9)));
}

// A focused slider wears a ring in the accent colour around its thumb, at
// 1x and on a dense screen alike; without the focus the thumb is its picture.
TEST_F(SliderTest, AFocusedSliderShowsARingAroundItsThumb) {
    struct Case {
        const char* what;
        bool vertical;
        bool focused;
    };
    const Case cases[] = {
        {"horizontal, focused", false, true},
        {"horizontal, not focused", false, false},
        {"vertical, focused", true, true},
    };
    for (const Case& c : cases) {
        Make(0, 100, 50, c.vertical);
        if (c.vertical) {
            ASSERT_TRUE(slider->SetChannelBitmaps(138, 0));
            ASSERT_TRUE(slider->SetThumbBitmaps(137, 137));
        }
        slider->ShowFocused(c.focused);
        const QImage shot = slider->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal ratio = shot.devicePixelRatio();
        const int centre = slider->ThumbCentre();
        // The middle of the thumb's second row (vertical: 15 x 17) or column
        // (horizontal: 16 x 19), inside its dark frame.
        const QPoint edge =
            c.vertical ? QPoint(15 / 2, centre - 17 / 2 + 1) : QPoint(centre - 16 / 2 + 1, 19 / 2);
        const QRgb p = shot.pixel(edge * ratio);
        const int distance = std::abs(qRed(p) - qRed(BitmapSlider::kFocusMark)) +
                             std::abs(qGreen(p) - 0xB4) + std::abs(qBlue(p) - 0xE4);
        if (c.focused)
            EXPECT_LT(distance, 60) << c.what;
        else
            EXPECT_GT(distance, 60) << c.what;
    }
}

TEST_F(SliderTest, FocusIsShownAndMissingBitmapsAreRefused) {
    Make(0, 100, 50);
    test::Focus(slider.get(), true);
    EXPECT_TRUE(slider->IsFocused());
    test::Focus(slider.get(), false);
    EXPECT_FALSE(slider->IsFocused());
    slider->ShowFocused(true);
    EXPECT_TRUE(slider->IsFocused());

    BitmapSlider bare;
    EXPECT_FALSE(bare.SetChannelBitmaps(9999, 0));
    EXPECT_FALSE(bare.SetChannelBitmaps(142, 9999));
    EXPECT_TRUE(bare.SetChannelBitmaps(142, 0));
    EXPECT_FALSE(bare.SetThumbBitmaps(9999, 0));
}

}  // namespace
}  // namespace orv
