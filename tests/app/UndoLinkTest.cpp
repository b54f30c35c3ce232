// SPDX-License-Identifier: GPL-3.0-or-later
// Undo against the virtual processor on a pseudo-terminal: a mic band dragged
// in the graph and then taken back with Ctrl+Z leaves the processor exactly as
// it was before the drag, and the undo sends frames of that band alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QShortcut>
#include <QTemporaryDir>
#include <cstring>
#include <span>
#include <vector>

#include "app/TuningCompare.h"
#include "controls/MainTabStrip.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "image/ImageLayout.h"
#include "image/ParameterDifference.h"
#include "link/frame/CommandCode.h"
#include "pages/channel/MicPage.h"
#include "presets/ModeFile.h"
#include "tests/app/PageLinkTest.h"
#include "tests/controls/ControlEvents.h"

namespace orv {
namespace {

namespace L = layout;
using test::CountCode;
using test::Pump;

// A band's frame index is this base plus the band number, so band 6 is sent as 40 + 6 = 46.
constexpr int kMicBandIndexBase = 40;  // CmdEqBand index of mic A's band 0

// Used twice: the fixture passes it to its base class, and the drag test runs it on a fresh
// VirtualProcessor as the reference for the final comparison. It must therefore write the same
// bytes on every run.
void TunedProcessor(VirtualProcessor& p) {
    // The count of 20 leaves out the literal's terminating zero.
    std::memcpy(p.CurrentMode().data(), "Stage               ", 20);
    auto* mode = p.CurrentMode().data();
    mode[L::mode::kMicA + L::mic::kLevel] = 28;
    for (int b = 0; b < 20; ++b)
        mode[L::mode::kMicA + L::mic::kEq + b * L::eqband::kSize + L::eqband::kType] = 1;
}

class UndoLinkTest : public test::PageLinkTest {
protected:
    UndoLinkTest() : PageLinkTest(TunedProcessor) {}
};

TEST_F(UndoLinkTest, AnUndoneBandDragLeavesTheProcessorAsBeforeWithFramesOfThatBandOnly) {
    ASSERT_TRUE(Online());
    w->SelectTab(2);
    auto* page = static_cast<MicPage*>(w->Page(2));

    constexpr int band = 6;
    // A view into the current mode, not a copy: the same object is read before the drag, after it
    // and after the undo, and gives the bytes of that moment.
    const ByteArea record =
        w.image.CurrentMode().Sub(L::mode::kMicA + L::mic::kEq + band * L::eqband::kSize, 5);
    std::vector<std::uint8_t> old(L::eqband::kSize);
    record.Read(0, old);
    // Builds a condition for Pump that searches from the newest frame backwards. The newest frame
    // of this band alone decides, so an older frame with matching bytes does not count.
    auto lastSentIs = [&](const std::vector<std::uint8_t>& bytes) {
        return [this, bytes] {
            const auto frames = line.Frames();
            for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
                if (f->code != CmdEqBand || f->index != kMicBandIndexBase + band) continue;
                // The size is checked first, so that the comparison cannot run past the end of a
                // short frame.
                return f->bytes.size() >= kPayload + bytes.size() &&
                       std::equal(bytes.begin(), bytes.end(), f->bytes.begin() + kPayload);
            }
            return false;
        };
    };

    EqGraph& graph = page->Graph();
    const QPointF at = Centre(w.models->Model(CurveKind::MicA)->GetAt(band)->HandleRect());
    test::Move(&graph, at);
    test::Press(&graph, at);
    // The fourth step is at (12, -32), the same point at which the button is released.
    for (int step = 1; step <= 4; ++step) test::Move(&graph, at + QPointF(3.0 * step, -8.0 * step));
    test::Release(&graph, at + QPointF(12, -32));
    std::vector<std::uint8_t> dragged(L::eqband::kSize);
    record.Read(0, dragged);
    // Without a real change, the later check against the old bytes would pass even if undo did
    // nothing.
    ASSERT_NE(dragged, old);
    // The drag's last bytes must have gone out first; only then does a newest frame with the old
    // bytes come from the undo.
    ASSERT_TRUE(Pump(lastSentIs(dragged)));

