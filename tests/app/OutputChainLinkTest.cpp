// SPDX-License-Identifier: GPL-3.0-or-later
// The output graph's sum and chain views in the main window, on-line with
// the virtual processor: main L and the subwoofer crossed over at 80 Hz add
// up at the seat while their delays agree, and a hole opens at the
// crossover while the subwoofer's delay is dragged half a period late, the
// delay reaching the processor as it goes. With ORV_PAGE_SHOTS set to a
// folder, the window is written there with the sum in step and out of step
// and with the phase, group delay and chain views.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>

#include "controls/BitmapSlider.h"
#include "controls/StayOpenMenu.h"
#include "dsp/ValueConversion.h"
#include "eqview/ChainOverlay.h"
#include "eqview/EqGraph.h"
#include "image/ImageLayout.h"
#include "link/frame/CommandCode.h"
#include "pages/OutputPage.h"
#include "pages/PageActions.h"
#include "tests/app/PageLinkTest.h"

namespace orv {
namespace {

namespace L = layout;
using P = OutputPage;
using test::Pump;
using test::SetWord;

constexpr int kMainL = 0;
constexpr int kSub = 3;
constexpr int kSubTime = 13;  // CmdTime 10 + channel 3
const int kCrossoverIndex = FreqToIndex(80.3);

std::size_t Channel(int ch) {
    return L::mode::OutputChannel(0, static_cast<std::size_t>(ch));
}

// Main L high-passed and the subwoofer low-passed at 80.3 Hz (24 dB
// Linkwitz-Riley), main L with a few bands, the subwoofer with a low shelf,
// both fed by music A at 100 %.
void CrossedOver(VirtualProcessor& p) {
    std::memcpy(p.CurrentMode().data(), "Home Cinema         ", 20);
    auto* mode = p.CurrentMode().data();
    auto* main = mode + Channel(kMainL);
    auto* sub = mode + Channel(kSub);
    SetWord(main + L::output::kHighPass + L::crossover::kFreq, kCrossoverIndex);
    main[L::output::kHighPass + L::crossover::kSlope] = 9;
    SetWord(sub + L::output::kLowPass + L::crossover::kFreq, kCrossoverIndex);
    sub[L::output::kLowPass + L::crossover::kSlope] = 9;
    const struct {
        int band;
        double hz;
        int gain, q, type;
    } bands[] = {{2, 160, 110, 14, 1}, {5, 1000, 128, 10, 1}, {9, 8000, 112, 8, 3}};
    for (const auto& b : bands) {
        auto* band = main + L::output::kEq + b.band * L::eqband::kSize;
        SetWord(band + L::eqband::kFreq, FreqToIndex(b.hz));
        band[L::eqband::kGain] = static_cast<std::uint8_t>(b.gain);
        band[L::eqband::kQ] = static_cast<std::uint8_t>(b.q);
        band[L::eqband::kType] = static_cast<std::uint8_t>(b.type);
    }
    auto* shelf = sub + L::output::kEq;
    SetWord(shelf + L::eqband::kFreq, FreqToIndex(36.5));
    shelf[L::eqband::kGain] = 135;
    shelf[L::eqband::kQ] = 10;
    shelf[L::eqband::kType] = 2;
    for (auto* out : {main, sub}) out[L::output::kMix + L::mixsend::kLevel] = 100;
}

class OutputChainLinkTest : public test::PageLinkTest {
protected:
    OutputChainLinkTest() : PageLinkTest(CrossedOver) {}
    OutputPage& Page() { return *static_cast<OutputPage*>(w->Page(4)); }
    static void ClickItem(QMenu* menu, int item) {
        const QPointF at = menu->actionGeometry(menu->actions().at(item)).center();
        test::Move(menu, at);
        test::Press(menu, at);
        test::Release(menu, at);
        test::RunPosted();
    }
};

TEST_F(OutputChainLinkTest,
       TheSumShowsAHoleAtTheCrossoverWhileTheSubDelayIsDraggedHalfAPeriodLate) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    w->SelectTab(4);
    OutputPage& page = Page();
    test::Click(page.Controls().Button(P::kSumButton));
    StayOpenMenu* menu = page.SumMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    ClickItem(menu, kMainL);
    ClickItem(menu, kSub);
    menu->hide();
    test::RunPosted();
    const ChainOverlay& view = page.ChainView();
    ASSERT_TRUE(view.SumShown());
    const std::size_t k = static_cast<std::size_t>(kCrossoverIndex) + kGridOffset;
    // In step, the two add up at the crossover as they would in phase.
    EXPECT_NEAR(view.Sum().Db(k), view.Sum().InPhaseDb(k), 0.5);
    const double inPhase = view.Sum().InPhaseDb(k);
    Shoot(shots, QStringLiteral("output-sum-good-delay"));

    // The subwoofer's delay dragged to 6.2 ms, half a period at 80 Hz: every
    // step goes out, and the graph follows it.
    w->SelectTab(6);
    BitmapSlider* delay = page.Controls().Slider(P::kLeftDelaySlider);
    const double y = delay->height() / 2.0;
    test::Press(delay, QPointF(delay->ThumbCentre(), y));
    for (int pos : {20, 40, 62}) {
        test::Move(delay, QPointF(delay->PixelOfPosition(pos) + 1, y));
        const int reached = delay->GetPos();
        ASSERT_TRUE(Pump([&] { return LastWord(CmdTime, kSubTime) == reached; })) << pos;
    }
    test::Release(delay, QPointF(delay->PixelOfPosition(62) + 1, y));
    test::RunPosted();
    while (delay->GetPos() != 62)
        test::Key(delay, delay->GetPos() < 62 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_TRUE(Pump([&] { return LastWord(CmdTime, kSubTime) == 62; }));
    EXPECT_LT(view.Sum().Db(k), view.Sum().InPhaseDb(k) - 20.0) << "a hole at the crossover";
    EXPECT_NEAR(view.Sum().InPhaseDb(k), inPhase, 1e-9) << "no delay moves the in-phase sum";
    EXPECT_NE(view.Legend().indexOf("Main L + SUB"), -1) << view.Legend().toStdString();
    Shoot(shots, QStringLiteral("output-sum-bad-delay"));
}

// The other views, to be looked at: main L's chain from music A, its phase
// and its group delay, in both languages.
TEST_F(OutputChainLinkTest, EveryViewOfTheOutputGraphFitsTheWindow) {
    const QString shots = ShotsFolder();
    ASSERT_TRUE(Online());
    w->SelectTab(4);
    OutputPage& page = Page();
    for (bool chinese : {false, true}) {
        if (w->UiChinese() != chinese) w->ToggleLanguage();
        const char* language = chinese ? "zh" : "en";
        for (int view : {0, 1, 2}) {
            page.ShowResponse(static_cast<ResponseView>(view), true, ChainInput::MusicA, 0);
            test::RunPosted();
            EXPECT_FALSE(page.ChainView().Shown().silent);
            EXPECT_EQ(page.Controls().List(P::kViewList)->currentIndex(), view);
            ExpectControlsInside(page, "view " + std::to_string(view));
            Shoot(shots, QStringLiteral("output-chain-%1-view%2").arg(language).arg(view));
        }
    }
}

}  // namespace
}  // namespace orv
