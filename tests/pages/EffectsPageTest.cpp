// SPDX-License-Identifier: GPL-3.0-or-later
// The effects tab against the real image and curve models: the host's three
// buttons and the graph's reports, what every control of the echo page (on
// echo A and on echo B) and of the reverb page writes, what Refresh shows
// (times beyond a slider's range included), the time labels, the language
// and the easy mode.
#include <gtest/gtest.h>

#include <QLabel>
#include <set>

#include "controls/ValueLabel.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestOwner.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/effects/ReverbPage.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
namespace E = layout::echo;
namespace R = layout::reverb;

// An effect's fields are given as offsets within its block, and these entries say where the blocks
// lie in the mode area. Echo A and echo B share one layout, so a single edit table serves both.
// The reverb has one block, hence the same offset twice.
constexpr ChannelBlocks kEchoBlocks{L::mode::kEchoA, L::mode::kEchoB, E::kSize};
constexpr ChannelBlocks kReverbBlocks{L::mode::kReverb, L::mode::kReverb, R::kSize};
// For rows whose control belongs to no element of the curve, such as levels, times and on/off
// buttons, so that no graph highlight is expected after the edit.
constexpr int kNoCheck = kNoHighlightCheck;
// Elements of a seven-band curve: the bands, then high-pass and low-pass.
constexpr int kHighPass = 7;
// Without a prefix, kHighPass and kLowPass are element numbers on the curve. E::kHighPass and
// R::kHighPass are byte offsets in an effect block. The edit tables use both kinds in one row, so
// a dropped prefix still compiles but tests something else.
constexpr int kLowPass = 8;

// These four are offsets within a small group and mean nothing alone: the wet level of echo B lies
// at L::mode::kEchoB + E::kVolume + kLevel in the mode area, and at E::kVolume + kLevel in the
// effect's own block.
constexpr std::size_t kLevel = L::mixsend::kLevel;
constexpr std::size_t kButton = L::mixsend::kButton;
constexpr std::size_t kSlope = L::crossover::kSlope;
constexpr std::size_t kFreq = L::crossover::kFreq;

// Every control of the echo page once. The pre-delay slider moves in 1 ms
// steps (the field in 0.1 ms), the delay slider in 2 ms steps.
const FieldCase kEchoEdits[] = {
    {EchoPage::kWetSlider, Action::Drag, 64, nullptr, Where::Shown, E::kVolume + kLevel,
     Width::Byte, EchoPage::kWetLabel, kNoCheck},
    {EchoPage::kWetButton, Action::Click, 1, nullptr, Where::Shown, E::kVolume + kButton,
     Width::Byte, 0, kNoCheck},
    {EchoPage::kDrySlider, Action::Drag, 45, nullptr, Where::Shown, E::kDirect + kLevel,
     Width::Byte, EchoPage::kDryLabel, kNoCheck},
    {EchoPage::kDryButton, Action::Click, 1, nullptr, Where::Shown, E::kDirect + kButton,
     Width::Byte, 0, kNoCheck},
    {EchoPage::kHighPassList, Action::Choose, 4, nullptr, Where::Shown, E::kHighPass + kSlope,
     Width::Byte, 0, kHighPass},
    {EchoPage::kHighPassSlider, Action::Drag, 100, nullptr, Where::Shown, E::kHighPass + kFreq,
     Width::Word, EchoPage::kHighPassEdit, kHighPass},
    {EchoPage::kHighPassEdit, Action::Type, FreqToIndex(250), "250", Where::Shown,
     E::kHighPass + kFreq, Width::Word, EchoPage::kHighPassSlider, kHighPass},
    {EchoPage::kLowPassList, Action::Choose, 6, nullptr, Where::Shown, E::kLowPass + kSlope,
     Width::Byte, 0, kLowPass},
    {EchoPage::kLowPassSlider, Action::Drag, 300, nullptr, Where::Shown, E::kLowPass + kFreq,
     Width::Word, EchoPage::kLowPassEdit, kLowPass},
    {EchoPage::kLowPassEdit, Action::Type, FreqToIndex(8000), "8000", Where::Shown,
     E::kLowPass + kFreq, Width::Word, EchoPage::kLowPassSlider, kLowPass},
    {EchoPage::kPreDelaySlider, Action::Drag, 150, nullptr, Where::Shown, E::kPreDelay, Width::Word,
     EchoPage::kPreDelayLabel, kNoCheck, 10},
    {EchoPage::kRightPreDelaySlider, Action::Drag, 50, nullptr, Where::Shown, E::kRightPreDelay,
     Width::Word, EchoPage::kRightPreDelayLabel, kNoCheck},
    {EchoPage::kDelaySlider, Action::Drag, 250, nullptr, Where::Shown, E::kDelay, Width::Word,
     EchoPage::kDelayLabel, kNoCheck, 20},
    {EchoPage::kRightDelaySlider, Action::Drag, 100, nullptr, Where::Shown, E::kRightDelay,
     Width::Word, EchoPage::kRightDelayLabel, kNoCheck},
    {EchoPage::kRepeatSlider, Action::Drag, 90, nullptr, Where::Shown, E::kRepeat, Width::Byte,
     EchoPage::kRepeatLabel, kNoCheck},
    {EchoPage::kBypassButton, Action::Click, 1, nullptr, Where::Shown, E::kEqBypass, Width::Byte, 0,
     kNoCheck},
};