    // Marks where the undo's frames begin; the loop at the end checks from here on.
    const std::size_t beforeUndo = line.Frames().size();
    for (QShortcut* s : w->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_Z)) emit s->activated();
    std::vector<std::uint8_t> now(L::eqband::kSize);
    record.Read(0, now);
    // The image is already restored here, before any pumping; the frame follows later.
    EXPECT_EQ(now, old);
    ASSERT_TRUE(Pump(lastSentIs(old)));
    // A poll after the undo's frames: the change detection found nothing more.
    const int polls = CountCode(line.Frames(), CmdPollA) + CountCode(line.Frames(), CmdPollB);
    // Waits for at least two further polls: if 7 were counted, it goes on until there are 9.
    ASSERT_TRUE(Pump([&] {
        return CountCode(line.Frames(), CmdPollA) + CountCode(line.Frames(), CmdPollB) > polls + 1;
    }));
    line.Stop();

    const auto frames = line.Frames();
    // Polling goes on by itself, so polls are skipped; any other frame must be for index 46.
    for (std::size_t i = beforeUndo; i < frames.size(); ++i) {
        if (frames[i].code == CmdPollA || frames[i].code == CmdPollB) continue;
        EXPECT_EQ(frames[i].code, CmdEqBand) << i;
        EXPECT_EQ(frames[i].index, kMicBandIndexBase + band) << i;
    }
    VirtualProcessor untouched;
    TunedProcessor(untouched);
    EXPECT_TRUE(std::equal(untouched.CurrentMode().begin(), untouched.CurrentMode().end(),
                           line.Processor().CurrentMode().begin()))
        << "the processor's mode is as it was before the drag";
}

// The compare table's "Apply selected" switches the tuning in stage by stage;
// a click made while the processor takes the new links does not split it.
TEST_F(UndoLinkTest, ApplySelectedOfTheCompareTableIsOneStep) {
    w->SelectTab(0);
    ASSERT_TRUE(Pump([&] { return w->NoticesHandled(Notice::RefreshAll) > 0; }));
    // Joins the mode and the system block in one buffer, as the file loaded below differs in both.
    auto take = [&] {
        std::vector<std::uint8_t> a(L::mode::kSize + L::sys::kSize);
        w.image.CurrentMode().Read(0, std::span(a).first(L::mode::kSize));
        w.image.SystemBlock().Read(0, std::span(a).subspan(L::mode::kSize));
        return a;
    };
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("party.dia");
    {
        ParameterImage other;
        other.LoadDefaults();
        other.CurrentMode().Set(L::mode::kMicA + L::mic::kLevel, 33);
        other.CurrentMode().Set(L::mode::kMusicLink, 1);
        other.CurrentMode().Set(L::mode::kOutputs + L::output::kDelay, 40);
        other.SystemBlock().Set(L::sys::kInput, 3);
        ASSERT_EQ(ModeFile::Save(other, path.toStdString()), PresetError::None);
    }
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return path; };
    // Answers the compare dialog by choosing every difference it is given.
    w.compareAnswer = [](const std::vector<ParameterDifference>& differences, const QString&) {
        std::vector<ParameterChoice> all;
        for (const ParameterDifference& d : differences) all.push_back(d.Choice());
        return TuningCompare::CompareAnswer(all);
    };
    w->History().Mark();
    const auto before = take();
    ASSERT_TRUE(w->Compare().CompareWithFile());
    // The switch must still be in progress here, or the click below would not fall into the middle
    // of it.
    ASSERT_EQ(w->Compare().Slots().Switch().Current(), TuningSwitch::Stage::Settings);
    QWidget* tab = &w->Tabs();
    test::Press(tab, QPointF(2, 2));  // meanwhile
    test::Release(tab, QPointF(2, 2));
    // A snapshot taken while the switch runs could hold a half-applied tuning.
    ASSERT_TRUE(Pump([&] { return !w->Compare().Slots().Switch().Running(); }));
    const auto after = take();
    ASSERT_NE(before, after);
    EXPECT_EQ(w.image.CurrentMode().Get(L::mode::kMicA + L::mic::kLevel), 33);
    ASSERT_TRUE(w->Undo());
    EXPECT_EQ(take(), before);
    // One undo has emptied the history, so the apply left a single step despite the click.
    EXPECT_FALSE(w->History().CanUndo());
    ASSERT_TRUE(w->Redo());
    EXPECT_EQ(take(), after);
}

}  // namespace
}  // namespace orv
