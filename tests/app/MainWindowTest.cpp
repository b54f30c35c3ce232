// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a processor: the status label and its mode prefix,
// tab switching, the master-volume bar with its clamps and mute buttons, the
// language rules, the keyboard rule and the small-screen window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <cstring>
#include <thread>

#include "app/ProgressWindow.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/Caption.h"
#include "controls/MainTabStrip.h"
#include "controls/ValueLabel.h"
#include "image/ImageLayout.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/OutputPage.h"
#include "pages/SystemPage.h"
#include "tests/app/MainWindowHarness.h"

namespace orv {
namespace {

namespace sys = layout::sys;
namespace mode = layout::mode;
namespace output = layout::output;
using test::MainWindowHarness;
using test::Pump;

// Writes all kNameSize characters of the name, filling up with spaces after the text, so nothing
// of a longer name set before it stays behind. A name longer than the field is cut at kNameSize,
// and no terminator is written.
void SetName(const ByteArea& mode, const char* name) {
    for (std::size_t i = 0; i < layout::mode::kNameSize; ++i)
        mode.Set(i, static_cast<std::uint8_t>(i < std::strlen(name) ? name[i] : ' '));
}

// Each case gives the mode number, the padded name in the image and the label expected from the
// two. Numbers above 16 count again from 1 behind an F, so 17 shows as F1 and 21 as F5. Only the
// padding at the ends goes: the space inside "Karaoke night" stays, and a blank name leaves just
// "5:".
TEST(MainWindowTest, ModePrefixIsTheNumberUpTo16ThenF1ToF5AndTheNameIsTrimmed) {
    struct Case {
        std::uint8_t mode;
        const char* name;
        const char* shown;
    } cases[] = {
        {1, "  Karaoke night     ", "1:Karaoke night"},
        {16, "Sixteen             ", "16:Sixteen"},
        {17, "Seventeen           ", "F1:Seventeen"},
        {21, "Last                ", "F5:Last"},
        {5, "                    ", "5:"},
    };
    MainWindowHarness w;
    w.image.SystemBlock().Set(sys::kLastMode, 0);
    for (const Case& c : cases) {
        w.image.SystemBlock().Set(sys::kLastMode, c.mode);
        SetName(w.image.CurrentMode(), c.name);
        // The flag is set by hand, which is enough for the window to present itself as connected
        // with no processor behind it.
        w->Link().state.linkOpen = true;
        w->UpdateStatus(true);
        EXPECT_EQ(w->StatusText().toStdString(), c.shown) << int(c.mode);
        EXPECT_EQ(w->ConnectButton().text(), "Disconnect");
        EXPECT_TRUE(w->ConnectButton().GetChecked());
        // The short form leaves the label alone while on-line.
        SetName(w.image.CurrentMode(), "Changed             ");
        w->UpdateStatus(false);
        EXPECT_EQ(w->StatusText().toStdString(), c.shown);
    }
    w->Link().state.linkOpen = false;
    // Off-line the short form does write the label and the button, unlike the on-line case in the
    // loop above.
    w->UpdateStatus(false);
    EXPECT_EQ(w->StatusText(), "Off Line");
    EXPECT_EQ(w->ConnectButton().text(), "Connect");
    EXPECT_FALSE(w->ConnectButton().GetChecked());
    w->ToggleLanguage();
    // ToggleLanguage has to renew the status text and the button itself, since the test makes no
    // further UpdateStatus call.
    EXPECT_EQ(w->StatusText(), QString::fromUtf8("脱机"));
    EXPECT_EQ(w->ConnectButton().text(), QString::fromUtf8("联机"));
}

TEST(MainWindowTest, StartsOnTheSystemPageAndSelectingTheShownTabRefreshesNothing) {
    MainWindowHarness w;
    EXPECT_EQ(w->CurrentTab(), MainWindow::kSystemTab);
    EXPECT_EQ(w->Tabs().GetCurSel(), MainWindow::kSystemTab);
    EXPECT_FALSE(w->Page(MainWindow::kSystemTab)->isHidden());
    EXPECT_TRUE(w->Page(0)->isHidden());
    // The system page shows the image it was refreshed from; selecting its tab
    // again reloads nothing.
    auto* system = static_cast<SystemPage*>(w->Page(MainWindow::kSystemTab));
    const BitmapSlider* effectMax = system->Controls().Slider(SystemPage::kEffectMaxSlider);
    const int shown = w.image.SystemBlock().Get(sys::kEffectMax);
    EXPECT_EQ(effectMax->GetPos(), shown);
    // The new value must differ from the one on the slider, or a reload could not be noticed: 10
    // in general, but 20 when the slider already stands at 10.
    w.image.SystemBlock().Set(sys::kEffectMax, static_cast<std::uint8_t>(shown == 10 ? 20 : 10));
    w->SelectTab(MainWindow::kSystemTab);
    EXPECT_EQ(effectMax->GetPos(), shown);

    // The five output tabs share one page, which shows the group of each tab
    // and is refreshed for each of them.
    auto* outputs = static_cast<OutputPage*>(w->Page(4));
    const BitmapSlider* delay = outputs->Controls().Slider(OutputPage::kLeftDelaySlider);
    w->SelectTab(4);
    EXPECT_EQ(outputs->ShownGroup(), OutputPage::Group::Main);
    // The delay is put in the image while tab 4 is still shown. Tab 5 uses the same page object,
    // so reading 700 afterwards shows that a change of tab reloads the page even when the widget
    // stays the same.
    w.image.CurrentMode().SetU16(mode::OutputChannel(0, 2) + output::kDelay, 700);
    w->SelectTab(5);
    EXPECT_EQ(outputs->ShownGroup(), OutputPage::Group::Centre);
    EXPECT_EQ(delay->GetPos(), 700);
    // Tab 5 is already shown, so selecting it again must leave 700 on the slider although the
    // image now holds 900.
    w.image.CurrentMode().SetU16(mode::OutputChannel(0, 2) + output::kDelay, 900);
    w->SelectTab(5);
    EXPECT_EQ(delay->GetPos(), 700);
    EXPECT_EQ(w->Page(4), w->Page(8));
    EXPECT_FALSE(w->Page(4)->isHidden());
    EXPECT_TRUE(w->Page(MainWindow::kSystemTab)->isHidden());

    // A tab the user picks on the strip is shown and reloaded from the image.
    const std::size_t echoWet = layout::mode::kEchoA + layout::echo::kVolume;
    w.image.CurrentMode().Set(echoWet, 37);
    // Emitting the strip's signal takes the path of a user's choice, where the window reacts to
    // the strip, instead of the direct SelectTab call used above.
    emit w->Tabs().currentChanged(3);
    EXPECT_EQ(w->CurrentTab(), 3);
    EXPECT_FALSE(w->Page(3)->isHidden());
    auto* effects = static_cast<EffectsPage*>(w->Page(3));
    EXPECT_EQ(effects->Echo().Controls().Slider(EchoPage::kWetSlider)->GetPos(), 37);
}

TEST(MainWindowTest, MovingTheMusicSliderAboveItsMaximumPutsItBackAndUnmutes) {
    MainWindowHarness w;
    const ByteArea s = w.image.SystemBlock();
    // The microphone level is kept here so that the last check can show that moving the music
    // slider wrote to its own channel only.
    const std::uint8_t mic = s.Get(sys::kMicMaster);
    s.Set(sys::kMusicMax, 50);
    // Level and mute share one byte: the low bits hold 30, and bit 7 marks the channel as muted.
    s.Set(sys::kMusicMaster, sys::kMuteBit | 30);
    w->RefreshShownPage();
    ASSERT_TRUE(w->MasterMute(MainWindow::kMusic).GetChecked());

    BitmapSlider& slider = w->MasterSlider(MainWindow::kMusic);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&slider, &end);  // the thumb to 84
    // The image is polled while events run, as the level need not be stored by the time sendEvent
    // returns. Comparing the whole byte with 50 checks two things at once, because a level of 50
    // still muted would read 178.
    ASSERT_TRUE(Pump([&] { return s.Get(sys::kMusicMaster) == 50; }));
    EXPECT_EQ(slider.GetPos(), 50);
    EXPECT_EQ(w->MasterValue(MainWindow::kMusic).GetValue(), 50);
    EXPECT_FALSE(w->MasterMute(MainWindow::kMusic).GetChecked());

