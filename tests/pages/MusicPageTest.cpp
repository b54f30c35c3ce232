// The music page against the real image and curve models: what every control
// writes, what Refresh shows, the texts of its value labels, the language and
// the easy mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <set>

#include "controls/ValueLabel.h"
#include "dsp/ValueConversion.h"
#include "eqview/EqGraph.h"
#include "link/ImageLayout.h"
#include "pages/MusicPage.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestHost.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;

constexpr ChannelBlocks kBlocks{L::mode::kMusicA, L::mode::kMusicB, L::music::kSize};
constexpr int kNoCheck = kNoHighlightCheck;

constexpr std::size_t kMainHpf = L::music::kMainHighPass + L::crossover::kFreq;
constexpr std::size_t kHpf = L::music::kHighPass + L::crossover::kFreq;
constexpr std::size_t kLpf = L::music::kLowPass + L::crossover::kFreq;
constexpr std::size_t kBass = L::music::kBassExciter;
constexpr std::size_t kTreble = L::music::kTrebleExciter;

// Every control of the page once. Gate and limiter are music A's whichever
// channel is shown; the key is the high nibble of a system byte.
const FieldCase kEdits[] = {
    {1387, Action::Drag, 5, nullptr, Where::System, L::sys::kPitchSensitivity, Width::HighNibble,
     1386, kNoCheck},
    {1055, Action::Choose, 9, nullptr, Where::Shown, L::music::kMainHighPass + L::crossover::kSlope,
     Width::Byte, 0, kNoCheck},
    {1069, Action::Drag, 200, nullptr, Where::Shown, kMainHpf, Width::Word, 1022, kNoCheck},
    {1022, Action::Type, FreqToIndex(1000), "1000", Where::Shown, kMainHpf, Width::Word, 1069,
     kNoCheck},
    {1053, Action::Choose, 4, nullptr, Where::Shown, L::music::kHighPass + L::crossover::kSlope,
     Width::Byte, 0, 15},
    {1076, Action::Drag, 100, nullptr, Where::Shown, kHpf, Width::Word, 1023, 15},
    {1023, Action::Type, FreqToIndex(250), "250", Where::Shown, kHpf, Width::Word, 1076, 15},
    {1054, Action::Choose, 6, nullptr, Where::Shown, L::music::kLowPass + L::crossover::kSlope,
     Width::Byte, 0, 16},
    {1079, Action::Drag, 300, nullptr, Where::Shown, kLpf, Width::Word, 1024, 16},
    {1024, Action::Type, FreqToIndex(8000), "8000", Where::Shown, kLpf, Width::Word, 1079, 16},
    {1047, Action::Drag, 30, nullptr, Where::BlockA, L::music::kGate + L::gate::kThreshold,
     Width::Byte, 1046, kNoCheck},
    {1050, Action::Drag, 12, nullptr, Where::BlockA, L::music::kGate + L::gate::kAttack,
     Width::Byte, 1049, kNoCheck},
    {1080, Action::Drag, 5, nullptr, Where::BlockA, L::music::kGate + L::gate::kRelease,
     Width::Byte, 1052, kNoCheck},
    {1038, Action::Drag, 20, nullptr, Where::BlockA, L::music::kLimiter + L::limiter::kThreshold,
     Width::Byte, 1037, kNoCheck},
    {1081, Action::Drag, 9, nullptr, Where::BlockA, L::music::kLimiter + L::limiter::kAttack,
     Width::Byte, 1039, kNoCheck},
    {1041, Action::Drag, 3, nullptr, Where::BlockA, L::music::kLimiter + L::limiter::kRelease,
     Width::Byte, 1040, kNoCheck},
    {1042, Action::Drag, 33, nullptr, Where::BlockA, L::music::kLimiter + L::limiter::kRatio,
     Width::Byte, 1043, kNoCheck},
    {1084, Action::Drag, 150, nullptr, Where::Shown, kBass + L::exciter::kFreq, Width::Word, 1293,
     kNoCheck},
    {1293, Action::Type, FreqToIndex(60), "60", Where::Shown, kBass + L::exciter::kFreq,
     Width::Word, 1084, kNoCheck},
    {1025, Action::Choose, 7, nullptr, Where::Shown, kBass + L::exciter::kHarmonics, Width::Byte, 0,
     kNoCheck},
    {1030, Action::Choose, 2, nullptr, Where::Shown, kBass + L::exciter::kTimbre, Width::Byte, 0,
     kNoCheck},
    {1085, Action::Drag, 320, nullptr, Where::Shown, kTreble + L::exciter::kFreq, Width::Word, 1294,
     kNoCheck},
    {1294, Action::Type, FreqToIndex(12000), "12000", Where::Shown, kTreble + L::exciter::kFreq,
     Width::Word, 1085, kNoCheck},
    {1026, Action::Choose, 8, nullptr, Where::Shown, kTreble + L::exciter::kHarmonics, Width::Byte,
     0, kNoCheck},
    {1031, Action::Choose, 1, nullptr, Where::Shown, kTreble + L::exciter::kTimbre, Width::Byte, 0,
     kNoCheck},
    {1068, Action::Click, 1, nullptr, Where::Shown, L::music::kEqBypass, Width::Byte, 0, kNoCheck},
};

