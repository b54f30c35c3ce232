// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the main window, off-line: each gesture made with the real
// controls (a slider drag, a band dragged in the graph, a button click, a key
// burst, a file load) is one step, which the window's Ctrl+Z takes back byte
// for byte and Ctrl+Y / Ctrl+Shift+Z makes again; the context menu names it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QMenu>
#include <QShortcut>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "app/TuningCompare.h"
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
        "Undo Music Left Limit Level");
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
        "Undo Music Left EQ Band 5");
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(filter->GetGainRaw(), gain) << "the curve model reads the old band";
}

// A pick and the keys that follow it are one burst; an assistive tool's set
// of the value is a gesture of its own.
TEST_F(UndoTest, ABandMovedByTheGraphsKeysIsOneStepOfThatBand) {
    EqGraph& graph = Music().Graph();
    ExpectOneExactStep(
        [&] {
            test::Key(&graph, Qt::Key_5);
            for (int i = 0; i < 3; ++i) {
                test::Key(&graph, Qt::Key_Up);
                test::Key(&graph, Qt::Key_Right);
                test::RunPosted();
            }
        },
        "Undo Music Left EQ Band 5");
    graph.Pick(4);  // undo and redo refreshed the page, which dropped the pick
    ExpectOneExactStep(
        [&] {
            QAccessible::queryAccessibleInterface(&graph)->valueInterface()->setCurrentValue(-6.0);
        },
        "Undo Music Left EQ Band 5 Gain");
    EXPECT_EQ(w.models->Model(CurveKind::MusicA)->GetAt(4)->GetGainRaw(), 90);
}

// SYNC on sets the link flag; SYNC off copies A to B as well.
TEST_F(UndoTest, AClickOfEqResetOrSyncIsOneStepNamedByTheButton) {
    w.image.CurrentMode().Set(L::mode::kMusicA + L::music::kEq + L::eqband::kGain, 150);
    w.image.CurrentMode().Set(L::mode::kMusicB + L::music::kEq + L::eqband::kGain, 90);
    w->RefreshShownPage();
    ExpectOneExactStep([&] { Click(Music().Controls().Button(ChannelEqPage::kResetButton)); },
                       "Undo EQ Reset Music Left");
    ExpectOneExactStep([&] { Click(Music().Controls().Button(ChannelEqPage::kSyncButton)); },
                       "Undo Music SYNC");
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
        "Undo Music Vol");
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

// A/B and undo share one history: a sequence of F5 (keep as B), edits, F6
// (swap), Copy A to B, Ctrl+Z and Ctrl+Y leaves the current mode, the kept
// tuning and the label the status shows exactly where a plain model of two
// labelled tunings with its own undo stack says, so neither tuning is lost:
// the undo of a swap swaps back, the undo of F5 gives the old B back.
struct SlotSequence {
    const char* steps;  // 5 F5, 6 F6, e an edit, c Copy A to B, z undo, y redo
    const char* why;
};

void PrintTo(const SlotSequence& s, std::ostream* os) {
    *os << s.steps;
}

class UndoSlotsTest : public UndoTest, public ::testing::WithParamInterface<SlotSequence> {};