    // Below the maximum the level is taken as it is, and unmutes as well.
    s.Set(sys::kMusicMaster, sys::kMuteBit | 30);
    w->RefreshShownPage();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&slider, &down);
    // One press of the Down key lowers the level by one, from 30 to 29, and the mute bit is gone
    // from the stored byte too.
    ASSERT_TRUE(Pump([&] { return s.Get(sys::kMusicMaster) == 29; }));
    EXPECT_FALSE(w->MasterMute(MainWindow::kMusic).GetChecked());
    EXPECT_EQ(s.Get(sys::kMicMaster), mic) << "the other channels are untouched";
}

// Runs the same two steps on each channel: a maximum above the level, where the clamp must do
// nothing, then one below it, where the clamp must lower the level and unmute.
TEST(MainWindowTest, LoweringAMaximumBelowTheLevelLowersItAndReleasesMute) {
    struct Channel {
        int channel;
        std::size_t level, maximum;
        // A member pointer lets one loop call the clamp that belongs to each channel.
        void (MainWindow::*clamp)();
    } channels[] = {
        {MainWindow::kMusic, sys::kMusicMaster, sys::kMusicMax, &MainWindow::ClampMusicVolume},
        {MainWindow::kMic, sys::kMicMaster, sys::kMicMax, &MainWindow::ClampMicVolume},
        {MainWindow::kEffect, sys::kEffectMaster, sys::kEffectMax, &MainWindow::ClampEffectVolume},
    };
    MainWindowHarness w;
    const ByteArea s = w.image.SystemBlock();
    for (const Channel& c : channels) {
        s.Set(c.level, sys::kMuteBit | 60);
        s.Set(c.maximum, 70);
        w->RefreshShownPage();
        (*w.window.*c.clamp)();
        // The level has to be compared without its mute bit. The raw byte is 128 + 60 = 188, which
        // would look as if it were above the maximum of 70, while the level of 60 is not.
        EXPECT_EQ(s.Get(c.level), sys::kMuteBit | 60) << "at or below the maximum nothing changes";
        EXPECT_TRUE(w->MasterMute(c.channel).GetChecked());

        // Only the image changes here, and no refresh follows, so the slider, the number and the
        // mute button checked below must have been updated by the clamp call itself.
        s.Set(c.maximum, 40);
        (*w.window.*c.clamp)();
        EXPECT_EQ(s.Get(c.level), 40) << c.channel;
        EXPECT_EQ(w->MasterSlider(c.channel).GetPos(), 40);
        EXPECT_EQ(w->MasterValue(c.channel).GetValue(), 40);
        EXPECT_FALSE(w->MasterMute(c.channel).GetChecked());
    }
}

