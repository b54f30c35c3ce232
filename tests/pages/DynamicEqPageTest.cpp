// SPDX-License-Identifier: GPL-3.0-or-later
// The dynamic-EQ page against the real image and curve models: what every
// control writes on either music channel and with sync on, what Refresh
// shows (bytes beyond a table too), the sync flag it shares with the music
// page, EQ Reset, the graph's band points, the texts, and easy mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <vector>

#include "controls/ValueLabel.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/EqGraph.h"
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/DynamicEqPage.h"
#include "pages/channel/MusicPage.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
using P = DynamicEqPage;

// Places music A and music B inside the current mode, both of the same size. Field offsets in the
// rows below are relative to a block's start, so one table serves whichever channel the page
// shows.
constexpr ChannelBlocks kBlocks{L::mode::kMusicA, L::mode::kMusicB, L::music::kSize};
constexpr int kNoCheck = kNoHighlightCheck;

// Offset of a band's dynamic-EQ record from the start of a music block, not from the start of the
// mode. Band 2, for instance, begins two record sizes after kDynEq, in music A and music B alike.
constexpr std::size_t Record(int band) {
    return L::music::kDynEq + static_cast<std::size_t>(band) * L::dyneq::kSize;
}

// Every control of the page once. The band's EQ controls highlight their own
// band in the graph; the compressor sliders leave the graph alone. Typing a
// gain of -20 dB stores the lowest raw gain the page allows, 60 (-12 dB).
std::vector<FieldCase> Edits() {
    std::vector<FieldCase> rows;
    for (int n = 0; n < P::kBands; ++n) {
        const std::size_t r = Record(n);
        // Fixes Where::Shown for the whole table. The partner is the id of the second control that
        // shows the same value: the gain slider and gain edit name each other, a compressor slider
        // names its label, and 0 stands where a control has none.
        const auto row = [&](int id, Action action, int value, const char* typed,
                             std::size_t offset, Width width, int partner, int highlight) {
            rows.push_back(
                {id, action, value, typed, Where::Shown, offset, width, partner, highlight});
        };
        row(P::kTypeList + n, Action::Choose, 2, nullptr, r + L::eqband::kType, Width::Byte, 0, n);
        // What is stored is the table index, not the hertz typed, so the expected value goes
        // through FreqToIndex. It is also the one field here that is a word wide; checking it as a
        // byte would miss half of it.
        row(P::kFreqEdit + n, Action::Type, FreqToIndex(1000), "1000", r + L::eqband::kFreq,
            Width::Word, 0, n);
        row(P::kQEdit + n, Action::Type, QToIndex(2.0), "2", r + L::eqband::kQ, Width::Byte, 0, n);
        row(P::kGainSlider + n, Action::Drag, 150, nullptr, r + L::eqband::kGain, Width::Byte,
            P::kGainEdit + n, n);
        // Raw 120 shows as 0.0 and 60 is -12 dB, five raw steps to a dB. On that scale -20 dB
        // would be 120 - 100 = 20, which lies under the floor of 60 and is raised to it.
        row(P::kGainEdit + n, Action::Type, 60, "-20", r + L::eqband::kGain, Width::Byte,
            P::kGainSlider + n, n);
        // 60 is the top of the threshold range, as 40 is of the ratio range further down: larger
        // bytes in the image are shown as these values. The rows thus reach the end of both
        // sliders.
        row(P::kThresholdSlider + n, Action::Drag, 60, nullptr, r + L::dyneq::kThreshold,
            Width::Byte, P::kThresholdLabel + n, kNoCheck);
        row(P::kAttackSlider + n, Action::Drag, 19, nullptr, r + L::dyneq::kAttack, Width::Byte,
            P::kAttackLabel + n, kNoCheck);
        row(P::kReleaseSlider + n, Action::Drag, 3, nullptr, r + L::dyneq::kRelease, Width::Byte,
            P::kReleaseLabel + n, kNoCheck);
        row(P::kRatioSlider + n, Action::Drag, 40, nullptr, r + L::dyneq::kRatio, Width::Byte,
            P::kRatioLabel + n, kNoCheck);
    }
    return rows;
}

