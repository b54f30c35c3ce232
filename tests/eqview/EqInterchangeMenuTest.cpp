// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "GraphEvents.h"
#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "eqio/ParametricResponse.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

// These tests drive the EQ import and export menu against a real parameter image, curve models and
// graph, with the dialogs replaced by recorders. Text given to Import becomes a plan, the confirm
// callback accepts or declines it, and an accepted plan ends up in the filters and in the image's
// bytes. Each test builds its own Rig, then checks the recorded messages, the recorded signals and
// the bytes. The callbacks capture the Rig's address, so a Rig must stay where it was constructed.
struct Rig {
    Rig() {
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(1236, 285);
        graph->Setup();
        graph->LayoutCurves(GraphGroup::Music);
        graph->SelectCurve(CurveKind::MusicA);
        // Connected after SelectCurve, so nothing emitted during setup lands in points and tests
        // can expect it to start empty.
        QObject::connect(graph.get(), &EqGraph::eqGraphPoint,
                         [this](CurveKind k, int) { points.push_back(k); });
        // The language is passed as a callback rather than a value, so a test can flip chinese on
        // a finished menu and the next BuildMenu or Import follows it.
        menu = new EqInterchangeMenu(*graph, [this] { return chinese; });
        // The texts here hold the processor's own filters, at its rate.
        EqInterchangeMenu::ImportOptions() = EqSnapOptions::Matching();
        // Copied before the next line changes the text rate; the test of the defaults needs the
        // untouched values.
        defaultOptions = menu->snapOptions;
        menu->snapOptions.textRateHz = kProcessorRateHz;
        QObject::connect(menu, &EqInterchangeMenu::bandsImported,
                         [this](CurveKind k) { imported.push_back(k); });
        menu->confirm = [this](const QString& summary, const QString& details) {
            asked.push_back(summary);
            lastDetails = details;
            return answer;
        };
        menu->inform = [this](const QString& summary, const QString& details) {
            told.push_back(summary);
            lastDetails = details;
        };
    }
    // Copies the raw bytes of the current mode, so comparing two copies shows a change to any
    // parameter, not just to the EQ bands.
    std::vector<std::uint8_t> Mode() const {
        std::vector<std::uint8_t> bytes(image.CurrentMode().size());
        image.CurrentMode().Read(0, bytes);
        return bytes;
    }

    // Members are destroyed in reverse order: the graph and its child menu go first, then the
    // models, then the image they were built from.
    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
    EqInterchangeMenu* menu = nullptr;  // the graph's child
    EqSnapOptions defaultOptions;
    bool chinese = false;
    bool answer = true;
    std::vector<QString> asked, told;
    QString lastDetails;
    std::vector<CurveKind> points, imported;
};

const std::string kText =
    "Preamp: -3.0 dB\n"
    "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\n"
    "Filter 2: ON LSC Fc 35.1 Hz Gain -6.0 dB Q 1.0\n"
    "Filter 3: ON HPQ Fc 80.3 Hz Q 0.5\n";

TEST(EqInterchangeMenuTest, MenuTextsInBothLanguages) {
    Rig rig;
    const auto texts = [](QMenu& menu) {
        QStringList shown;
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) shown << a->text();
        return shown;
    };
    // The menu is parented to the graph but owned here; it is deleted before rig, and a deleted
    // QObject removes itself from its parent, so it is not freed twice.
    std::unique_ptr<QMenu> english(rig.menu->BuildMenu(rig.graph.get()));
    EXPECT_EQ(texts(*english), QStringList({QString::fromUtf8("Measurement…"),
                                            QString::fromUtf8("Import EQ…"),
                                            QString::fromUtf8("Export EQ…"),
                                            QString::fromUtf8("EQ text sample rate")}));
    for (QAction* a : english->actions()) EXPECT_TRUE(a->isEnabled() || a->isSeparator());
    rig.chinese = true;
    std::unique_ptr<QMenu> chinese(rig.menu->BuildMenu(rig.graph.get()));
    EXPECT_EQ(texts(*chinese), QStringList({QString::fromUtf8("测量…"), QString::fromUtf8("导入EQ…"),
                                            QString::fromUtf8("导出EQ…"),
                                            QString::fromUtf8("EQ文本的采样率")}));
}