TEST(MainWindowTest, MuteButtonTogglesBitSevenAndKeepsTheLevel) {
    MainWindowHarness w;
    const ByteArea s = w.image.SystemBlock();
    // The order must match the window's channel numbers, because the loop index picks both the
    // byte here and the mute button.
    const std::size_t bytes[] = {sys::kMusicMaster, sys::kMicMaster, sys::kEffectMaster};
    for (int c = 0; c < 3; ++c) {
        s.Set(bytes[c], 0x25);
        w->RefreshShownPage();
        BitmapButton& mute = w->MasterMute(c);
        mute.click();
        // 0x25 with bit 7 set is 0xA5, and the second click clears that bit again, so the level of
        // 37 survives both clicks.
        EXPECT_EQ(s.Get(bytes[c]), 0xA5) << c;
        EXPECT_TRUE(mute.GetChecked());
        mute.click();
        EXPECT_EQ(s.Get(bytes[c]), 0x25) << c;
        EXPECT_FALSE(mute.GetChecked());
    }
    // The button ids do not follow the channel order: the effect button has the lower id although
    // its channel comes after the microphone.
    EXPECT_EQ(w->MasterMute(MainWindow::kMic).Id(), 4002);
    EXPECT_EQ(w->MasterMute(MainWindow::kEffect).Id(), 4001);
}

