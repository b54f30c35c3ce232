// SPDX-License-Identifier: GPL-3.0-or-later
// The music and mic pages in the main window, on-line with the virtual
// processor on a pseudo-terminal: the read-back shows in their controls, and
// edits made with the mouse reach the processor through change detection as
// a stream of frames that ends with the final value. With ORV_PAGE_SHOTS set
// to a folder, the window with each page is written there in both languages
// and both modes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <cstring>

#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "tests/app/PageLinkTest.h"

namespace orv {
namespace {

namespace L = layout;
using test::CountCode;
using test::Pump;

constexpr int kMicBandIndexBase = 40;  // CmdEqBand index of mic A's band 0
constexpr int kMusicLimiterIndex = 7;

// A processor whose music and mic settings differ from the tool's defaults.
void TunedProcessor(VirtualProcessor& p) {
    std::memcpy(p.CurrentMode().data(), "Stage               ", 20);
    auto* mode = p.CurrentMode().data();
    mode[L::mode::kMusicA + L::music::kLimiter + L::limiter::kThreshold] = 11;
    mode[L::mode::kMusicA + L::music::kGate + L::gate::kThreshold] = 40;
    mode[L::mode::kMicA + L::mic::kLevel] = 28;
    mode[L::mode::kMicA + L::mic::kFeedback] = 3;
    for (int b = 0; b < 20; ++b) {
        mode[L::mode::kMicA + L::mic::kEq + b * L::eqband::kSize + L::eqband::kType] = 1;
    }
}

class ChannelPagesLinkTest : public test::PageLinkTest {
protected:
    ChannelPagesLinkTest() : PageLinkTest(TunedProcessor) {}
};

TEST_F(ChannelPagesLinkTest, MusicLimiterDragArrivesAsAStreamEndingWithTheFinalValue) {
    ASSERT_TRUE(Online());
    w->SelectTab(0);
    auto* page = static_cast<MusicPage*>(w->Page(0));
    BitmapSlider* limiter = page->Controls().Slider(MusicPage::kLimiterThresholdSlider);
    EXPECT_EQ(limiter->GetPos(), 11) << "the read-back shows";
    EXPECT_EQ(page->Controls().Slider(MusicPage::kGateThresholdSlider)->GetPos(), 40);
    ASSERT_TRUE(limiter->isEnabled());

    const double y = limiter->height() / 2.0;
    test::Press(limiter, QPointF(limiter->ThumbCentre(), y));
    auto lastSent = [&] { return LastByte(CmdLimiter, kMusicLimiterIndex); };
    for (int pos : {14, 18, 22, 26, 30}) {
        test::Move(limiter, QPointF(limiter->PixelOfPosition(pos) + 1, y));
        // The link runs between the moves: each position reaches the
        // processor before the next move.
        const int now = limiter->GetPos();
        ASSERT_TRUE(Pump([&] { return lastSent() == now; })) << now;
    }
    test::Release(limiter, QPointF(limiter->PixelOfPosition(30) + 1, y));
    const int last = limiter->GetPos();
    ASSERT_GT(last, 25);
    ASSERT_TRUE(Pump([&] { return lastSent() == last; }));
    line.Stop();
    const auto frames = FramesOf(CmdLimiter, kMusicLimiterIndex);
    EXPECT_GE(frames.size(), 2u) << "the drag is sent while it goes on";
    for (const ReceivedFrame& f : frames) EXPECT_TRUE(f.checksumOk);
    EXPECT_EQ(line.Processor().CurrentMode()[L::mode::kMusicA + L::music::kLimiter], last);
    EXPECT_EQ(CountCode(line.Frames(), CmdEqBand), 0) << "nothing else was edited";
}

// The keys of a focused slider step it as a drag does: each step writes the
// image and reaches the processor. The limiter threshold runs 0..34, so its
// page step is 3.
TEST_F(ChannelPagesLinkTest, SliderKeysStepAndEveryStepReachesTheProcessor) {
    ASSERT_TRUE(Online());
    w->SelectTab(0);
    auto* page = static_cast<MusicPage*>(w->Page(0));
    BitmapSlider* limiter = page->Controls().Slider(MusicPage::kLimiterThresholdSlider);
    ASSERT_EQ(limiter->GetPos(), 11);
    struct Step {
        int key;
        int pos;
    };
    for (const Step& step :
         {Step{Qt::Key_Right, 12}, Step{Qt::Key_PageUp, 15}, Step{Qt::Key_Left, 14},
          Step{Qt::Key_Down, 13}, Step{Qt::Key_PageDown, 10}, Step{Qt::Key_End, 34},
          Step{Qt::Key_Home, 0}}) {
        test::Key(limiter, step.key);
        EXPECT_EQ(limiter->GetPos(), step.pos) << step.key;
        ASSERT_TRUE(Pump([&] { return LastByte(CmdLimiter, kMusicLimiterIndex) == step.pos; }))
            << "key " << step.key << " reaches the processor";
        EXPECT_EQ(w.image.CurrentMode().Get(L::mode::kMusicA + L::music::kLimiter), step.pos);
    }
}

TEST_F(ChannelPagesLinkTest, MicBandDraggedInTheGraphArrivesAsFramesOfThatBand) {
    ASSERT_TRUE(Online());
    w->SelectTab(2);
    auto* page = static_cast<MicPage*>(w->Page(2));
    EXPECT_EQ(page->Controls().Slider(MicPage::kLevelSlider)->GetPos(), 28)
        << "the read-back shows";
    EXPECT_EQ(page->Controls().List(MicPage::kFeedbackList)->currentIndex(), 3);

    constexpr int band = 6;
    EqGraph& graph = page->Graph();
    const QPointF at = Centre(w.models->Model(CurveKind::MicA)->GetAt(band)->HandleRect());
    test::Move(&graph, at);
    test::Press(&graph, at);
    const ByteArea record =
        w.image.CurrentMode().Sub(L::mode::kMicA + L::mic::kEq + band * L::eqband::kSize, 5);
    // The last frame of the band carries the band's record as it is now.
    auto recordSent = [&] {
        return LastCarries(CmdEqBand, kMicBandIndexBase + band, record, L::eqband::kSize);
    };
    for (int step = 1; step <= 4; ++step) {
        test::Move(&graph, at + QPointF(0, -8.0 * step));
        // The link runs between the moves: each step reaches the processor
        // before the next one.
        ASSERT_TRUE(Pump(recordSent)) << step;
    }
    test::Release(&graph, at + QPointF(0, -32));
    ASSERT_GT(record.Get(L::eqband::kGain), 120) << "dragged up";
    ASSERT_TRUE(Pump(recordSent));
    line.Stop();
    const auto frames = FramesOf(CmdEqBand, kMicBandIndexBase + band);
    EXPECT_GE(frames.size(), 2u);
    EXPECT_EQ(CountCode(line.Frames(), CmdEqBand), static_cast<int>(frames.size()))
        << "only that band was sent";
    const auto* sent = line.Processor().CurrentMode().data() + L::mode::kMicA + L::mic::kEq +
                       band * L::eqband::kSize;
    for (std::size_t i = 0; i < L::eqband::kSize; ++i) EXPECT_EQ(sent[i], record.Get(i)) << i;
    // The strip follows the graph's posted notice, which may still be on its
    // way when the frame has arrived.
    EXPECT_TRUE(Pump([&] {
        return page->Strips().Strip(band)->GainSlider()->GetPosReversed() ==
               record.Get(L::eqband::kGain);
    }));
    EXPECT_EQ(page->Strips().Strip(band)->GainSlider()->GetPosReversed(),
              record.Get(L::eqband::kGain))
        << "the strip's slider followed the drag";
}

// Mouse input as the window system delivers it: to the top-level window,
// which finds the widget under the pointer, keeps the pressed widget as the
// receiver until the release, and follows a right press with the context
// menu event.
void WindowMouse(QWidget* window, QEvent::Type type, QPoint at, Qt::MouseButton button,
                 Qt::MouseButtons held) {
    const QPointF local(at.x() + 0.5, at.y() + 0.5);
    QMouseEvent event(type, local, local, window->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// The menus that open while it lives, by their first item; each is closed
// as soon as it shows.
class MenuWatch : public QObject {
public:
    MenuWatch() { qApp->installEventFilter(this); }
    ~MenuWatch() override { qApp->removeEventFilter(this); }
    std::vector<std::string> opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                opened.push_back(menu->actions().isEmpty()
                                     ? std::string()
                                     : menu->actions().front()->text().toStdString());
                QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// A right drag on a band's handle, pressed and moved through the window as a
// user does it, changes the band's Q, and the processor receives it; no menu
// opens. A right click away from the handles opens the graph's own menu, not
// the window's.
TEST_F(ChannelPagesLinkTest, ARightDragOnAHandleChangesQAndOpensNoMenu) {
    ASSERT_TRUE(Online());
    w->SelectTab(2);
    auto* page = static_cast<MicPage*>(w->Page(2));
    EqGraph& graph = page->Graph();
    constexpr int band = 6;
    EqFilter* filter = w.models->Model(CurveKind::MicA)->GetAt(band);
    const int q = filter->GetQIndex();
    QWidget* window = w.window.get();
    const QPointF centre = Centre(filter->HandleRect());
    const QPoint at = graph.mapTo(window, centre.toPoint());

    MenuWatch menus;
    WindowMouse(window, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    WindowMouse(window, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    for (int dx = 7; dx <= 35; dx += 7) {
        WindowMouse(window, QEvent::MouseMove, at + QPoint(dx, 0), Qt::NoButton, Qt::RightButton);
    }
    WindowMouse(window, QEvent::MouseButtonRelease, at + QPoint(35, 0), Qt::RightButton,
                Qt::NoButton);
    // A menu's popup would have opened within the press.
    EXPECT_EQ(menus.opened, std::vector<std::string>{});
    EXPECT_EQ(filter->GetQIndex(), q + 3);
    EXPECT_FALSE(filter->IsQDragging());
    const ByteArea record =
        w.image.CurrentMode().Sub(L::mode::kMicA + L::mic::kEq + band * L::eqband::kSize, 5);
    ASSERT_TRUE(Pump([&] {
        const auto frames = FramesOf(CmdEqBand, kMicBandIndexBase + band);
        return !frames.empty() && frames.back().bytes.size() >= kPayload + L::eqband::kSize &&
               frames.back().bytes[kPayload + L::eqband::kQ] == record.Get(L::eqband::kQ);
    })) << "the processor received the new Q";

    // Away from every handle: the graph's own menu.
    const QPoint empty = graph.mapTo(window, QPoint(graph.width() / 2, 30));
    WindowMouse(window, QEvent::MouseMove, empty, Qt::NoButton, Qt::NoButton);
    WindowMouse(window, QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(Pump([&] { return !menus.opened.empty(); }));
    WindowMouse(window, QEvent::MouseButtonRelease, empty, Qt::RightButton, Qt::NoButton);
    // (its first item)
    EXPECT_EQ(menus.opened, std::vector<std::string>{"Measurement…"});
}

// The pages fit the window's page area in every language and mode: every
// control lies inside what the tab strip shows.
TEST_F(ChannelPagesLinkTest, PagesFitTheWindowInBothLanguagesAndModes) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    for (int tab : {0, 2}) {
        w->SelectTab(tab);
        QWidget* page = w->Page(tab);
        for (bool chinese : {false, true}) {
            if (w->UiChinese() != chinese) w->ToggleLanguage();
            for (int mode : {0, 1}) {
                w->SelectMode(mode);
                w->RefreshShownPage();
                test::RunPosted();
                ExpectControlsInside(*page, std::to_string(tab));
                Shoot(shots, QStringLiteral("%1-%2-%3")
                                 .arg(tab == 0 ? "music" : "mic", chinese ? "zh" : "en",
                                      mode ? "full" : "easy"));
            }
        }
    }
}

}  // namespace
}  // namespace orv