TEST(EqInterchangeMenuTest, ImportAsksFirstAndWritesThroughTheFilters) {
    Rig rig;
    const std::vector<std::uint8_t> before = rig.Mode();
    rig.answer = false;
    EXPECT_FALSE(rig.menu->Import(kText));
    ASSERT_EQ(rig.asked.size(), 1u);
    // The counts 2 + 1 + 0 + 1 account for the four lines of kText.
    EXPECT_TRUE(rig.asked[0].contains("2 lines used, 1 converted, 0 clamped, 1 skipped"))
        << rig.asked[0].toStdString();
    EXPECT_TRUE(rig.asked[0].contains("at most 0.00 dB")) << rig.asked[0].toStdString();
    EXPECT_TRUE(rig.lastDetails.contains("-> band 1: PEQ  1000Hz 0.71Q 3.0dB"));
    EXPECT_EQ(rig.Mode(), before);  // declined: nothing written
    EXPECT_TRUE(rig.points.empty());

    rig.answer = true;
    EXPECT_TRUE(rig.menu->Import(kText));
    CurveModel& m = *rig.models->Model(CurveKind::MusicA);
    EXPECT_EQ(m.GetAt(0)->GetFreqIndex(), 204);
    EXPECT_EQ(m.GetAt(0)->GetType(), EQ_PEAK);
    EXPECT_EQ(m.GetAt(1)->GetType(), EQ_LOWSHELF);
    // The text's third filter is a high pass, which goes to the curve's separate high-pass
    // section, so the third band stays bypassed.
    EXPECT_EQ(m.GetAt(2)->GetType(), EQ_BYPASS);
    // A second-order high pass with Q 0.5 is a 12 dB Linkwitz-Riley.
    EXPECT_EQ(m.GetHighPass()->GetSlope(), SLOPE_12DB_LINKWITZ_RILEY);
    EXPECT_NEAR(m.GetAt(0)->ResponseDb()[239], 3.0, 1e-6);  // the filter recomputed
    // One signal for the whole import, although two bands and a section were written; the declined
    // attempt added none.
    EXPECT_EQ(rig.points, std::vector<CurveKind>{CurveKind::MusicA});
    EXPECT_EQ(rig.imported, std::vector<CurveKind>{CurveKind::MusicA});
    EXPECT_NE(rig.Mode(), before);

    rig.chinese = true;
    rig.answer = false;
    rig.menu->Import(kText);
    EXPECT_TRUE(rig.asked.back().contains(QString::fromUtf8("写入这些频段吗？")));
}

TEST(EqInterchangeMenuTest, ByDefaultTheImportMatchesTheResponseAt48kHz) {
    Rig rig;
    EXPECT_TRUE(rig.defaultOptions.matchResponse);
    EXPECT_EQ(rig.defaultOptions.textRateHz, 48000.0);
    // The menu's rate choice is the session's, for every graph.
    rig.menu->snapOptions = rig.defaultOptions;
    std::unique_ptr<QMenu> menu(rig.menu->BuildMenu(rig.graph.get()));
    QMenu* rates = menu->actions().last()->menu();
    ASSERT_NE(rates, nullptr);
    // Asserted before the fixed indexes below: 0 is 44100 Hz, 1 is 48 kHz and 5 turns response
    // matching off.
    ASSERT_EQ(rates->actions().size(), 6);
    EXPECT_TRUE(rates->actions()[1]->isChecked());  // 48 kHz
    rates->actions()[0]->trigger();
    EXPECT_EQ(EqInterchangeMenu::ImportOptions().textRateHz, 44100.0);
    rates->actions()[5]->trigger();
    EXPECT_FALSE(EqInterchangeMenu::ImportOptions().matchResponse);
    // The triggers above changed the session's options, so the defaults are put back before the
    // import is judged at 48 kHz.
    rig.menu->snapOptions = rig.defaultOptions;
    rig.answer = false;
    // A peak near the top: at 48 kHz it is narrower than the same numbers at 192 kHz.
    rig.menu->Import("Filter 1: ON PK Fc 12000 Hz Gain 6.0 dB Q 2.0\n");
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_TRUE(rig.asked[0].contains("describes at 48000 Hz")) << rig.asked[0].toStdString();
    const std::optional<EqSnapResult> matched = rig.menu->Prepare("Filter 1: ON PK Fc 12000 Hz Gain 6.0 dB Q 2.0\n");
    rig.menu->snapOptions.matchResponse = false;
    const std::optional<EqSnapResult> nearest = rig.menu->Prepare("Filter 1: ON PK Fc 12000 Hz Gain 6.0 dB Q 2.0\n");
    // Both the result and its plan are optional, so each is checked before worstCaseDb is read.
    ASSERT_TRUE(matched && matched->plan && nearest && nearest->plan);
    EXPECT_LT(matched->plan->worstCaseDb, nearest->plan->worstCaseDb);
}