class DynamicEqPageTest : public ::testing::Test {
protected:
    // The set-up sits in the constructor rather than in SetUp because DynamicEqFieldRun objects
    // are also built directly, where gtest does not call SetUp. Posted events are delivered here
    // so that a test starts with the page settled.
    DynamicEqPageTest() {
        page.show();
        RunPosted();
    }
    // The start values again, shown on music A.
    void StartAgain() {
        // The order matters: the image gets its bytes first, the curve models are rebuilt from
        // them, and only then does the page show both. The page may still be on music B
        // afterwards, hence the click on Left at the end.
        host.Image().LoadDefaults();
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
        if (page.Channel() != P::kCurveA) Click(Button(P::kLeftButton));
    }
    BitmapButton* Button(int id) const { return page.Controls().Button(id); }
    // Returns a view of the live image, not a copy: Set on the result changes the image, and a
    // later Get sees what the page has written since. Use Bytes to keep a state for comparison.
    ByteArea Block(bool b) const {
        return host.Image().CurrentMode().Sub(b ? L::mode::kMusicB : L::mode::kMusicA,
                                              L::music::kSize);
    }
    // Copies the bytes out, so a snapshot taken before an action can be compared with the live
    // block after it. The vector is sized first because its size sets how much is read.
    static std::vector<std::uint8_t> Bytes(const ByteArea& area) {
        std::vector<std::uint8_t> bytes(area.size());
        area.Read(0, bytes);
        return bytes;
    }
    std::string LabelText(int id) const { return page.Controls().Label(id)->Text().toStdString(); }
    // Presses band n's point in the graph and drags it up and right.
    void DragBandPoint(CurveKind kind, int n) {
        // The handle's place is asked of the model each time, so the drag starts on the point
        // wherever earlier edits left it. The kind must be the channel shown, since the mouse
        // events go to the page's one graph.
        const Rect handle = host.Models().Model(kind)->GetAt(n)->HandleRect();
        const QPointF centre((handle.left + handle.right) / 2.0,
                             (handle.top + handle.bottom) / 2.0);
        Move(&page.Graph(), centre);
        Press(&page.Graph(), centre);
        // Widget coordinates grow downwards, so -20 moves the point up and raises its gain, while
        // +30 raises its frequency.
        Move(&page.Graph(), centre + QPointF(30, -20));
        Release(&page.Graph(), centre + QPointF(30, -20));
        // The graph's reports to the page are posted; without this the controls would still show
        // the values from before the drag.
        RunPosted();
    }

    // Mutable so that const helpers such as Block can reach the image through it. It must stay
    // declared before the page, which is built from it and has to be destroyed first.
    mutable PageTestOwner host;
    DynamicEqPage page{host};
};

// The page's edit table, which PageFieldsTest runs over the page catalogue.
class DynamicEqFieldRun : public DynamicEqPageTest {
public:
    // gtest declares TestBody pure virtual. This empty override makes the class concrete, so it
    // can be created outside a TEST_F and its methods called by hand.
    void TestBody() override {}

