// SPDX-License-Identifier: GPL-3.0-or-later
// Tab through the whole window: from the tab strip over the master bar and
// the window's buttons into the page shown, through it and out again, back
// to the tab strip; Shift+Tab the same way back, through the same controls.
// No control keeps the focus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QShortcut>
#include <functional>
#include <string>
#include <vector>
#include <set>
#include <utility>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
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
            // Every control of the bar and the window's buttons, as a user
            // without a mouse mutes, connects and switches the language.
            std::vector<std::pair<QWidget*, const char*>> bar = {
                {&w->MasterSlider(0), "music volume"}, {&w->MasterMute(0), "music mute"},
                {&w->MasterMute(1), "mic mute"},       {&w->MasterMute(2), "effect mute"},
                {&w->ConnectButton(), "connect"},
            };
            if (w->LanguageButton().isVisible()) bar.push_back({&w->LanguageButton(), "language"});
            for (const auto& [control, what] : bar)
                EXPECT_TRUE(reached.count(control)) << "Tab never reached the " << what << " button";
            // Shift+Tab goes the same way back, through the same controls.
            if (key == Qt::Key_Tab) forward = reached;
            else EXPECT_EQ(reached, forward);
        }
    }
}

// What a screen reader hears of the tab strip: at every choice of a tab,
// by the window's keys, the strip's arrows or the mouse, the old tab stops
// being selected, the new one is, and it takes the focus, once.
std::vector<std::string>* heard = nullptr;
void HearTabs(QAccessibleEvent* event) {
    QAccessibleInterface* a = event->accessibleInterface();
    if (!heard || !a || a->role() != QAccessible::PageTab) return;
    const char* what = event->type() == QAccessible::Selection         ? "selected "
                       : event->type() == QAccessible::SelectionRemove ? "unselected "
                       : event->type() == QAccessible::Focus           ? "focus "
                                                                       : "other ";
    heard->push_back(what + a->text(QAccessible::Name).toStdString());
}

TEST(WindowTabOrderTest, CtrlTabGoesRoundTheTabsAndEveryChoiceIsSaid) {
    MainWindowHarness w;
    ASSERT_TRUE(test::ShowActive(&*w));
    MainTabStrip& strip = w->Tabs();
    const auto shortcut = [&](QKeySequence keys) {
        return [&, keys] {
            for (QShortcut* s : w->findChildren<QShortcut*>())
                if (s->key() == keys) emit s->activated();
        };
    };
    const auto key = [&](int k) { return [&, k] { test::Key(&strip, k); }; };
    const auto press = [&](int tab) {
        return [&, tab] {
            test::Press(&strip, strip.TabRect(tab).center());
            test::Release(&strip, strip.TabRect(tab).center());
        };
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        int tab;
    } cases[] = {
        {"Ctrl+Tab round", shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab)), 0},
        {"Ctrl+Tab", shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab)), 1},
        {"Ctrl+Shift+Tab", shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)), 0},
        {"Ctrl+Page Up round", shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp)), 9},
        {"Ctrl+Page Down", shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown)), 0},
        {"Right", key(Qt::Key_Right), 1},
        {"End", key(Qt::Key_End), 9},
        {"Left", key(Qt::Key_Left), 8},
        {"a press", press(3), 3},
    };
    std::vector<std::string> events;
    heard = &events;
    ControlAccessibility::SetListener(&HearTabs);
    int was = strip.GetCurSel();
    ASSERT_EQ(was, MainWindow::kSystemTab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.act();
        test::RunPosted();
        EXPECT_EQ(strip.GetCurSel(), c.tab);
        EXPECT_EQ(w->CurrentTab(), c.tab);
        EXPECT_EQ(QApplication::focusWidget(), &strip);
        const std::string from = strip.TabText(was).toStdString();
        const std::string to = strip.TabText(c.tab).toStdString();
        EXPECT_EQ(events, (std::vector<std::string>{"unselected " + from, "selected " + to, "focus " + to}));
        was = c.tab;
    }
    ControlAccessibility::SetListener(nullptr);
    heard = nullptr;
}

}  // namespace
}  // namespace orv