TEST(EqInterchangeMenuTest, ATextThatDoesNotFitIsShownAndChangesNothing) {
    Rig rig;
    const std::vector<std::uint8_t> before = rig.Mode();
    std::string text;
    for (int i = 1; i <= 16; ++i)
        text += "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(100 * i) +
                " Hz Gain 1 dB Q 1\n";
    EXPECT_FALSE(rig.menu->Import(text));
    // A text that does not fit goes to inform only; there is nothing to confirm.
    EXPECT_TRUE(rig.asked.empty());
    ASSERT_EQ(rig.told.size(), 1u);
    EXPECT_TRUE(rig.told[0].contains("cannot be imported"));
    EXPECT_TRUE(rig.told[0].contains("line 16 (PK 1600 Hz 1.0 dB Q 1)"))
        << rig.told[0].toStdString();
    EXPECT_TRUE(rig.lastDetails.contains("does not fit"));
    EXPECT_EQ(rig.Mode(), before);
    EXPECT_TRUE(rig.points.empty());
}

TEST(EqInterchangeMenuTest, ExportWritesTheShownChannel) {
    Rig rig;
    ASSERT_TRUE(rig.menu->Import(kText));
    const std::optional<std::string> apo = rig.menu->Export(EqTextFormat::Apo);
    ASSERT_TRUE(apo);
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test. The preamp's value is left open.
    EXPECT_EQ(apo->rfind("# music-a\nPreamp: ", 0), 0u) << *apo;
    EXPECT_NE(apo->find("Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\n"), std::string::npos);
    // The high-pass section is numbered after the two bands, hence 3.
    EXPECT_NE(apo->find("Filter 3: ON HPQ Fc 80.3 Hz Q 0.5\n"), std::string::npos);
    const std::optional<std::string> rew = rig.menu->Export(EqTextFormat::Rew);
    ASSERT_TRUE(rew);
    // Two bands and one section take numbers 1 to 3, and the 13 unused ones run from 4 to 16, so
    // 15 must be None.
    EXPECT_NE(rew->find("Filter 15: ON  None\n"), std::string::npos)
        << *rew;  // 2 bands, 1 section, 13 unused
}

// The graph asks for its context menu on a right click, but not when the
// click starts a band's Q drag.
TEST(EqInterchangeMenuTest, GraphCallsItsContextMenuOutsideAQDrag) {
    Rig rig;
    int calls = 0;
    rig.graph->SetContextMenuHandler([&](const QPoint&) { ++calls; });
    const auto context = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, rig.graph->mapToGlobal(at));
        // sendEvent delivers before it returns, so calls can be checked straight away.
        QCoreApplication::sendEvent(rig.graph.get(), &event);
    };
    context(QPoint(600, 250));
    EXPECT_EQ(calls, 1);
    EqFilter* band = rig.models->Model(CurveKind::MusicA)->GetAt(0);
    band->SetType(EQ_PEAK);
    const QPoint handle(band->HandleRect().Centre().x, band->HandleRect().Centre().y);
    test::MoveTo(rig.graph.get(), handle);
    test::PressAt(rig.graph.get(), handle, Qt::RightButton);
    // Without a running Q drag the unchanged count below would prove nothing.
    ASSERT_TRUE(band->IsQDragging());
    context(handle);
    EXPECT_EQ(calls, 1);
    test::ReleaseAt(rig.graph.get(), handle, Qt::RightButton);
}

}  // namespace
}  // namespace orv
