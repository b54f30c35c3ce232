// SPDX-License-Identifier: GPL-3.0-or-later
// Tab through the whole window: from the tab strip over the master bar and
// the window's buttons into the page shown, through it and out again, back
// to the tab strip; Shift+Tab the same way back, through the same controls.
// No control keeps the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/MainTabStrip.h"
#include "eqview/GraphEvents.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

using test::MainWindowHarness;

TEST(WindowTabOrderTest, TabGoesThroughTheTabStripTheMasterBarAndThePageAndComesBack) {
    for (int tab : {0, 3, 9}) {  // music, effects, system
        MainWindowHarness w;
        ASSERT_TRUE(test::ShowActive(&*w));
        // Chosen as the user chooses it, with the mouse.
        const QPointF at = w->Tabs().TabRect(tab).center();
        test::Press(&w->Tabs(), at);
        test::Release(&w->Tabs(), at);
        test::RunPosted();
        ASSERT_EQ(w->Tabs().GetCurSel(), tab);
        QWidget* page = w->Page(tab);
        ASSERT_TRUE(page->isVisible());
        ASSERT_NE(page, nullptr);
        std::set<QWidget*> forward;
        for (int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(std::to_string(tab) + (key == Qt::Key_Tab ? " Tab" : " Shift+Tab"));
            QWidget* start = &w->Tabs();
            start->setFocus(Qt::TabFocusReason);
            test::RunPosted();
            ASSERT_EQ(QApplication::focusWidget(), start);
            std::set<QWidget*> reached;
            bool inPage = false, back = false;
            QWidget* last = start;
            int stuck = 0;
            for (int i = 0; i < 2000 && !back; ++i) {
                test::Key(QApplication::focusWidget(), key, QString(),
                          key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                test::RunPosted();
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr);
                stuck = now == last ? stuck + 1 : 0;
                // A strip's field keeps the focus while the strips scroll
                // under it to the next bands, at most once per band.
                ASSERT_LT(stuck, 20) << "the focus stays on one control";
                last = now;
                reached.insert(now);
                inPage = inPage || page->isAncestorOf(now);
                back = now == start;
            }
            EXPECT_TRUE(back) << "Tab never came back to the tab strip";
            EXPECT_TRUE(inPage) << "Tab never reached the page";
            EXPECT_TRUE(reached.count(&w->MasterSlider(0))) << "Tab never reached the master bar";
            // Shift+Tab goes the same way back, through the same controls.
            if (key == Qt::Key_Tab) forward = reached;
            else EXPECT_EQ(reached, forward);
        }
    }
}

}  // namespace
}  // namespace orv