    // Runs the same rows on music A and then, from the start values again, on music B. Each pass
    // takes a snapshot of the other channel first, so a write that lands in the wrong block shows
    // up even if the right field was written too.
    void EveryControlWritesExactlyItsFieldOnEitherChannel() {
        const std::vector<FieldCase> rows = Edits();
        const std::vector<std::uint8_t> b = Bytes(Block(true));
        ExpectEditsWriteTheirFields(page, host.Image(), rows, kBlocks);
        EXPECT_EQ(Bytes(Block(true)), b) << "music B is untouched while music A is shown";

        StartAgain();
        Click(Button(P::kRightButton));
        ASSERT_EQ(page.Channel(), P::kCurveB);
        EXPECT_EQ(page.Graph().Kind(), P::kCurveB);
        const std::vector<std::uint8_t> a = Bytes(Block(false));
        ExpectEditsWriteTheirFields(page, host.Image(), rows, kBlocks);
        EXPECT_EQ(Bytes(Block(false)), a);
        for (int n = 0; n < P::kBands; ++n) {
            // The 1 comes from the defaults loaded by StartAgain, and no row of Edits covers this
            // byte, so any other value means an edit spilled past its field.
            EXPECT_EQ(Block(true).Get(Record(n) + L::dyneq::kLast), 1) << "byte 9 is never touched";
        }
    }

    void RefreshShowsTheImageInEveryControl() {
        const std::vector<FieldCase> rows = Edits();
        ExpectRefreshShowsTheFields(page, host, rows, kBlocks);
        StartAgain();
        Click(Button(P::kRightButton));
        ExpectRefreshShowsTheFields(page, host, rows, kBlocks);
    }
};

TEST_F(DynamicEqPageTest, WithSyncOnEveryEditLandsInMusicAAndRightIsDisabled) {
    // Music B is shown first so that the switch back to music A is a visible effect of sync;
    // starting on A, the check would pass without it.
    Click(Button(P::kRightButton));
    Click(Button(P::kSyncButton));
    EXPECT_EQ(host.Image().CurrentMode().Get(L::mode::kMusicLink), 1);
    EXPECT_EQ(page.Channel(), P::kCurveA) << "sync shows music A";
    EXPECT_EQ(page.Graph().Kind(), P::kCurveA);
    EXPECT_TRUE(Button(P::kSyncButton)->GetChecked());
    for (int id : {P::kLeftButton, P::kRightButton}) {
        EXPECT_FALSE(Button(id)->isEnabled());
        EXPECT_FALSE(Button(id)->GetChecked());
    }
    // A click on the disabled button must do nothing, so the page stays on music A.
    Click(Button(P::kRightButton));
    EXPECT_EQ(page.Channel(), P::kCurveA);

    // While the link is on, music B's bytes are left as they were. They take over music A's values
    // when sync is switched off, not with each edit.
    const std::vector<std::uint8_t> b = Bytes(Block(true));
    ExpectEditsWriteTheirFields(page, host.Image(), Edits(), kBlocks);
    EXPECT_EQ(Bytes(Block(true)), b);
}

TEST_F(DynamicEqPageTest, ALinkThatArrivesWithTheImageShowsMusicA) {
    Click(Button(P::kRightButton));
    // The flag is written straight into the image, past the Sync button, so Refresh alone has to
    // notice it and leave music B.
    host.Image().CurrentMode().Set(L::mode::kMusicLink, 1);
    page.Refresh();
    EXPECT_EQ(page.Channel(), P::kCurveA);
    EXPECT_EQ(page.Graph().Kind(), P::kCurveA);
    EXPECT_FALSE(Button(P::kRightButton)->isEnabled());
    // EQ Reset then resets the channel shown, music A.
    Block(true).Set(Record(0) + L::eqband::kGain, 90);
    // A reset writes a gain of 120, so the 90 placed in music B survives only if the reset went to
    // music A.
    Click(Button(P::kResetButton));
    EXPECT_EQ(Block(true).Get(Record(0) + L::eqband::kGain), 90);
}

