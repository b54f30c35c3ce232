// SPDX-License-Identifier: GPL-3.0-or-later
// The output page's views beside the curve: the chain button and what it
// draws, the phase and group-delay views, the outputs summed, and that each
// follows the image while bands, delays, mix levels and mutes change.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <cmath>
#include <optional>

#include "controls/StayOpenMenu.h"
#include "dsp/ChainCalculator.h"
#include "dsp/ChainResponse.h"
#include "dsp/ChainSum.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/BandStrip.h"
#include "eqview/ChainOverlay.h"
#include "eqview/EqGraph.h"
#include "eqview/SessionMeasurements.h"
#include "image/ImageLayout.h"
#include "image/OutputChain.h"
#include "pages/OutputPage.h"
#include "pages/PageActions.h"
#include "pages/PageTestOwner.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
using P = OutputPage;

class OutputChainViewTest : public ::testing::Test {
protected:
    OutputChainViewTest() {
        host.tab = 4;
        page.show();
        page.Refresh();
        RunPosted();
    }
    // The overlay computes what it shows when the graph draws, at its next
    // paint; PlotImage() draws it now.
    ChainOverlay& View() {
        page.Graph().PlotImage();
        return page.ChainView();
    }
    ByteArea Record(int channel) {
        return host.Image().CurrentMode().Sub(
            L::mode::OutputChannel(0, static_cast<std::size_t>(channel)), L::output::kSize);
    }
    // What the channel plays, computed afresh from the image.
    ChainResponse Expected(int channel, ChainInput from) {
        SignalChain chain;
        ReadOutputChain(host.Image(), channel, from, chain);
        ChainResponse r;
        ChainCalculator().Compute(chain, r);
        return r;
    }
    // The overlay drew the chain the image holds now.
    void ExpectShown(const ChainResponse& expected) {
        const ChainResponse& shown = View().Shown();
        ASSERT_EQ(shown.silent, expected.silent);
        for (std::size_t k = 0; k < kGridPoints; k += 7) {
            if (expected.silent) break;
            ASSERT_EQ(shown.value[k], expected.value[k]) << k;
            ASSERT_EQ(shown.groupDelayMs[k], expected.groupDelayMs[k]) << k;
        }
    }
    void PickChain(int item) {
        Click(page.Controls().Button(P::kChainButton));
        ASSERT_NE(page.ChainMenu(), nullptr);
        ASSERT_TRUE(page.ChainMenu()->isVisible());
        page.ChainMenu()->actions().at(item)->trigger();
        page.ChainMenu()->hide();
        RunPosted();
    }
    // A click on a menu item as the mouse gives it.
    static void ClickItem(QMenu* menu, int item) {
        const QPointF at = menu->actionGeometry(menu->actions().at(item)).center();
        Move(menu, at);
        Press(menu, at);
        Release(menu, at);
        RunPosted();
    }

    PageTestOwner host;
    OutputPage page{host};
};

TEST_F(OutputChainViewTest, TheChainButtonChoosesWhatTheGraphDrawsAndTheLegendNamesIt) {
    EXPECT_FALSE(View().Active()) << "the graph starts as it always was";
    page.ApplyLanguage();  // as the main window does after making a page
    EXPECT_EQ(page.Controls().List(P::kViewList)->accessibleName(), "Graph view");
    PickChain(2);  // from music A
    EXPECT_TRUE(View().ChainOn());
    EXPECT_EQ(View().From(), ChainInput::MusicA);
    EXPECT_TRUE(page.Controls().Button(P::kChainButton)->GetChecked());
    EXPECT_EQ(page.Controls().Button(P::kChainButton)->toolTip(), "Chain from Music A");
    // The output's music level is 0 at the start: the chain plays nothing.
    EXPECT_TRUE(View().Shown().silent);
    EXPECT_NE(View().Legend().indexOf("Chain of Main L from Music A"), -1)
        << View().Legend().toStdString();
    EXPECT_NE(View().Legend().indexOf("dynamic EQ left out"), -1);
    EXPECT_NE(View().Legend().indexOf("plays nothing"), -1);

    // A mix level, a crossover and a band change what it plays at once.
    DragSlider(page.Controls().Slider(P::kMixSlider + 0), 150);
    ASSERT_EQ(Record(0).Get(L::output::kMix), 150);
    ExpectShown(Expected(0, ChainInput::MusicA));
    EXPECT_NEAR(View().Shown().Db(239), 20 * std::log10(1.5), 1e-9);
    Choose(page.Controls().List(P::kHighPassList), 9);
    TypeInto(page.Strips().Strip(3)->GainEdit(), QStringLiteral("-6"));
    ExpectShown(Expected(0, ChainInput::MusicA));
    // Muted, it plays nothing again.
    Click(page.Controls().Button(P::kLeftMute));
    EXPECT_TRUE(View().Shown().silent);

    host.chinese = true;
    page.ApplyLanguage();
    page.Graph().Redraw();
    EXPECT_NE(View().Legend().indexOf(QStringLiteral("主左 (从音乐A起) 的链路")), -1)
        << View().Legend().toStdString();
    EXPECT_NE(View().Legend().indexOf(QStringLiteral("不含动态EQ")), -1);
    EXPECT_EQ(page.Controls().List(P::kViewList)->accessibleName(), QStringLiteral("图形视图"));

    PickChain(0);  // the curve again
    EXPECT_FALSE(View().Active());
    EXPECT_FALSE(page.Controls().Button(P::kChainButton)->GetChecked());
}

