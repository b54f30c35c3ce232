// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement and the fit in the main window: "Measurement…" of the
// window's menu opens the measurements of the curve the shown page draws,
// and a fit applied with its button is one undo step that Ctrl+Z takes back
// byte for byte.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <fstream>

#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "eqview/FitDialog.h"
#include "eqview/MeasurementWindow.h"
#include "eqview/SessionMeasurements.h"
#include "fit/FitMeasurements.h"
#include "image/ImageLayout.h"
#include "pages/channel/MusicPage.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/controls/ControlEvents.h"

namespace orv {
namespace {

using test::MainWindowHarness;

// Follows a measurement all the way: from a file into the measurement window, through the fit and
// its button into the mode's bytes, then back and forward again with Undo and Redo.
TEST(MeasurementFit, TheWindowMenuOpensTheShownCurvesMeasurementsAndAFitIsOneUndoStep) {
    // The measurements belong to a single shared instance, so they are cleared here and at the end
    // to keep tests in the same process apart.
    SessionMeasurements::Instance().Clear();
    QTemporaryDir dir;
    const QString file = dir.filePath("room.frd");
    {
        const Measurement m = fittest::MeasurementOf(fittest::KnownBands(), 300, 0.0);
        std::ofstream out(file.toStdString());
        // Each line holds frequency, level and a phase of 0. The stream closes with this block, so
        // the file is complete before the window reads it.
        for (std::size_t i = 0; i < m.Size(); ++i) out << m.freqHz[i] << " " << m.db[i] << " 0\n";
    }
    MainWindowHarness w;
    w->show();
    w->SelectTab(0);
    auto& music = *static_cast<MusicPage*>(w->Page(0));
    ASSERT_TRUE(test::RunUntil([&] { return music.Graph().isVisible(); }));

    QMenu menu;
    w->FillContextMenu(menu);
    QAction* item = nullptr;
    for (QAction* a : menu.actions())
        if (a->text() == QString::fromUtf8("Measurement…")) item = a;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* graphMenu = music.Graph().findChild<EqInterchangeMenu*>();
    ASSERT_NE(graphMenu, nullptr);
    MeasurementWindow* window = graphMenu->Measurements();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Kind(), CurveKind::MusicA);
    // AddFile returns the error text, so an empty string means the file was taken.
    ASSERT_EQ(window->AddFile(file), QString());
    FitDialog* fit = window->OpenFit();
    ASSERT_NE(fit, nullptr);
    // The result is an optional that is filled in later, so events run until it holds a value,
    // before the button is pressed.
    ASSERT_TRUE(test::RunUntil([&] { return fit->Result().has_value(); }));

    std::vector<std::uint8_t> before(layout::mode::kSize), after(layout::mode::kSize);
    // Mark comes before the copy and the step count, so both describe the state right before the
    // button is pressed.
    w->History().Mark();
    w.image.CurrentMode().Read(0, before);
    const std::size_t steps = w->History().Steps();
    QPushButton* apply = fit->ApplyButton();
    const QPointF at(apply->width() / 2.0, apply->height() / 2.0);
    test::Press(apply, at);
    test::Release(apply, at);
    test::RunPosted();
    // The whole mode is compared rather than the bands alone, so a byte changed elsewhere and not
    // restored would show up too.
    w.image.CurrentMode().Read(0, after);
    ASSERT_NE(before, after) << "the fit wrote the bands";
    // The page's band strips show the fitted bands.
    const int band1 = w.image.CurrentMode().Get(layout::mode::kMusicA + layout::music::kEq +
                                                 layout::eqband::kGain);
    EXPECT_EQ(w.models->Model(CurveKind::MusicA)->GetAt(0)->GetGainRaw(), band1);

    ASSERT_TRUE(w->Undo());
    // The count is read after the undo and is still one higher: an undone step stays in the
    // history, where Redo can find it.
    EXPECT_EQ(w->History().Steps(), steps + 1) << "one step";
    std::vector<std::uint8_t> undone(layout::mode::kSize);
    w.image.CurrentMode().Read(0, undone);
    EXPECT_EQ(undone, before);
    ASSERT_TRUE(w->Redo());
    // The buffer is used again, and now holds the state after Redo, which must equal the fitted
    // one.
    w.image.CurrentMode().Read(0, undone);
    EXPECT_EQ(undone, after);
    SessionMeasurements::Instance().Clear();
}

}  // namespace
}  // namespace orv
