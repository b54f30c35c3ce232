// SPDX-License-Identifier: GPL-3.0-or-later
// The status display of what has reached the processor, against the virtual
// processor on a pseudo-terminal: an acknowledged edit ends as "All sent", a
// refused or unanswered one stays waiting, is named on hover and in the
// message of the broken link; off-line edits wait too; Chinese texts.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/PendingStatus.h"
#include "app/ProgressWindow.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "link/PendingChanges.h"
#include "support/ProcessorLine.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

namespace sys = layout::sys;
using test::CountCode;
using test::MainWindowHarness;
using test::ProcessorLine;
using test::Pump;

bool ReadBackShown(MainWindowHarness& w) {
    return w->NoticesHandled(Notice::RefreshAll) > 0 &&
           w->Progress().Shown() == ProgressWindow::Display::None;
}

// The music volume to one end, as the Home or End key on its slider does.
void MusicToTheEnd(MainWindowHarness& w, Qt::Key key = Qt::Key_End) {
    QKeyEvent end(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w->MasterSlider(MainWindow::kMusic), &end);
}

TEST(PendingStatusTest, AnAcknowledgedEditEndsAsAllSent) {
    ProcessorLine line(FaultPlan{});
    ASSERT_TRUE(line.Ok());
    MainWindowHarness::Setup setup;
    setup.ports = {line.Path()};
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return ReadBackShown(w); }));
    EXPECT_EQ(w->Pending().Text(), "All sent") << "the read-back is what the processor has";

    MusicToTheEnd(w);
    w->MasterMute(MainWindow::kMic).click();
    ASSERT_TRUE(Pump([&] { return CountCode(line.Frames(), CmdMasterVolume) == 2; }));
    // Both acknowledgements handled, then the display says so.
    ASSERT_TRUE(Pump([&] { return PendingParameters(w.image).empty(); }));
    ASSERT_TRUE(Pump([&] { return w->Pending().Text() == "All sent"; }));
    EXPECT_TRUE(w->Pending().ToolTip().isEmpty());

    w->ToggleLanguage();
    EXPECT_EQ(w->Pending().Text(), QString::fromUtf8("全部已发送"))
        << w->Pending().ToolTip().toStdString();
}

TEST(PendingStatusTest, ARefusedOrUnansweredFrameKeepsItsParameterWaiting) {
    struct Case {
        const char* name;
        Fault fault;
    };
    for (const Case& c : {Case{"refused", Fault::Refusal}, Case{"no reply", Fault::NoReply}}) {
        ProcessorLine line(FaultPlan{.fault = c.fault, .code = CmdMasterVolume});
        ASSERT_TRUE(line.Ok());
        MainWindowHarness::Setup setup;
        setup.ports = {line.Path()};
        setup.connectAtStart = true;
        MainWindowHarness w(setup);
        ASSERT_TRUE(Pump([&] { return ReadBackShown(w); })) << c.name;

        w->MasterMute(MainWindow::kMic).click();
        ASSERT_TRUE(line.WaitFrame(CmdMasterVolume, std::chrono::seconds(30))) << c.name;
        // The processor never takes the frame: the link gives up on it.
        ASSERT_TRUE(Pump([&] { return !w->LinkOpen(); }, 20000)) << c.name;
        ASSERT_TRUE(Pump([&] { return w->Pending().Text() == "1 change waiting"; })) << c.name;
        EXPECT_EQ(w->Pending().ToolTip(), "master.mic.mute") << c.name;
        // The message of the broken link says what did not arrive.
        ASSERT_TRUE(Pump([&] { return !w.boxes.empty(); })) << c.name;
        EXPECT_EQ(w.boxes[0].toStdString(),
                  "The link to the processor on " + line.Path() +
                      " broke while sending a change: no answer came.\n"
                      "1 change had not reached the processor: master.mic.mute")
            << c.name;
    }
}

TEST(PendingStatusTest, OffLineEditsWaitAndAreNamed) {
    MainWindowHarness w;
    EXPECT_TRUE(w->Pending().Text().isEmpty()) << "off-line with nothing edited";
    MusicToTheEnd(w);
    w->MasterMute(MainWindow::kMic).click();
    w->MasterMute(MainWindow::kEffect).click();
    // The slider reports its move through a posted notice; the display looks
    // at the image on its own.
    ASSERT_TRUE(Pump([&] { return w->Pending().Text() == "3 changes waiting"; }))
        << w->Pending().Text().toStdString();
    EXPECT_EQ(w->Pending().ToolTip(), "master.music\nmaster.mic.mute\nmaster.effect.mute");
    w->ToggleLanguage();
    EXPECT_EQ(w->Pending().Text(), QString::fromUtf8("3 项更改等待发送"));
}

// Edits of a scene not in use go out only when that scene is chosen; the
// count says which scene holds them.
TEST(PendingStatusTest, TheCountSaysWhichChangesWaitForTheirScene) {
    const ParameterRow* delay = FindParameter("out-2.delay");
    const ParameterRow* music = FindParameter("master.music");
    ASSERT_TRUE(delay && music);
    struct Case {
        std::vector<PendingParameter> pending;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {{{music}}, "1 change waiting", "1 项更改等待发送"},
        {{{delay, 2}, {music, 0}}, "2 changes waiting (1 in scene Disco: sent when chosen)",
         "2 项更改等待发送（1 项在热舞场景：选用该场景时发送）"},
        {{{delay, 2}, {music, 2}}, "2 changes waiting (scene Disco: sent when chosen)",
         "2 项更改等待发送（热舞场景：选用该场景时发送）"},
        {{{music}, {delay, 1}, {delay, 3}},
         "3 changes waiting (1 in scene Sing, 1 in scene Decode: sent when chosen)",
         "3 项更改等待发送（1 项在唱歌场景，1 项在解码场景：选用该场景时发送）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PendingStatus::CountText(c.pending, false), c.english);
        EXPECT_EQ(PendingStatus::CountText(c.pending, true), QString::fromUtf8(c.chinese));
    }
}

}  // namespace
}  // namespace orv
