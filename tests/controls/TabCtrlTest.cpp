// SPDX-License-Identifier: GPL-3.0-or-later
// TabStrip and MainTabStrip: draw modes, colour helpers, the light strip's
// colours, selection by mouse and keys.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "ControlEvents.h"
#include "controls/MainTabStrip.h"

namespace orv {
namespace {

// Checks the colours, draw modes, selection and geometry of the tab strip. The first two tests
// need no window. The others share a fixture that shows a strip of five tabs in white and records
// the selections it reports; tab colours are worked out from the back colour by the same
// per-channel scaling that this test pins down: 0xFF x 0.9 is 229.5, cut to 0xE5, and a channel
// above 0xFF stops there.
TEST(TabCtrlTest, ColourHelpersWorkPerChannelAndTruncate) {
    const struct {
        bool lighter;
        QRgb colour;
        double factor;
        QRgb expected;
    } cases[] = {
        {true, 0x808080, 1.5, 0xC0C0C0},   {true, 0xE6E6E6, 1.9, 0xFFFFFF},
        {false, 0xFFFFFF, 0.75, 0xBFBFBF}, {false, 0xFFFFFF, 0.9, 0xE5E5E5},
        {false, 0xFFFFFF, 0.1, 0x191919},  {false, 0xFFFFFF, 0.7, 0xB2B2B2},
        {true, 0x102030, 2.0, 0x204060},   {true, 0x10A0F0, 1.5, 0x18F0FF},
    };
    for (const auto& c : cases) {
        const QColor result = c.lighter ? TabStrip::Lighter(QColor::fromRgb(c.colour), c.factor)
                                        : TabStrip::Darker(QColor::fromRgb(c.colour), c.factor);
        // QColor::rgb() sets the alpha byte to 0xFF and the table has none, so the mask leaves it
        // out.
        EXPECT_EQ(result.rgb() & 0xFFFFFF, c.expected)
            << std::hex << c.colour << (c.lighter ? " lighter " : " darker ") << c.factor;
    }
}

TEST(TabCtrlTest, DrawModeThreeIsRefused) {
    MainTabStrip tabs;
    EXPECT_TRUE(tabs.SetDrawMode(2));
    EXPECT_FALSE(tabs.SetDrawMode(3));
    EXPECT_FALSE(tabs.SetDrawMode(-1));
    // A refused mode must leave the earlier one in place.
    EXPECT_EQ(tabs.GetDrawMode(), 2);
    EXPECT_TRUE(tabs.SetDrawMode(0));
    EXPECT_EQ(tabs.GetDrawMode(), 0);
}

// The main window's strip: all style bits, white, drawn by the control.
class MainStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The style bits belong to the class and not to one strip, so they reach any strip that
        // exists.
        MainTabStrip::SetStyleBits(true, MainTabStrip::kAllStyles);
        tabs.SetBackColour(QColor(Qt::white));
        tabs.SetDrawMode(2);
        for (const char* name : {"Music", "Dynamic EQ", "Mic", "Effect", "System"})
            tabs.AddTab(name);
        tabs.resize(500, 120);
        tabs.show();
        // Connected after the tabs are added, so a selection made while adding them would not be
        // recorded.
        QObject::connect(&tabs, &TabStrip::currentChanged,
                         [this](int i) { changes.push_back(i); });
    }
    void TearDown() override { MainTabStrip::SetStyleBits(false, 0); }

    MainTabStrip tabs;
    std::vector<int> changes;
};

TEST_F(MainStripTest, TabColoursOfTheLightStrip) {
    EXPECT_EQ(MainTabStrip::StyleBits(), 31);
    // The argument true means the selected tab, which keeps the white; false means a tab behind.
    // From 0xFF the latter gets 0.9 for its top (0xE5), 0.1 for its text (0x19) and 0.7 for the
    // end of its fade (0xB2).
    EXPECT_EQ(tabs.TabColour(true), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(tabs.TabColour(false), QColor(0xE5, 0xE5, 0xE5));
    EXPECT_EQ(tabs.TabTextColour(false), QColor(0x19, 0x19, 0x19));
    EXPECT_EQ(tabs.TabEndColour(false), QColor(0xB2, 0xB2, 0xB2));
    MainTabStrip::SetStyleBits(false, 31);
    EXPECT_EQ(MainTabStrip::StyleBits(), 0);
}

TEST_F(MainStripTest, BackTabsFadeFromTheirColourDownward) {
    // Tab 0 is selected so that tab 3, sampled below, is one behind and has a fade.
    tabs.SetCurSel(0);
    const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect tab = tabs.TabRect(3);  // a tab behind: drawn from 2 pixels lower
    const int x = tab.left() + 4;
    const QColor top = QColor::fromRgb(image.pixel(x, tab.top() + 3));
    const QColor bottom = QColor::fromRgb(image.pixel(x, tab.bottom() - 1));
    EXPECT_NEAR(top.red(), 0xE5, 3);
    // With the top at exactly 0xE5 (229), the bottom must lie in 176..188: clearly darker, but not
    // past the end colour 0xB2 (178) by more than 2.
    EXPECT_LT(bottom.red(), top.red() - 40);
    EXPECT_GT(bottom.red(), 0xB2 - 3);
}

TEST_F(MainStripTest, UserSelectionIsReportedProgramSelectionIsNot) {
    EXPECT_EQ(tabs.GetCurSel(), 0);
    tabs.SetCurSel(1);
    EXPECT_TRUE(changes.empty());
    test::Press(&tabs, tabs.TabRect(2).center());
    EXPECT_EQ(tabs.GetCurSel(), 2);
    test::Press(&tabs, tabs.TabRect(2).center());  // already selected
    test::Key(&tabs, Qt::Key_Right);
    test::Key(&tabs, Qt::Key_End);
    test::Key(&tabs, Qt::Key_Right);  // past the last tab
    // Three entries: the press on tab 2, Right to 3 and End to 4. SetCurSel(), the press on the
    // selected tab and Right at the last tab add none.
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 4}));
    test::Press(&tabs, QPointF(490, 10));  // beside the tabs
    EXPECT_EQ(tabs.GetCurSel(), 4);
}

TEST_F(MainStripTest, PagesGoInsideTheFrameBelowTheRow) {
    const QRect page = tabs.PageRect();
    EXPECT_GT(page.top(), tabs.TabRect(0).bottom());
    EXPECT_TRUE(tabs.rect().contains(page));
    EXPECT_EQ(tabs.TabAt(tabs.TabRect(1).center()), 1);
    // -1 stands for no tab, here for a point in the page area.
    EXPECT_EQ(tabs.TabAt(page.center()), -1);
}

}  // namespace
}  // namespace orv
