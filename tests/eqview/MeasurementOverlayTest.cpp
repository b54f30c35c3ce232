// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement behind the EQ graph's curves: the measurement, its target
// and the predicted result drawn in their colours, the result following a
// band edit while the measurement stays; and the fit dialog, which fits off
// the window thread, keeps its limits and writes the chosen bands only.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "dsp/EqBandType.h"
#include "dsp/ValueTables.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "eqview/FitDialog.h"
#include "eqview/MeasurementWindow.h"
#include "eqview/SessionMeasurements.h"
#include "fit/FitMeasurements.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "tests/controls/ControlEvents.h"

namespace orv {
namespace {

void Click(QWidget* button) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    test::Press(button, at);
    test::Release(button, at);
}

struct Rig {
    Rig() {
        SessionMeasurements::Instance().Clear();
        image.LoadDefaults();
        models = std::make_unique<CurveModels>(image);
        graph = std::make_unique<EqGraph>(*models);
        graph->resize(1236, 285);
        graph->Setup();
        graph->LayoutCurves(GraphGroup::Music);
        graph->SelectCurve(CurveKind::MusicA);
        menu = new EqInterchangeMenu(*graph, [] { return false; });
        std::ofstream(File()) << [] {
            const Measurement m = fittest::MeasurementOf(fittest::KnownBands(), 700, 0.05);
            std::string text = "* made from known bands\n";
            for (std::size_t i = 0; i < m.Size(); ++i)
                text += std::to_string(m.freqHz[i]) + "\t" + std::to_string(m.db[i]) + "\n";
            return text;
        }();
    }
    ~Rig() { SessionMeasurements::Instance().Clear(); }
    std::string File() const { return dir.filePath("room.txt").toStdString(); }

    // Pixels of the plotting area within a small distance of a colour, per column.
    std::vector<int> RowsOf(QRgb colour) const {
        const QImage& plot = graph->PlotImage();
        std::vector<int> rows(static_cast<std::size_t>(plot.width()), -1);
        for (int x = 0; x < plot.width(); ++x)
            for (int y = 0; y < plot.height(); ++y) {
                const QRgb p = plot.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                        std::abs(qBlue(p) - qBlue(colour)) <
                    30) {
                    rows[static_cast<std::size_t>(x)] = y;
                    break;
                }
            }
        return rows;
    }
    static int Count(const std::vector<int>& rows) {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](int y) { return y >= 0; }));
    }

    QTemporaryDir dir;
    ParameterImage image;
    std::unique_ptr<CurveModels> models;
    std::unique_ptr<EqGraph> graph;
    EqInterchangeMenu* menu = nullptr;
};

TEST(MeasurementOverlay, DrawsMeasurementTargetAndResultBehindTheCurveAndFollowsABand) {
    Rig rig;
    EXPECT_EQ(Rig::Count(rig.RowsOf(EqGraph::kMeasurement)), 0);
    MeasurementWindow* window = rig.menu->OpenMeasurements();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->AddFile(QString::fromStdString(rig.File())), QString());
    ASSERT_EQ(window->List()->count(), 1);
    EXPECT_EQ(window->List()->item(0)->text(), QString("room.txt (700 points)"));
    EXPECT_EQ(window->AddFile(rig.dir.filePath("missing.txt")).contains("cannot read"), true);
    EXPECT_EQ(window->List()->count(), 1);

    // With a flat EQ the predicted result is the measurement itself, drawn
    // over it; the flat target lies under the channel's 0 dB curve.
    const std::vector<int> predicted = rig.RowsOf(EqGraph::kPredicted);
    EXPECT_GT(Rig::Count(predicted), 700) << "the result spans 20 Hz .. 20 kHz (the legend covers a few columns)";
    EXPECT_LT(Rig::Count(rig.RowsOf(EqGraph::kMeasurement)), 50);
    MeasurementSettings tilted;
    tilted.target = Target::Tilt(-1.0);
    SessionMeasurements::Instance().SetSettings(CurveKind::MusicA, tilted);
    EXPECT_GT(Rig::Count(rig.RowsOf(EqGraph::kTarget)), 300) << "dashed";

    // A +6 dB band at 1 kHz: the result lies 6 dB above the measurement
    // there, and has moved.
    const std::vector<int> before = rig.RowsOf(EqGraph::kPredicted);
    EqFilter* band = rig.models->Model(CurveKind::MusicA)->GetAt(0);
    band->SetFreqIndex(204);
    band->SetQIndex(10);
    band->SetGainRaw(150);
    band->SetType(EQ_PEAK);
    rig.graph->Redraw();
    // At 2 kHz, beside the band's number.
    // (two pixels right of the grid line, which the lines blend with)
    const auto x2k = static_cast<std::size_t>(rig.graph->GridX()[19] - rig.graph->PlotRect().left + 2);
    const double at2k = band->ResponseDb()[275];  // kGridFreq[275] == 2000
    const std::vector<int> after = rig.RowsOf(EqGraph::kPredicted);
    const double perDb = rig.graph->PlotRect().Height() / 36.0;
    ASSERT_GT(at2k, 2.0);
    EXPECT_NEAR(rig.RowsOf(EqGraph::kMeasurement)[x2k] - after[x2k], at2k * perDb, 3.0);
    EXPECT_NEAR(before[x2k] - after[x2k], at2k * perDb, 3.0);

    // Removed, nothing of it is drawn.
    SessionMeasurements::Instance().Remove(CurveKind::MusicA, 0);
    EXPECT_EQ(Rig::Count(rig.RowsOf(EqGraph::kMeasurement)), 0);
}

