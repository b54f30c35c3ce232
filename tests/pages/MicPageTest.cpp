// SPDX-License-Identifier: GPL-3.0-or-later
// The mic page against the real image and curve models: every control
// follows the channel shown (unlike the music page's gate and limiter), the
// level and feedback texts, the language and the easy mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <set>

#include "dsp/ValueConversion.h"
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/MicPage.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
using P = MicPage;

// Start of mic A's block, start of mic B's block and the size they share. The offsets in kEdits
// count from the start of a block, so one table serves both channels: the same L::mic::kLevel is
// found in A's block or in B's, depending on which is shown.
constexpr ChannelBlocks kBlocks{L::mode::kMicA, L::mode::kMicB, L::mic::kSize};
constexpr int kNoCheck = kNoHighlightCheck;
// Frequencies are two-byte fields, so each row that uses kHpf or kLpf must say Width::Word. The
// slope in the same crossover block is a single byte.
constexpr std::size_t kHpf = L::mic::kHighPass + L::crossover::kFreq;
constexpr std::size_t kLpf = L::mic::kLowPass + L::crossover::kFreq;
constexpr std::size_t kBass = L::mic::kBassExciter;
constexpr std::size_t kTreble = L::mic::kTrebleExciter;
constexpr std::size_t kLimit = L::mic::kLimiter;
constexpr std::size_t kGate = L::mic::kGate;
constexpr Where kShown = Where::Shown;

// A row gives the control, the action, the raw value expected in the image, the text typed (null
// unless the action is Type), the block, the offset and width, the control paired with it (0 for
// none) and the highlight number. An edit takes hertz but the image holds an index, so typing
// "250" is expected to store FreqToIndex(250), and the slider is named as its pair. Slider and
// edit rows for one field use different values, so the second action has to change what the first
// one left.
const FieldCase kEdits[] = {
    {P::kLevelSlider, Action::Drag, 25, nullptr, kShown, L::mic::kLevel, Width::Byte,
     P::kLevelLabel, kNoCheck},
    {P::kFeedbackList, Action::Choose, 4, nullptr, kShown, L::mic::kFeedback, Width::Byte, 0,
     kNoCheck},
    {P::kLimiterThresholdSlider, Action::Drag, 20, nullptr, kShown, kLimit + L::limiter::kThreshold,
     Width::Byte, P::kLimiterThresholdLabel, kNoCheck},
    {P::kLimiterAttackSlider, Action::Drag, 9, nullptr, kShown, kLimit + L::limiter::kAttack,
     Width::Byte, P::kLimiterAttackLabel, kNoCheck},
    {P::kLimiterReleaseSlider, Action::Drag, 3, nullptr, kShown, kLimit + L::limiter::kRelease,
     Width::Byte, P::kLimiterReleaseLabel, kNoCheck},
    {P::kLimiterRatioSlider, Action::Drag, 33, nullptr, kShown, kLimit + L::limiter::kRatio,
     Width::Byte, P::kLimiterRatioLabel, kNoCheck},
    {P::kGateThresholdSlider, Action::Drag, 30, nullptr, kShown, kGate + L::gate::kThreshold,
     Width::Byte, P::kGateThresholdLabel, kNoCheck},
    {P::kGateAttackSlider, Action::Drag, 12, nullptr, kShown, kGate + L::gate::kAttack, Width::Byte,
     P::kGateAttackLabel, kNoCheck},
    {P::kGateReleaseSlider, Action::Drag, 5, nullptr, kShown, kGate + L::gate::kRelease,
     Width::Byte, P::kGateReleaseLabel, kNoCheck},
    {P::kHighPassList, Action::Choose, 4, nullptr, kShown, L::mic::kHighPass + L::crossover::kSlope,
     Width::Byte, 0, 20},
    {P::kHighPassSlider, Action::Drag, 100, nullptr, kShown, kHpf, Width::Word, P::kHighPassEdit,
     20},
    {P::kHighPassEdit, Action::Type, FreqToIndex(250), "250", kShown, kHpf, Width::Word,
     P::kHighPassSlider, 20},
    {P::kLowPassList, Action::Choose, 6, nullptr, kShown, L::mic::kLowPass + L::crossover::kSlope,
     Width::Byte, 0, 21},
    {P::kLowPassSlider, Action::Drag, 300, nullptr, kShown, kLpf, Width::Word, P::kLowPassEdit, 21},
    {P::kLowPassEdit, Action::Type, FreqToIndex(8000), "8000", kShown, kLpf, Width::Word,
     P::kLowPassSlider, 21},
    {P::kBassFreqSlider, Action::Drag, 150, nullptr, kShown, kBass + L::exciter::kFreq, Width::Word,
     P::kBassFreqEdit, kNoCheck},
    {P::kBassFreqEdit, Action::Type, FreqToIndex(60), "60", kShown, kBass + L::exciter::kFreq,
     Width::Word, P::kBassFreqSlider, kNoCheck},
    {P::kBassHarmonicsList, Action::Choose, 7, nullptr, kShown, kBass + L::exciter::kHarmonics,
     Width::Byte, 0, kNoCheck},
    {P::kBassTimbreList, Action::Choose, 2, nullptr, kShown, kBass + L::exciter::kTimbre,
     Width::Byte, 0, kNoCheck},
    {P::kTrebleFreqSlider, Action::Drag, 320, nullptr, kShown, kTreble + L::exciter::kFreq,
     Width::Word, P::kTrebleFreqEdit, kNoCheck},
    {P::kTrebleFreqEdit, Action::Type, FreqToIndex(12000), "12000", kShown,
     kTreble + L::exciter::kFreq, Width::Word, P::kTrebleFreqSlider, kNoCheck},
    {P::kTrebleHarmonicsList, Action::Choose, 8, nullptr, kShown, kTreble + L::exciter::kHarmonics,
     Width::Byte, 0, kNoCheck},
    {P::kTrebleTimbreList, Action::Choose, 1, nullptr, kShown, kTreble + L::exciter::kTimbre,
     Width::Byte, 0, kNoCheck},
    {P::kBypassButton, Action::Click, 1, nullptr, kShown, L::mic::kEqBypass, Width::Byte, 0,
     kNoCheck},
};

