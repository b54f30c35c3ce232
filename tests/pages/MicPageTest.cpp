// The mic page against the real image and curve models: every control
// follows the channel shown (unlike the music page's gate and limiter), the
// level and feedback texts, the language and the easy mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <set>

#include "dsp/ValueConversion.h"
#include "link/ImageLayout.h"
#include "pages/MicPage.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestHost.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;

constexpr ChannelBlocks kBlocks{L::mode::kMicA, L::mode::kMicB, L::mic::kSize};
constexpr int kNoCheck = kNoHighlightCheck;
constexpr std::size_t kHpf = L::mic::kHighPass + L::crossover::kFreq;
constexpr std::size_t kLpf = L::mic::kLowPass + L::crossover::kFreq;
constexpr std::size_t kBass = L::mic::kBassExciter;
constexpr std::size_t kTreble = L::mic::kTrebleExciter;
constexpr std::size_t kLimit = L::mic::kLimiter;
constexpr std::size_t kGate = L::mic::kGate;
constexpr Where kShown = Where::Shown;

const FieldCase kEdits[] = {
    {3003, Action::Drag, 25, nullptr, kShown, L::mic::kLevel, Width::Byte, 3045, kNoCheck},
    {1053, Action::Choose, 4, nullptr, kShown, L::mic::kFeedback, Width::Byte, 0, kNoCheck},
    {3007, Action::Drag, 20, nullptr, kShown, kLimit + L::limiter::kThreshold, Width::Byte, 3056,
     kNoCheck},
    {3008, Action::Drag, 9, nullptr, kShown, kLimit + L::limiter::kAttack, Width::Byte, 3058,
     kNoCheck},
    {3009, Action::Drag, 3, nullptr, kShown, kLimit + L::limiter::kRelease, Width::Byte, 3060,
     kNoCheck},
    {3010, Action::Drag, 33, nullptr, kShown, kLimit + L::limiter::kRatio, Width::Byte, 3062,
     kNoCheck},
    {3004, Action::Drag, 30, nullptr, kShown, kGate + L::gate::kThreshold, Width::Byte, 3049,
     kNoCheck},
    {3005, Action::Drag, 12, nullptr, kShown, kGate + L::gate::kAttack, Width::Byte, 3051,
     kNoCheck},
    {3006, Action::Drag, 5, nullptr, kShown, kGate + L::gate::kRelease, Width::Byte, 3053,
     kNoCheck},
    {3025, Action::Choose, 4, nullptr, kShown, L::mic::kHighPass + L::crossover::kSlope,
     Width::Byte, 0, 20},
    {3001, Action::Drag, 100, nullptr, kShown, kHpf, Width::Word, 3031, 20},
    {3031, Action::Type, FreqToIndex(250), "250", kShown, kHpf, Width::Word, 3001, 20},
    {3024, Action::Choose, 6, nullptr, kShown, L::mic::kLowPass + L::crossover::kSlope, Width::Byte,
     0, 21},
    {3002, Action::Drag, 300, nullptr, kShown, kLpf, Width::Word, 3030, 21},
    {3030, Action::Type, FreqToIndex(8000), "8000", kShown, kLpf, Width::Word, 3002, 21},
    {3012, Action::Drag, 150, nullptr, kShown, kBass + L::exciter::kFreq, Width::Word, 1022,
     kNoCheck},
    {1022, Action::Type, FreqToIndex(60), "60", kShown, kBass + L::exciter::kFreq, Width::Word,
     3012, kNoCheck},
    {3023, Action::Choose, 7, nullptr, kShown, kBass + L::exciter::kHarmonics, Width::Byte, 0,
     kNoCheck},
    {3020, Action::Choose, 2, nullptr, kShown, kBass + L::exciter::kTimbre, Width::Byte, 0,
     kNoCheck},
    {3011, Action::Drag, 320, nullptr, kShown, kTreble + L::exciter::kFreq, Width::Word, 1023,
     kNoCheck},
    {1023, Action::Type, FreqToIndex(12000), "12000", kShown, kTreble + L::exciter::kFreq,
     Width::Word, 3011, kNoCheck},
    {3022, Action::Choose, 8, nullptr, kShown, kTreble + L::exciter::kHarmonics, Width::Byte, 0,
     kNoCheck},
    {3021, Action::Choose, 1, nullptr, kShown, kTreble + L::exciter::kTimbre, Width::Byte, 0,
     kNoCheck},
    {1068, Action::Click, 1, nullptr, kShown, L::mic::kEqBypass, Width::Byte, 0, kNoCheck},
};

