// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFontInfo>

#include "controls/DialogUnits.h"

namespace orv {
namespace {

TEST(DialogUnitsTest, ScaleWithTheDialogFontAndKeepNeighboursTouching) {
    const QFontInfo info(DialogUnits::Font());
    EXPECT_EQ(info.pixelSize(), 12);
    const QSize base = DialogUnits::BaseUnits();
    ASSERT_GT(base.width(), 3);
    ASSERT_GT(base.height(), 10);
    EXPECT_EQ(DialogUnits::X(4), base.width());
    EXPECT_EQ(DialogUnits::Y(8), base.height());
    EXPECT_EQ(DialogUnits::X(0), 0);
    // Two controls side by side in dialog units share an edge in pixels,
    // whatever the rounding of each.
    for (int x = 0; x < 40; ++x) {
        const QRect left = DialogUnits::ToPixels(QRect(x, 3, 7, 5));
        const QRect right = DialogUnits::ToPixels(QRect(x + 7, 8, 5, 9));
        EXPECT_EQ(left.right() + 1, right.left()) << x;
        EXPECT_EQ(left.bottom() + 1, right.top()) << x;
    }
    EXPECT_EQ(DialogUnits::ToPixels(QSize(26, 139)),
              QSize(DialogUnits::X(26), DialogUnits::Y(139)));
}

}  // namespace
}  // namespace orv
