// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/MusicPage.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
using P = MusicPage;

// Rows marked Where::Shown count their offset from the block of the channel on screen, and rows
// marked Where::BlockA from music A's block in both rounds. The key row lies in the system block
// and uses neither start.
constexpr ChannelBlocks kBlocks{L::mode::kMusicA, L::mode::kMusicB, L::music::kSize};
constexpr int kNoCheck = kNoHighlightCheck;

// The page has two separate high-pass filters, each with its own slope and frequency. kMainHpf and
// kHpf must not be mixed up: only the rows of the second one carry a highlight number, 15.
constexpr std::size_t kMainHpf = L::music::kMainHighPass + L::crossover::kFreq;
constexpr std::size_t kHpf = L::music::kHighPass + L::crossover::kFreq;
constexpr std::size_t kLpf = L::music::kLowPass + L::crossover::kFreq;
constexpr std::size_t kBass = L::music::kBassExciter;
constexpr std::size_t kTreble = L::music::kTrebleExciter;

// Every control of the page once. Gate and limiter are music A's whichever
// channel is shown; the key is the high nibble of a system byte.
const FieldCase kEdits[] = {
    {P::kKeySlider, Action::Drag, 5, nullptr, Where::System, L::sys::kPitchSensitivity,
     Width::HighNibble, P::kKeyLabel, kNoCheck},
    {P::kMainHighPassList, Action::Choose, 9, nullptr, Where::Shown,
     L::music::kMainHighPass + L::crossover::kSlope, Width::Byte, 0, kNoCheck},
    {P::kMainHighPassSlider, Action::Drag, 200, nullptr, Where::Shown, kMainHpf, Width::Word,
     P::kMainHighPassEdit, kNoCheck},
    {P::kMainHighPassEdit, Action::Type, FreqToIndex(1000), "1000", Where::Shown, kMainHpf,
     Width::Word, P::kMainHighPassSlider, kNoCheck},
    {P::kHighPassList, Action::Choose, 4, nullptr, Where::Shown,
     L::music::kHighPass + L::crossover::kSlope, Width::Byte, 0, 15},
    {P::kHighPassSlider, Action::Drag, 100, nullptr, Where::Shown, kHpf, Width::Word,
     P::kHighPassEdit, 15},
    {P::kHighPassEdit, Action::Type, FreqToIndex(250), "250", Where::Shown, kHpf, Width::Word,
     P::kHighPassSlider, 15},
    {P::kLowPassList, Action::Choose, 6, nullptr, Where::Shown,
     L::music::kLowPass + L::crossover::kSlope, Width::Byte, 0, 16},
    {P::kLowPassSlider, Action::Drag, 300, nullptr, Where::Shown, kLpf, Width::Word,
     P::kLowPassEdit, 16},
    {P::kLowPassEdit, Action::Type, FreqToIndex(8000), "8000", Where::Shown, kLpf, Width::Word,
     P::kLowPassSlider, 16},
    {P::kGateThresholdSlider, Action::Drag, 30, nullptr, Where::BlockA,
     L::music::kGate + L::gate::kThreshold, Width::Byte, P::kGateThresholdLabel, kNoCheck},
    {P::kGateAttackSlider, Action::Drag, 12, nullptr, Where::BlockA,
     L::music::kGate + L::gate::kAttack, Width::Byte, P::kGateAttackLabel, kNoCheck},
    {P::kGateReleaseSlider, Action::Drag, 5, nullptr, Where::BlockA,
     L::music::kGate + L::gate::kRelease, Width::Byte, P::kGateReleaseLabel, kNoCheck},
    {P::kLimiterThresholdSlider, Action::Drag, 20, nullptr, Where::BlockA,
     L::music::kLimiter + L::limiter::kThreshold, Width::Byte, P::kLimiterThresholdLabel, kNoCheck},
    {P::kLimiterAttackSlider, Action::Drag, 9, nullptr, Where::BlockA,
     L::music::kLimiter + L::limiter::kAttack, Width::Byte, P::kLimiterAttackLabel, kNoCheck},
    {P::kLimiterReleaseSlider, Action::Drag, 3, nullptr, Where::BlockA,
     L::music::kLimiter + L::limiter::kRelease, Width::Byte, P::kLimiterReleaseLabel, kNoCheck},
    {P::kLimiterRatioSlider, Action::Drag, 33, nullptr, Where::BlockA,
     L::music::kLimiter + L::limiter::kRatio, Width::Byte, P::kLimiterRatioLabel, kNoCheck},
    {P::kBassFreqSlider, Action::Drag, 150, nullptr, Where::Shown, kBass + L::exciter::kFreq,
     Width::Word, P::kBassFreqEdit, kNoCheck},
    {P::kBassFreqEdit, Action::Type, FreqToIndex(60), "60", Where::Shown, kBass + L::exciter::kFreq,
     Width::Word, P::kBassFreqSlider, kNoCheck},
    {P::kBassHarmonicsList, Action::Choose, 7, nullptr, Where::Shown,
     kBass + L::exciter::kHarmonics, Width::Byte, 0, kNoCheck},
    {P::kBassTimbreList, Action::Choose, 2, nullptr, Where::Shown, kBass + L::exciter::kTimbre,
     Width::Byte, 0, kNoCheck},
    {P::kTrebleFreqSlider, Action::Drag, 320, nullptr, Where::Shown, kTreble + L::exciter::kFreq,
     Width::Word, P::kTrebleFreqEdit, kNoCheck},
    {P::kTrebleFreqEdit, Action::Type, FreqToIndex(12000), "12000", Where::Shown,
     kTreble + L::exciter::kFreq, Width::Word, P::kTrebleFreqSlider, kNoCheck},
    {P::kTrebleHarmonicsList, Action::Choose, 8, nullptr, Where::Shown,
     kTreble + L::exciter::kHarmonics, Width::Byte, 0, kNoCheck},
    {P::kTrebleTimbreList, Action::Choose, 1, nullptr, Where::Shown, kTreble + L::exciter::kTimbre,
     Width::Byte, 0, kNoCheck},
    {P::kBypassButton, Action::Click, 1, nullptr, Where::Shown, L::music::kEqBypass, Width::Byte, 0,
     kNoCheck},
};

