// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader or UI-automation tool finds on the pages, by walking
// the widget tree: every control shown has an accessible name, from its
// caption in the current language (a band strip's fields by band), and its
// value as the accessible value.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "controls/AsciiEdit.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/LevelMeter.h"
#include "controls/NumEdit.h"
#include "controls/TrackBar.h"
#include "controls/ValueLabel.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "pages/OutputPage.h"
#include "pages/PageTestOwner.h"
#include "pages/SystemPage.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/kit/BandStripRow.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"

namespace orv {
namespace {

using test::PageTestOwner;

QString Text(QWidget* widget, QAccessible::Text what) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(what) : QString();
}

bool IsControl(QWidget* w) {
    return qobject_cast<BitmapSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<ValueLabel*>(w) ||
           qobject_cast<LevelMeter*>(w) || qobject_cast<BitmapButton*>(w) ||
           qobject_cast<TrackBar*>(w) || qobject_cast<EqGraph*>(w);
}

// Every shown control of the page without an accessible name.
std::vector<std::string> Unnamed(QWidget& page) {
    std::vector<std::string> unnamed;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&page) || !IsControl(w)) continue;
        if (Text(w, QAccessible::Name).trimmed().isEmpty())
            unnamed.push_back(w->objectName().toStdString() + " " + w->metaObject()->className());
    }
    return unnamed;
}

struct Expected {
    std::function<QWidget*(ControlTablePage&)> control;
    const char* english;
    const char* chinese;
    const char* value;  // null: not checked
};

void Check(ControlTablePage& page, PageTestOwner& host, const std::vector<Expected>& expected) {
    for (bool chinese : {false, true}) {
        host.chinese = chinese;
        page.ApplyLanguage();
        EXPECT_EQ(Unnamed(page), std::vector<std::string>{}) << (chinese ? "zh" : "en");
        for (const Expected& e : expected) {
            QWidget* w = e.control(page);
            ASSERT_NE(w, nullptr);
            // Qt on Linux gives a closed list's current item as its name and
            // its caption through the label relation; the name set is its own.
            const QString name =
                qobject_cast<QComboBox*>(w) ? w->accessibleName() : Text(w, QAccessible::Name);
            EXPECT_EQ(name.toStdString(), chinese ? e.chinese : e.english);
            if (e.value) {
                EXPECT_EQ(Text(w, QAccessible::Value).toStdString(), e.value) << e.english;
            }
        }
    }
}

TEST(AccessibleNamesTest, TheMusicPageNamesEveryControlAndItsStripsByBand) {
    PageTestOwner host;
    auto page = std::make_unique<MusicPage>(host);
    page->show();
    const auto strip = [](ControlTablePage& p, int i) {
        return static_cast<MusicPage&>(p).Strips().Strip(i);
    };
    Check(
        *page, host,
        {
            {[&](ControlTablePage& p) -> QWidget* { return strip(p, 2)->GainEdit(); }, "Gain(dB) band 3",
             "增益(dB) 第3段", "0.0"},
            {[&](ControlTablePage& p) -> QWidget* { return strip(p, 2)->GainSlider(); }, "Gain(dB) band 3",
             "增益(dB) 第3段", "0.0 dB"},
            {[&](ControlTablePage& p) -> QWidget* { return strip(p, 9)->QEdit(); }, "Q band 10",
             "Q值 第10段", "0.710"},
            {[](ControlTablePage& p) -> QWidget* {
                 return p.Controls().Slider(MusicPage::kGateThresholdSlider);
             },
             "Threshold", "启动电平", "OFF"},
            {[](ControlTablePage& p) -> QWidget* {
                 return p.Controls().Label(MusicPage::kGateThresholdLabel);
             },
             "Threshold", "启动电平", "OFF"},
            {[](ControlTablePage& p) -> QWidget* { return p.Controls().List(MusicPage::kHighPassList); },
             "HPF", "高通", nullptr},
            {[](ControlTablePage& p) -> QWidget* { return p.Controls().Button(MusicPage::kBypassButton); },
             "EQ Bypass", "EQ Bypass", nullptr},
        });
    // Scrolled, a strip names the band it shows now.
    page->Strips().ScrollTo(5);
    EXPECT_EQ(Text(page->Strips().Strip(9)->FreqEdit(), QAccessible::Name).toStdString(),
              "频率(Hz) 第15段");
}

// The mic page's two exciters each have a "Freq" under their heading: each
// slider and edit says whose it is.
TEST(AccessibleNamesTest, TheMicPageNamesEachExcitersFrequencyByItsHeading) {
    PageTestOwner host;
    auto page = std::make_unique<MicPage>(host);
    page->show();
    const auto slider = [](int id) {
        return [id](ControlTablePage& p) -> QWidget* { return p.Controls().Slider(id); };
    };
    const auto edit = [](int id) {
        return [id](ControlTablePage& p) -> QWidget* { return p.Controls().Edit(id); };
    };
    Check(*page, host,
          {
              {slider(MicPage::kBassFreqSlider), "Low Exciter Freq", "低音激励 频率", nullptr},
              {edit(MicPage::kBassFreqEdit), "Low Exciter Freq", "低音激励 频率", nullptr},
              {slider(MicPage::kTrebleFreqSlider), "High Exciter Freq", "高音激励 频率", nullptr},
              {edit(MicPage::kTrebleFreqEdit), "High Exciter Freq", "高音激励 频率", nullptr},
          });
}