// Every control of the reverb page once: pre-delay in 2 ms steps, the time
// in 50 ms steps.
const FieldCase kReverbEdits[] = {
    {ReverbPage::kWetSlider, Action::Drag, 70, nullptr, Where::Shown, R::kVolume + kLevel,
     Width::Byte, ReverbPage::kWetLabel, kNoCheck},
    {ReverbPage::kWetButton, Action::Click, 1, nullptr, Where::Shown, R::kVolume + kButton,
     Width::Byte, 0, kNoCheck},
    {ReverbPage::kDrySlider, Action::Drag, 33, nullptr, Where::Shown, R::kDirect + kLevel,
     Width::Byte, ReverbPage::kDryLabel, kNoCheck},
    {ReverbPage::kDryButton, Action::Click, 1, nullptr, Where::Shown, R::kDirect + kButton,
     Width::Byte, 0, kNoCheck},
    {ReverbPage::kHighPassList, Action::Choose, 3, nullptr, Where::Shown, R::kHighPass + kSlope,
     Width::Byte, 0, kHighPass},
    {ReverbPage::kHighPassSlider, Action::Drag, 120, nullptr, Where::Shown, R::kHighPass + kFreq,
     Width::Word, ReverbPage::kHighPassEdit, kHighPass},
    {ReverbPage::kHighPassEdit, Action::Type, FreqToIndex(100), "100", Where::Shown,
     R::kHighPass + kFreq, Width::Word, ReverbPage::kHighPassSlider, kHighPass},
    {ReverbPage::kLowPassList, Action::Choose, 12, nullptr, Where::Shown, R::kLowPass + kSlope,
     Width::Byte, 0, kLowPass},
    {ReverbPage::kLowPassSlider, Action::Drag, 280, nullptr, Where::Shown, R::kLowPass + kFreq,
     Width::Word, ReverbPage::kLowPassEdit, kLowPass},
    {ReverbPage::kLowPassEdit, Action::Type, FreqToIndex(5000), "5000", Where::Shown,
     R::kLowPass + kFreq, Width::Word, ReverbPage::kLowPassSlider, kLowPass},
    {ReverbPage::kPreDelaySlider, Action::Drag, 100, nullptr, Where::Shown, R::kPreDelay,
     Width::Word, ReverbPage::kPreDelayLabel, kNoCheck, 20},
    {ReverbPage::kReverbTimeSlider, Action::Drag, 100, nullptr, Where::Shown, R::kTime, Width::Word,
     ReverbPage::kReverbTimeLabel, kNoCheck, 500},
    {ReverbPage::kBypassButton, Action::Click, 1, nullptr, Where::Shown, R::kEqBypass, Width::Byte,
     0, kNoCheck},
};

