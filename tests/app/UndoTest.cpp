// Undo and redo in the main window, off-line: each gesture made with the real
// controls (a slider drag, a band dragged in the graph, a button click, a key
// burst, a file load) is one step, which the window's Ctrl+Z takes back byte
// for byte and Ctrl+Y / Ctrl+Shift+Z makes again; the context menu names it.
#include <gtest/gtest.h>

#include <QDir>
#include <QShortcut>
#include <QTemporaryDir>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/EqGraph.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "pages/channel/ChannelEqPage.h"
#include "pages/channel/MusicPage.h"
#include "presets/ModeFile.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/controls/ControlEvents.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace orv {
namespace {

namespace L = layout;
using test::MainWindowHarness;

struct Areas {
    std::vector<std::uint8_t> mode, system;
    bool operator==(const Areas&) const = default;
};

class UndoTest : public ::testing::Test {
protected:
    UndoTest() : w(Setup(now)) {
        w->show();
        w->SelectMode(1);
        w->SelectTab(0);
    }
    static MainWindowHarness::Setup Setup(std::chrono::steady_clock::time_point& now) {
        MainWindowHarness::Setup setup;
        setup.gestureClock = [&now] { return now; };
        return setup;
    }
    Areas Take() {
        Areas a{std::vector<std::uint8_t>(L::mode::kSize),
                std::vector<std::uint8_t>(L::sys::kSize)};
        w.image.CurrentMode().Read(0, a.mode);
        w.image.SystemBlock().Read(0, a.system);
        return a;
    }
    // The window's shortcut for keys, as the keyboard triggers it.
    void Keys(const QKeySequence& keys) {
        for (QShortcut* s : w->findChildren<QShortcut*>())
            if (s->key() == keys) {
                emit s->activated();
                return;
            }
        ADD_FAILURE() << "no shortcut " << keys.toString().toStdString();
    }
    MusicPage& Music() { return *static_cast<MusicPage*>(w->Page(0)); }
    void Click(QWidget* button) {
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        test::Press(button, at);
        test::Release(button, at);
    }
    // The step of what `act` does: one step, named as given, that Ctrl+Z takes
    // back and Ctrl+Shift+Z and Ctrl+Y make again exactly.
    void ExpectOneExactStep(const std::function<void()>& act, const QString& menuText) {
        w->History().Mark();  // what the test wrote by hand is a step of its own
        const Areas before = Take();
        const std::size_t steps = w->History().Steps();
        act();
        test::RunPosted();
        const Areas after = Take();
        ASSERT_NE(before, after) << "the gesture changed something";
        EXPECT_EQ(w->UndoText(), menuText);
        Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_EQ(w->History().Steps(), steps + 1) << "one step";
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(w->RedoText(), QString(menuText).replace("Undo", "Redo"));
        Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        EXPECT_EQ(Take(), after);
        Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
        EXPECT_EQ(Take(), after);
    }