TEST(MeasurementOverlay, TheFitRunsOffTheWindowThreadAndWritesOnlyTheChosenBands) {
    Rig rig;
    MeasurementWindow* window = rig.menu->OpenMeasurements();
    ASSERT_EQ(window->AddFile(QString::fromStdString(rig.File())), QString());
    CurveModel& model = *rig.models->Model(CurveKind::MusicA);
    // Band 15 is the user's own; the fit must leave it.
    model.GetAt(14)->SetGainRaw(110);
    model.GetAt(14)->SetType(EQ_PEAK);
    FitDialog* fit = window->OpenFit();
    ASSERT_NE(fit, nullptr);
    ASSERT_EQ(fit->BandBoxes().size(), 15u);
    fit->BandBoxes()[14]->setChecked(false);
    fit->MaxBoost()->setValue(10.0);
    fit->MaxQ()->setValue(4.0);
    // The fit runs while the window thread turns: it has not ended yet when
    // the settings were made, and ends by itself.
    EXPECT_TRUE(fit->Running());
    EXPECT_FALSE(fit->ApplyButton()->isEnabled());
    ASSERT_TRUE(test::RunUntil([&] { return fit->Result().has_value(); }));
    EXPECT_TRUE(fit->ApplyButton()->isEnabled());
    const FitResult& result = *fit->Result();
    EXPECT_LT(result.after.rmsDb, 0.15);
    EXPECT_GT(result.before.rmsDb, 2.0);
    EXPECT_TRUE(fit->AfterText()->text().contains("dB RMS, worst")) << fit->AfterText()->text().toStdString();

    int applied = 0;
    QObject::connect(rig.menu, &EqInterchangeMenu::bandsImported, [&](CurveKind) { ++applied; });
    Click(fit->ApplyButton());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(model.GetAt(14)->GetGainRaw(), 110);
    for (int i = 0; i < 14; ++i) {
        const FitBand& b = result.bands[static_cast<std::size_t>(i)];
        EXPECT_EQ(model.GetAt(i)->GetType(), b.type) << i;
        if (b.type == EQ_BYPASS) continue;
        EXPECT_EQ(model.GetAt(i)->GetFreqIndex(), b.freqIndex) << i;
        EXPECT_EQ(model.GetAt(i)->GetGainRaw(), b.gainRaw) << i;
        EXPECT_LE(kQTable[static_cast<std::size_t>(model.GetAt(i)->GetQIndex())], 4.0) << i;
    }

    // A new setting stops the fit under way and starts again; closing the
    // dialog while a fit runs ends it.
    fit->RangeLow()->setValue(40.0);
    EXPECT_TRUE(fit->Running());
    fit->RangeHigh()->setValue(16000.0);
    EXPECT_TRUE(fit->Running());
    fit->close();
    ASSERT_TRUE(test::RunUntil([&] { return window->Fit() == nullptr; }));
}

}  // namespace
}  // namespace orv
