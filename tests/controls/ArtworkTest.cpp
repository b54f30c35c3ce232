// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPainter>

#include "controls/Artwork.h"

namespace orv {
namespace {

TEST(ArtworkTest, EveryBitmapExistsAtItsSizeAndTwiceIt) {
    const struct {
        int id;
        QSize size;
    } bitmaps[] = {
        {142, {184, 19}}, {155, {184, 19}}, {141, {16, 19}},  {138, {38, 123}},
        {137, {15, 17}},  {134, {116, 20}}, {169, {116, 20}}, {133, {12, 20}},
        {152, {88, 26}},  {154, {88, 26}},  {160, {88, 26}},  {161, {88, 26}},
        {157, {88, 26}},  {158, {88, 26}},  {172, {18, 19}},  {173, {18, 19}},
    };
    for (const auto& b : bitmaps) {
        const QPixmap small = Artwork::Bitmap(b.id, 1.0);
        ASSERT_FALSE(small.isNull()) << b.id;
        EXPECT_EQ(small.size(), b.size) << b.id;
        EXPECT_EQ(Artwork::BitmapSize(b.id), b.size) << b.id;
        const QPixmap big = Artwork::Bitmap(b.id, 2.0);
        EXPECT_EQ(big.size(), b.size * 2) << b.id;
        EXPECT_EQ(big.devicePixelRatio(), 2.0) << b.id;
        EXPECT_EQ(big.deviceIndependentSize().toSize(), b.size) << b.id;
    }
    EXPECT_TRUE(Artwork::Bitmap(9999).isNull());
    EXPECT_TRUE(Artwork::Bitmap(0).isNull());
}

TEST(ArtworkTest, CursorAndIcon) {
    bool loaded = false;
    const QCursor hand = Artwork::Cursor(151, &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    Artwork::Cursor(9999, &loaded);
    EXPECT_FALSE(loaded);
    const QIcon icon = Artwork::Icon(128);
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().size(), 5);
}

// What the program draws itself is drawn once for a key, size and screen
// density, and the same picture is handed out after that.
TEST(ArtworkTest, ADrawnPictureIsDrawnOnceForItsKeySizeAndRatio) {
    int drawn = 0;
    const auto draw = [&](QPainter& p) {
        ++drawn;
        p.fillRect(QRect(0, 0, 5, 5), Qt::red);
    };
    static int run = 0;  // a key of its own for each run of the test in one program
    const QString key = QStringLiteral("ArtworkTest %1").arg(++run);
    const QPixmap first = Artwork::Drawn(key, {20, 10}, 1.0, draw);
    EXPECT_EQ(Artwork::Drawn(key, {20, 10}, 1.0, draw).cacheKey(), first.cacheKey());
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(first.size(), QSize(20, 10));
    const QImage picture = first.toImage();
    EXPECT_EQ(picture.pixel(2, 2), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(picture.pixel(10, 5)), 0) << "drawn on a transparent ground";

    const QPixmap dense = Artwork::Drawn(key, {20, 10}, 2.0, draw);
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(dense.size(), QSize(40, 20));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(dense.toImage().pixel(9, 9), QColor(Qt::red).rgba()) << "logical pixels, scaled";
    Artwork::Drawn(key, {30, 10}, 1.0, draw);
    Artwork::Drawn(key + QStringLiteral(" other"), {20, 10}, 1.0, draw);
    EXPECT_EQ(drawn, 4);
    EXPECT_TRUE(Artwork::Drawn(key, {0, 10}, 1.0, draw).isNull());
    EXPECT_EQ(drawn, 4);
}

// Stretched faces keep their corners: the corner pixels of a wide button are
// those of the bitmap, not a scaled blur of them.
TEST(ArtworkTest, StretchingKeepsTheCorners) {
    const QPixmap face = Artwork::Bitmap(152);
    QImage target(200, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    Artwork::DrawStretched(painter, target.rect(), face);
    painter.end();
    const QImage source = face.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QPoint p : {QPoint(1, 1), QPoint(3, 2), QPoint(2, 4)}) {
        EXPECT_EQ(target.pixel(p), source.pixel(p));
        const QPoint mirrored(target.width() - 1 - p.x(), target.height() - 1 - p.y());
        const QPoint sourceMirrored(source.width() - 1 - p.x(), source.height() - 1 - p.y());
        EXPECT_EQ(target.pixel(mirrored), source.pixel(sourceMirrored));
    }
}

}  // namespace
}  // namespace orv
