// The progress window's three displays, its timers and the owner it blocks.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWidget>
#include <atomic>

#include "app/ProgressWindow.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

using test::Pump;
using test::PumpFor;

class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest() {
        owner.resize(800, 500);
        owner.show();
        ProgressWindow::Sources sources;
        sources.uiChinese = [this] { return chinese; };
        sources.bulkBusy = [this] { return bulkBusy.load(); };
        sources.deviceSearch = [this] { return deviceSearch.load(); };
        progress = new ProgressWindow(&owner, sources);
    }

    bool OwnerBlocked() const { return QGuiApplication::modalWindow() != nullptr; }

    QWidget owner;
    ProgressWindow* progress = nullptr;
    bool chinese = false;
    std::atomic<bool> bulkBusy{false};
    std::atomic<bool> deviceSearch{false};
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
    progress->SetProgress(3);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
    EXPECT_FALSE(OwnerBlocked()) << "the main window takes input again";
}

TEST_F(ProgressWindowTest, LookupTextsAndTheEnglishCaptionEndingInABlank) {
    progress->ShowLookup();
    EXPECT_EQ(progress->windowTitle(), "Device lookup ");
    EXPECT_EQ(progress->Text(), "Device lookup");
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
    PumpFor(100);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Lookup);
    deviceSearch = false;
    PumpFor(500);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Lookup)
        << "the window keeps responding meanwhile";
    ASSERT_TRUE(Pump([&] { return progress->Shown() == ProgressWindow::Display::None; }, 3000));
    EXPECT_FALSE(OwnerBlocked());
}

TEST_F(ProgressWindowTest, ABusyDisplayEndingAtOnceStillShowsAtLeastHalfASecond) {
    bulkBusy = true;
    progress->ShowBusy();
    bulkBusy = false;  // the write ended within the first timer period
    PumpFor(450);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Busy);
    ASSERT_TRUE(Pump([&] { return progress->Shown() == ProgressWindow::Display::None; }, 3000));
}

TEST_F(ProgressWindowTest, AnOldDelayedHideDoesNotHideTheDisplayThatReplacedIt) {
    progress->ShowBusy();  // bulkBusy is clear: the hide is on its way
    PumpFor(300);
    progress->ShowProgress(24);  // the read-back's bar replaces it
    PumpFor(700);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    progress->SetProgress(24);
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
}

TEST_F(ProgressWindowTest, CloseRequestsAndEscapeAreIgnored) {
    progress->ShowProgress(2);
    QCloseEvent close;
    QApplication::sendEvent(progress, &close);
    EXPECT_FALSE(close.isAccepted());
    progress->reject();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::Progress);
    progress->HideBusy();
    EXPECT_EQ(progress->Shown(), ProgressWindow::Display::None);
}

}  // namespace
}  // namespace orv