TEST(MainWindowTest, LanguageRulesAndTheTextsTheyChoose) {
    struct Case {
        int rule;
        QLocale locale;
        bool chinese, buttonShown;
    };
    const QLocale chinaChinese(QLocale::Chinese, QLocale::China);
    const QLocale taiwanChinese(QLocale::Chinese, QLocale::Taiwan);
    const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
    // Rule 0 gives English even on a Chinese system and rule 1 gives Chinese even on an English
    // one, both with the language button hidden. Rule 2 follows the system locale and shows the
    // button. Under it Chinese as used in China selects Chinese, while the Taiwan locale gets
    // English.
    const Case cases[] = {
        {0, chinaChinese, false, false}, {1, usEnglish, true, false},
        {2, chinaChinese, true, true},   {2, usEnglish, false, true},
        {2, taiwanChinese, false, true},
    };
    for (const Case& c : cases) {
        MainWindowHarness::Setup setup;
        setup.languageRule = c.rule;
        setup.systemLocale = c.locale;
        // The rule and the locale are handed over when the harness is built, so each case needs a
        // window of its own.
        MainWindowHarness w(setup);
        EXPECT_EQ(w->UiChinese(), c.chinese) << c.rule;
        EXPECT_EQ(w->LanguageButton().isHidden(), !c.buttonShown) << c.rule;
        EXPECT_EQ(w->windowTitle(),
                  QString::fromUtf8(c.chinese ? "多功能音频处理器 SV-1.05"
                                              : "QX Muti-Purpose Audio Processor SV-1.05"));
    }
    MainWindowHarness w;
    EXPECT_EQ(w->Tabs().TabText(1), "DEQ");
    EXPECT_EQ(w->MasterCaption(MainWindow::kEffect).Text(), "Effect Vol");
    EXPECT_EQ(w->ModeSelector().itemText(1), "Full Mode");
    // The button carries the name of the language a click would switch to, not of the one in use,
    // hence "English" once the window is Chinese.
    EXPECT_EQ(w->LanguageButton().text(), QString::fromUtf8("中文"));
    // Entry 1 is chosen before the language changes, so a refill of the selector that fell back to
    // its first entry would be caught below.
    w->SelectMode(1);
    w->ToggleLanguage();
    EXPECT_EQ(w->Tabs().TabText(1), QString::fromUtf8("动态均衡"));
    EXPECT_EQ(w->Tabs().TabText(8), QString::fromUtf8("环绕"));
    EXPECT_EQ(w->MasterCaption(MainWindow::kMusic).Text(), QString::fromUtf8("音乐音量"));
    EXPECT_EQ(w->ModeSelector().itemText(0), QString::fromUtf8("简易模式"));
    EXPECT_EQ(w->ModeSelector().currentIndex(), 1) << "the refilled selector keeps the mode";
    EXPECT_EQ(w->LanguageButton().text(), "English");
}

// The icon's pictures are decoded once the window is painted, not before.
TEST(MainWindowTest, TheWindowGetsItsIconOnceItIsPainted) {
    MainWindowHarness w;
    // Qt sets this attribute when a widget is given an icon of its own, so it tells that apart
    // from an icon taken over from the application.
    EXPECT_FALSE(w->testAttribute(Qt::WA_SetWindowIcon));
    w->show();
    ASSERT_TRUE(Pump([&] { return w->testAttribute(Qt::WA_SetWindowIcon); }));
    EXPECT_GE(w->windowIcon().availableSizes().size(), 5);
}

// The connect at start waits for the window's first paint, so the lookup
// display and its messages come over a window that shows. The test holds the
// paint back by disabling the window's updates.
TEST(MainWindowTest, AShownWindowIsPaintedBeforeTheConnectAtStartBegins) {
    MainWindowHarness::Setup setup;
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    w->Canvas().setUpdatesEnabled(false);
    w->show();
    // The notice counts as handled although the connect is still waiting for the paint, so the
    // count alone does not show that a connect has run.
    ASSERT_TRUE(Pump([&] { return w->NoticesHandled(Notice::ConnectToggle) == 1; }));
    // Running events a little longer gives a connect that started too early the time to show its
    // message.
    test::PumpFor(50);
    EXPECT_TRUE(w.boxes.empty()) << "the connect began before the first paint";
    EXPECT_EQ(w->Progress().Shown(), ProgressWindow::Display::None);

    w->Canvas().setUpdatesEnabled(true);
    // With no device to open, the connect ends in a message box, which serves here as the sign
    // that it ran.
    ASSERT_TRUE(Pump([&] { return w.boxes.size() == 1; }));
    EXPECT_EQ(w.boxes[0], "Unable to Open Device!");
    // The connect held back is carried out without a second notice, so the count stays at one.
    EXPECT_EQ(w->NoticesHandled(Notice::ConnectToggle), 1);
}

