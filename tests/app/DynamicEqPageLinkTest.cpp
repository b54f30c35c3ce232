// SPDX-License-Identifier: GPL-3.0-or-later
// The DEQ tab in the main window, on-line with the virtual processor on a
// pseudo-terminal: the read-back shows on the dynamic-EQ page, and edits made
// with the mouse reach the processor through change detection as a stream of
// whole dynamic-EQ records that ends with the final value. With
// ORV_PAGE_SHOTS set to a folder, the window with the page is written there
// for both channels, sync on and off, both languages and both modes.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/EqGraph.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/PageActions.h"
#include "tests/app/PageLinkTest.h"

namespace orv {
namespace {

namespace L = layout;
using P = DynamicEqPage;
using test::Click;
using test::CountCode;
using test::Pump;

constexpr int kDeqTab = 1;
constexpr int kMusicBIndexBase = 3;  // CmdDynEq index of music B's band 0

constexpr std::size_t Record(std::size_t block, int band) {
    return block + L::music::kDynEq + static_cast<std::size_t>(band) * L::dyneq::kSize;
}

// A processor whose dynamic EQ differs from the tool's defaults: peak bands
// on both channels, music B's with compressors set.
void TunedProcessor(VirtualProcessor& p) {
    std::memcpy(p.CurrentMode().data(), "Club                ", 20);
    auto* mode = p.CurrentMode().data();
    const int gains[] = {135, 110, 150};
    for (int n = 0; n < P::kBands; ++n) {
        for (std::size_t block : {L::mode::kMusicA, L::mode::kMusicB}) {
            mode[Record(block, n) + L::eqband::kType] = 1;
            mode[Record(block, n) + L::eqband::kGain] = static_cast<std::uint8_t>(gains[n]);
        }
        auto* b = mode + Record(L::mode::kMusicB, n);
        b[L::dyneq::kThreshold] = static_cast<std::uint8_t>(20 + 5 * n);
        b[L::dyneq::kAttack] = 8;
        b[L::dyneq::kRelease] = 2;
        b[L::dyneq::kRatio] = 18;
    }
}

class DynamicEqPageLinkTest : public test::PageLinkTest {
protected:
    DynamicEqPageLinkTest() : PageLinkTest(TunedProcessor) {}
    P* Page() {
        w->SelectTab(kDeqTab);
        return static_cast<P*>(w->Page(kDeqTab));
    }
    // The last CmdDynEq frame of `index` carries the image's record whole.
    bool LastFrameCarries(int index, const ByteArea& record) {
        return LastCarries(CmdDynEq, index, record, L::dyneq::kSize);
    }
    // The frames of CmdDynEq were all of `index`, checked, at least two (the
    // drag went out while it went on), and the processor holds the record.
    void ExpectOnlyThatRecordWasSent(int index, const ByteArea& record, std::size_t at) {
        const auto frames = FramesOf(CmdDynEq, index);
        EXPECT_GE(frames.size(), 2u) << "the drag is sent while it goes on";
        for (const ReceivedFrame& f : frames) {
            EXPECT_TRUE(f.checksumOk);
            EXPECT_EQ(f.bytes.size(), kPayload + L::dyneq::kSize + 1) << "the whole record";
        }
        EXPECT_EQ(CountCode(line.Frames(), CmdDynEq), static_cast<int>(frames.size()))
            << "only that band was sent";
        const auto* sent = line.Processor().CurrentMode().data() + at;
        for (std::size_t i = 0; i < L::dyneq::kSize; ++i) EXPECT_EQ(sent[i], record.Get(i)) << i;
    }
};

TEST_F(DynamicEqPageLinkTest, AThresholdDragOnMusicBBand2ArrivesAsItsWholeRecord) {
    ASSERT_TRUE(Online());
    P* page = Page();
    Click(page->Controls().Button(P::kRightButton));
    ASSERT_EQ(page->Channel(), P::kCurveB);
    BitmapSlider* threshold = page->Controls().Slider(P::kThresholdSlider + 2);
    EXPECT_EQ(threshold->GetPos(), 30) << "the read-back shows";
    EXPECT_EQ(page->Controls().Slider(P::kRatioSlider + 2)->GetPos(), 18);
    EXPECT_EQ(page->Controls().Edit(P::kGainEdit + 2)->Value(), 150);
    ASSERT_TRUE(threshold->isEnabled());

    const std::size_t at = Record(L::mode::kMusicB, 2);
    const ByteArea record = w.image.CurrentMode().Sub(at, L::dyneq::kSize);
    // The slider's position is in the image (its tick or its release has
    // been handled) and the last frame carries the record.
    const auto arrived = [&] {
        return record.Get(L::dyneq::kThreshold) == threshold->GetPos() &&
               LastFrameCarries(kMusicBIndexBase + 2, record);
    };
    const double y = threshold->height() / 2.0;
    test::Press(threshold, QPointF(threshold->ThumbCentre(), y));
    // Each step of the drag reaches the processor before the next one.
    for (int pos : {34, 38, 42, 46, 50}) {
        test::Move(threshold, QPointF(threshold->PixelOfPosition(pos) + 1, y));
        ASSERT_TRUE(Pump(arrived)) << pos;
    }
    test::Release(threshold, QPointF(threshold->PixelOfPosition(50) + 1, y));
    const int last = threshold->GetPos();
    ASSERT_GT(last, 45);
    ASSERT_TRUE(Pump(arrived));
    ASSERT_EQ(record.Get(L::dyneq::kThreshold), last);
    line.Stop();
    ExpectOnlyThatRecordWasSent(kMusicBIndexBase + 2, record, at);
    EXPECT_EQ(line.Processor().CurrentMode()[at + L::dyneq::kThreshold], last);
    EXPECT_EQ(CountCode(line.Frames(), CmdEqBand), 0) << "nothing else was edited";
}

TEST_F(DynamicEqPageLinkTest, ABandPointDraggedInTheGraphArrivesAsFramesOfThatBand) {
    ASSERT_TRUE(Online());
    P* page = Page();
    constexpr int band = 1;
    EqGraph& graph = page->Graph();
    const QPointF at = Centre(w.models->Model(P::kCurveA)->GetAt(band)->HandleRect());
    const std::size_t offset = Record(L::mode::kMusicA, band);
    const ByteArea record = w.image.CurrentMode().Sub(offset, L::dyneq::kSize);
    test::Move(&graph, at);
    test::Press(&graph, at);
    // Each step of the drag reaches the processor before the next one.
    for (int step = 1; step <= 4; ++step) {
        test::Move(&graph, at + QPointF(6.0 * step, -8.0 * step));
        ASSERT_TRUE(Pump([&] { return LastFrameCarries(band, record); })) << step;
    }
    test::Release(&graph, at + QPointF(24, -32));
    ASSERT_GT(record.Get(L::eqband::kGain), 110) << "dragged up";
    ASSERT_TRUE(Pump([&] { return LastFrameCarries(band, record); }));
    line.Stop();
    ExpectOnlyThatRecordWasSent(band, record, offset);
    // The controls follow the graph's posted notice, which may still be on
    // its way when the frame has arrived.
    EXPECT_TRUE(Pump([&] {
        return page->Controls().Edit(P::kGainEdit + band)->Value() ==
                   record.Get(L::eqband::kGain) &&
               page->Controls().Edit(P::kFreqEdit + band)->Value() ==
                   record.GetU16(L::eqband::kFreq);
    }));
    EXPECT_EQ(page->Controls().Edit(P::kGainEdit + band)->Value(), record.Get(L::eqband::kGain))
        << "the band's controls followed the drag";
    EXPECT_EQ(page->Controls().Edit(P::kFreqEdit + band)->Value(), record.GetU16(L::eqband::kFreq));
}

// The page fits the window's page area for both channels, sync on and off,
// in every language and mode; with ORV_PAGE_SHOTS set each is a picture.
TEST_F(DynamicEqPageLinkTest, ThePageFitsTheWindowInEveryChannelLanguageAndMode) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    P* page = Page();
    struct View {
        const char* name;
        bool sync;
        int button;
    };
    const View views[] = {{"left", false, P::kLeftButton},
                          {"right", false, P::kRightButton},
                          {"sync", true, P::kLeftButton}};
    for (const View& view : views) {
        w->SelectMode(1);
        if (page->Linked() != view.sync) Click(page->Controls().Button(P::kSyncButton));
        if (!view.sync) Click(page->Controls().Button(view.button));
        ASSERT_EQ(page->Linked(), view.sync);
        for (bool chinese : {false, true}) {
            if (w->UiChinese() != chinese) w->ToggleLanguage();
            for (int mode : {0, 1}) {
                w->SelectMode(mode);
                w->RefreshShownPage();
                test::RunPosted();
                ExpectControlsInside(*page, view.name);
                EXPECT_EQ(page->Controls().Button(P::kRightButton)->GetChecked(),
                          std::strcmp(view.name, "right") == 0);
                Shoot(shots, QStringLiteral("deq-%1-%2-%3")
                                 .arg(view.name, chinese ? "zh" : "en", mode ? "full" : "easy"));
            }
        }
    }
}

}  // namespace
}  // namespace orv