    std::chrono::steady_clock::time_point now{};
    MainWindowHarness w;
};

TEST_F(UndoTest, ASliderDragOf50MovesIsOneStep) {
    BitmapSlider* limiter = Music().Controls().Slider(1038);
    ExpectOneExactStep(
        [&] {
            const double y = limiter->height() / 2.0;
            test::Press(limiter, QPointF(limiter->ThumbCentre(), y));
            for (int i = 0; i < 50; ++i)
                test::Move(limiter, QPointF(limiter->PixelOfPosition(1 + i % 30) + 1, y));
            test::Release(limiter, QPointF(limiter->PixelOfPosition(20) + 1, y));
        },
        "Undo music-a.limiter.threshold");
    EXPECT_EQ(limiter->GetPos(), w.image.CurrentMode().Get(L::mode::kMusicA + L::music::kLimiter))
        << "the page shows what undo and redo wrote";
}

TEST_F(UndoTest, ABandDraggedInTheGraphIsOneStepOfThatBand) {
    constexpr int band = 4;
    EqGraph& graph = Music().Graph();
    EqFilter* filter = w.models->Model(CurveKind::MusicA)->GetAt(band);
    const Rect r = filter->HandleRect();
    const QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    const int gain = filter->GetGainRaw();
    ExpectOneExactStep(
        [&] {
            test::Move(&graph, at);
            test::Press(&graph, at);
            for (int i = 1; i <= 50; ++i) test::Move(&graph, at + QPointF(i * 0.5, -i * 0.6));
            test::Release(&graph, at + QPointF(25, -30));
        },
        "Undo music-a.eq.5");
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(filter->GetGainRaw(), gain) << "the curve model reads the old band";
}

// SYNC on sets the link flag; SYNC off copies A to B as well.
TEST_F(UndoTest, AClickOfEqResetOrSyncIsOneStepNamedByTheButton) {
    w.image.CurrentMode().Set(L::mode::kMusicA + L::music::kEq + L::eqband::kGain, 150);
    w.image.CurrentMode().Set(L::mode::kMusicB + L::music::kEq + L::eqband::kGain, 90);
    w->RefreshShownPage();
    ExpectOneExactStep([&] { Click(Music().Controls().Button(ChannelEqPage::kResetButton)); },
                       "Undo EQ Reset music-a");
    ExpectOneExactStep([&] { Click(Music().Controls().Button(ChannelEqPage::kSyncButton)); },
                       "Undo link.music");
    ExpectOneExactStep([&] { Click(Music().Controls().Button(ChannelEqPage::kSyncButton)); },
                       "Undo SYNC");
}

TEST_F(UndoTest, AMasterVolumeDragIsOneStep) {
    BitmapSlider& slider = w->MasterSlider(MainWindow::kMusic);
    ExpectOneExactStep(
        [&] {
            const double x = slider.width() / 2.0;
            test::Press(&slider, QPointF(x, slider.height() / 2.0));
            for (int i = 0; i < 50; ++i) test::Move(&slider, QPointF(x, 5.0 + i));
            test::Release(&slider, QPointF(x, 40));
        },
        "Undo master.music");
}

// The slider's notices are posted; the event loop delivers them before the
// next key, as RunPosted does here.
TEST_F(UndoTest, AKeyBurstEndsAfterAPauseOrOnAnotherControl) {
    BitmapSlider* limiter = Music().Controls().Slider(1038);
    BitmapSlider* gate = Music().Controls().Slider(1047);
    auto key = [&](BitmapSlider* slider) {
        test::Key(slider, Qt::Key_Right);
        test::RunPosted();
    };
    for (int i = 0; i < 3; ++i) {
        key(limiter);
        now += std::chrono::milliseconds(300);
    }
    EXPECT_EQ(limiter->GetPos(), 3);
    now += std::chrono::seconds(1);
    key(limiter);  // after the pause: a gesture of its own
    key(gate);     // another control: another one
    key(limiter);
    ASSERT_TRUE(w->Undo());
    ASSERT_TRUE(w->Undo());
    EXPECT_EQ(limiter->GetPos(), 4);
    EXPECT_EQ(gate->GetPos(), 0);
    ASSERT_TRUE(w->Undo());
    EXPECT_EQ(limiter->GetPos(), 3);
    ASSERT_TRUE(w->Undo());
    EXPECT_EQ(limiter->GetPos(), 0);
    EXPECT_FALSE(w->History().CanUndo());
}

TEST_F(UndoTest, AFileLoadIsOneStepNamedByTheFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("hall.dia");
    {
        ParameterImage other;
        other.LoadDefaults();
        for (std::size_t i = 0; i < 20; ++i) other.CurrentMode().Set(i, 'H');
        other.CurrentMode().Set(L::mode::kMicA + L::mic::kLevel, 33);
        ASSERT_EQ(ModeFile::Save(other, path.toStdString()), PresetError::None);
    }
    w.fileAnswer = [&](const PresetFileDialog::Request&) { return path; };
    ExpectOneExactStep([&] { ASSERT_TRUE(w->LoadModeFile()); }, "Undo Load hall.dia");
}

TEST_F(UndoTest, ARecallIsABarrierAndTheMenuSaysSo) {
    EXPECT_EQ(w->UndoText(), "Undo (nothing to undo)");
    EXPECT_EQ(w->RedoText(), "Redo (nothing to redo)");
    Click(Music().Controls().Button(ChannelEqPage::kResetButton));
    w.image.CurrentMode().Set(L::mode::kMusicA + L::music::kEq + L::eqband::kGain, 150);
    w.image.StoredMode(3).Set(L::mode::kMicA + L::mic::kLevel, 21);
    w.image.AllModes().Set(L::kAllModesValid, 1);
    w->SendCommand(CmdRecallMode, 3);  // off-line: the stored mode becomes the current one
    EXPECT_EQ(w.image.CurrentMode().Get(L::mode::kMicA + L::mic::kLevel), 21);
    EXPECT_FALSE(w->Undo());
    EXPECT_EQ(w.image.CurrentMode().Get(L::mode::kMicA + L::mic::kLevel), 21);
    EXPECT_EQ(w->UndoText(), "Undo (nothing since the mode was recalled)");
    w->ToggleLanguage();
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销（调用模式后无可撤销）"));
}

TEST_F(UndoTest, TheMenuNamesTheStepInChinese) {
    w->ToggleLanguage();
    BitmapSlider* limiter = Music().Controls().Slider(1038);
    test::Key(limiter, Qt::Key_Right);
    test::RunPosted();
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销 music-a.limiter.threshold"));
}

}  // namespace
}  // namespace orv