class MusicPageTest : public ::testing::Test {
protected:
    // StartAgain() runs before the page is shown, so even a test that never calls it again begins
    // with the prepared key byte and a page refreshed from it.
    MusicPageTest() {
        StartAgain();
        page.show();
        RunPosted();
    }
    // The start values again, shown.
    void StartAgain() {
        // Loading the defaults must come before the key byte is set, because it would otherwise
        // overwrite that byte. The models are rebuilt only once the image is complete, and the
        // refresh comes last so that the page shows the final values.
        host.Image().LoadDefaults();
        // A low nibble that the key control must keep.
        host.Image().SystemBlock().Set(L::sys::kPitchSensitivity, 0xE3);
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    // The switch goes through a click on the button, as a user would do it, so the page's own
    // handling of the change is part of the test.
    void ShowRight() { Click(page.Controls().Button(ChannelEqPage::kChannelBButton)); }

    // The host is declared before the page because the page is constructed from it and must be
    // destroyed before it.
    PageTestOwner host;
    MusicPage page{host};
};

// The page's edit table, which PageFieldsTest runs over the page catalogue.
class MusicFieldRun : public MusicPageTest {
public:
    // Gives the pure virtual TestBody a body, so the class can be created directly. The test
    // runner does not drive such an object, and only the constructor prepares it.
    void TestBody() override {}

    // Every control writes exactly its field, on either channel.
    void EveryControlWritesExactlyItsField() {
        OnBothChannels(
            page, [this] { StartAgain(); },
            [this] {
                // The gate and limiter rows name block A, so in the round for the right channel
                // these edits are still expected in the left channel's block.
                ExpectEditsWriteTheirFields(page, host.Image(), kEdits, kBlocks);
                // StartAgain() sets the byte to 0xE3 and the key row drags its slider to 5. The
                // high nibble E becomes 5 and the low nibble 3 stays, which gives 0x53. A control
                // that wrote the whole byte would lose the 3.
                EXPECT_EQ(host.Image().SystemBlock().Get(L::sys::kPitchSensitivity), 0x53)
                    << "the key keeps the low nibble";
            });
        // Ending on music B confirms that the second round ran on the other channel.
        EXPECT_EQ(page.MusicChannel(), CurveKind::MusicB);
    }