// Fixture with a fresh host and page for each test. Tests drive the page either through its
// controls or by writing the image directly; after a direct write the controls keep their old
// values until a Refresh, a switch of effect or a graph report makes them read it.
class EffectsPageTest : public ::testing::Test {
protected:
    // The page has to be shown first, because Qt reports a child as not visible while its parent
    // is hidden, and several tests ask isVisible() of the two child pages.
    EffectsPageTest() {
        page.show();
        RunPosted();
    }
    // Looks only among the host page's own buttons, the ones that choose the effect. Buttons of
    // the echo or reverb page are reached through that page's Controls().
    void Press(int button) { Click(page.Controls().Button(button)); }
    // The start values again, shown.
    void StartAgain() {
        // The order runs from data to display: the image first, then the curve models built from
        // it, then the controls. The effect on screen is not switched back, so a caller that needs
        // another one presses its button afterwards.
        host.Image().LoadDefaults();
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    // The returned area is a view: setting a byte through it changes the image itself. Its offsets
    // count from the start of the mode, so an effect's block offset must be added, unlike with
    // ShownBlock(), which already starts at the effect shown.
    ByteArea Mode() { return host.Image().CurrentMode(); }
    EchoPage& Echo() { return page.Echo(); }
    ReverbPage& Reverb() { return page.Reverb(); }
    QString LabelText(const EffectChildPage& p, int id) { return p.Controls().Label(id)->Text(); }

    // Declared before the page because members are built in this order and destroyed in reverse:
    // the page takes the host in its constructor and must be gone before it.
    PageTestOwner host;
    EffectsPage page{host};
};

TEST_F(EffectsPageTest, OpensOnEchoAWithItsButtonPressed) {
    // The host page, the child page and the graph each report which curve they are on, so the
    // opening state is checked in all three, along with the buttons and the visibility.
    EXPECT_EQ(page.EffectView(), CurveKind::EchoA);
    EXPECT_TRUE(page.Controls().Button(EffectsPage::kEchoAButton)->GetChecked());
    EXPECT_FALSE(page.Controls().Button(EffectsPage::kEchoBButton)->GetChecked());
    EXPECT_FALSE(page.Controls().Button(EffectsPage::kReverbButton)->GetChecked());
    EXPECT_TRUE(Echo().isVisible());
    EXPECT_FALSE(Reverb().isVisible());
    EXPECT_EQ(Echo().Kind(), CurveKind::EchoA);
    EXPECT_EQ(page.Graph().Kind(), CurveKind::EchoA);
    EXPECT_EQ(Echo().pos(), QPoint(100, 0));
}

// The page's edit table, which PageFieldsTest runs over the page catalogue.
class EffectsFieldRun : public EffectsPageTest {
public:
    // testing::Test leaves TestBody pure virtual, so this empty override is what allows objects of
    // the class to be created by hand. GoogleTest does not run such objects, so SetUp() would not
    // be called either; the fixture works here because all its preparation is in the constructor.
    void TestBody() override {}

    void EchoControlsWriteExactlyTheirFieldsOfEitherEcho() {
        // Each row performs one edit and names the field it must reach. Where a row ends in a
        // factor, the field holds position times factor: pre-delay 150 with factor 10 is stored as
        // 1500, delay 250 with factor 20 as 5000.
        ExpectEditsWriteTheirFields(Echo(), host.Image(), kEchoEdits, kEchoBlocks);
        // The first run leaves its values in echo A; the start values come back so that the run on
        // echo B does not begin from them.
        StartAgain();
        Press(EffectsPage::kEchoBButton);
        // Both echoes are shown by the same page object, so without this check a failed switch
        // would let the second run test echo A again.
        ASSERT_EQ(Echo().Kind(), CurveKind::EchoB);
        ExpectEditsWriteTheirFields(Echo(), host.Image(), kEchoEdits, kEchoBlocks);
    }

    void ReverbControlsWriteExactlyTheirFields() {
        // The page opens on echo A, so the reverb page has to be brought up before its controls
        // are used.
        Press(EffectsPage::kReverbButton);
        ExpectEditsWriteTheirFields(Reverb(), host.Image(), kReverbEdits, kReverbBlocks);
    }

