// SPDX-License-Identifier: GPL-3.0-or-later
// The roles and states a screen reader announces: switches are checkable
// with their state, the effect and channel selectors are radio buttons of
// which one is chosen, the EQ graph is a chart that says its bands and the
// selected one and tells of every move, a tab strip is a page-tab list of
// named tabs that a press chooses.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlEvents.h"
#include "controls/LevelMeter.h"
#include "controls/TabStrip.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphEvents.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EffectsPage.h"

namespace orv {
namespace {

using test::PageTestOwner;

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

TEST(AccessibleRolesTest, SelectorsAreRadioButtonsWithOneChosenAndSwitchesHaveTheirState) {
    PageTestOwner host;
    // Each page's selectors, the one chosen at first and the one pressed.
    struct Case {
        const char* page;
        std::function<std::unique_ptr<ControlTablePage>()> make;
        std::vector<int> buttons;
        int first, pressed;
    };
    const Case cases[] = {
        {"effects", [&] { return std::make_unique<EffectsPage>(host); },
         {EffectsPage::kEchoAButton, EffectsPage::kEchoBButton, EffectsPage::kReverbButton},
         EffectsPage::kEchoAButton, EffectsPage::kReverbButton},
        {"dynamic EQ", [&] { return std::make_unique<DynamicEqPage>(host); },
         {DynamicEqPage::kLeftButton, DynamicEqPage::kRightButton}, DynamicEqPage::kLeftButton,
         DynamicEqPage::kRightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::unique_ptr<ControlTablePage> page = c.make();
        page->show();
        page->ApplyLanguage();
        page->Refresh();
        const auto chosen = [&] {
            std::vector<int> on;
            for (int id : c.buttons) {
                QAccessibleInterface* a = Accessible(page->Controls().Button(id));
                EXPECT_EQ(a->role(), QAccessible::RadioButton);
                EXPECT_TRUE(a->state().checkable);
                if (a->state().checked) on.push_back(id);
            }
            return on;
        };
        EXPECT_EQ(chosen(), std::vector<int>{c.first});
        Accessible(page->Controls().Button(c.pressed))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        test::RunPosted();
        EXPECT_EQ(chosen(), std::vector<int>{c.pressed});
    }

    MusicPage music(host);
    music.show();
    music.Refresh();
    BitmapButton* bypass = music.Controls().Button(MusicPage::kBypassButton);
    QAccessibleInterface* a = Accessible(bypass);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    bypass->click();
    test::RunPosted();
    EXPECT_TRUE(a->state().checked) << "the bypass reads as on once pressed";
}

std::vector<QString>* heard = nullptr;
void Hear(QAccessibleEvent* event) {
    if (heard && event->type() == QAccessible::ValueChanged && qobject_cast<EqGraph*>(event->object()))
        heard->push_back(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
}

TEST(AccessibleRolesTest, TheGraphSaysItsBandsAndTheSelectedOneAndTellsOfAMove) {
    PageTestOwner host;
    MusicPage page(host);
    page.ApplyLanguage();
    page.Refresh();
    ASSERT_TRUE(test::ShowActive(&page));
    EqGraph& graph = page.Graph();
    QAccessibleInterface* a = Accessible(&graph);
    EXPECT_EQ(a->role(), QAccessible::Chart);
    const int bands = graph.Model()->BandCount();
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("%1 bands").arg(bands));

    std::vector<QString> events;
    heard = &events;
    ControlAccessibility::SetListener(&Hear);
    const EqFilter* band = graph.Model()->GetAt(2);
    const QPoint at(band->HandleRect().Centre().x, band->HandleRect().Centre().y);
    test::PressAt(&graph, at);
    test::RunPosted();
    const QString selected = a->text(QAccessible::Value);
    EXPECT_TRUE(selected.startsWith(QStringLiteral("%1 bands; selected band 3: ").arg(bands)))
        << selected.toStdString();
    EXPECT_TRUE(selected.contains(QStringLiteral(" dB, Q "))) << selected.toStdString();
    test::MoveTo(&graph, at - QPoint(0, 40), Qt::LeftButton);
    test::ReleaseAt(&graph, at - QPoint(0, 40));
    test::RunPosted();
    ControlAccessibility::SetListener(nullptr);
    heard = nullptr;
    ASSERT_FALSE(events.empty()) << "the move is announced";
    EXPECT_EQ(events.back(), a->text(QAccessible::Value));
    EXPECT_NE(events.back(), selected) << "the gain moved";
    EXPECT_TRUE(events.back().contains(QStringLiteral("selected band 3: "))) << events.back().toStdString();
}

// Tab onto the graph picks the element picked last (the first band at
// first) so that the arrows work at once; the focused graph wears a frame
// that leaves no trace once the focus goes.
TEST(AccessibleRolesTest, TabOntoTheGraphPicksABandAndShowsTheFocus) {
    PageTestOwner host;
    MusicPage page(host);
    page.ApplyLanguage();
    page.Refresh();
    ASSERT_TRUE(test::ShowActive(&page));
    EqGraph& graph = page.Graph();
    const QImage unfocused = graph.grab().toImage();
    ASSERT_EQ(graph.ShownIndex(), -1);
    graph.setFocus(Qt::TabFocusReason);
    test::RunPosted();
    EXPECT_EQ(graph.ShownIndex(), 0);
    const QImage focused = graph.grab().toImage();
    const qreal ratio = focused.devicePixelRatio();
    for (const QPoint at : {QPoint(0, 0), QPoint(graph.width() / 2, graph.height() - 1),
                            QPoint(graph.width() - 1, graph.height() / 2)})
        EXPECT_EQ(focused.pixel(at * ratio) & 0xFFFFFF, EqGraph::kFocusFrame) << at.x() << "," << at.y();
    test::Key(&graph, Qt::Key_5);
    test::RunPosted();
    EXPECT_EQ(QApplication::focusWidget(), &graph) << "the page follows the pick, the keys stay";
    const int gain = graph.Model()->GetAt(4)->GetGainRaw();
    test::Key(&graph, Qt::Key_Up);
    EXPECT_EQ(graph.Model()->GetAt(4)->GetGainRaw(), gain + 1);
    // Undo the step, so that the picture compared below is the first one.
    test::Key(&graph, Qt::Key_Down);
    test::RunPosted();

    page.Controls().Button(MusicPage::kBypassButton)->setFocus(Qt::TabFocusReason);
    test::RunPosted();
    graph.Redraw(-1, true);  // the pick dropped
    EXPECT_EQ(graph.grab().toImage(), unfocused) << "no frame, nothing shown: as before";
    graph.setFocus(Qt::BacktabFocusReason);
    test::RunPosted();
    EXPECT_EQ(graph.ShownIndex(), 4) << "the element picked last";
}

TEST(AccessibleRolesTest, ATabStripIsAPageTabListOfNamedTabsThatAPressChooses) {
    TabStrip strip;
    for (const char* name : {"Music", "DEQ", "Mic"}) strip.AddTab(QString::fromUtf8(name));
    strip.SetCurSel(0);
    strip.resize(300, 30);
    strip.show();
    // The page shown is a child of the strip: it comes after the tabs.
    QWidget page(&strip);
    auto* control = new QWidget(&page);
    control->setAccessibleName(QStringLiteral("on the page"));
    QAccessibleInterface* a = Accessible(&strip);
    EXPECT_EQ(a->role(), QAccessible::PageTabList);
    ASSERT_EQ(a->childCount(), 4);
    EXPECT_EQ(a->child(3)->object(), &page);
    EXPECT_EQ(a->indexOfChild(a->child(3)), 3);
    EXPECT_EQ(a->child(1)->role(), QAccessible::PageTab);
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), QStringLiteral("DEQ"));
    EXPECT_TRUE(a->child(0)->state().selected);
    EXPECT_FALSE(a->child(2)->state().selected);
    EXPECT_EQ(a->indexOfChild(a->child(2)), 2);
    a->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::RunPosted();
    EXPECT_EQ(strip.GetCurSel(), 2);
    EXPECT_TRUE(a->child(2)->state().selected);
}

// The number a slider reads is the one its display starts with; words and
// tables of words give none, so such a slider reads its position.
TEST(AccessibleRolesTest, ASlidersNumberIsTheOneItsDisplayShows) {
    struct Case {
        const char* shown;
        std::optional<double> number;
    } cases[] = {
        {"0.0", 0.0},          {"-22dBV", -22.0},     {"+3.5 dB", 3.5},   {"100%", 100.0},
        {"19.7Hz", 19.7},      {"150.0ms 51.000m", 150.0}, {"OFF", std::nullopt},
        {"Atk X2", std::nullopt}, {"1:4", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlAccessibility::ShownNumber(QString::fromUtf8(c.shown)), c.number) << c.shown;
}

// A meter reads the mark of its highest lit segment on the scale beside it.
TEST(AccessibleRolesTest, AMeterIsALevelBarReadInTheUnitOfItsScale) {
    struct Case {
        int topDb;
        const char* unit;
        int level;
        const char* read;
        int db;
    } cases[] = {
        {0, "dB", 0, "< -45 dB", -48},    {0, "dB", 110, "-45 dB", -45},
        {0, "dB", 199, "-3 dB", -3},      {0, "dB", 200, "0 dB, Clip", 0},
        {12, "dBv", 164, "-6 dBv", -6},   {12, "dBv", 200, "12 dBv, Clip", 12},
    };
    for (const Case& c : cases) {
        LevelMeter meter;
        meter.SetScale(c.topDb, QString::fromUtf8(c.unit));
        meter.SetLevel(c.level);
        meter.SetLimit(255);
        QAccessibleInterface* a = Accessible(&meter);
        EXPECT_EQ(a->role(), QAccessible::ProgressBar);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), c.read) << c.level;
        EXPECT_EQ(a->valueInterface()->currentValue().toInt(), c.db) << c.level;
    }
}

}  // namespace
}  // namespace orv
