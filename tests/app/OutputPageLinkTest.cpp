// SPDX-License-Identifier: GPL-3.0-or-later
// The output page in the main window, on-line with the virtual processor on a
// pseudo-terminal: the read-back shows in its controls, edits made with the
// mouse and the keyboard reach the processor through change detection as
// frames of the right channel and output set, and a scene chosen just before
// an edit reaches the processor first. With ORV_PAGE_SHOTS set to a folder,
// the window is written there for every output tab in both languages and
// modes, every scene and SYNC on and off.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "pages/OutputPage.h"
#include "pages/PageActions.h"
#include "tests/app/PageLinkTest.h"

namespace orv {
namespace {

namespace L = layout;
using P = OutputPage;
using test::Pump;
using test::SetWord;

constexpr int kRearRightTime = 15;  // CmdTime 10 + channel 5
// The mix index of surround left (channel 6, fifth in the order 0, 2, 3, 4, 6)
// and its reverb send (source 4): 5 x 4 + 4 + 8.
constexpr int kSurroundLeftReverbLevel = 32;
constexpr int kMainBandIndex = 111;  // CmdEqBand of channel 0, band 0

std::size_t Channel(int set, int ch) {
    return L::mode::OutputChannel(static_cast<std::size_t>(set), static_cast<std::size_t>(ch));
}

// A processor whose outputs differ from the tool's defaults: a delay on the
// centre channel in scene 1, a music level on main left in scene 2, and main
// left in scene 1 tuned as an installer might (bands 2..10, crossovers,
// levels, delays, limiter), for the pictures.
void TunedProcessor(VirtualProcessor& p) {
    std::memcpy(p.CurrentMode().data(), "Cinema              ", 20);
    auto* mode = p.CurrentMode().data();
    SetWord(mode + Channel(0, 2) + L::output::kDelay, 800);
    mode[Channel(1, 0) + L::output::kMix + L::mixsend::kLevel] = 160;

    auto* left = mode + Channel(0, 0);
    struct Band {
        double hz;
        int gain, q;
    };
    const Band bands[] = {{63, 150, 12},   {125, 135, 10},  {250, 110, 14},
                          {500, 105, 10},  {1000, 118, 8},  {2000, 128, 10},
                          {4000, 138, 12}, {8000, 112, 10}, {12000, 126, 8}};
    for (int b = 1; b <= 9; ++b) {
        auto* band = left + L::output::kEq + b * L::eqband::kSize;
        SetWord(band + L::eqband::kFreq, FreqToIndex(bands[b - 1].hz));
        band[L::eqband::kGain] = static_cast<std::uint8_t>(bands[b - 1].gain);
        band[L::eqband::kQ] = static_cast<std::uint8_t>(bands[b - 1].q);
        band[L::eqband::kType] = 1;
    }
    SetWord(left + L::output::kHighPass + L::crossover::kFreq, FreqToIndex(40));
    left[L::output::kHighPass + L::crossover::kSlope] = 4;
    SetWord(left + L::output::kLowPass + L::crossover::kFreq, FreqToIndex(18000));
    left[L::output::kLowPass + L::crossover::kSlope] = 4;
    const int levels[] = {120, 90, 60, 45, 75};
    for (int k = 0; k < 5; ++k) {
        left[L::output::kMix + k * L::mixsend::kSize + L::mixsend::kLevel] =
            static_cast<std::uint8_t>(levels[k]);
        left[L::output::kMix + k * L::mixsend::kSize + L::mixsend::kButton] = k < 3 ? 1 : 0;
    }
    left[L::output::kLimiter + L::limiter::kThreshold] = 28;
    SetWord(left + L::output::kDelay, 125);
    SetWord(mode + Channel(0, 1) + L::output::kDelay, 140);
}

class OutputPageLinkTest : public test::PageLinkTest {
protected:
    OutputPageLinkTest() : PageLinkTest(TunedProcessor) {}
    OutputPage& Page() { return *static_cast<OutputPage*>(w->Page(4)); }
    // Drags a slider through `steps` with the mouse; after each move the link
    // runs until `sent` holds for the position reached, so the drag is seen
    // going out while it goes on. Returns the final position, or -1 when a
    // step's frame never came.
    int Drag(BitmapSlider* slider, std::initializer_list<int> steps,
             const std::function<bool(int)>& sent) {
        const double y = slider->height() / 2.0;
        test::Press(slider, QPointF(slider->ThumbCentre(), y));
        int last = 0;
        for (int pos : steps) {
            test::Move(slider, QPointF(slider->PixelOfPosition(pos) + 1, y));
            const int reached = slider->GetPos();
            if (!Pump([&] { return sent(reached); })) return -1;
            last = pos;
        }
        test::Release(slider, QPointF(slider->PixelOfPosition(last) + 1, y));
        const int final = slider->GetPos();
        return Pump([&] { return sent(final); }) ? final : -1;
    }
};

TEST_F(OutputPageLinkTest, ARearRightDelayDragArrivesAsAStreamOfItsTimeFrames) {
    ASSERT_TRUE(Online());
    w->SelectTab(5);
    EXPECT_EQ(Page().Controls().Slider(P::kLeftDelaySlider)->GetPos(), 800)
        << "the read-back shows";
    w->SelectTab(7);
    test::Click(Page().Controls().Button(P::kRightButton));
    BitmapSlider* delay = Page().Controls().Slider(P::kRightDelaySlider);
    ASSERT_TRUE(delay->isVisible() && delay->isEnabled());

    const int last = Drag(delay, {200, 400, 600, 800, 1000},
                          [&](int pos) { return LastWord(CmdTime, kRearRightTime) == pos; });
    ASSERT_GT(last, 900);
    line.Stop();
    const auto frames = FramesOf(CmdTime, kRearRightTime);
    EXPECT_GE(frames.size(), 5u) << "the drag is sent while it goes on";
    EXPECT_EQ(Word(frames.back()), last);
    for (const ReceivedFrame& f : frames) EXPECT_TRUE(f.checksumOk);
    const auto* rearRight = line.Processor().CurrentMode().data() + Channel(0, 5);
    EXPECT_EQ(rearRight[L::output::kDelay] | rearRight[L::output::kDelay + 1] << 8, last);
    EXPECT_EQ(test::CountCode(line.Frames(), CmdTime), static_cast<int>(frames.size()))
        << "no other delay was sent";
}

TEST_F(OutputPageLinkTest, ASurroundLeftReverbLevelArrivesWithTheIndexOfItsMixSend) {
    ASSERT_TRUE(Online());
    w->SelectTab(8);
    ASSERT_EQ(Page().EditedChannel(), 6);
    const int last =
        Drag(Page().Controls().Slider(P::kMixSlider + 4), {30, 60, 90, 120},
             [&](int pos) { return LastByte(CmdLevel, kSurroundLeftReverbLevel) == pos; });
    ASSERT_GT(last, 100);
    line.Stop();
    EXPECT_GE(FramesOf(CmdLevel, kSurroundLeftReverbLevel).size(), 4u);
    EXPECT_EQ(FramesOf(CmdLevel, kSurroundLeftReverbLevel).back().bytes[kPayload], last);
    EXPECT_EQ(test::CountCode(line.Frames(), CmdLevel),
              static_cast<int>(FramesOf(CmdLevel, kSurroundLeftReverbLevel).size()));
    const std::size_t reverb = Channel(0, 6) + L::output::kMix + 4 * L::mixsend::kSize;
    EXPECT_EQ(line.Processor().CurrentMode()[reverb], last);
}

// "Disco" and a main band edited at once, before the link sends anything
// (the window thread holds linkLock through both, as a worker between two
// exchanges sees them): the scene frame goes first, then the band of scene
// 2's set, which the processor stores in its set 2.
TEST_F(OutputPageLinkTest, ASceneChosenJustBeforeABandEditReachesTheProcessorFirst) {
    ASSERT_TRUE(Online());
    w->SelectTab(4);
    EXPECT_NE(Page().Controls().Slider(P::kMixSlider)->GetPos(), 160) << "scene 1's set";
    BandStrip* strip = Page().Strips().Strip(0);
    {
        const std::lock_guard lock(w->Link().linkLock);
        test::Click(Page().Controls().Button(P::kSceneButton + 2));
        EXPECT_EQ(Page().Controls().Slider(P::kMixSlider)->GetPos(), 160) << "scene 2's set";
        test::TypeInto(strip->GainEdit(), QStringLiteral("6"));
    }
    const ByteArea band = w.image.CurrentMode().Sub(Channel(1, 0) + L::output::kEq, 5);
    ASSERT_EQ(band.Get(L::eqband::kGain), 150);
    ASSERT_TRUE(Pump([&] {
        const auto frames = FramesOf(CmdEqBand, kMainBandIndex);
        return !frames.empty() && frames.back().bytes.size() > kPayload + 2 &&
               frames.back().bytes[kPayload + 2] == 150;
    }));
    line.Stop();
    const std::vector<ReceivedFrame> frames = line.Frames();
    int scene = -1, firstBand = -1;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        if (frames[i].code == CmdOutputScene && scene < 0) scene = i;
        if (frames[i].code == CmdEqBand && firstBand < 0) firstBand = i;
    }
    ASSERT_GE(scene, 0);
    EXPECT_EQ(frames[scene].index, 2);
    EXPECT_LT(scene, firstBand) << "the scene goes before the band";
    const auto* sent = line.Processor().CurrentMode().data();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[Channel(1, 0) + L::output::kEq + i], band.Get(i)) << i;
    }
    EXPECT_EQ(sent[Channel(0, 0) + L::output::kEq + L::eqband::kGain], 120) << "scene 1 untouched";
    EXPECT_EQ(sent[L::mode::kOutputScene], 2);
}