// The effects tab names the controls of the child page it shows, the on/off
// switches (buttons without a caption of their own) for what they switch on.
TEST(AccessibleNamesTest, TheEffectsPageNamesItsChildPagesControlsAndSwitches) {
    PageTestOwner host;
    auto page = std::make_unique<EffectsPage>(host);
    page->show();
    const auto echo = [](ControlTablePage& p) -> const PageBuilder& {
        return static_cast<EffectsPage&>(p).Echo().Controls();
    };
    Check(*page, host,
          {
              {[&](ControlTablePage& p) -> QWidget* { return echo(p).Button(EchoPage::kWetButton); },
               "Echo Wet Volume on", "回声音量 开", nullptr},
              {[&](ControlTablePage& p) -> QWidget* { return echo(p).Button(EchoPage::kDryButton); },
               "Echo Dry Volume on", "回声直达声 开", nullptr},
              {[&](ControlTablePage& p) -> QWidget* { return echo(p).Slider(EchoPage::kDelaySlider); },
               "Echo Delay", "回声延时", "0 ms"},
              {[](ControlTablePage& p) -> QWidget* { return p.Controls().Graph(EffectsPage::kGraph); },
               "EQ graph", "EQ 曲线", nullptr},
          });
}

TEST(AccessibleNamesTest, TheSystemPageNamesItsMetersEditsAndSliders) {
    PageTestOwner host;
    auto page = std::make_unique<SystemPage>(host);
    page->show();
    Check(
        *page, host,
        {
            {[](ControlTablePage& p) -> QWidget* { return static_cast<SystemPage&>(p).Meter(0); },
             "Music L", "音乐 L", "< -45 dB"},
            {[](ControlTablePage& p) -> QWidget* { return static_cast<SystemPage&>(p).Meter(11); },
             "Surround R", "环绕 R", nullptr},
            {[](ControlTablePage& p) -> QWidget* {
                 return p.Controls().Slider(SystemPage::kMusicMaxSlider);
             },
             "Music max volume", "音乐最大音量", nullptr},
            {[](ControlTablePage& p) -> QWidget* { return p.Controls().TextEdit(SystemPage::kSystemNew); },
             "System password modify New password", "系统密码修改 新密码", nullptr},
            {[](ControlTablePage& p) -> QWidget* { return p.Controls().List(SystemPage::kModeList); },
             "Mode", "模式", nullptr},
        });
    // A slider's value interface gives its range.
    QAccessibleInterface* slider =
        QAccessible::queryAccessibleInterface(page->Controls().Slider(SystemPage::kMusicMaxSlider));
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 84);
}

// A caption that reads differently in easy mode names the control after it
// as it reads after each mode switch, in either language.
TEST(AccessibleNamesTest, AModeSwitchNamesTheControlsAfterWhatTheirCaptionReadsNow) {
    struct Case {
        bool chinese;
        int mode;
        const char* name;
    } cases[] = {
        {false, 0, "Low Exciter"},   {false, 1, "Low Exciter Harmonic"}, {false, 0, "Low Exciter"},
        {true, 1, "低音激励 谐波量"}, {true, 0, "低音激励等级"},         {true, 1, "低音激励 谐波量"},
    };
    PageTestOwner host;
    host.fullMode = 0;
    auto page = std::make_unique<MusicPage>(host);
    page->ApplyLanguage();
    page->ApplyMode();
    QWidget* harmonics = page->Controls().List(MusicPage::kBassHarmonicsList);
    for (const Case& c : cases) {
        if (host.chinese != c.chinese) {
            host.chinese = c.chinese;
            page->ApplyLanguage();
        }
        host.fullMode = c.mode;
        page->ApplyMode();
        EXPECT_EQ(harmonics->accessibleName().toStdString(), c.name)
            << (c.chinese ? "zh" : "en") << " mode " << c.mode;
    }
}

// Every page of the catalogue names every control it shows, in both
// languages: the pages are made on the same kit and name their controls the
// same way.
TEST(AccessibleNamesTest, EveryPageNamesEveryControl) {
    for (const test::CataloguedPage& catalogued : test::Pages()) {
        PageTestOwner host;
        std::unique_ptr<ControlTablePage> page = catalogued.make(host);
        page->show();
        for (bool chinese : {false, true}) {
            host.chinese = chinese;
            page->ApplyLanguage();
            EXPECT_EQ(Unnamed(*page), std::vector<std::string>{})
                << catalogued.name << (chinese ? " zh" : " en");
        }
    }
}

// The output page's delay is named as its caption reads for the group shown
// ("Center Delay", "SUB Delay"), in either language, and no control shown
// is named in Chinese while the window is in English.
TEST(AccessibleNamesTest, ControlsAreNamedAsTheirCaptionReadsForTheGroupShown) {
    for (const char* name : {"outputCentre", "outputSub", "outputMain", "system"}) {
        for (bool chinese : {false, true}) {
            PageTestOwner host;
            host.chinese = chinese;
            std::unique_ptr<ControlTablePage> page = test::Page(name).make(host);
            page->ApplyLanguage();
            if (auto* output = dynamic_cast<OutputPage*>(page.get())) {
                output->SelectGroup(output->ShownGroup());
                const auto* caption =
                    qobject_cast<QLabel*>(page->Controls().Control(OutputPage::kLeftDelayCaption));
                ASSERT_NE(caption, nullptr);
                EXPECT_EQ(page->Controls().Slider(OutputPage::kLeftDelaySlider)->accessibleName(),
                          caption->text().trimmed())
                    << name << (chinese ? " zh" : " en");
            }
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(page.get())) continue;
                const QString n = w->accessibleName();
                bool han = false;
                for (QChar c : n) han = han || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
                if (!chinese) {
                    EXPECT_FALSE(han) << name << ": " << n.toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace orv