    void RefreshShowsTheImageInEveryControl() {
        // The opposite direction to the edits: the same rows are used, but the values start in the
        // image and must arrive in the controls.
        ExpectRefreshShowsTheFields(Echo(), host, kEchoEdits, kEchoBlocks);
        StartAgain();
        Press(EffectsPage::kEchoBButton);
        ExpectRefreshShowsTheFields(Echo(), host, kEchoEdits, kEchoBlocks);
        Press(EffectsPage::kReverbButton);
        ExpectRefreshShowsTheFields(Reverb(), host, kReverbEdits, kReverbBlocks);
    }
};

// What a time or level label reads for a slider position, and what the
// field then holds.
TEST_F(EffectsPageTest, TimeAndLevelLabelsShowTheirUnits) {
    // One slider position with the number the field must then hold and the text the label must
    // show. The field is an offset within the effect's block.
    struct Text {
        bool reverb;
        int slider, label, pos;
        std::size_t field;
        int stored;
        const char* text;
    };
    // Times are stored in 0.1 ms: reverb time position 100 at 50 ms a step is 5000 ms, stored as
    // 50000. The right delay label is shifted by 50 against its field, so 0 reads -50%, 50 reads
    // 0% and 100 reads 50%, while the right pre-delay shows its field unshifted.
    const Text texts[] = {
        {false, EchoPage::kPreDelaySlider, EchoPage::kPreDelayLabel, 150, E::kPreDelay, 1500,
         "150ms"},
        {false, EchoPage::kPreDelaySlider, EchoPage::kPreDelayLabel, 1, E::kPreDelay, 10, "1ms"},
        {false, EchoPage::kDelaySlider, EchoPage::kDelayLabel, 250, E::kDelay, 5000, "500ms"},
        {false, EchoPage::kDelaySlider, EchoPage::kDelayLabel, 1, E::kDelay, 20, "2ms"},
        {false, EchoPage::kRightDelaySlider, EchoPage::kRightDelayLabel, 0, E::kRightDelay, 0,
         "-50%"},
        {false, EchoPage::kRightDelaySlider, EchoPage::kRightDelayLabel, 50, E::kRightDelay, 50,
         "0%"},
        {false, EchoPage::kRightDelaySlider, EchoPage::kRightDelayLabel, 100, E::kRightDelay, 100,
         "50%"},
        {false, EchoPage::kRightPreDelaySlider, EchoPage::kRightPreDelayLabel, 50,
         E::kRightPreDelay, 50, "50%"},
        {false, EchoPage::kRepeatSlider, EchoPage::kRepeatLabel, 90, E::kRepeat, 90, "90%"},
        {true, ReverbPage::kReverbTimeSlider, ReverbPage::kReverbTimeLabel, 100, R::kTime, 50000,
         "5000ms"},
        {true, ReverbPage::kReverbTimeSlider, ReverbPage::kReverbTimeLabel, 1, R::kTime, 500,
         "50ms"},
        {true, ReverbPage::kPreDelaySlider, ReverbPage::kPreDelayLabel, 100, R::kPreDelay, 2000,
         "200ms"},
        {true, ReverbPage::kWetSlider, ReverbPage::kWetLabel, 100, R::kVolume + kLevel, 100,
         "100%"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        Press(t.reverb ? EffectsPage::kReverbButton : EffectsPage::kEchoAButton);
        // The two pages are sibling types, so the conditional needs one side cast to the common
        // base; the other side then converts by itself.
        EffectChildPage& shown = t.reverb ? static_cast<EffectChildPage&>(Reverb()) : Echo();
        // From the other end, so that the position always changes.
        DragSlider(shown.Controls().Slider(t.slider), t.pos > 1 ? 0 : 2);
        // Going to 150 starts from 0, while going to 1 or 0 starts from 2. A target equal to the
        // starting position would be no movement and might hide a control that writes nothing.
        DragSlider(shown.Controls().Slider(t.slider), t.pos);
        EXPECT_EQ(LabelText(shown, t.label).toStdString(), t.text);
        const ByteArea block = shown.ShownBlock();
        // Repeat and wet level are single bytes, and reading them as words would mix in the
        // neighbouring byte. The choice goes by offset alone, so a row added for another byte
        // field needs its offset named here.
        EXPECT_EQ(t.field == E::kRepeat || t.field == R::kVolume + kLevel ? block.Get(t.field)
                                                                          : block.GetU16(t.field),
                  t.stored);
    }
}

// A processor or a file may carry a time that no slider position makes: the
// slider and label show the nearest position without the image changing,
// until the user moves that control.
TEST_F(EffectsPageTest, StoredTimesShowAsSliderPositionsAndStayUntilMoved) {
    // A raw value placed in the image, with the slider position and label text it must appear as.
    // It is an int so that it compares directly with the value read back; the cast to 16 bits
    // happens at the write.
    struct Stored {
        bool reverb;
        std::size_t field;
        int stored;
        int slider, label, shownPos;
        const char* text;
    };
    // The position is the stored value divided by the step with the remainder dropped, then held
    // to the slider's end. Delay 4999 / 20 gives 249, shown as 498 ms; reverb time 499 / 500 gives
    // 0. Delay 9000 / 20 gives 450, which is held to 250 and reads 500 ms.
    const Stored cases[] = {
        {false, E::kPreDelay, 1234, EchoPage::kPreDelaySlider, EchoPage::kPreDelayLabel, 123,
         "123ms"},
        {false, E::kPreDelay, 1505, EchoPage::kPreDelaySlider, EchoPage::kPreDelayLabel, 150,
         "150ms"},
        {false, E::kPreDelay, 65535, EchoPage::kPreDelaySlider, EchoPage::kPreDelayLabel, 150,
         "150ms"},
        {false, E::kDelay, 4999, EchoPage::kDelaySlider, EchoPage::kDelayLabel, 249, "498ms"},
        {false, E::kDelay, 9000, EchoPage::kDelaySlider, EchoPage::kDelayLabel, 250, "500ms"},
        {false, E::kRightPreDelay, 80, EchoPage::kRightPreDelaySlider,
         EchoPage::kRightPreDelayLabel, 50, "50%"},
        {false, E::kRightDelay, 300, EchoPage::kRightDelaySlider, EchoPage::kRightDelayLabel, 100,
         "50%"},
        {true, R::kTime, 60000, ReverbPage::kReverbTimeSlider, ReverbPage::kReverbTimeLabel, 100,
         "5000ms"},
        {true, R::kTime, 499, ReverbPage::kReverbTimeSlider, ReverbPage::kReverbTimeLabel, 0,
         "0ms"},
        {true, R::kPreDelay, 2100, ReverbPage::kPreDelaySlider, ReverbPage::kPreDelayLabel, 100,
         "200ms"},
    };
    for (const Stored& c : cases) {
        // The stored value is part of the trace because the text is not unique: both 1505 and
        // 65535 read "150ms".
        SCOPED_TRACE(c.text + std::string(" from ") + std::to_string(c.stored));
        Press(c.reverb ? EffectsPage::kReverbButton : EffectsPage::kEchoAButton);
        EffectChildPage& shown = c.reverb ? static_cast<EffectChildPage&>(Reverb()) : Echo();
        // The area is const but still writes through to the image. It is kept for the whole case,
        // so the later reads see what Refresh and the drag did to the same bytes.
        const ByteArea block = shown.ShownBlock();
        block.SetU16(c.field, static_cast<std::uint16_t>(c.stored));
        page.Refresh();
        EXPECT_EQ(shown.Controls().Slider(c.slider)->GetPos(), c.shownPos);
        EXPECT_EQ(LabelText(shown, c.label).toStdString(), c.text);
        // A control that wrote back its rounded position while being refreshed would turn 1234
        // into 1230 here.
        EXPECT_EQ(block.GetU16(c.field), c.stored) << "Refresh leaves the image alone";
        // One step down from the position shown, or up when it is already 0, so the target is in
        // range and differs. For pre-delay 1234, shown at 123, the drag goes to 122; for reverb
        // time 499, shown at 0, it goes to 1.
        DragSlider(shown.Controls().Slider(c.slider), c.shownPos == 0 ? 1 : c.shownPos - 1);
        EXPECT_NE(block.GetU16(c.field), c.stored) << "moving the control writes it";
    }
}

TEST_F(EffectsPageTest, TheButtonOfTheEffectShownChangesNothing) {
    // Band 3 edited in its strip: its number is red, the graph highlights it.
    BandStrip* strip = Echo().Strips().Strip(2);
    // Typing a gain marks the band in the strips and on the graph. Switching effects clears both
    // marks, so their survival shows that the press below did not run a switch.
    TypeInto(strip->GainEdit(), "6");
    ASSERT_EQ(Echo().Strips().HighlightedStrip(), 2);
    ASSERT_EQ(page.Graph().Highlight(), 2);
    Press(EffectsPage::kEchoAButton);
    EXPECT_EQ(page.Graph().Highlight(), 2) << "no redraw";
    EXPECT_EQ(Echo().Strips().HighlightedStrip(), 2);
    // A second click on a pressed button must not release it, or no effect would appear chosen.
    EXPECT_TRUE(page.Controls().Button(EffectsPage::kEchoAButton)->GetChecked());
}

TEST_F(EffectsPageTest, SwitchingToEchoBClearsTheHighlightAndShowsEchoB) {
    // The two echoes get different wet levels, 20 and 77, so the slider tells which block the page
    // is reading.
    Mode().Set(L::mode::kEchoA + E::kVolume + kLevel, 20);
    Mode().Set(L::mode::kEchoB + E::kVolume + kLevel, 77);
    // In steps of 20 this is slider position 150, checked after the switch.
    Mode().SetU16(L::mode::kEchoB + E::kDelay, 3000);
    // The bands start at the beginning of the effect block, so no band offset is added for the
    // first one.
    Mode().Set(L::mode::kEchoB + L::eqband::kGain, 150);
    // Bytes written straight into the image bypass the curve models, so these are rebuilt before
    // the page is refreshed.
    host.Models().RebuildAll();
    page.Refresh();
    TypeInto(Echo().Strips().Strip(1)->GainEdit(), "3");
    ASSERT_EQ(Echo().Strips().HighlightedStrip(), 1);

    // No Refresh follows the press: the switch itself must load echo B's values into the controls
    // and drop the highlight left from echo A.
    Press(EffectsPage::kEchoBButton);
    EXPECT_EQ(page.EffectView(), CurveKind::EchoB);
    EXPECT_EQ(Echo().Strips().HighlightedStrip(), -1);
    EXPECT_EQ(page.Graph().Kind(), CurveKind::EchoB);
    EXPECT_EQ(page.Graph().Highlight(), -1);
    EXPECT_EQ(Echo().Controls().Slider(EchoPage::kWetSlider)->GetPos(), 77);
    EXPECT_EQ(Echo().Controls().Slider(EchoPage::kDelaySlider)->GetPos(), 150);
    EXPECT_EQ(Echo().Strips().Strip(0)->GainSlider()->GetPosReversed(), 150);
    EXPECT_TRUE(page.Controls().Button(EffectsPage::kEchoBButton)->GetChecked());
    EXPECT_FALSE(page.Controls().Button(EffectsPage::kEchoAButton)->GetChecked());

    Press(EffectsPage::kEchoAButton);
    // Also shows that displaying echo B's 77 in the shared slider did not write it into echo A.
    EXPECT_EQ(Echo().Controls().Slider(EchoPage::kWetSlider)->GetPos(), 20);
}

TEST_F(EffectsPageTest, TheReverbStaysShownAcrossAnotherTab) {
    Press(EffectsPage::kReverbButton);
    // Hiding and showing the page stands for a visit to another tab. The chosen effect must
    // survive this and the Refresh after it, rather than fall back to echo A.
    page.hide();
    page.show();
    page.Refresh();
    EXPECT_EQ(page.EffectView(), CurveKind::Reverb);
    EXPECT_TRUE(Reverb().isVisible());
    EXPECT_FALSE(Echo().isVisible());
    EXPECT_TRUE(page.Controls().Button(EffectsPage::kReverbButton)->GetChecked());
    EXPECT_FALSE(page.Controls().Button(EffectsPage::kEchoAButton)->GetChecked());
    EXPECT_EQ(page.Graph().Kind(), CurveKind::Reverb);
}

// A recall or a file can change both on/off buttons: each shows its own byte.
TEST_F(EffectsPageTest, EachOnOffButtonShowsItsOwnField) {
    struct Buttons {
        bool reverb;
        std::size_t block;
        int wet, dry;
    };
    // The same checks run on echo A and on the reverb, each with its own block and button ids.
    for (const Buttons& b :
         {Buttons{false, L::mode::kEchoA, EchoPage::kWetButton, EchoPage::kDryButton},
          Buttons{true, L::mode::kReverb, ReverbPage::kWetButton, ReverbPage::kDryButton}}) {
        Press(b.reverb ? EffectsPage::kReverbButton : EffectsPage::kEchoAButton);
        EffectChildPage& shown = b.reverb ? static_cast<EffectChildPage&>(Reverb()) : Echo();
        // The pairs 1/0 and 0/1 catch a button that shows the other one's byte, and 1/1 catches a
        // pair that behaves as exclusive choices.
        for (auto [wet, dry] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
            // The echo offsets are used for the reverb block as well, so this loop depends on both
            // layouts keeping the volume and direct groups at the same offsets.
            Mode().Set(b.block + E::kVolume + kButton, static_cast<std::uint8_t>(wet));
            Mode().Set(b.block + E::kDirect + kButton, static_cast<std::uint8_t>(dry));
            page.Refresh();
            EXPECT_EQ(shown.Controls().Button(b.wet)->GetChecked(), wet == 1) << b.reverb;
            EXPECT_EQ(shown.Controls().Button(b.dry)->GetChecked(), dry == 1) << b.reverb;
        }
    }
}

TEST_F(EffectsPageTest, GraphReportsGoToThePageOfTheirCurve) {
    const std::size_t hpFreq = L::mode::kEchoA + E::kHighPass + kFreq;
    // No Refresh follows on purpose: the controls still show the old frequency, so a 77 appearing
    // in them can only come from a handled report.
    Mode().SetU16(hpFreq, 77);  // as a graph drag of the high-pass leaves it
    // Echo B is among the ignored curves because echo A is on screen, although one page serves
    // both. Each curve reports a band and a filter, since a band report moves the strip highlight
    // while a filter report makes its controls read the image again.
    for (CurveKind kind : {CurveKind::MusicA, CurveKind::MusicB, CurveKind::MicA, CurveKind::MicB,
                           CurveKind::EchoB, CurveKind::Reverb}) {
        emit page.Graph().eqGraphPoint(kind, 3);
        emit page.Graph().eqGraphPoint(kind, kHighPass);
    }
    EXPECT_EQ(Echo().Strips().HighlightedStrip(), -1) << "other curves' reports are ignored";
    EXPECT_NE(Echo().Controls().Edit(EchoPage::kHighPassEdit)->Value(), 77);

    emit page.Graph().eqGraphPoint(CurveKind::EchoA, 3);
    EXPECT_EQ(Echo().Strips().HighlightedStrip(), 3);
    emit page.Graph().eqGraphPoint(CurveKind::EchoA, kHighPass);
    // The edit's value is the stored frequency index, not hertz, which is why it can be compared
    // with the slider position.
    EXPECT_EQ(Echo().Controls().Edit(EchoPage::kHighPassEdit)->Value(), 77);
    EXPECT_EQ(Echo().Controls().Slider(EchoPage::kHighPassSlider)->GetPos(), 77);

    Press(EffectsPage::kReverbButton);
    // Written after the press, because switching already loads the reverb's fields; written
    // earlier, the 200 would appear without any report.
    Mode().SetU16(L::mode::kReverb + R::kLowPass + kFreq, 200);
    emit page.Graph().eqGraphPoint(CurveKind::Reverb, 5);
    emit page.Graph().eqGraphPoint(CurveKind::Reverb, kLowPass);
    EXPECT_EQ(Reverb().Strips().HighlightedStrip(), 5);
    EXPECT_EQ(Reverb().Controls().Edit(ReverbPage::kLowPassEdit)->Value(), 200);
}

TEST_F(EffectsPageTest, EqResetActsOnTheEffectShownOnly) {
    Press(EffectsPage::kEchoBButton);
    // Gives band 5 a gain and a highlight, so the reset has something to undo in the image, in the
    // strip and in the marking.
    TypeInto(Echo().Strips().Strip(4)->GainEdit(), "5");
    Click(Echo().Controls().Button(EchoPage::kResetButton));
    for (std::size_t b = 0; b < E::kEqCount; ++b) {
        // Bands lie one after another from the start of a block, so band b begins at b times the
        // band size in each of the three blocks.
        const std::size_t band = b * L::eqband::kSize;
        // Reset sets the type to 1, whereas the start value is 0. That difference makes the zeros
        // expected in echo A and the reverb proof that they were not reset too.
        EXPECT_EQ(Mode().Get(L::mode::kEchoB + band + L::eqband::kType), 1) << "peak " << b;
        EXPECT_EQ(Mode().Get(L::mode::kEchoB + band + L::eqband::kGain), 120);
        EXPECT_EQ(Mode().Get(L::mode::kEchoA + band + L::eqband::kType), 0) << "echo A untouched";
        EXPECT_EQ(Mode().Get(L::mode::kReverb + band + L::eqband::kType), 0);
    }
    EXPECT_EQ(Echo().Strips().HighlightedStrip(), -1);
    EXPECT_EQ(Echo().Strips().Strip(4)->GainSlider()->GetPosReversed(), 120);
    EXPECT_EQ(page.Graph().Kind(), CurveKind::EchoB);
}

TEST_F(EffectsPageTest, EasyModeGreysExactlyTheListedControls) {
    // Sliders are listed together with their value labels, as each is a control row of its own and
    // is checked separately.
    const std::set<int> echoGreyed = {EchoPage::kDrySlider,           EchoPage::kDryLabel,
                                      EchoPage::kPreDelaySlider,      EchoPage::kPreDelayLabel,
                                      EchoPage::kRightPreDelaySlider, EchoPage::kRightPreDelayLabel,
                                      EchoPage::kRightDelaySlider,    EchoPage::kRightDelayLabel};
    const std::set<int> reverbGreyed = {ReverbPage::kDrySlider, ReverbPage::kDryLabel};
    // Mode 1 enables everything and 0 greys the listed ids. Returning to 0 after 1 tests the
    // change in both directions, not just the first greying.
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        // One ApplyMode() on the host page has to reach both child pages, including the hidden
        // one. The host's own set is empty because its three buttons stay usable in either mode.
        for (const auto& [shown, greyed] :
             {std::pair<const ControlTablePage*, std::set<int>>{&Echo(), echoGreyed},
              {&Reverb(), reverbGreyed},
              {&page, {}}}) {
            // Going through the whole control table, not only the listed ids, also catches a
            // control greyed by mistake. Qt reports children of a disabled widget as disabled, so
            // greying a page as a whole would fail here too.
            for (const ControlRow& row : shown->Controls().Table()) {
                EXPECT_EQ(shown->Controls().Control(row.id)->isEnabled(),
                          mode == 1 || !greyed.count(row.id))
                    << row.id << " mode " << mode;
            }
        }
    }
}

TEST_F(EffectsPageTest, LanguageChoosesTheTextsOfAllThreePages) {
    struct Expect {
        // The page that owns the id, since each page looks up ids in its own table.
        const ControlTablePage* shown;
        bool chinese;
        int id;
        const char* text;
    };
    // The bypass button is expected to read "EQ pass" in Chinese as well; the other Chinese rows
    // have translated texts.
    const Expect expects[] = {
        {&page, true, EffectsPage::kEchoAButton, "回声A"},
        {&page, false, EffectsPage::kEchoAButton, "EchoA"},
        {&page, true, EffectsPage::kEchoBButton, "回声B"},
        {&page, false, EffectsPage::kReverbButton, "Reverb"},
        {&page, true, EffectsPage::kReverbButton, "混响"},
        {&Echo(), true, EchoPage::kWetCaption, "回声音量"},
        {&Echo(), false, EchoPage::kDryCaption, "Echo Dry Volume"},
        {&Echo(), false, EchoPage::kHighPassCaption, "Echo HPF"},
        {&Echo(), true, EchoPage::kLowPassCaption, "回声低通"},
        {&Echo(), false, EchoPage::kRightPreDelayCaption, "Echo Right PreDelay"},
        {&Echo(), true, EchoPage::kRightDelayCaption, "右通道延时"},
        {&Echo(), false, EchoPage::kRepeatCaption, "Echo Repeat"},
        {&Echo(), true, EchoPage::kGainRowCaption, "增益(dB)"},
        {&Echo(), true, EchoPage::kResetButton, "EQ重置"},
        {&Echo(), false, EchoPage::kResetButton, "EQ Reset"},
        {&Echo(), true, EchoPage::kBypassButton, "EQ pass"},
        {&Reverb(), true, ReverbPage::kHighPassCaption, "高通"},
        {&Reverb(), false, ReverbPage::kWetCaption, "Reverb Wet Volume"},
        {&Reverb(), true, ReverbPage::kDryCaption, "混响直达声"},
        {&Reverb(), false, ReverbPage::kReverbTimeCaption, "Reverb Time"},
        {&Reverb(), true, ReverbPage::kQRowCaption, "Q值"},
        {&Reverb(), false, ReverbPage::kResetButton, "EQ Reset"},
        {&Reverb(), true, ReverbPage::kBypassButton, "EQ pass"},
    };
    for (const Expect& e : expects) {
        // Setting the flag changes no text by itself. ApplyLanguage() on the host page must carry
        // it to the two child pages, and the reverb page gets its texts although it is never shown
        // in this test.
        host.chinese = e.chinese;
        page.ApplyLanguage();
        const PageBuilder& controls = e.shown->Controls();
        // An id is either a button or a caption: Button() gives null for a caption, and the text
        // is then taken from Text().
        const QString text =
            controls.Button(e.id) ? controls.Button(e.id)->text() : controls.Text(e.id)->text();
        // toStdString() yields UTF-8, so the Chinese literals match only while this source is
        // compiled as UTF-8.
        EXPECT_EQ(text.toStdString(), e.text) << e.id;
    }
}

}  // namespace

// Each line builds its own temporary object, so every run gets a new host and page and nothing
// carries over; both are destroyed at the end of the statement.
void test::EffectsPageFields() {
    EffectsFieldRun().EchoControlsWriteExactlyTheirFieldsOfEitherEcho();
    EffectsFieldRun().ReverbControlsWriteExactlyTheirFields();
    EffectsFieldRun().RefreshShowsTheImageInEveryControl();
}

}  // namespace orv