class MicPageTest : public ::testing::Test {
protected:
    // The whole setup is in the constructor because MicFieldRun is also created directly, without
    // the test runner, and SetUp() would not be called then.
    MicPageTest() {
        page.show();
        RunPosted();
    }
    // The order matters: the image is filled first, the curve models are rebuilt from it, and the
    // page is refreshed last so that it shows the new state of both.
    void StartAgain() {
        host.Image().LoadDefaults();
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    void ShowMic2() { Click(page.Controls().Button(ChannelEqPage::kChannelBButton)); }

    // The page is built on the host, so the host must be declared first. Members are destroyed in
    // reverse order, which lets the page go while its host still exists.
    PageTestOwner host;
    MicPage page{host};
};

// The page's edit table, which PageFieldsTest runs over the page catalogue.
class MicFieldRun : public MicPageTest {
public:
    // Test::TestBody is pure virtual. This empty body makes the class concrete, so that
    // MicPageFields can create it as an ordinary object and call its checks.
    void TestBody() override {}

    void EveryControlWritesExactlyItsFieldOfTheChannelShown() {
        // The run has to begin on mic A, or the two rounds would not cover both channels. A failed
        // ASSERT only returns from this function, which must therefore stay void.
        ASSERT_EQ(page.MicChannel(), CurveKind::MicA);
        // Mic 2's limiter and everything else change mic B only.
        OnBothChannels(
            page, [this] { StartAgain(); },
            [this] { ExpectEditsWriteTheirFields(page, host.Image(), kEdits, kBlocks); });
        // The page must end on mic B, which shows that the second round really switched the
        // channel and did not repeat the first.
        EXPECT_EQ(page.MicChannel(), CurveKind::MicB);
    }