    // Reads the same table the other way, from image to control. With the right channel shown, the
    // gate and limiter controls must still show block A's values, while the rows marked Shown
    // follow the right channel.
    void RefreshShowsTheImageInEveryControl() {
        OnBothChannels(
            page, [this] { StartAgain(); },
            [this] { ExpectRefreshShowsTheFields(page, host, kEdits, kBlocks); });
    }
};

TEST_F(MusicPageTest, ValueLabelsShowKeyGateAndLimiterTexts) {
    const SliderText texts[] = {
        {P::kKeySlider, P::kKeyLabel, 7, "0"},
        {P::kKeySlider, P::kKeyLabel, 0, "-7"},
        {P::kKeySlider, P::kKeyLabel, 14, "7"},
        {P::kGateThresholdSlider, P::kGateThresholdLabel, 0, "OFF"},
        {P::kGateThresholdSlider, P::kGateThresholdLabel, 60, "-18dBV"},
        {P::kGateThresholdSlider, P::kGateThresholdLabel, 1, "-77dBV"},
        {P::kLimiterThresholdSlider, P::kLimiterThresholdLabel, 22, "0dBV"},
        {P::kLimiterThresholdSlider, P::kLimiterThresholdLabel, 0, "-22dBV"},
        {P::kGateAttackSlider, P::kGateAttackLabel, 19, "400ms"},
        {P::kGateReleaseSlider, P::kGateReleaseLabel, 7, "Atk X32"},
        {P::kLimiterRatioSlider, P::kLimiterRatioLabel, 40, "100"},
    };
    // The key is the position minus 7, so 0 gives -7 and 14 gives 7 with no plus sign. The limiter
    // threshold is the position minus 22. The gate threshold is the position minus 78, so 1 gives
    // -77dBV and 60 gives -18dBV, but position 0 reads OFF and not -78dBV.
    ExpectLabelTexts(page.Controls(), texts);
}

TEST_F(MusicPageTest, GateAndLimiterStayOnTheLeftChannelWhileTheRightIsShown) {
    // The right channel must be on screen before the drag. With the left one shown, a write to
    // block A would be correct even for a control that follows the channel.
    ShowRight();
    DragSlider(page.Controls().Slider(P::kLimiterThresholdSlider), 10);
    const ByteArea mode = host.Image().CurrentMode();
    // The bare limiter offset is used here without L::limiter::kThreshold, so the test relies on
    // the threshold being the first byte of the limiter block.
    EXPECT_EQ(mode.Get(L::mode::kMusicA + L::music::kLimiter), 10);
    // This tells the two blocks apart only as long as B's default threshold is not 10. If the
    // defaults change to that value, drag to another position.
    EXPECT_NE(mode.Get(L::mode::kMusicB + L::music::kLimiter), 10);
    // Refresh of the right channel shows A's limiter, not B's.
    mode.Set(L::mode::kMusicB + L::music::kLimiter, 30);
    // The 30 was written straight into the image, so the controls are asked to read it again. B
    // now holds 30 and A holds 10, and a slider that followed the channel shown would move to 30.
    page.Refresh();
    EXPECT_EQ(page.Controls().Slider(P::kLimiterThresholdSlider)->GetPos(), 10);
}

TEST_F(MusicPageTest, EasyModeGreysExactlyTheListedControls) {
    // Unlike on the mic page, the exciter frequency sliders are greyed here together with their
    // edits, and so are the main high-pass controls. The gate threshold is left out on purpose of
    // the check: it must stay usable in easy mode.
    const std::set<int> greyed = {P::kSyncButton,
                                  P::kMainHighPassSlider,
                                  P::kMainHighPassList,
                                  P::kMainHighPassEdit,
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
                                  P::kBassFreqSlider,
                                  P::kBassFreqEdit,
                                  P::kTrebleFreqSlider,
                                  P::kTrebleFreqEdit,
                                  P::kBassTimbreList,
                                  P::kTrebleTimbreList};
    // The sequence tests both changes, easy to full and full to easy, on one page. A mode that
    // only ever disabled controls would fail in the middle round.
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        for (const ControlRow& row : page.Controls().Table()) {
            const bool enabled = page.Controls().Control(row.id)->isEnabled();
            if (row.id == ChannelEqPage::kChannelAButton ||
                row.id == ChannelEqPage::kChannelBButton)
                continue;  // the sync state decides these
            // The main high-pass list is in the set, so mode 0 expects false || !1, which is
            // disabled. The ordinary high-pass list is not, so it gives false || !0 and stays
            // enabled.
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
        {true, 1, P::kKeyCaption, "音乐变调"},
        {false, 1, P::kKeyCaption, "Key Control"},
        {true, 1, P::kLimiterAttackCaption, "压限启动时间(Atk)"},
        {false, 1, P::kMainHighPassCaption, "MainMusic HPF"},
        {true, 1, P::kBassHarmonicsCaption, "谐波量"},
        {true, 0, P::kBassHarmonicsCaption, "低音激励等级"},
        {false, 1, P::kTrebleHarmonicsCaption, "Harmonic"},
        {false, 0, P::kTrebleHarmonicsCaption, "High Exciter"},
        {true, 0, P::kTrebleHarmonicsCaption, "高音激励等级"},
        {false, 0, P::kBassTimbreCaption, "Timbre"},
        {true, 1, P::kFreqRowCaption, "频率(Hz)"},
        {false, 1, P::kQRowCaption, "Q"},
    };
    // Buttons have a table of their own because they are looked up with Button(), while the
    // captions above are looked up with Text().
    const Expect buttons[] = {
        {true, 1, P::kSyncButton, "同步"},         {false, 1, P::kSyncButton, "SYNC"},
        {true, 1, P::kChannelAButton, "音乐左"},   {false, 1, P::kChannelBButton, "Music Right"},
        {true, 1, P::kResetButton, "EQ 重置"},     {true, 1, P::kBypassButton, "EQ Bypass"},
        {false, 0, P::kBypassButton, "EQ Bypass"},
    };
    // Every row sets both language and mode before it reads the text, so rows can be added or
    // moved without regard to their neighbours.
    for (const Expect& e : expects) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        page.ApplyMode();
        EXPECT_EQ(page.Controls().Text(e.id)->text().toStdString(), e.text) << e.id;
    }
    // ApplyMode() is left out here, so ApplyLanguage() alone has to set the button texts. The EQ
    // Bypass text is the same in both languages and both modes.
    for (const Expect& e : buttons) {
        host.chinese = e.chinese;
        host.fullMode = e.mode;
        page.ApplyLanguage();
        EXPECT_EQ(page.Controls().Button(e.id)->text().toStdString(), e.text) << e.id;
    }
    // The mode alone switches the harmonics captions, in the language shown.
    host.chinese = false;
    // The language is applied while the mode is still full, which gives the caption its full-mode
    // text. Only ApplyMode() follows the change to easy mode, so the expected "Low Exciter" can
    // come from that call alone.
    host.fullMode = 1;
    page.ApplyLanguage();
    host.fullMode = 0;
    page.ApplyMode();
    EXPECT_EQ(page.Controls().Text(P::kBassHarmonicsCaption)->text().toStdString(), "Low Exciter");
}

