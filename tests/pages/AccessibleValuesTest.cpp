// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of a slider: the text the screen shows for it
// (its value label or edit, in its unit), announced on every change, by the
// keys, by the increase / decrease actions, which step as the keys do, and
// by a Refresh after the image changed (undo, a read-back).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <functional>
#include <memory>
#include <vector>

#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "controls/ValueLabel.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "pages/OutputPage.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/kit/BandStripRow.h"

namespace orv {
namespace {

using test::PageTestOwner;

// Value-change events for `watched`, with the value each carried.
class ValueEvents {
public:
    ValueEvents() {
        ControlAccessibility::SetListener(&ValueEvents::Handle);
        current_ = this;
    }
    ~ValueEvents() {
        ControlAccessibility::SetListener(nullptr);
        current_ = nullptr;
    }
    std::vector<QString> Of(QObject* object) const {
        std::vector<QString> values;
        for (const auto& [from, value] : events_)
            if (from == object) values.push_back(value);
        return values;
    }
    void Clear() { events_.clear(); }

private:
    static void Handle(QAccessibleEvent* event) {
        if (!current_ || event->type() != QAccessible::ValueChanged) return;
        const auto* change = static_cast<QAccessibleValueChangeEvent*>(event);
        current_->events_.emplace_back(event->object(), change->value().toString());
    }
    static inline ValueEvents* current_ = nullptr;
    std::vector<std::pair<QObject*, QString>> events_;
};

QString ValueText(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value);
}

struct Case {
    const char* page;  // catalogue name
    std::function<BitmapSlider*(ControlTablePage&)> slider;
    const char* shown;  // the slider's value text as the page opens
};

BitmapSlider* Id(ControlTablePage& page, int id) {
    return page.Controls().Slider(id);
}
BitmapSlider* Echo(ControlTablePage& page, int id) {
    return static_cast<EffectsPage&>(page).Echo().Controls().Slider(id);
}

const Case kCases[] = {
    {"music", [](ControlTablePage& p) { return Id(p, MusicPage::kGateThresholdSlider); }, "OFF"},
    {"music",
     [](ControlTablePage& p) {
         return static_cast<MusicPage&>(p).Strips().Strip(2)->GainSlider();
     },
     "0.0 dB"},
    {"dynamicEq", [](ControlTablePage& p) { return Id(p, DynamicEqPage::kGainSlider); }, nullptr},
    {"effects_echo", [](ControlTablePage& p) { return Echo(p, EchoPage::kDelaySlider); }, "0 ms"},
    {"outputCentre", [](ControlTablePage& p) { return Id(p, OutputPage::kLeftDelaySlider); },
     nullptr},
};

// The text the slider's label or edit shows, as the slider reads it out.
QString Shown(BitmapSlider* slider) {
    QWidget* display = slider->ValueDisplay();
    EXPECT_NE(display, nullptr) << "the slider has a label or edit";
    if (!display) return QString();
    QString text;
    if (auto* label = qobject_cast<ValueLabel*>(display)) text = label->Text();
    if (auto* edit = qobject_cast<NumEdit*>(display)) text = edit->text();
    return ControlAccessibility::Spoken(text, display->accessibleName().isEmpty()
                                                  ? slider->accessibleName()
                                                  : display->accessibleName());
}

TEST(AccessibleValuesTest, ASliderReadsItsDisplayAndAnnouncesEveryChange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        PageTestOwner host;
        std::unique_ptr<ControlTablePage> page = test::Page(c.page).make(host);
        page->show();
        page->ApplyLanguage();
        page->Refresh();
        BitmapSlider* slider = c.slider(*page);
        ASSERT_NE(slider, nullptr);
        if (c.shown) {
            EXPECT_EQ(ValueText(slider).toStdString(), c.shown);
        }
        EXPECT_EQ(ValueText(slider), Shown(slider));
        const QString before = ValueText(slider);
        const ByteArea mode = host.Image().CurrentMode();
        std::vector<std::uint8_t> saved(mode.size());
        mode.Read(0, saved);

        // Increase steps as Up does and is heard.
        ValueEvents events;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::increaseAction()));
        const int start = slider->GetPos();
        accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        test::RunPosted();
        const int increased = slider->GetPos();
        EXPECT_NE(increased, start);
        EXPECT_EQ(ValueText(slider), Shown(slider));
        ASSERT_FALSE(events.Of(slider).empty()) << "the increase is announced";
        EXPECT_EQ(events.Of(slider).back(), ValueText(slider));
        EXPECT_NE(ValueText(slider), before);

        // Decrease goes back the same step; the Up key goes where increase went.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        test::RunPosted();
        EXPECT_EQ(slider->GetPos(), start);
        EXPECT_EQ(ValueText(slider), before);
        events.Clear();
        test::Key(slider, Qt::Key_Up);
        test::RunPosted();
        EXPECT_EQ(slider->GetPos(), increased);
        ASSERT_FALSE(events.Of(slider).empty()) << "a key step is announced";
        EXPECT_EQ(events.Of(slider).back(), ValueText(slider));

        // The image put back (an undo, a read-back) and refreshed is heard too.
        events.Clear();
        mode.Write(0, saved);
        page->Refresh();
        EXPECT_EQ(ValueText(slider), before);
        ASSERT_FALSE(events.Of(slider).empty()) << "a refresh is announced";
        EXPECT_EQ(events.Of(slider).back(), before);
    }
}

}  // namespace
}  // namespace orv
