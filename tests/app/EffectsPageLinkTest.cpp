// SPDX-License-Identifier: GPL-3.0-or-later
// The effects tab in the main window, on-line with the virtual processor on
// a pseudo-terminal: the read-back shows on the echo and reverb pages, and
// edits made with the mouse reach the processor through change detection.
// With ORV_PAGE_SHOTS set to a folder, the window with echo A, echo B and the
// reverb is written there in both languages and both modes.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/EqGraph.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/PageActions.h"
#include "pages/effects/ReverbPage.h"
#include "tests/app/PageLinkTest.h"

namespace orv {
namespace {

namespace L = layout;
using test::Click;
using test::CountCode;
using test::Pump;
using test::SetWord;

constexpr int kEffectsTab = 3;
constexpr int kEchoBDelayIndex = 6;       // CmdTime of echo B's delay
constexpr int kReverbBandIndexBase = 97;  // CmdEqBand of the reverb's band 0
constexpr int kEchoAWetIndex = 1;         // CmdLevelButton of echo A's wet level

// A processor whose effects differ from the tool's defaults: echo A shaped
// by its seven bands and both filters, with times and levels of a hall.
void TunedProcessor(VirtualProcessor& p) {
    std::memcpy(p.CurrentMode().data(), "Hall                ", 20);
    auto* mode = p.CurrentMode().data();
    auto* echoA = mode + L::mode::kEchoA;
    const int gains[] = {135, 150, 120, 100, 130, 145, 105};  // +3, +6, 0, -4, +2, +5, -3 dB
    for (int b = 0; b < 7; ++b) {
        echoA[b * L::eqband::kSize + L::eqband::kType] = 1;
        echoA[b * L::eqband::kSize + L::eqband::kGain] = static_cast<std::uint8_t>(gains[b]);
    }
    SetWord(echoA + L::echo::kHighPass + L::crossover::kFreq, FreqToIndex(90));
    echoA[L::echo::kHighPass + L::crossover::kSlope] = 4;
    SetWord(echoA + L::echo::kLowPass + L::crossover::kFreq, FreqToIndex(9000));
    echoA[L::echo::kLowPass + L::crossover::kSlope] = 4;
    echoA[L::echo::kVolume + L::mixsend::kLevel] = 42;
    echoA[L::echo::kDirect + L::mixsend::kLevel] = 85;
    echoA[L::echo::kDirect + L::mixsend::kButton] = 1;
    SetWord(echoA + L::echo::kPreDelay, 800);
    SetWord(echoA + L::echo::kRightPreDelay, 20);
    SetWord(echoA + L::echo::kDelay, 3600);
    SetWord(echoA + L::echo::kRightDelay, 62);
    echoA[L::echo::kRepeat] = 45;
    SetWord(mode + L::mode::kEchoB + L::echo::kDelay, 2000);     // 200 ms
    SetWord(mode + L::mode::kReverb + L::reverb::kTime, 20000);  // 2000 ms
    for (int b = 0; b < 7; ++b) {
        mode[L::mode::kReverb + L::reverb::kEq + b * L::eqband::kSize + L::eqband::kType] = 1;
    }
}

class EffectsPageLinkTest : public test::PageLinkTest {
protected:
    EffectsPageLinkTest() : PageLinkTest(TunedProcessor) {}
    EffectsPage& Effects() {
        w->SelectTab(kEffectsTab);
        return *static_cast<EffectsPage*>(w->Page(kEffectsTab));
    }
    void Press(EffectsPage& page, int button) { Click(page.Controls().Button(button)); }
};

TEST_F(EffectsPageLinkTest, EchoBDelayDragArrivesAsAStreamEndingWithTheFinalValue) {
    ASSERT_TRUE(Online());
    EffectsPage& page = Effects();
    EXPECT_EQ(page.Echo().Controls().Slider(EchoPage::kWetSlider)->GetPos(), 42)
        << "echo A's read-back shows";
    Press(page, EffectsPage::kEchoBButton);
    BitmapSlider* delay = page.Echo().Controls().Slider(EchoPage::kDelaySlider);
    EXPECT_EQ(delay->GetPos(), 100) << "echo B's read-back shows";

    // Each step of the drag reaches the processor before the next one.
    const double y = delay->height() / 2.0;
    test::Press(delay, QPointF(delay->ThumbCentre(), y));
    for (int pos : {120, 140, 160, 180, 200}) {
        test::Move(delay, QPointF(delay->PixelOfPosition(pos) + 1, y));
        const int stored = delay->GetPos() * 20;
        ASSERT_TRUE(Pump([&] { return LastWord(CmdTime, kEchoBDelayIndex) == stored; })) << pos;
    }
    test::Release(delay, QPointF(delay->PixelOfPosition(200) + 1, y));
    const int last = delay->GetPos() * 20;
    ASSERT_GT(last, 3500);
    ASSERT_TRUE(Pump([&] { return LastWord(CmdTime, kEchoBDelayIndex) == last; }));
    line.Stop();
    const auto frames = FramesOf(CmdTime, kEchoBDelayIndex);
    EXPECT_GE(frames.size(), 5u) << "the drag is sent while it goes on";
    EXPECT_EQ(Word(frames.back()), last);
    for (const ReceivedFrame& f : frames) EXPECT_TRUE(f.checksumOk);
    EXPECT_EQ(CountCode(line.Frames(), CmdTime), static_cast<int>(frames.size()))
        << "no other time was sent";
    const auto* sent = line.Processor().CurrentMode().data() + L::mode::kEchoB + L::echo::kDelay;
    EXPECT_EQ(sent[0] | sent[1] << 8, last);
}

TEST_F(EffectsPageLinkTest, ReverbBandDraggedInTheGraphArrivesAsFramesOfThatBand) {
    ASSERT_TRUE(Online());
    EffectsPage& page = Effects();
    Press(page, EffectsPage::kReverbButton);
    EXPECT_EQ(page.Reverb().Controls().Slider(ReverbPage::kReverbTimeSlider)->GetPos(), 40)
        << "the read-back shows";

    constexpr int band = 3;
    EqGraph& graph = page.Graph();
    const QPointF at = Centre(w.models->Model(CurveKind::Reverb)->GetAt(band)->HandleRect());
    const ByteArea record = w.image.CurrentMode().Sub(
        L::mode::kReverb + L::reverb::kEq + band * L::eqband::kSize, L::eqband::kSize);
    const auto arrived = [&] {
        return LastCarries(CmdEqBand, kReverbBandIndexBase + band, record, L::eqband::kSize);
    };
    // Each step of the drag reaches the processor before the next one.
    test::Move(&graph, at);
    test::Press(&graph, at);
    for (int step = 1; step <= 4; ++step) {
        test::Move(&graph, at + QPointF(0, -8.0 * step));
        ASSERT_TRUE(Pump(arrived)) << step;
    }
    test::Release(&graph, at + QPointF(0, -32));
    ASSERT_GT(record.Get(L::eqband::kGain), 120) << "dragged up";
    ASSERT_TRUE(Pump(arrived));
    test::RunPosted();
    line.Stop();
    const auto frames = FramesOf(CmdEqBand, kReverbBandIndexBase + band);
    EXPECT_GE(frames.size(), 4u) << "the drag is sent while it goes on";
    EXPECT_EQ(CountCode(line.Frames(), CmdEqBand), static_cast<int>(frames.size()))
        << "only that band was sent";
    EXPECT_EQ(page.Reverb().Strips().HighlightedStrip(), band)
        << "the graph's pick reached the page";
}

TEST_F(EffectsPageLinkTest, EchoAWetButtonSendsOneLevelButtonFrame) {
    ASSERT_TRUE(Online());
    EffectsPage& page = Effects();
    BitmapButton* wet = page.Echo().Controls().Button(EchoPage::kWetButton);
    ASSERT_FALSE(wet->GetChecked());
    Click(wet);
    EXPECT_TRUE(wet->GetChecked());
    ASSERT_TRUE(Pump([&] { return !FramesOf(CmdLevelButton, kEchoAWetIndex).empty(); }));
    // The polls that follow show that nothing else was waiting.
    const int polls = CountCode(line.Frames(), CmdPollA) + CountCode(line.Frames(), CmdPollB);
    ASSERT_TRUE(Pump([&] {
        return CountCode(line.Frames(), CmdPollA) + CountCode(line.Frames(), CmdPollB) > polls + 1;
    }));
    line.Stop();
    const auto frames = FramesOf(CmdLevelButton, kEchoAWetIndex);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_GT(frames[0].bytes.size(), kPayload);
    EXPECT_EQ(frames[0].bytes[kPayload], 1);
    EXPECT_EQ(CountCode(line.Frames(), CmdLevelButton), 1);
    EXPECT_EQ(
        line.Processor().CurrentMode()[L::mode::kEchoA + L::echo::kVolume + L::mixsend::kButton],
        1);
}

// The tab fits the window's page area with each effect, in every language
// and mode, and keeps the effect chosen across another tab.
TEST_F(EffectsPageLinkTest, TabFitsTheWindowAndKeepsTheEffectAcrossTabs) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    EffectsPage& page = Effects();
    EXPECT_EQ(page.EffectView(), CurveKind::EchoA) << "the tab opens on echo A";
    struct View {
        int button;
        const char* name;
    };
    for (const View& view :
         {View{EffectsPage::kEchoAButton, "echoa"}, View{EffectsPage::kEchoBButton, "echob"},
          View{EffectsPage::kReverbButton, "reverb"}}) {
        Press(page, view.button);
        for (bool chinese : {false, true}) {
            if (w->UiChinese() != chinese) w->ToggleLanguage();
            for (int mode : {0, 1}) {
                w->SelectMode(mode);
                w->RefreshShownPage();
                test::RunPosted();
                ExpectControlsInside(page, view.name);
                Shoot(shots, QStringLiteral("effects-%1-%2-%3")
                                 .arg(view.name, chinese ? "zh" : "en", mode ? "full" : "easy"));
            }
        }
    }
    w->SelectTab(0);
    w->SelectTab(kEffectsTab);
    EXPECT_EQ(page.EffectView(), CurveKind::Reverb);
    EXPECT_TRUE(page.Reverb().isVisible());
}

}  // namespace
}  // namespace orv