TEST_F(DynamicEqPageTest, SyncOffCopiesMusicAOntoBAndShowsMusicAWithLeftPressed) {
    Click(Button(P::kSyncButton));
    for (std::size_t i = 0; i < L::music::kSize; ++i) {
        // Neighbouring bytes differ, which exposes a shifted or partial copy. The cast wraps at
        // 256: byte 36 gets 253, byte 37 gets 260 - 256 = 4.
        Block(false).Set(i, static_cast<std::uint8_t>(i * 7 + 1));
    }
    host.Models().RebuildAll();
    page.Refresh();
    const std::vector<std::uint8_t> a = Bytes(Block(false));
    // Guards the test itself: were the blocks equal already, the comparison after the click would
    // prove nothing.
    ASSERT_NE(Bytes(Block(true)), a);

    Click(Button(P::kSyncButton));

    EXPECT_EQ(host.Image().CurrentMode().Get(L::mode::kMusicLink), 0);
    EXPECT_EQ(Bytes(Block(true)), a);
    EXPECT_EQ(Bytes(host.Image().SentMode().Sub(L::mode::kMusicB, L::music::kSize)), a)
        << "the processor copies the channel itself; the copy is not to be sent";
    // The test does not rebuild the models after the click, so this holds only if switching sync
    // off also brings music B's curve up to date.
    EXPECT_EQ(host.Models().Model(P::kCurveB)->GetAt(1)->GetGainRaw(),
              Block(false).Get(Record(1) + L::eqband::kGain))
        << "music B's dynamic-EQ curve reads the copy";
    EXPECT_EQ(page.Channel(), P::kCurveA);
    EXPECT_TRUE(Button(P::kLeftButton)->isEnabled());
    EXPECT_TRUE(Button(P::kLeftButton)->GetChecked());
    EXPECT_TRUE(Button(P::kRightButton)->isEnabled());
    EXPECT_FALSE(Button(P::kRightButton)->GetChecked());
    EXPECT_FALSE(Button(P::kSyncButton)->GetChecked());
}

TEST_F(DynamicEqPageTest, SyncIsTheMusicPagesFlagSoBothPagesShowItAlike) {
    MusicPage music(host);
    Click(Button(P::kSyncButton));
    // Both pages read one flag in the shared image, but a page shows a change made on the other
    // only after its own Refresh.
    music.Refresh();
    EXPECT_TRUE(music.Controls().Button(ChannelEqPage::kSyncButton)->GetChecked());
    Click(music.Controls().Button(ChannelEqPage::kSyncButton));
    page.Refresh();
    EXPECT_FALSE(Button(P::kSyncButton)->GetChecked());
    EXPECT_TRUE(Button(P::kRightButton)->isEnabled());
}

TEST_F(DynamicEqPageTest, ValueLabelsShowTheCompressorTexts) {
    struct Text {
        int slider, label, raw;
        const char* text;
    };
    // The threshold text is the raw value less 48: 0 gives -48dBV, 48 gives 0dBV and 60 gives
    // 12dBV. The other texts come from tables, checked here at a few entries.
    const Text texts[] = {
        {P::kThresholdSlider, P::kThresholdLabel, 0, "-48dBV"},
        {P::kThresholdSlider, P::kThresholdLabel, 60, "12dBV"},
        {P::kThresholdSlider, P::kThresholdLabel, 48, "0dBV"},
        {P::kAttackSlider, P::kAttackLabel, 19, "400ms"},
        {P::kReleaseSlider, P::kReleaseLabel, 7, "Atk X32"},
        {P::kReleaseSlider, P::kReleaseLabel, 0, "Atk X2"},
        {P::kRatioSlider, P::kRatioLabel, 40, "100"},
    };
    for (int n = 0; n < P::kBands; ++n) {
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(t.text) + " band " + std::to_string(n));
            DragSlider(page.Controls().Slider(t.slider + n), t.raw);
            EXPECT_EQ(LabelText(t.label + n), t.text);
        }
    }
}