class MusicPageTest : public ::testing::Test {
protected:
    MusicPageTest() {
        StartAgain();
        page.show();
        RunPosted();
    }
    // The start values again, shown.
    void StartAgain() {
        host.Image().LoadDefaults();
        // A low nibble that the key control must keep.
        host.Image().SystemBlock().Set(L::sys::kPitchSensitivity, 0xE3);
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    void ShowRight() { Click(page.Controls().Button(ChannelEqPage::kChannelBButton)); }

    PageTestHost host;
    MusicPage page{host};
};

TEST_F(MusicPageTest, EveryControlWritesExactlyItsFieldOnEitherChannel) {
    OnBothChannels(
        page, [this] { StartAgain(); },
        [this] {
            ExpectEditsWriteTheirFields(page, host.Image(), kEdits, kBlocks);
            EXPECT_EQ(host.Image().SystemBlock().Get(L::sys::kPitchSensitivity), 0x53)
                << "the key keeps the low nibble";
        });
    EXPECT_EQ(page.MusicChannel(), CurveKind::MusicB);
}

TEST_F(MusicPageTest, RefreshShowsTheImageInEveryControl) {
    OnBothChannels(
        page, [this] { StartAgain(); },
        [this] { ExpectRefreshShowsTheFields(page, host, kEdits, kBlocks); });
}

TEST_F(MusicPageTest, ValueLabelsShowKeyGateAndLimiterTexts) {
    const SliderText texts[] = {
        {1387, 1386, 7, "0"},       {1387, 1386, 0, "-7"},      {1387, 1386, 14, "7"},
        {1047, 1046, 0, "OFF"},     {1047, 1046, 60, "-18dBV"}, {1047, 1046, 1, "-77dBV"},
        {1038, 1037, 22, "0dBV"},   {1038, 1037, 0, "-22dBV"},  {1050, 1049, 19, "400ms"},
        {1080, 1052, 7, "Atk X32"}, {1042, 1043, 40, "100"},
    };
    ExpectLabelTexts(page.Controls(), texts);
}

TEST_F(MusicPageTest, GateAndLimiterStayOnTheLeftChannelWhileTheRightIsShown) {
    ShowRight();
    DragSlider(page.Controls().Slider(1038), 10);
    const ByteArea mode = host.Image().CurrentMode();
    EXPECT_EQ(mode.Get(L::mode::kMusicA + L::music::kLimiter), 10);
    EXPECT_NE(mode.Get(L::mode::kMusicB + L::music::kLimiter), 10);
    // Refresh of the right channel shows A's limiter, not B's.
    mode.Set(L::mode::kMusicB + L::music::kLimiter, 30);
    page.Refresh();
    EXPECT_EQ(page.Controls().Slider(1038)->GetPos(), 10);
}

TEST_F(MusicPageTest, EasyModeGreysExactlyTheListedControls) {
    const std::set<int> greyed = {1064, 1069, 1055, 1022, 1050, 1049, 1080, 1052, 1038, 1037, 1081,
                                  1039, 1041, 1040, 1042, 1043, 1084, 1293, 1085, 1294, 1030, 1031};
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        for (const ControlRow& row : page.Controls().Table()) {
            const bool enabled = page.Controls().Control(row.id)->isEnabled();
            if (row.id == ChannelEqPage::kChannelAButton ||
                row.id == ChannelEqPage::kChannelBButton)
                continue;  // the sync state decides these
            EXPECT_EQ(enabled, mode == 1 || !greyed.count(row.id)) << row.id << " mode " << mode;
        }
    }
}

TEST_F(MusicPageTest, LanguageAndModeChooseTheTexts) {
    struct Expect {
        bool chinese;
        int mode;
        int id;
        const char* text;
    };
    const Expect expects[] = {
        {true, 1, 1385, "音乐变调"},
        {false, 1, 1385, "Key Control"},
        {true, 1, 1034, "压限启动时间(Atk)"},
        {false, 1, 1070, "MainMusic HPF"},
        {true, 1, 1058, "谐波量"},
        {true, 0, 1058, "低音激励等级"},
        {false, 1, 1061, "Harmonic"},
        {false, 0, 1061, "High Exciter"},
        {true, 0, 1061, "高音激励等级"},
        {false, 0, 1059, "Timbre"},
        {true, 1, 1392, "频率(Hz)"},
        {false, 1, 1393, "Q"},
    };
    const Expect buttons[] = {
        {true, 1, 1064, "同步"},         {false, 1, 1064, "SYNC"},   {true, 1, 1065, "音乐左"},
        {false, 1, 1066, "Music Right"}, {true, 1, 1067, "EQ 重置"}, {true, 1, 1068, "EQ Bypass"},
        {false, 0, 1068, "EQ Bypass"},
    };
    for (const Expect& e : expects) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        page.ApplyMode();
        EXPECT_EQ(page.Controls().Text(e.id)->text().toStdString(), e.text) << e.id;
    }
    for (const Expect& e : buttons) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        EXPECT_EQ(page.Controls().Button(e.id)->text().toStdString(), e.text) << e.id;
    }
    // The mode alone switches the harmonics captions, in the language shown.
    host.chinese = false;
    host.fullMode = 1;
    page.ApplyLanguage();
    host.fullMode = 0;
    page.ApplyMode();
    EXPECT_EQ(page.Controls().Text(1058)->text().toStdString(), "Low Exciter");
}

TEST_F(MusicPageTest, ListsOfferTheSlopesAndDigits) {
    QComboBox* slopes = page.Controls().List(1053);
    ASSERT_EQ(slopes->count(), 13);
    EXPECT_EQ(slopes->itemText(0).toStdString(), "ByPass");
    EXPECT_EQ(slopes->itemText(12).toStdString(), "36dBLink-Riley");
    QComboBox* digits = page.Controls().List(1025);
    ASSERT_EQ(digits->count(), 10);
    EXPECT_EQ(digits->itemText(9).toStdString(), "9");
    // A language switch keeps the item chosen.
    Choose(slopes, 5);
    host.chinese = true;
    page.ApplyLanguage();
    EXPECT_EQ(slopes->currentIndex(), 5);
}

}  // namespace
}  // namespace orv
