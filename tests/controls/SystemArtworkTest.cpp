// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmapCache>

#include "controls/Artwork.h"
#include "controls/LevelMeter.h"
#include "controls/SystemArtwork.h"

namespace orv {
namespace {

QImage Image(int id, qreal ratio = 1.0) {
    return Artwork::Bitmap(id, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(SystemArtworkTest, PanelsAndLogoComeByNumberAtTheirSizes) {
    for (int id : {SystemArtwork::kPanelChinese, SystemArtwork::kPanelEnglish}) {
        EXPECT_EQ(Artwork::BitmapSize(id), QSize(811, 344)) << id;
        const QPixmap big = Artwork::Bitmap(id, 2.0);
        EXPECT_EQ(big.size(), QSize(1622, 688)) << id;
        EXPECT_EQ(big.deviceIndependentSize().toSize(), QSize(811, 344)) << id;
    }
    EXPECT_EQ(Artwork::BitmapSize(SystemArtwork::kLogo), SystemArtwork::kLogoSize);
    // The two panels differ only in their group captions.
    EXPECT_NE(Image(SystemArtwork::kPanelChinese), Image(SystemArtwork::kPanelEnglish));
    EXPECT_FALSE(SystemArtwork::Draws(175));
}

// The meter row stays inside the panel where the page paints it, with room
// for the scales left of the inputs and between inputs and outputs.
TEST(SystemArtworkTest, MeterRowFitsThePanel) {
    const QRect panel(SystemArtwork::kPanelOrigin, SystemArtwork::kPanelSize);
    for (int i = 0; i < SystemArtwork::kMeterCount; ++i) {
        const QRect meter = SystemArtwork::MeterPixels(i);
        EXPECT_TRUE(panel.contains(meter)) << i;
        EXPECT_EQ(SystemArtwork::MeterUnits(i).width(), i < 4 ? 33 : 30) << i;
        if (i > 0) {
            EXPECT_LT(SystemArtwork::MeterPixels(i - 1).right(), meter.left()) << i;
        }
    }
    EXPECT_EQ(SystemArtwork::MeterUnits(0).left(), 29);
    EXPECT_EQ(SystemArtwork::MeterUnits(11).left() + SystemArtwork::MeterUnits(11).width(), 459);
    EXPECT_GE(SystemArtwork::MeterPixels(0).left() - panel.left(), 40);
    EXPECT_GE(SystemArtwork::MeterPixels(4).left() - SystemArtwork::MeterPixels(3).right(), 40);
}

// The marks are drawn on the rows of the meters' segments: the 0 dB tick
// beside the first input meter and the +12 dBv tick beside the first output
// meter sit on the middle row of the top level segment, the -45 dB and
// -33 dBv ticks on that of the lowest; the row between two level segments is
// bare (above the top one runs the line that parts it from the Clip row).
TEST(SystemArtworkTest, ScaleTicksSitOnTheSegmentRows) {
    const QImage panel = Image(SystemArtwork::kPanelEnglish);
    for (int meter : {0, SystemArtwork::kInputMeters}) {
        const QRect box =
            SystemArtwork::MeterPixels(meter).translated(-SystemArtwork::kPanelOrigin);
        const int tickX = box.left() - 8;
        for (int segment : {15, 13, 1, 0}) {
            const QRect row = LevelMeter::SegmentRectIn(box.size(), segment).translated(box.topLeft());
            const int y = row.center().y();
            const QColor tick(panel.pixel(tickX, y));
            EXPECT_GT(tick.lightness(), 90) << meter << " segment " << segment;
            if (segment == 15) continue;
            // Seven rows above the middle is the gap between two segments.
            const QColor gap(panel.pixel(tickX, y - 7));
            EXPECT_LT(gap.lightness(), 60) << meter << " segment " << segment;
        }
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A picture drawn ahead on a worker thread is the very picture drawn when it
// is asked for; one drawn ahead that nobody asks for is simply dropped.
TEST(SystemArtworkTest, APictureDrawnAheadIsThePictureDrawnOnTheSpot) {
    const int ids[] = {SystemArtwork::kPanelChinese, SystemArtwork::kPanelEnglish,
                       SystemArtwork::kLogo};
    for (qreal ratio : {1.0, 2.0}) {
        for (int id : ids) {
            QPixmapCache::clear();
            const QImage onTheSpot = SystemArtwork::Picture(id, ratio).toImage();
            QPixmapCache::clear();
            SystemArtwork::DrawingAhead ahead({id}, ratio);
            const QPixmap drawnAhead = SystemArtwork::Picture(id, ratio);
            EXPECT_EQ(drawnAhead.devicePixelRatio(), onTheSpot.devicePixelRatio());
            EXPECT_TRUE(drawnAhead.toImage() == onTheSpot) << id << " at " << ratio;
        }
    }
    QPixmapCache::clear();
    { SystemArtwork::DrawingAhead unused({SystemArtwork::kLogo, 128}, 1.0); }
    EXPECT_EQ(SystemArtwork::Picture(SystemArtwork::kLogo).size(), SystemArtwork::kLogoSize);
}

}  // namespace
}  // namespace orv