TEST_P(UndoSlotsTest, NeitherTuningIsLostAndTheLabelsFollow) {
    struct Model {
        std::vector<std::uint8_t> a, b;
        bool bPlaying = false;
        bool kept = false;
    };
    auto mode = [&] { return Take().mode; };
    Model model{mode(), {}, false, false};
    std::vector<Model> undo, redo;
    auto change = [&](Model next) {
        undo.push_back(model);
        redo.clear();
        model = std::move(next);
    };
    int edits = 0;
    std::istringstream steps(GetParam().steps);
    std::string step, done;
    while (steps >> step) {
        done += step + " ";
        Model next = model;
        if (step == "5") {
            Keys(QKeySequence(Qt::Key_F5));
            next.a = mode();
            next.b = next.a;
            next.bPlaying = false;
            next.kept = true;
            change(next);
        } else if (step == "6") {
            Keys(QKeySequence(Qt::Key_F6));
            if (model.kept) {
                next.bPlaying = !model.bPlaying;
                change(next);
            }
        } else if (step == "c") {
            w->Compare().CopyAToB();
            if (model.kept) {
                next.b = model.a;
                change(next);
            }
        } else if (step == "e") {
            w->History().Mark();
            ++edits;
            w.image.CurrentMode().Set(L::mode::kEchoA + L::echo::kRepeat, 10 + edits);
            w.image.CurrentMode().Set(L::mode::kEchoA + L::echo::kDelay,
                                      static_cast<std::uint8_t>(20 * edits));
            w->History().Mark();
            (model.bPlaying ? next.b : next.a) = mode();
            change(next);
        } else if (step == "z") {
            Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
            if (!undo.empty()) {
                redo.push_back(model);
                model = undo.back();
                undo.pop_back();
            }
        } else if (step == "y") {
            Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
            if (!redo.empty()) {
                undo.push_back(model);
                model = redo.back();
                redo.pop_back();
            }
        }
        test::RunPosted();
        const std::vector<std::uint8_t>& playing = model.bPlaying ? model.b : model.a;
        ASSERT_TRUE(mode() == playing)
            << "after " << done << ": the current mode is " << (model.bPlaying ? "B" : "A");
        const auto& pair = w->Compare().Slots();
        ASSERT_EQ(pair.HasKept(), model.kept) << "after " << done;
        if (!model.kept) continue;
        const std::vector<std::uint8_t>& other = model.bPlaying ? model.a : model.b;
        ASSERT_TRUE(std::equal(other.begin(), other.end(), pair.Kept().begin(), pair.Kept().end()))
            << "after " << done << ": the kept tuning is " << (model.bPlaying ? "A" : "B");
        ASSERT_TRUE(w->StatusText().endsWith(model.bPlaying ? " · B" : " · A"))
            << "after " << done << ": " << w->StatusText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoSlotsTest,
    ::testing::Values(
        SlotSequence{"5 e 6 6 z 6", "the user's report: undo after two swaps"},
        SlotSequence{"5 e 6 z z z y y y", "back to the start and forward again"},
        SlotSequence{"5 e 6 e 6 z z z y 6 z", "edits of both, undone across swaps"},
        SlotSequence{"5 e 6 5 z 6", "F5 while B plays: its undo gives the old A back"},
        SlotSequence{"e 5 6 e z y 6 z z y", "an edit before F5 stays out of the pair"},
        SlotSequence{"5 e c 6 z z 6", "Copy A to B undone: B is the old one again"},
        SlotSequence{"5 e 6 c z 6 e z z", "Copy A to B while B plays"}));

TEST_F(UndoTest, TheAbSwapIsNamedAsTheMenuNamesIt) {
    Keys(QKeySequence(Qt::Key_F5));
    EXPECT_EQ(w->UndoText(), "Undo Keep as B");
    w->History().Mark();
    w.image.CurrentMode().Set(L::mode::kEchoA + L::echo::kRightDelay, 70);
    EXPECT_EQ(w->UndoText(), "Undo Echo A Right Delay");
    Keys(QKeySequence(Qt::Key_F6));
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("Undo A ⇄ B"));
    w->ToggleLanguage();
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销 A ⇄ B"));
    ASSERT_TRUE(w->Undo());
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销 回声A 右通道延时"));
}

// Every entry of the window's context menu is in the language shown.
TEST_F(UndoTest, TheContextMenuIsInTheLanguageShown) {
    struct Case {
        bool chinese;
        QStringList entries;
    };
    const Case cases[] = {
        {false,
         {"Undo (nothing to undo)\tCtrl+Z", "Redo (nothing to redo)\tCtrl+Y",
          QString::fromUtf8("Measurement…"), "Keep as B\tF5",
          QString::fromUtf8("A ⇄ B\tF6"), "Copy A to B", "Copy B to A",
          QString::fromUtf8("Compare with a file…\tF7"), QString::fromUtf8("Compare with B…"),
          "&About..."}},
        {true,
         {QString::fromUtf8("撤销（无可撤销）\tCtrl+Z"),
          QString::fromUtf8("重做（无可重做）\tCtrl+Y"), QString::fromUtf8("测量…"),
          QString::fromUtf8("保存为 B\tF5"),
          QString::fromUtf8("A ⇄ B\tF6"), QString::fromUtf8("复制 A 到 B"),
          QString::fromUtf8("复制 B 到 A"), QString::fromUtf8("与文件比较…\tF7"),
          QString::fromUtf8("与 B 比较…"), QString::fromUtf8("关于(&A)...")}},
    };
    for (const Case& c : cases) {
        if (w->UiChinese() != c.chinese) w->ToggleLanguage();
        QMenu menu;
        w->FillContextMenu(menu);
        QStringList shown;
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) shown << a->text();
        EXPECT_EQ(shown, c.entries);
    }
}

// A button's step reads in the language shown when the menu opens, whichever
// was shown when the button was clicked.
TEST_F(UndoTest, AButtonsStepIsNamedInTheLanguageShown) {
    w.image.CurrentMode().Set(L::mode::kMusicA + L::music::kEq + L::eqband::kGain, 150);
    w.image.CurrentMode().Set(L::mode::kMusicA + L::music::kEq + 5 + L::eqband::kGain, 150);
    w->RefreshShownPage();
    w->History().Mark();
    Click(Music().Controls().Button(ChannelEqPage::kResetButton));
    test::RunPosted();
    EXPECT_EQ(w->UndoText(), "Undo EQ Reset Music Left");
    w->ToggleLanguage();
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销 EQ 重置 音乐左"));
}

TEST_F(UndoTest, TheMenuNamesTheStepInChinese) {
    w->ToggleLanguage();
    BitmapSlider* limiter = Music().Controls().Slider(1038);
    test::Key(limiter, Qt::Key_Right);
    test::RunPosted();
    EXPECT_EQ(w->UndoText(), QString::fromUtf8("撤销 音乐左 压限启动电平"));
}

}  // namespace
}  // namespace orv
