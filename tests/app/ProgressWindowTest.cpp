// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window's three displays, its timers and the owner it blocks.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWidget>
#include <atomic>
#include <functional>
#include <vector>

#include "app/ProgressWindow.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

using test::Pump;
using test::PumpFor;

// Drives a progress window through its bar, lookup and busy displays and checks which one is up,
// its texts and when it goes away. The window gets its language, its two activity flags and its
// delay hook as callbacks into the fixture, so a test steers it by changing fields. A delayed hide
// lands in a list instead of a timer: a test first waits for the request, can check that the
// display is still up, then runs the stored callbacks itself.
class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest() {
        owner.resize(800, 500);
        owner.show();
        ProgressWindow::Sources sources;
        // These callbacks read the fixture's fields at the moment of the call, so a flag changed
        // in the middle of a test counts from the window's next query on.
        sources.uiChinese = [this] { return chinese; };
        sources.bulkBusy = [this] { return bulkBusy.load(); };
        sources.deviceSearch = [this] { return deviceSearch.load(); };
        sources.after = [this](int ms, std::function<void()> then) {
            delays.push_back({ms, std::move(then)});
        };
        progress = new ProgressWindow(&owner, sources);
    }

    // A delayed hide the window asked for; the test decides when it is due.
    struct Delay {
        int ms;
        std::function<void()> then;
    };
    // Waits, as the window thread runs, until the window asks for a delay.
    bool DelayAsked() {
        return Pump([&] { return !delays.empty(); });
    }
    // The delays asked for so far fall due, in order.
    void DelaysPass() {
        std::vector<Delay> due;
        // The list is emptied before the callbacks run: one that asks for another delay adds to
        // the fresh list, which leaves this loop's vector untouched and keeps the new request for
        // the next call.
        due.swap(delays);
        for (Delay& d : due) d.then();
    }

    // Asks for a modal window of the whole application, so a modal window other than the progress
    // window would count as well.
    bool OwnerBlocked() const { return QGuiApplication::modalWindow() != nullptr; }

    QWidget owner;
    ProgressWindow* progress = nullptr;
    bool chinese = false;
    std::atomic<bool> bulkBusy{false};
    std::atomic<bool> deviceSearch{false};
    std::vector<Delay> delays;
};

TEST_F(ProgressWindowTest, ThreeStepsKeepTheWindowUpUntilTheLastHidesIt) {
    progress->ShowProgress(3);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    EXPECT_EQ(progress->windowTitle(), "Data transmission");
    EXPECT_TRUE(OwnerBlocked());
    progress->SetProgress(1);
    progress->SetProgress(2);
    EXPECT_EQ(progress->ProgressValue(), 2);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    EXPECT_TRUE(OwnerBlocked());
    // Reaching the maximum hides the window within this call; no delay has to pass, unlike the
    // lookup and busy displays.
    progress->SetProgress(3);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
    EXPECT_FALSE(OwnerBlocked()) << "the main window takes input again";
}

TEST_F(ProgressWindowTest, LookupTextsAndTheEnglishCaptionEndingInABlank) {
    progress->ShowLookup();
    EXPECT_EQ(progress->windowTitle(), "Device lookup ");
    EXPECT_EQ(progress->Text(), "Device lookup");
    // The language is picked up by the next Show call, even when the same display is already up.
    chinese = true;
    progress->ShowLookup();
    EXPECT_EQ(progress->windowTitle(), QString::fromUtf8("设备查找中"));
    EXPECT_EQ(progress->Text(), QString::fromUtf8("设备查找中"));
    progress->ShowBusy();
    EXPECT_EQ(progress->windowTitle(), QString::fromUtf8("数据传输"));
    EXPECT_EQ(progress->Text(), QString::fromUtf8("数据正在传输中"));
    chinese = false;
    progress->ShowBusy();
    EXPECT_EQ(progress->Text(), "Data transmission");
    EXPECT_FALSE(progress->LookupTimerActive()) << "the busy display replaced the lookup";
}

TEST_F(ProgressWindowTest, LookupStaysWhileSearchingAndGoesASecondAfter) {
    deviceSearch = true;
    progress->ShowLookup();
    PumpFor(100);  // lookup ticks while the search goes on
    EXPECT_TRUE(delays.empty()) << "no hide while searching";
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Lookup);
    deviceSearch = false;
    ASSERT_TRUE(DelayAsked()) << "the window keeps responding meanwhile";
    EXPECT_EQ(delays[0].ms, ProgressWindow::kLookupHideDelayMs);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Lookup) << "until the second passed";
    DelaysPass();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
    EXPECT_FALSE(OwnerBlocked());
}

TEST_F(ProgressWindowTest, ABusyDisplayEndingAtOnceStillShowsAtLeastHalfASecond) {
    bulkBusy = true;
    progress->ShowBusy();
    // Cleared before the test runs the event loop again, so the display must outlast work that is
    // already over.
    bulkBusy = false;  // the write ended within the first timer period
    ASSERT_TRUE(DelayAsked());
    EXPECT_EQ(delays[0].ms, ProgressWindow::kBusyHideDelayMs);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Busy);
    DelaysPass();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
}

TEST_F(ProgressWindowTest, AnOldDelayedHideDoesNotHideTheDisplayThatReplacedIt) {
    progress->ShowBusy();  // bulkBusy is clear: the hide is on its way
    ASSERT_TRUE(DelayAsked());
    progress->ShowProgress(24);  // the read-back's bar replaces it
    // Runs the hide requested for the busy display. It must have no effect now, or the bar would
    // vanish at 0 of 24.
    DelaysPass();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    progress->SetProgress(24);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
}

TEST_F(ProgressWindowTest, WithoutADelayHookTheHideIsATimerOfTheWindowThread) {
    ProgressWindow::Sources sources;
    // The delay hook stays empty here, so nothing reaches the fixture's list and the hide has to
    // come from the event loop that Pump runs.
    sources.bulkBusy = [] { return false; };
    ProgressWindow own(&owner, sources);
    own.ShowBusy();
    EXPECT_EQ(own.Shown(), ProgressWindow::Display::Busy);
    ASSERT_TRUE(Pump([&] { return own.Shown() == ProgressWindow::Display::None; }));
}

TEST_F(ProgressWindowTest, CloseRequestsAndEscapeAreIgnored) {
    progress->ShowProgress(2);
    // A QCloseEvent starts out accepted, so finding it not accepted shows that the window refused
    // it.
    QCloseEvent close;
    QApplication::sendEvent(progress, &close);
    EXPECT_FALSE(close.isAccepted());
    // Qt's dialogs call reject() on Escape; calling it directly needs no keyboard focus.
    progress->reject();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    // Takes down the bar too, at step 0 of 2 and without a delay, despite its name.
    progress->HideBusy();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
}

}  // namespace
}  // namespace orv