// Every output tab fits the window's page area in every language and mode,
// scene and link state; the pictures are written when asked for.
TEST_F(OutputPageLinkTest, EveryOutputTabFitsTheWindowInEveryLanguageModeSceneAndLink) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    const char* names[] = {"main", "centre", "sub", "rear", "surround"};
    for (int tab = 4; tab <= 8; ++tab) {
        w->SelectTab(tab);
        OutputPage& page = Page();
        for (bool chinese : {false, true}) {
            if (w->UiChinese() != chinese) w->ToggleLanguage();
            for (int mode : {0, 1}) {
                w->SelectMode(mode);
                for (int scene : {1, 0, 2, 3}) {
                    for (bool linked : {false, true}) {
                        if (linked && !page.PairGroup()) continue;
                        if (scene != 1 && (linked || mode == 0)) continue;
                        w.image.CurrentMode().Set(L::mode::kOutputScene, scene);
                        if (page.PairGroup()) {
                            w.image.CurrentMode().Set(tab == 4   ? L::mode::kLinkFront
                                                      : tab == 7 ? L::mode::kLinkRear
                                                                 : L::mode::kLinkSurround,
                                                      linked);
                        }
                        w->RefreshShownPage();
                        test::RunPosted();
                        ExpectControlsInside(page, std::to_string(tab));
                        Shoot(shots, QStringLiteral("output-%1-%2-%3-scene%4%5")
                                         .arg(names[tab - 4], chinese ? "zh" : "en",
                                              mode ? "full" : "easy")
                                         .arg(scene)
                                         .arg(linked ? "-sync" : ""));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orv
