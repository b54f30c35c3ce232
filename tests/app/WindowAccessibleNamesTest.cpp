// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window as a screen reader lists it, on every tab in both
// languages: the top bar, the tab strip and the page shown together. No two
// controls of one role that are shown share a name, so that a list of the
// window's controls says which one is which.
#include <gtest/gtest.h>

#include <QAccessible>
#include <map>
#include <string>
#include <utility>

#include "controls/ControlEvents.h"
#include "controls/MainTabStrip.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

using test::MainWindowHarness;

bool IsControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Slider:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Button:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::PageTabList:
        case QAccessible::Chart:
            return true;
        default:
            return false;
    }
}

void Collect(QAccessibleInterface* node, std::map<std::pair<int, QString>, int>& names) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible) continue;
        if (IsControlRole(child->role()))
            ++names[{static_cast<int>(child->role()), child->text(QAccessible::Name).trimmed()}];
        Collect(child, names);
    }
}

TEST(WindowAccessibleNamesTest, NoTwoShownControlsOfOneRoleShareANameOnAnyTab) {
    for (const bool chinese : {false, true}) {
        MainWindowHarness w;
        w->show();
        if (chinese) w->ToggleLanguage();
        for (int tab = 0; tab < w->Tabs().Count(); ++tab) {
            SCOPED_TRACE(std::string(chinese ? "zh" : "en") + " tab " + std::to_string(tab));
            w->Tabs().SetCurSel(tab);
            w->SelectTab(tab);
            test::RunPosted();
            std::map<std::pair<int, QString>, int> names;
            Collect(QAccessible::queryAccessibleInterface(&*w), names);
            ASSERT_GT(names.size(), 10u) << "the window is shown";
            for (const auto& [name, count] : names)
                EXPECT_EQ(count, 1) << "role " << name.first << " '" << name.second.toStdString()
                                    << "' is said " << count << " times";
        }
    }
}

}  // namespace
}  // namespace orv