    // The opposite direction, from the image to the controls. It uses the same kEdits, so a row
    // added there is checked both for writing and for showing.
    void RefreshShowsTheImageInEveryControl() {
        OnBothChannels(
            page, [this] { StartAgain(); },
            [this] { ExpectRefreshShowsTheFields(page, host, kEdits, kBlocks); });
    }
};

TEST_F(MicPageTest, LevelAndGateLabelsAndFeedbackItems) {
    const SliderText texts[] = {
        {P::kLevelSlider, P::kLevelLabel, 20, "0.0dB"},
        {P::kLevelSlider, P::kLevelLabel, 0, "-10.0dB"},
        {P::kLevelSlider, P::kLevelLabel, 40, "10.0dB"},
        {P::kLevelSlider, P::kLevelLabel, 21, "0.5dB"},
        {P::kGateThresholdSlider, P::kGateThresholdLabel, 0, "OFF"},
        {P::kGateThresholdSlider, P::kGateThresholdLabel, 60, "-18dBV"},
        {P::kLimiterThresholdSlider, P::kLimiterThresholdLabel, 34, "12dBV"},
    };
    // The level moves in half decibels around position 20: 21 gives (21 - 20) / 2 = 0.5dB and 0
    // gives -10.0dB. Position 0 of the gate threshold is a word, not a level.
    ExpectLabelTexts(page.Controls(), texts);
    QComboBox* feedback = page.Controls().List(P::kFeedbackList);
    // This is an ASSERT because the lines below read item 4, which exists only if the list has
    // five entries.
    ASSERT_EQ(feedback->count(), 5);
    EXPECT_EQ(feedback->itemText(0).toStdString(), "OFF");
    EXPECT_EQ(feedback->itemText(4).toStdString(), "FB.EX4");
    // The area is taken once, before the choices, and read after each of them. That works only
    // while it refers to the live image and is not a copy of it.
    const ByteArea micA = host.Image().CurrentMode().Sub(L::mode::kMicA, L::mic::kSize);
    Choose(feedback, 4);
    EXPECT_EQ(micA.Get(L::mic::kFeedback), 4);
    // Going back to 0 after 4 proves that OFF is written too; a byte that had been 0 all along
    // would prove nothing.
    Choose(feedback, 0);
    EXPECT_EQ(micA.Get(L::mic::kFeedback), 0);
}

TEST_F(MicPageTest, EasyModeGreysExactlyTheListedControls) {
    // The exciter frequency sliders stay enabled, their edits do not.
    const std::set<int> greyed = {P::kSyncButton,
                                  P::kGateAttackSlider,
                                  P::kGateAttackLabel,
                                  P::kGateReleaseSlider,
                                  P::kGateReleaseLabel,
                                  P::kLimiterThresholdSlider,
                                  P::kLimiterThresholdLabel,
                                  P::kLimiterAttackSlider,
                                  P::kLimiterAttackLabel,
                                  P::kLimiterReleaseSlider,
                                  P::kLimiterReleaseLabel,
                                  P::kLimiterRatioSlider,
                                  P::kLimiterRatioLabel,
                                  P::kBassFreqEdit,
                                  P::kTrebleFreqEdit,
                                  P::kBassTimbreList,
                                  P::kTrebleTimbreList};
    // Full mode in the middle must enable everything again, and the second easy round must grey it
    // again, so neither direction can depend on the page's first state.
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        // The loop covers the whole control table, not just the set above, so a control greyed
        // without being listed fails as well.
        for (const ControlRow& row : page.Controls().Table()) {
            if (row.id == ChannelEqPage::kChannelAButton ||
                row.id == ChannelEqPage::kChannelBButton) {
                continue;  // the sync state decides these
            }
            const bool enabled = page.Controls().Control(row.id)->isEnabled();
            // In mode 0 the gate attack slider is listed and must be disabled, while the gate
            // threshold slider is not listed and must stay enabled. In mode 1 the set plays no
            // part.
            EXPECT_EQ(enabled, mode == 1 || !greyed.count(row.id)) << row.id << " mode " << mode;
        }
    }
}

TEST_F(MicPageTest, LanguageAndModeChooseTheTexts) {
    struct Expect {
        bool chinese;
        int mode;
        int id;
        const char* text;
    };
    // The harmonics captions depend on both language and mode, so they appear with mode 0 and mode
    // 1. The other captions are checked in full mode only.
    const Expect expects[] = {
        {true, 1, P::kLevelCaption, "话筒电平"},
        {false, 1, P::kLevelCaption, "Mic Level"},
        {true, 1, P::kFeedbackCaption, "啸叫抑制"},
        {false, 1, P::kFeedbackCaption, "Feedback"},
        {true, 1, P::kLimiterCaption, "压限器"},
        {false, 1, P::kLimiterCaption, "Limit"},
        {true, 1, P::kBassHarmonicsCaption, "谐波量"},
        {true, 0, P::kBassHarmonicsCaption, "低音激励等级"},
        {false, 0, P::kTrebleHarmonicsCaption, "High Exciter"},
        {false, 1, P::kTrebleHarmonicsCaption, "Harmonic"},
    };
    for (const Expect& e : expects) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        page.ApplyMode();
        // toStdString() yields UTF-8, so the Chinese literals match only if this source file is
        // kept and compiled as UTF-8.
        EXPECT_EQ(page.Controls().Text(e.id)->text().toStdString(), e.text) << e.id;
    }
    host.chinese = true;
    page.ApplyLanguage();
    EXPECT_EQ(page.Controls().Button(ChannelEqPage::kChannelAButton)->text().toStdString(),
              "话筒1");
    EXPECT_EQ(page.Controls().Button(ChannelEqPage::kChannelBButton)->text().toStdString(),
              "话筒2");
    host.chinese = false;
    page.ApplyLanguage();
    EXPECT_EQ(page.Controls().Button(ChannelEqPage::kChannelBButton)->text().toStdString(),
              "Mic 2");
}

}  // namespace

// The function stands outside the unnamed namespace so that other test files can link to it. Each
// check gets its own temporary fixture, so the second starts with a new host and page and not on
// mic B, where the first one ends.
void test::MicPageFields() {
    MicFieldRun().EveryControlWritesExactlyItsFieldOfTheChannelShown();
    MicFieldRun().RefreshShowsTheImageInEveryControl();
}

}  // namespace orv