TEST_F(OutputChainViewTest, PhaseAndGroupDelayFollowABandDraggedAndTheDelaySlider) {
    Choose(page.Controls().List(P::kViewList), 1);
    EXPECT_EQ(View().View(), ResponseView::Phase);
    EXPECT_NE(View().Legend().indexOf("Curve of Main L: phase"), -1)
        << View().Legend().toStdString();
    PickChain(1);  // the output alone
    Choose(page.Controls().List(P::kViewList), 2);
    EXPECT_NE(View().Legend().indexOf("Chain of Main L: group delay"), -1)
        << View().Legend().toStdString();

    // A band dragged in the graph: every step is drawn from the image.
    CurveModel* model = host.Models().Model(CurveKind::Output0);
    model->GetAt(4)->SetType(1);
    page.Graph().Redraw();
    const Rect handle = model->GetAt(4)->HandleRect();
    const QPointF centre((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    Move(&page.Graph(), centre);
    Press(&page.Graph(), centre);
    for (int step = 1; step <= 3; ++step) {
        Mouse(&page.Graph(), QEvent::MouseMove, centre + QPointF(5 * step, -12 * step),
              Qt::LeftButton);
        ASSERT_GT(Record(0).Get(L::output::kEq + 4 * L::eqband::kSize + L::eqband::kGain), 120);
        ExpectShown(Expected(0, ChainInput::None));
    }
    Release(&page.Graph(), centre + QPointF(15, -36));
    // The delay: its slider redraws the chain, 30 ms shows as 30 ms.
    DragSlider(page.Controls().Slider(P::kLeftDelaySlider), 300);
    ExpectShown(Expected(0, ChainInput::None));
    EXPECT_NEAR(View().Shown().GroupDelayMs(350), 30.0, 0.01);

    // The curve's phase ignores the EQ bypass and the delay, as the curve does.
    PickChain(0);
    Click(page.Controls().Button(P::kBypassButton));
    SignalChain filters;
    ReadOutputFilters(host.Image(), 0, filters);
    ChainResponse curve;
    ChainCalculator().Compute(filters, curve);
    ExpectShown(curve);
    EXPECT_FALSE(filters.Sections().empty());
}

TEST_F(OutputChainViewTest, TheSumMenuStaysOpenWhileOutputsAreTickedAndTheSumShowsWithTwo) {
    Click(page.Controls().Button(P::kSumButton));
    StayOpenMenu* menu = page.SumMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 10);  // eight outputs, a separator, "No sum"
    EXPECT_EQ(menu->actions().at(3)->text(), "SUB");

    ClickItem(menu, 0);  // Main L
    EXPECT_TRUE(menu->isVisible()) << "ticking keeps the menu open";
    EXPECT_FALSE(View().SumShown()) << "one output is no sum";
    EXPECT_FALSE(page.Controls().Button(P::kSumButton)->GetChecked());
    ClickItem(menu, 3);  // SUB
    EXPECT_TRUE(menu->isVisible());
    ASSERT_TRUE(View().SumShown());
    EXPECT_EQ(View().SumOutputs(), 0b1001);
    EXPECT_TRUE(page.Controls().Button(P::kSumButton)->GetChecked());
    EXPECT_FALSE(page.Controls().List(P::kViewList)->isEnabled()) << "the sum is a magnitude";
    EXPECT_NE(View().Legend().indexOf("Main L + SUB: sum at the seat"), -1)
        << View().Legend().toStdString();

    // Two flat outputs: twice the level (+6 dB) in and out of phase; with
    // SUB 1 ms late, the sum dips at 500 Hz (half a period) and the in-phase sum does not.
    EXPECT_NEAR(View().Sum().Db(239), 6.0206, 1e-3);
    Record(3).SetU16(L::output::kDelay, 10);
    page.Graph().Redraw();
    const std::size_t k500 = 203;
    ASSERT_EQ(kGridFreq[k500], 500.0);
    EXPECT_LT(View().Sum().Db(k500), -60.0);
    EXPECT_NEAR(View().Sum().InPhaseDb(k500), 6.0206, 1e-3);
    // A muted output adds nothing.
    Record(3).Set(L::output::kMute, 1);
    page.Graph().Redraw();
    EXPECT_NEAR(View().Sum().Db(k500), 0.0, 1e-9);

    ClickItem(menu, 9);  // No sum
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(View().SumShown());
    EXPECT_FALSE(page.Controls().Button(P::kSumButton)->GetChecked());
    EXPECT_TRUE(page.Controls().List(P::kViewList)->isEnabled());
}

// Measurements loaded for main L and SUB: the sum is what each plays at the
// seat, its measurement times its chain, at the levels they were measured at.
TEST_F(OutputChainViewTest, WithMeasurementsTheSumIsEachMeasurementTimesItsChain) {
    struct Clear {
        ~Clear() { SessionMeasurements::Instance().Clear(); }
    } clear;
    const auto measured = [](double db, std::optional<double> phase, double lo, double hi) {
        Measurement m;
        m.name = "seat.txt";
        for (double f = lo; f <= hi; f *= std::pow(2.0, 1.0 / 24.0)) {
            m.freqHz.push_back(f);
            m.db.push_back(db);
            if (phase) m.phaseDeg.push_back(*phase);
        }
        return m;
    };
    SessionMeasurements::Instance().Add(CurveKind::Output0, measured(0.0, 0.0, 5.0, 40000.0));
    SessionMeasurements::Instance().Add(CurveKind::Output3,
                                        measured(20 * std::log10(0.5), -90.0, 20.0, 40000.0));
    page.ShowResponse(ResponseView::Magnitude, false, ChainInput::None, 0b1001);
    // Flat chains: 1 + 0.5 e^(-j pi/2) at the seat, 1.5 in phase.
    EXPECT_NEAR(View().Sum().Db(239), 20 * std::log10(std::sqrt(1.25)), 1e-6);
    EXPECT_NEAR(View().Sum().InPhaseDb(239), 20 * std::log10(1.5), 1e-6);
    EXPECT_TRUE(std::isnan(View().Sum().Db(0))) << "SUB is not measured at 10 Hz";
    EXPECT_NE(View().Legend().indexOf("measured x chain: Main L, SUB"), -1)
        << View().Legend().toStdString();

    // The chain still counts: SUB muted leaves main L's measurement alone.
    Record(3).Set(L::output::kMute, 1);
    page.Graph().Redraw();
    EXPECT_NEAR(View().Sum().Db(239), 0.0, 1e-6);
    Record(3).Set(L::output::kMute, 0);

    // A measurement without phase counts as phase 0; loading it redraws the sum.
    SessionMeasurements::Instance().Remove(CurveKind::Output3, 0);
    SessionMeasurements::Instance().Add(
        CurveKind::Output3, measured(20 * std::log10(0.5), std::nullopt, 20.0, 40000.0));
    EXPECT_NEAR(View().Sum().Db(239), 20 * std::log10(1.5), 1e-6);
    EXPECT_NE(View().Legend().indexOf("(SUB without phase)"), -1) << View().Legend().toStdString();
}

}  // namespace
}  // namespace orv