// A window the desktop keeps from being painted (minimised, on another
// workspace) connects all the same once the wait for its paint is over.
TEST(MainWindowTest, AWindowNeverPaintedConnectsOnceTheWaitForItsPaintIsOver) {
    MainWindowHarness::Setup setup;
    setup.connectAtStart = true;
    // A wait of zero is over at once, so the test need not sit through the usual one.
    setup.connectPaintWait = std::chrono::milliseconds(0);
    MainWindowHarness w(setup);
    w->Canvas().setUpdatesEnabled(false);
    w->show();
    ASSERT_TRUE(Pump([&] { return w.boxes.size() == 1; }));
    EXPECT_EQ(w.boxes[0], "Unable to Open Device!");
    // The first paint now arrives after the connect has been made and must not set off another.
    w->Canvas().setUpdatesEnabled(true);
    test::PumpFor(50);
    EXPECT_EQ(w.boxes.size(), 1u) << "the paint that follows connects nothing more";
}

TEST(MainWindowTest, EnterAndEscapeMoveTheFocusToTheWindowAndCloseNothing) {
    MainWindowHarness w;
    w->show();
    QComboBox& selector = w->ModeSelector();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // The focus goes back to the selector for every key, because the key before it moved the
        // focus to the window.
        selector.setFocus();
        ASSERT_TRUE(Pump([&] { return selector.hasFocus(); }, 2000));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&selector, &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.window.get()) << key;
    }
}

TEST(MainWindowTest, SmallScreensGetAResizableScrollingWindow) {
    {
        MainWindowHarness::Setup setup;
        setup.screen = QSize(1366, 768);
        MainWindowHarness w(setup);
        EXPECT_FALSE(w->SmallScreen());
        EXPECT_EQ(w->VerticalScroll(), nullptr);
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed frame";
        EXPECT_EQ(w->size(), w->Canvas().size());
    }
    {
        // Smaller than the scrolling window: the window stays on the screen.
        MainWindowHarness::Setup setup;
        setup.screen = QSize(1280, 720);
        MainWindowHarness w(setup);
        ASSERT_TRUE(w->SmallScreen());
        EXPECT_EQ(w->size(), QSize(1280, 720));
        ASSERT_TRUE(w->VerticalScroll() && w->HorizontalScroll());
        // QRect counts its last pixel as inside, so on a screen 1280 wide the rightmost column is
        // 1279, and 719 is the lowest row of 720.
        EXPECT_LE(w->VerticalScroll()->geometry().right(), 1279);
        EXPECT_LE(w->HorizontalScroll()->geometry().bottom(), 719);
    }
    MainWindowHarness::Setup setup;
    setup.screen = QSize(1360, 760);
    MainWindowHarness w(setup);
    ASSERT_TRUE(w->SmallScreen());
    // This screen has room for the scrolling window at its full 1290 x 740, unlike the one in the
    // block above.
    EXPECT_EQ(w->size(), QSize(1290, 740));
    EXPECT_NE(w->minimumSize(), w->maximumSize());
    QScrollBar* v = w->VerticalScroll();
    QScrollBar* h = w->HorizontalScroll();
    ASSERT_TRUE(v && h);
    // The area left for the contents is the window less the bar that lies along each edge.
    const int clientH = 740 - h->height(), clientW = 1290 - v->width();
    // The vertical bar can move the contents by at most 14 page steps of one pixel per unit, so
    // whatever does not fit in the client height must be within that reach.
    ASSERT_LE(w->Canvas().height() - clientH, 14 * (clientH / 100))
        << "the contents fit the ranges";
    EXPECT_EQ(v->pageStep(), clientH / 100);
    EXPECT_EQ(v->minimum(), 1);
    EXPECT_EQ(v->value(), 1);
    // Fifteen pages less the one in view, plus 1 because the range starts at 1. A client height of
    // 720, for example, gives a page step of 7 and a maximum of 99, which moves the contents by 98
    // pixels.
    EXPECT_EQ(v->maximum(), v->pageStep() * 15 - v->pageStep() + 1);
    EXPECT_EQ(h->pageStep(), clientW / 50);
    EXPECT_EQ(h->maximum(), h->pageStep() * 20 - h->pageStep() + 1);

    v->setValue(6);
    h->setValue(11);
    // Position 1 means not scrolled, so the offset is the value less one: 11 moves the canvas 10
    // pixels left and 6 moves it 5 pixels up.
    EXPECT_EQ(w->Canvas().pos(), QPoint(-10, -5));
    v->setValue(v->maximum());
    // Going to the end and back must land exactly on the origin, with no rest left over from the
    // moves between.
    v->setValue(1);
    h->setValue(1);
    EXPECT_EQ(w->Canvas().pos(), QPoint(0, 0));
}

