// SPDX-License-Identifier: GPL-3.0-or-later
// Every page as a screen reader meets it: walking the accessible tree from
// the page, every control shown has a name, no two controls of one role
// share a name, every slider reads its value as the screen shows it, every
// on/off switch has a state.
#include <gtest/gtest.h>

#include <QAccessible>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "eqview/EqGraph.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"

namespace orv {
namespace {

using test::PageTestOwner;

bool IsControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Slider:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Button:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::ProgressBar:
        case QAccessible::PageTab:
        case QAccessible::PageTabList:
        case QAccessible::Graphic:
        case QAccessible::Chart:
            return true;
        default:
            return false;
    }
}

struct Found {
    QAccessibleInterface* accessible;
    QWidget* widget;
};

// The tree below `node` as a screen reader walks it: children by index,
// what is invisible left out.
void Walk(QAccessibleInterface* node, std::vector<Found>& found) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible) continue;
        if (IsControlRole(child->role()))
            found.push_back({child, qobject_cast<QWidget*>(child->object())});
        Walk(child, found);
    }
}

std::string Describe(const Found& f) {
    return std::string(f.widget ? f.widget->metaObject()->className() : "?") + " '" +
           f.accessible->text(QAccessible::Name).toStdString() + "'";
}

TEST(AccessibleTreeTest, EveryControlIsNamedOnceAndReadsWhatTheScreenShows) {
    for (const test::CataloguedPage& catalogued : test::Pages()) {
        for (bool chinese : {false, true}) {
            SCOPED_TRACE(std::string(catalogued.name) + (chinese ? " zh" : " en"));
            PageTestOwner host;
            host.chinese = chinese;
            std::unique_ptr<ControlTablePage> page = catalogued.make(host);
            page->show();
            page->ApplyLanguage();
            page->ApplyMode();
            page->Refresh();
            std::vector<Found> found;
            Walk(QAccessible::queryAccessibleInterface(page.get()), found);
            ASSERT_FALSE(found.empty());
            std::map<std::pair<int, QString>, int> names;
            for (const Found& f : found) {
                const QString name = f.accessible->text(QAccessible::Name).trimmed();
                EXPECT_FALSE(name.isEmpty()) << "unnamed: " << Describe(f);
                const int seen = ++names[{static_cast<int>(f.accessible->role()), name}];
                EXPECT_LE(seen, 1) << "name repeated: " << Describe(f);
                if (auto* slider = qobject_cast<BitmapSlider*>(f.widget)) {
                    EXPECT_NE(slider->ValueDisplay(), nullptr)
                        << "reads its position, not the screen: " << Describe(f);
                    EXPECT_FALSE(f.accessible->text(QAccessible::Value).isEmpty()) << Describe(f);
                }
                if (auto* button = qobject_cast<BitmapButton*>(f.widget); button && button->text().isEmpty()) {
                    EXPECT_TRUE(f.accessible->state().checkable)
                        << "a switch without its state: " << Describe(f);
                }
            }
        }
    }
}

}  // namespace
}  // namespace orv