TEST_F(DynamicEqPageTest, BytesBeyondTheirTablesShowClampedAndStayUntilMoved) {
    // A live view of band 1 in music A, so the reads further down see whatever the page has
    // written in the meantime.
    const ByteArea record = Block(false).Sub(Record(1), L::dyneq::kSize);
    record.Set(L::dyneq::kThreshold, 200);
    record.Set(L::dyneq::kAttack, 50);
    record.Set(L::dyneq::kRelease, 9);
    record.Set(L::dyneq::kRatio, 255);
    // The only byte here that is too low rather than too high: it is shown as 60, the page's
    // lowest gain, while the image keeps 10.
    record.Set(L::eqband::kGain, 10);
    host.Models().RebuildAll();
    page.Refresh();

    EXPECT_EQ(LabelText(P::kThresholdLabel + 1), "12dBV");
    EXPECT_EQ(LabelText(P::kAttackLabel + 1), "400ms");
    EXPECT_EQ(LabelText(P::kReleaseLabel + 1), "Atk X32");
    EXPECT_EQ(LabelText(P::kRatioLabel + 1), "100");
    EXPECT_EQ(page.Controls().Slider(P::kThresholdSlider + 1)->GetPos(), 60);
    EXPECT_EQ(page.Controls().Slider(P::kRatioSlider + 1)->GetPos(), 40);
    EXPECT_EQ(page.Controls().Edit(P::kGainEdit + 1)->Value(), 60);
    EXPECT_EQ(page.Controls().SliderValue(P::kGainSlider + 1), 60);
    EXPECT_EQ(record.Get(L::dyneq::kThreshold), 200) << "showing writes nothing";
    EXPECT_EQ(record.Get(L::eqband::kGain), 10);

    DragSlider(page.Controls().Slider(P::kThresholdSlider + 1), 30);
    EXPECT_EQ(record.Get(L::dyneq::kThreshold), 30);
    EXPECT_EQ(record.Get(L::dyneq::kAttack), 50) << "the other bytes stay until moved";
    EXPECT_EQ(record.Get(L::dyneq::kRatio), 255);
}

TEST_F(DynamicEqPageTest, EqResetSetsTheBandsAndKeepsTheCompressorBytes) {
    for (bool b : {false, true}) {
        for (int n = 0; n < P::kBands; ++n) {
            for (std::size_t i = 0; i < L::dyneq::kSize; ++i) {
                // Byte i of band n holds 30 + 10n + i, so byte 4 of band 2 holds 54. A byte that
                // the reset moved or overwrote no longer fits its own place.
                Block(b).Set(Record(n) + i, static_cast<std::uint8_t>(30 + 10 * n + i));
            }
        }
    }
    host.Models().RebuildAll();
    Click(Button(P::kRightButton));
    const std::vector<std::uint8_t> a = Bytes(Block(false));

    Click(Button(P::kResetButton));

    EXPECT_EQ(Bytes(Block(false)), a) << "music A is untouched";
    // Start frequencies of the three bands in hertz. The image and the edit both hold table
    // indexes, so they are converted before comparing.
    const double hz[P::kBands] = {28.9, 236.0, 4230.0};
    for (int n = 0; n < P::kBands; ++n) {
        SCOPED_TRACE(n);
        const ByteArea r = Block(true).Sub(Record(n), L::dyneq::kSize);
        EXPECT_EQ(r.GetU16(L::eqband::kFreq), FreqToIndex(hz[n]));
        EXPECT_EQ(r.Get(L::eqband::kGain), 120);
        EXPECT_EQ(r.Get(L::eqband::kQ), 10);
        EXPECT_EQ(r.Get(L::eqband::kType), 1);
        // Runs from the threshold to the end of the record, which relies on the EQ fields lying
        // ahead of the compressor fields. The last byte, which has no control, is covered too.
        for (std::size_t i = L::dyneq::kThreshold; i < L::dyneq::kSize; ++i) {
            EXPECT_EQ(r.Get(i), 30 + 10 * n + i) << "compressor byte " << i;
        }
        EXPECT_EQ(page.Controls().Edit(P::kGainEdit + n)->text().toStdString(), "0.0");
        EXPECT_EQ(page.Controls().SliderValue(P::kGainSlider + n), 120);
        EXPECT_EQ(page.Controls().List(P::kTypeList + n)->currentText().toStdString(), "P");
        EXPECT_EQ(page.Controls().Edit(P::kFreqEdit + n)->Value(), FreqToIndex(hz[n]));
    }
    EXPECT_EQ(page.Graph().Kind(), P::kCurveB);
}