class MicPageTest : public ::testing::Test {
protected:
    MicPageTest() {
        page.show();
        RunPosted();
    }
    void StartAgain() {
        host.Image().LoadDefaults();
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    void ShowMic2() { Click(page.Controls().Button(ChannelEqPage::kChannelBButton)); }

    PageTestHost host;
    MicPage page{host};
};

TEST_F(MicPageTest, EveryControlWritesExactlyItsFieldOfTheChannelShown) {
    ASSERT_EQ(page.MicChannel(), CurveKind::MicA);
    // Mic 2's limiter and everything else change mic B only.
    OnBothChannels(
        page, [this] { StartAgain(); },
        [this] { ExpectEditsWriteTheirFields(page, host.Image(), kEdits, kBlocks); });
    EXPECT_EQ(page.MicChannel(), CurveKind::MicB);
}

TEST_F(MicPageTest, RefreshShowsTheImageInEveryControl) {
    OnBothChannels(
        page, [this] { StartAgain(); },
        [this] { ExpectRefreshShowsTheFields(page, host, kEdits, kBlocks); });
}

TEST_F(MicPageTest, LevelAndGateLabelsAndFeedbackItems) {
    const SliderText texts[] = {
        {3003, 3045, 20, "0.0dB"}, {3003, 3045, 0, "-10.0dB"}, {3003, 3045, 40, "10.0dB"},
        {3003, 3045, 21, "0.5dB"}, {3004, 3049, 0, "OFF"},     {3004, 3049, 60, "-18dBV"},
        {3007, 3056, 34, "12dBV"},
    };
    ExpectLabelTexts(page.Controls(), texts);
    QComboBox* feedback = page.Controls().List(1053);
    ASSERT_EQ(feedback->count(), 5);
    EXPECT_EQ(feedback->itemText(0).toStdString(), "OFF");
    EXPECT_EQ(feedback->itemText(4).toStdString(), "FB.EX4");
    const ByteArea micA = host.Image().CurrentMode().Sub(L::mode::kMicA, L::mic::kSize);
    Choose(feedback, 4);
    EXPECT_EQ(micA.Get(L::mic::kFeedback), 4);
    Choose(feedback, 0);
    EXPECT_EQ(micA.Get(L::mic::kFeedback), 0);
}

TEST_F(MicPageTest, EasyModeGreysExactlyTheListedControls) {
    // The exciter frequency sliders stay enabled, their edits do not.
    const std::set<int> greyed = {1064, 3005, 3051, 3006, 3053, 3007, 3056, 3008, 3058,
                                  3009, 3060, 3010, 3062, 1022, 1023, 3020, 3021};
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        for (const ControlRow& row : page.Controls().Table()) {
            if (row.id == ChannelEqPage::kChannelAButton ||
                row.id == ChannelEqPage::kChannelBButton) {
                continue;  // the sync state decides these
            }
            const bool enabled = page.Controls().Control(row.id)->isEnabled();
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
    const Expect expects[] = {
        {true, 1, 3044, "话筒电平"},      {false, 1, 3044, "Mic Level"},
        {true, 1, 3046, "啸叫抑制"},      {false, 1, 3046, "Feedback"},
        {true, 1, 3054, "压限器"},        {false, 1, 3054, "Limit"},
        {true, 1, 3066, "谐波量"},        {true, 0, 3066, "低音激励等级"},
        {false, 0, 3071, "High Exciter"}, {false, 1, 3071, "Harmonic"},
    };
    for (const Expect& e : expects) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        page.ApplyMode();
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
}  // namespace orv
