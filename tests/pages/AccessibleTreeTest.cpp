// SPDX-License-Identifier: GPL-3.0-or-later
// Every page as a screen reader meets it: walking the accessible tree from
// the page, every control shown has a name, no two controls of one role
// share a name, every slider reads its value as the screen shows it (the
// number shown, in its range, where the display is a number), every
// on/off switch has a state; and Tab walks through every control that takes
// the keyboard and comes back to where it started, Shift+Tab the same way
// back, with no control that keeps the focus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/NumEdit.h"
#include "controls/ValueLabel.h"
#include "controls/ControlEvents.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphEvents.h"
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

// The text of the label or edit that shows a slider's value.
QString Shown(const BitmapSlider& slider) {
    const QWidget* display = slider.ValueDisplay();
    if (const auto* label = qobject_cast<const ValueLabel*>(display)) return label->Text();
    if (const auto* edit = qobject_cast<const NumEdit*>(display)) return edit->text();
    return QString();
}

// Half the last digit of the number a text starts with: "0.5ms" 0.05.
double Precision(const QString& shown) {
    const QString number = shown.trimmed().section(QRegularExpression(QStringLiteral("[^-+0-9.]")), 0, 0);
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return 0.5 * std::pow(10.0, dot < 0 ? 0 : -static_cast<double>(number.size() - dot - 1)) + 1e-9;
}

// A slider whose display shows a number reads that number, within the range
// and steps it can show, and an assistive tool that sets a number sees it
// on the screen; any other slider reads and takes its position.
void ExpectTheNumberShown(BitmapSlider& slider, QAccessibleValueInterface& value,
                          const std::string& what) {
    SCOPED_TRACE(what + " showing '" + Shown(slider).toStdString() + "'");
    const std::optional<ControlAccessibility::ShownNumbers> numbers =
        ControlAccessibility::SliderNumbers(slider);
    const double read = value.currentValue().toDouble();
    if (!numbers) {
        EXPECT_EQ(read, slider.GetPos());
        EXPECT_EQ(value.maximumValue().toInt(), slider.GetMax());
        return;
    }
    const std::optional<double> shown = ControlAccessibility::ShownNumber(Shown(slider));
    ASSERT_TRUE(shown.has_value()) << "a numeric slider whose display shows no number";
    EXPECT_NEAR(read, *shown, Precision(Shown(slider)));
    EXPECT_LE(value.minimumValue().toDouble(), read);
    EXPECT_GE(value.maximumValue().toDouble(), read);
    EXPECT_GT(value.minimumStepSize().toDouble(), 0.0);
    if (!slider.isEnabled()) return;
    // Set to the top of its range and back, as a screen reader would.
    const double top = value.maximumValue().toDouble();
    value.setCurrentValue(top);
    test::RunPosted();
    const std::optional<double> atTop = ControlAccessibility::ShownNumber(Shown(slider));
    ASSERT_TRUE(atTop.has_value());
    EXPECT_NEAR(*atTop, top, Precision(Shown(slider))) << "the screen shows what was set";
    EXPECT_NEAR(value.currentValue().toDouble(), top, 1e-9);
    value.setCurrentValue(read);
    test::RunPosted();
    EXPECT_NEAR(value.currentValue().toDouble(), read, 1e-9) << "and back";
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
                    ExpectTheNumberShown(*slider, *f.accessible->valueInterface(), Describe(f));
                }
                if (auto* button = qobject_cast<BitmapButton*>(f.widget); button && button->text().isEmpty()) {
                    EXPECT_TRUE(f.accessible->state().checkable)
                        << "a switch without its state: " << Describe(f);
                }
            }
        }
    }
}

// The controls of the page that take the keyboard by Tab.
std::set<QWidget*> TabStops(QWidget& page) {
    std::set<QWidget*> stops;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page) || !w->isEnabled()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) stops.insert(w);
    }
    return stops;
}

TEST(AccessibleTreeTest, TabReachesEveryControlAndComesBackWithoutATrap) {
    for (const test::CataloguedPage& catalogued : test::Pages()) {
        SCOPED_TRACE(catalogued.name);
        PageTestOwner host;
        std::unique_ptr<ControlTablePage> page = catalogued.make(host);
        page->ApplyMode();
        ASSERT_TRUE(test::ShowActive(page.get()));
        const std::set<QWidget*> stops = TabStops(*page);
        ASSERT_FALSE(stops.empty());
        for (int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            const Qt::KeyboardModifiers modifiers =
                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QWidget* first = nullptr;
            // A control of the page's table (not of a band strip) to start at.
            for (QWidget* w : stops)
                if (!first && dynamic_cast<ControlTablePage*>(w->parentWidget())) first = w;
            first->setFocus(Qt::TabFocusReason);
            test::RunPosted();
            ASSERT_EQ(QApplication::focusWidget(), first);
            std::set<QWidget*> reached{first};
            bool back = false;
            // Band strips take a Tab for every band they scroll through.
            const std::size_t bound = 8 * stops.size();
            for (std::size_t i = 0; i < bound && !back; ++i) {
                QWidget* before = QApplication::focusWidget();
                test::Key(before, key, QString(), modifiers);
                test::RunPosted();
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr);
                reached.insert(now);
                back = now == first && i > 0;
            }
            EXPECT_TRUE(back) << "the focus never came back (a trap)";
            std::vector<std::string> missed;
            for (QWidget* w : stops)
                if (!reached.count(w))
                    missed.push_back(std::string(w->metaObject()->className()) + " '" +
                                     w->accessibleName().toStdString() + "'");
            EXPECT_EQ(missed, std::vector<std::string>{}) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        }
    }
}

}  // namespace
}  // namespace orv