TEST_F(DynamicEqPageTest, ABandPointDraggedInTheGraphReloadsThatBandsControls) {
    for (CurveKind kind : {P::kCurveA, P::kCurveB}) {
        if (kind == P::kCurveB) Click(Button(P::kRightButton));
        for (int n = 0; n < P::kBands; ++n) {
            SCOPED_TRACE(std::to_string(KindIndex(kind)) + " band " + std::to_string(n));
            EqFilter* filter = host.Models().Model(kind)->GetAt(n);
            const int gainBefore = filter->GetGainRaw();
            DragBandPoint(kind, n);
            // A drag that missed the handle would leave controls and filter equal anyway, so the
            // test stops here unless the gain really rose.
            ASSERT_GT(filter->GetGainRaw(), gainBefore) << "dragged up";
            EXPECT_EQ(page.Controls().Edit(P::kGainEdit + n)->Value(), filter->GetGainRaw());
            EXPECT_EQ(page.Controls().SliderValue(P::kGainSlider + n), filter->GetGainRaw());
            EXPECT_EQ(page.Controls().Edit(P::kFreqEdit + n)->Value(), filter->GetFreqIndex());
            EXPECT_EQ(page.Controls().Edit(P::kQEdit + n)->Value(), filter->GetQIndex());
            EXPECT_EQ(Block(kind == P::kCurveB).Get(Record(n) + L::eqband::kGain),
                      filter->GetGainRaw());
        }
    }
}

TEST_F(DynamicEqPageTest, EasyModeGreysEveryControlButTheCaptionsAndKeepsTheValues) {
    // Moves one slider off its start value, so that the label comparison below would notice easy
    // mode putting values back to their defaults.
    DragSlider(page.Controls().Slider(P::kAttackSlider + 2), 12);
    std::vector<std::string> fullTexts;
    for (int n = 0; n < P::kBands; ++n) fullTexts.push_back(LabelText(P::kAttackLabel + n));
    int greyed = 0;
    host.fullMode = 0;
    page.ApplyMode();
    for (const ControlRow& row : page.Controls().Table()) {
        const bool caption =
            row.kind == ControlKind::LeftText || row.kind == ControlKind::CentredText;
        EXPECT_EQ(page.Controls().Control(row.id)->isEnabled(), caption) << row.id;
        if (!caption) ++greyed;
    }
    // Five sliders, four value labels and three edits for each of three bands make 15, 12 and 9;
    // with the graph, three lists and five buttons that is 45. The hidden Bypass button counts as
    // well. A control added to the page changes this sum.
    EXPECT_EQ(greyed, 1 + 15 + 12 + 9 + 3 + 5) << "graph, sliders, labels, edits, lists, buttons";
    for (int n = 0; n < P::kBands; ++n) EXPECT_EQ(LabelText(P::kAttackLabel + n), fullTexts[n]);
    EXPECT_EQ(page.Controls().Edit(P::kGainEdit)->text().toStdString(), "0.0");
    // A link that arrives in easy mode leaves the channel buttons grey.
    host.Image().CurrentMode().Set(L::mode::kMusicLink, 1);
    page.Refresh();
    // Clearing the link normally enables Left and Right again. In easy mode that must not happen,
    // so the flag goes on and off with a Refresh after each.
    host.Image().CurrentMode().Set(L::mode::kMusicLink, 0);
    page.Refresh();
    EXPECT_FALSE(Button(P::kRightButton)->isEnabled());

    host.fullMode = 1;
    page.ApplyMode();
    for (const ControlRow& row : page.Controls().Table()) {
        EXPECT_TRUE(page.Controls().Control(row.id)->isEnabled()) << row.id;
    }
}