TEST(MainWindowTest, NoCandidateAtStartShowsOneMessageAndStaysOffLine) {
    MainWindowHarness::Setup setup;
    setup.connectAtStart = true;
    MainWindowHarness w(setup);
    ASSERT_TRUE(Pump([&] { return w->NoticesHandled(Notice::ConnectToggle) == 1; }));
    test::PumpFor(50);
    // The extra events have run by now, so a second message would be counted. The check has to
    // stop the test on failure because the next line reads the first entry.
    ASSERT_EQ(w.boxes.size(), 1u);
    EXPECT_EQ(w.boxes[0], "Unable to Open Device!");
    EXPECT_EQ(w->StatusText(), "Off Line");
    EXPECT_EQ(w->ConnectButton().text(), "Connect");
    EXPECT_EQ(w->Progress().Shown(), ProgressWindow::Display::None);
}

TEST(MainWindowTest, LinkNoticesFromAWorkerAreHandledOnTheWindowThread) {
    MainWindowHarness w;
    LinkNotices& notices = *w->Link().notices;
    EXPECT_TRUE(notices.HasMainWindow());
    EXPECT_TRUE(notices.SystemPageShown()) << "the system page is shown first";

    // The image is changed without a refresh, so the display can show 44 only after the posted
    // notice has been handled.
    w.image.SystemBlock().Set(sys::kMicMaster, sys::kMuteBit | 44);
    // Cleared so that the check further down can tell that handling the level notice set it again.
    w.image.levelArmed = false;
    std::thread worker([&] {
        notices.Post({Notice::SystemReceived});
        notices.Post(PostedNotice::LevelsReceived(12));
        notices.ShowMessage(MessageFor(LinkError::UsbNotConnected));
    });
    // Once the worker has ended, all its posts have been made, but this thread has run no events
    // yet. The display must therefore still show 0.
    worker.join();
    EXPECT_EQ(w->MasterValue(MainWindow::kMic).GetValue(), 0) << "nothing runs on the worker";
    ASSERT_TRUE(Pump([&] { return w->NoticesHandled(Notice::LevelsReceived) == 1; }));
    // The message was posted after the level notice that the wait above looks for, so events run a
    // little longer to let it appear.
    test::PumpFor(20);
    EXPECT_EQ(w->MasterValue(MainWindow::kMic).GetValue(), 44);
    EXPECT_TRUE(w->MasterMute(MainWindow::kMic).GetChecked());
    EXPECT_TRUE(w.image.levelArmed) << "armed again for the next level reply";
    ASSERT_EQ(w.boxes.size(), 1u);
    EXPECT_EQ(w.boxes[0].toStdString(), MessageFor(LinkError::UsbNotConnected).english);

    // Progress steps from the worker move the bar; the last one hides it.
    notices.ProgressArmed(3);
    // This call comes from the window's own thread, and the progress display shows at once,
    // without events being run.
    EXPECT_EQ(w->Progress().Shown(), ProgressWindow::Display::Progress);
    std::thread steps([&] {
        for (int step = 1; step <= 3; ++step) notices.ProgressStep(step);
    });
    steps.join();
    ASSERT_TRUE(Pump([&] { return w->Progress().Shown() == ProgressWindow::Display::None; }));
    // Hiding the bar does not reset it: the value stays at the last step.
    EXPECT_EQ(w->Progress().ProgressValue(), 3);

    w->SelectTab(0);
    // Leaving the system page must also reach the notices object, which the link side asks whether
    // that page is shown.
    EXPECT_FALSE(notices.SystemPageShown());
}

}  // namespace
}  // namespace orv