TEST_F(MusicPageTest, ListsOfferTheSlopesAndDigits) {
    QComboBox* slopes = page.Controls().List(P::kHighPassList);
    // The count is asserted before item 12 is read, since the thirteen slopes have the indexes 0
    // to 12. The index is also what the image stores, so the order of the items is part of the
    // data format.
    ASSERT_EQ(slopes->count(), 13);
    EXPECT_EQ(slopes->itemText(0).toStdString(), "ByPass");
    EXPECT_EQ(slopes->itemText(12).toStdString(), "36dBLink-Riley");
    QComboBox* digits = page.Controls().List(P::kBassHarmonicsList);
    // Ten items make each digit equal to its own index, so choosing "9" means index 9.
    ASSERT_EQ(digits->count(), 10);
    EXPECT_EQ(digits->itemText(9).toStdString(), "9");
    // A language switch keeps the item chosen.
    Choose(slopes, 5);
    host.chinese = true;
    page.ApplyLanguage();
    // If a language switch fills the list anew, the selection has to be put back afterwards;
    // otherwise the index would no longer be 5.
    EXPECT_EQ(slopes->currentIndex(), 5);
}

}  // namespace

// Each line builds and destroys its own fixture, so the refresh check does not inherit the edits
// or the right channel left by the first one.
void test::MusicPageFields() {
    MusicFieldRun().EveryControlWritesExactlyItsField();
    MusicFieldRun().RefreshShowsTheImageInEveryControl();
}

}  // namespace orv