TEST_F(DynamicEqPageTest, FullModeKeepsTheChannelButtonsDisabledWhileSynced) {
    Click(Button(P::kSyncButton));
    // Left and Right need both full mode and no link, whereas Sync needs full mode only. Full mode
    // comes last so that Sync can be clicked after the loop.
    for (int mode : {0, 1}) {
        host.fullMode = mode;
        page.ApplyMode();
        EXPECT_FALSE(Button(P::kLeftButton)->isEnabled()) << mode;
        EXPECT_FALSE(Button(P::kRightButton)->isEnabled()) << mode;
        EXPECT_EQ(Button(P::kSyncButton)->isEnabled(), mode == 1);
    }
    Click(Button(P::kSyncButton));
    EXPECT_TRUE(Button(P::kLeftButton)->isEnabled());
    EXPECT_TRUE(Button(P::kRightButton)->isEnabled());
}

TEST_F(DynamicEqPageTest, EveryCaptionInBothLanguages) {
    struct Expect {
        int id;
        const char* chinese;
        const char* english;
    };
    // Each id is that of band 0; the captions of bands 1 and 2 follow at id + 1 and id + 2 with
    // the same text.
    const Expect captions[] = {
        {P::kThresholdCaption, "压限启动电平", "Limit Level"},
        {P::kAttackCaption, "压限启动时间(Atk)", "Attack Time(Atk)"},
        {P::kReleaseCaption, "压限释放时间", "Release Time"},
        {P::kRatioCaption, "压缩比例", "Ratio"},
        {P::kTypeCaption, "类型", "Type"},
        {P::kFreqCaption, "频率(Hz)", "Freq(Hz)"},
        {P::kGainCaption, "增益(dB)", "Gain(dB)"},
        {P::kQCaption, "Q值", "Q"},
    };
    const Expect buttons[] = {
        {P::kSyncButton, "同步", "SYNC"},           {P::kLeftButton, "音乐左", "Music Left"},
        {P::kRightButton, "音乐右", "Music Right"}, {P::kResetButton, "EQ 重置", "EQ Reset"},
        {P::kBypassButton, "Bypass", "Bypass"},
    };
    for (bool chinese : {true, false}) {
        host.chinese = chinese;
        page.ApplyLanguage();
        for (const Expect& e : captions) {
            for (int n = 0; n < P::kBands; ++n) {
                // toStdString gives UTF-8, so the Chinese literals match only while this source is
                // saved and compiled as UTF-8.
                EXPECT_EQ(page.Controls().Text(e.id + n)->text().toStdString(),
                          chinese ? e.chinese : e.english)
                    << e.id + n;
            }
        }
        for (const Expect& e : buttons) {
            EXPECT_EQ(Button(e.id)->text().toStdString(), chinese ? e.chinese : e.english);
        }
        for (int n = 0; n < P::kBands; ++n) {
            EXPECT_EQ(page.Controls().Text(P::kBandNumber + n)->text().toStdString(),
                      std::to_string(n + 1));
        }
    }
    EXPECT_TRUE(Button(P::kBypassButton)->isHidden());
    QComboBox* types = page.Controls().List(P::kTypeList);
    // The order of the entries is part of the stored format, since the type byte is the index in
    // this list: a reset writes 1 and the list then shows P.
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(types->itemText(0).toStdString(), "BY");
    EXPECT_EQ(types->itemText(3).toStdString(), "HS");
}

}  // namespace

// Defined outside the unnamed namespace so that other files can call it. Each run gets its own
// temporary object, hence a new host and page, and nothing the first run edits reaches the second.
void test::DynamicEqPageFields() {
    DynamicEqFieldRun().EveryControlWritesExactlyItsFieldOnEitherChannel();
    DynamicEqFieldRun().RefreshShowsTheImageInEveryControl();
}

}  // namespace orv
