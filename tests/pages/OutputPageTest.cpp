// SPDX-License-Identifier: GPL-3.0-or-later
// The output page against the real image and curve models, in each of its
// five groups: what every control writes (into which channel of which output
// set), what Refresh shows, the controls and texts of each group, SYNC with
// the link copy, the scenes, the value texts, the language and easy mode.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <set>
#include <string>
#include <vector>

#include "controls/ValueLabel.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "image/ImageLayout.h"
#include "pages/OutputPage.h"
#include "pages/PageCatalogue.h"
#include "pages/PageFieldRunner.h"
#include "pages/PageTestOwner.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;
using Group = OutputPage::Group;
using P = OutputPage;

// Goes in the last column of a row whose edit belongs to no graph element, such as a mix level, a
// mute or a delay.
constexpr int kNoCheck = kNoHighlightCheck;
// The ten EQ bands are elements 0 to 9, so the crossovers take the two numbers after them.
constexpr int kHighPass = 10;  // graph elements of the crossovers
constexpr int kLowPass = 11;

// Offset in an output record of one byte of mix send k. Field 0 is the level its slider writes and
// field 1 the byte its button toggles, so Mix(2, 1) is the button byte of the third send.
constexpr std::size_t Mix(int k, std::size_t field) {
    return L::output::kMix + static_cast<std::size_t>(k) * L::mixsend::kSize + field;
}
// Where the two crossover blocks start in an output record. The rows add crossover::kSlope for the
// list and crossover::kFreq for the slider and the edit box, which share one word.
constexpr std::size_t kHpf = L::output::kHighPass;
constexpr std::size_t kLpf = L::output::kLowPass;

// Every control that every group shows, once. Shown is the channel edited,
// BlockA the left (or single) channel: the limiter, the first mute and the
// first delay are always the left channel's.
const FieldCase kEdits[] = {
    {P::kMixSlider + 0, Action::Drag, 200, nullptr, Where::Shown, Mix(0, 0), Width::Byte,
     P::kMixLabels[0], kNoCheck},
    {P::kMixSlider + 1, Action::Drag, 150, nullptr, Where::Shown, Mix(1, 0), Width::Byte,
     P::kMixLabels[1], kNoCheck},
    {P::kMixSlider + 2, Action::Drag, 77, nullptr, Where::Shown, Mix(2, 0), Width::Byte,
     P::kMixLabels[2], kNoCheck},
    {P::kMixSlider + 3, Action::Drag, 3, nullptr, Where::Shown, Mix(3, 0), Width::Byte,
     P::kMixLabels[3], kNoCheck},
    {P::kMixSlider + 4, Action::Drag, 120, nullptr, Where::Shown, Mix(4, 0), Width::Byte,
     P::kMixLabels[4], kNoCheck},
    {P::kMixButton + 0, Action::Click, 1, nullptr, Where::Shown, Mix(0, 1), Width::Byte, 0,
     kNoCheck},
    {P::kMixButton + 1, Action::Click, 1, nullptr, Where::Shown, Mix(1, 1), Width::Byte, 0,
     kNoCheck},
    {P::kMixButton + 2, Action::Click, 1, nullptr, Where::Shown, Mix(2, 1), Width::Byte, 0,
     kNoCheck},
    {P::kMixButton + 3, Action::Click, 1, nullptr, Where::Shown, Mix(3, 1), Width::Byte, 0,
     kNoCheck},
    {P::kMixButton + 4, Action::Click, 1, nullptr, Where::Shown, Mix(4, 1), Width::Byte, 0,
     kNoCheck},
    {P::kLimiterSlider + 0, Action::Drag, 34, nullptr, Where::BlockA,
     L::output::kLimiter + L::limiter::kThreshold, Width::Byte, P::kLimiterLabels[0], kNoCheck},
    {P::kLimiterSlider + 1, Action::Drag, 12, nullptr, Where::BlockA,
     L::output::kLimiter + L::limiter::kAttack, Width::Byte, P::kLimiterLabels[1], kNoCheck},
    {P::kLimiterSlider + 2, Action::Drag, 5, nullptr, Where::BlockA,
     L::output::kLimiter + L::limiter::kRelease, Width::Byte, P::kLimiterLabels[2], kNoCheck},
    {P::kLimiterSlider + 3, Action::Drag, 33, nullptr, Where::BlockA,
     L::output::kLimiter + L::limiter::kRatio, Width::Byte, P::kLimiterLabels[3], kNoCheck},
    {P::kHighPassList, Action::Choose, 4, nullptr, Where::Shown, kHpf + L::crossover::kSlope,
     Width::Byte, 0, kHighPass},
    {P::kHighPassSlider, Action::Drag, 100, nullptr, Where::Shown, kHpf + L::crossover::kFreq,
     Width::Word, P::kHighPassEdit, kHighPass},
    {P::kHighPassEdit, Action::Type, FreqToIndex(250), "250", Where::Shown,
     kHpf + L::crossover::kFreq, Width::Word, P::kHighPassSlider, kHighPass},
    {P::kLowPassList, Action::Choose, 6, nullptr, Where::Shown, kLpf + L::crossover::kSlope,
     Width::Byte, 0, kLowPass},
    {P::kLowPassSlider, Action::Drag, 300, nullptr, Where::Shown, kLpf + L::crossover::kFreq,
     Width::Word, P::kLowPassEdit, kLowPass},
    {P::kLowPassEdit, Action::Type, FreqToIndex(8000), "8000", Where::Shown,
     kLpf + L::crossover::kFreq, Width::Word, P::kLowPassSlider, kLowPass},
    {P::kLeftDelaySlider, Action::Drag, 1500, nullptr, Where::BlockA, L::output::kDelay,
     Width::Word, P::kLeftDelayLabel, kNoCheck},
    {P::kLeftMute, Action::Click, 1, nullptr, Where::BlockA, L::output::kMute, Width::Byte, 0,
     kNoCheck},
    {P::kBypassButton, Action::Click, 1, nullptr, Where::Shown, L::output::kEqBypass, Width::Byte,
     0, kNoCheck},
};

// What only the pair groups show: the right channel's mute and delay.
const FieldCase kPairEdits[] = {
    {P::kRightDelaySlider, Action::Drag, 640, nullptr, Where::BlockB, L::output::kDelay,
     Width::Word, P::kRightDelayLabel, kNoCheck},
    {P::kRightMute, Action::Click, 1, nullptr, Where::BlockB, L::output::kMute, Width::Byte, 0,
     kNoCheck},
};

// One output tab and what the page must show on it. The channel numbers index the records in a
// set, and right also says whether the pair checks run.
struct GroupCase {
    Group group;
    int tab;
    int left;   // channel
    int right;  // -1 for none
    // Offset in the mode of the byte SYNC sets. The single groups have no link, so their 0 is only
    // a filler and must not be read as an offset.
    std::size_t linkFlag;
};
// Tests pick rows by position, [0] for main, [3] for rear and [4] for surround, so a new row goes
// at the end. Together the rows cover channels 0 to 7 once each.
const GroupCase kGroupCases[] = {
    {Group::Main, 4, 0, 1, L::mode::kLinkFront},
    {Group::Centre, 5, 2, -1, 0},
    {Group::Subwoofer, 6, 3, -1, 0},
    {Group::Rear, 7, 4, 5, L::mode::kLinkRear},
    {Group::Surround, 8, 6, 7, L::mode::kLinkSurround},
};

// The controls only the pair groups show.
const std::vector<int> kPairOnly = {
    P::kSyncButton,        P::kLeftButton,      P::kRightButton,      P::kRightMute,
    P::kRightDelayCaption, P::kRightDelayLabel, P::kRightDelaySlider, P::kRightDistance};

// A real page on a test host, with no file or device involved. Tests switch groups through
// host.tab and Refresh, edit through the controls, and read the result back as bytes of the image.
class OutputPageTest : public ::testing::Test {
protected:
    // Showing a widget posts events. They are run here so that a test starts with a page that has
    // settled.
    OutputPageTest() {
        page.show();
        RunPosted();
    }
    // The start values again, shown.
    void StartAgain() {
        // The order counts: the image first, then the models built from it, then the page that
        // shows both. host.tab is left alone, so the page stays on the group it was showing.
        host.Image().LoadDefaults();
        host.Image().SyncAfterLoad(true);
        host.Models().RebuildAll();
        page.Refresh();
    }
    // The page learns of a tab change only in Refresh, which reads host.tab. A failed ASSERT here
    // leaves this helper but not the test that called it.
    void Show(const GroupCase& g) {
        host.tab = g.tab;
        page.Refresh();
        ASSERT_EQ(page.ShownGroup(), g.group);
    }
    // A window onto the image, not a copy: what a test sets through it is in the current mode at
    // once, but the page shows it only after a Refresh. The set counts from 0, so scene 3 is set
    // 2.
    ByteArea Record(int set, int channel) const {
        return host.Image().CurrentMode().Sub(
            L::mode::OutputChannel(static_cast<std::size_t>(set),
                                   static_cast<std::size_t>(channel)),
            L::output::kSize);
    }
    // A snapshot to compare with later. The ByteArea itself would follow each change to the image,
    // so a before-and-after check needs the bytes copied out.
    std::vector<std::uint8_t> Bytes(const ByteArea& area) const {
        std::vector<std::uint8_t> bytes(area.size());
        area.Read(0, bytes);
        return bytes;
    }
    // The places of the rows: the records of the set of EffectiveScene.
    PlaceOf Places(int edited, int left, int right) {
        // The scene is read when a row asks for its place, not when the function is made, so the
        // places follow a scene change in between. The lambda keeps this, so it must not outlive
        // the fixture.
        return [this, edited, left, right](Where where) -> FieldPlace {
            // Scenes in use count from 1 and sets from 0.
            const auto set = static_cast<std::size_t>(host.Image().EffectiveScene() - 1);
            // With rear right chosen, left is 4 and both right and edited are 5: a limiter row
            // goes to channel 4, a crossover row to 5. In a single group right is -1, which the
            // cast below would turn into a huge index, so BlockB rows must not be run there.
            const int ch = where == Where::BlockA ? left : where == Where::BlockB ? right : edited;
            const std::size_t at = L::mode::OutputChannel(set, static_cast<std::size_t>(ch));
            return {host.Image().CurrentMode().Sub(at, L::output::kSize), "mode+", at};
        };
    }
    // Runs the shared table, then the right channel's own rows where the group has a right
    // channel. The caller must have shown g and chosen the edited channel already, since nothing
    // here selects them.
    void ExpectEdits(const GroupCase& g, int edited, const std::string& on) {
        const PlaceOf places = Places(edited, g.left, g.right);
        ExpectEditsWriteTheirFields(page.Controls(), page.Graph(), host.Image(), kEdits, places,
                                    on);
        if (g.right >= 0) {
            ExpectEditsWriteTheirFields(page.Controls(), page.Graph(), host.Image(), kPairEdits,
                                        places, on);
        }
    }
    BitmapButton* Button(int id) const { return page.Controls().Button(id); }
    std::string LabelText(int id) const { return page.Controls().Label(id)->Text().toStdString(); }
    // Writes the byte behind the page's back: no button is clicked and no scene is remembered, and
    // the page follows only at its next Refresh.
    void SetScene(int scene) { host.Image().CurrentMode().Set(L::mode::kOutputScene, scene); }

    // The page is built from the host, so the host has to be declared first; it is then also
    // destroyed last. It is mutable so that const helpers such as Record can still reach the
    // image.
    mutable PageTestOwner host;
    OutputPage page{host};
};

// The page's edit table, which PageFieldsTest runs over the page catalogue.
class OutputFieldRun : public OutputPageTest {
public:
    // TestBody is pure virtual in testing::Test. The empty override lets the class be created as a
    // plain object, whose checks are then called by name rather than by the test runner.
    void TestBody() override {}

    // Each group is run with its left channel edited and, for a pair, again with its right. Only
    // the rows marked Shown should move to the other record between the two passes.
    void EveryControlWritesExactlyItsFieldInEveryGroupAndChannel() {
        for (const GroupCase& g : kGroupCases) {
            StartAgain();
            Show(g);
            ExpectEdits(g, g.left, "on channel " + std::to_string(g.left));
            if (g.right < 0) continue;
            // The right channel chosen: the limiter, the first mute and the first
            // delay still change the left channel.
            StartAgain();
            // Both passes write the left channel's mute, delay and limiter, which is why the start
            // values were restored just before. A click on a mute already at 1 would turn it off,
            // while its row expects a 1.
            Click(Button(P::kRightButton));
            ASSERT_EQ(page.EditedChannel(), g.right);
            ExpectEdits(g, g.right, "on channel " + std::to_string(g.right));
        }
    }

    // Scene 1 is covered by the run over all groups, so scenes 2 and 3 remain, which must write
    // sets 1 and 2.
    void EditsGoToTheSetOfTheSceneInUse() {
        for (int scene : {2, 3}) {
            StartAgain();
            Show(kGroupCases[3]);  // rear
            Click(Button(P::kSceneButton + scene));
            ASSERT_EQ(host.Image().EffectiveScene(), scene);
            ExpectEdits(kGroupCases[3], 4, "in scene " + std::to_string(scene));
            // In scene 2 the edits go to set 1, so sets 0 and 2 are compared; in scene 3 they go
            // to set 2, so sets 0 and 1 are. Comparing the two with each other relies on the sets
            // having equal start values for this channel.
            EXPECT_EQ(Bytes(Record(0, 4)), Bytes(Record(scene == 2 ? 2 : 1, 4)))
                << "the other sets are untouched";
        }
    }

    // The other direction from the edit run: values are put in the image and the controls must
    // show them. The left channel is the one edited throughout, and the pair rows add the right
    // mute and delay.
    void RefreshShowsTheImageInEveryControl() {
        for (const GroupCase& g : kGroupCases) {
            StartAgain();
            Show(g);
            const PlaceOf places = Places(g.left, g.left, g.right);
            ExpectRefreshShowsTheFields(page, page.Controls(), host, kEdits, places, "group");
            if (g.right >= 0) {
                ExpectRefreshShowsTheFields(page, page.Controls(), host, kPairEdits, places, "pair");
            }
            EXPECT_EQ(page.Graph().Kind(), OutputKind(g.left));
            // The same filter object is expected, not an equal one: a strip works directly on the
            // filter of the model the graph draws.
            EXPECT_EQ(page.Strips().Strip(0)->Filter(),
                      host.Models().Model(OutputKind(g.left))->GetAt(0));
        }
    }
};

TEST_F(OutputPageTest, EachGroupShowsItsControlsAndItsCurve) {
    for (const GroupCase& g : kGroupCases) {
        Show(g);
        SCOPED_TRACE(g.tab);
        for (int id : kPairOnly) {
            // isVisibleTo answers for the control relative to the page, so the result does not
            // depend on whether the page's window is really on screen.
            EXPECT_EQ(page.Controls().Control(id)->isVisibleTo(&page), g.right >= 0) << id;
        }
        // A single group uses the left controls for its one channel, so these stay visible in all
        // five groups.
        EXPECT_TRUE(page.Controls().Control(P::kLeftMute)->isVisibleTo(&page));
        EXPECT_TRUE(page.Controls().Control(P::kLeftDelaySlider)->isVisibleTo(&page));
        EXPECT_EQ(page.LeftChannel(), g.left);
        EXPECT_EQ(page.RightChannel(), g.right);
        EXPECT_EQ(page.Graph().Kind(), OutputKind(g.left));
        for (int i = 0; i < page.Strips().Count(); ++i) {
            EXPECT_EQ(page.Strips().Strip(i)->Kind(), OutputKind(g.left));
        }
        // Centre and subwoofer: neither channel button nor SYNC can be used.
        if (g.right < 0) {
            EXPECT_FALSE(Button(P::kLeftButton)->isEnabled());
            EXPECT_FALSE(Button(P::kRightButton)->isEnabled());
        }
    }
}

// Right is chosen on main and on surround, while rear is never touched. Coming back through other
// tabs and a scene change must find each group's own choice, not one choice shared by all.
TEST_F(OutputPageTest, EachPairKeepsItsChannelAcrossTabsAndScenes) {
    Show(kGroupCases[0]);
    Click(Button(P::kRightButton));
    Show(kGroupCases[4]);
    Click(Button(P::kRightButton));
    Show(kGroupCases[3]);
    EXPECT_EQ(page.GroupKind(), CurveKind::Output4) << "rear starts on its left channel";
    Click(Button(P::kSceneButton + 3));
    Show(kGroupCases[1]);
    // The centre has one channel, so the choice made on main must not leak into it.
    EXPECT_EQ(page.GroupKind(), CurveKind::Output2);
    Show(kGroupCases[0]);
    EXPECT_EQ(page.GroupKind(), CurveKind::Output1);
    EXPECT_TRUE(Button(P::kRightButton)->GetChecked());
    EXPECT_FALSE(Button(P::kLeftButton)->GetChecked());
    // Scene 3 is set index 2 and main right is channel 1. The scene changed while rear was shown,
    // yet main must now show that scene's filters too.
    EXPECT_EQ(page.Strips().Strip(3)->Filter(), host.Models().OutputModel(2, 1)->GetAt(3))
        << "scene 3's set";
    Show(kGroupCases[4]);
    EXPECT_EQ(page.GroupKind(), CurveKind::Output7);
}

TEST_F(OutputPageTest, SyncOnEditsTheLeftChannelAndDisablesTheChannelButtons) {
    for (const GroupCase& g : {kGroupCases[0], kGroupCases[3], kGroupCases[4]}) {
        StartAgain();
        Show(g);
        // Right is chosen before linking, so that SYNC really has to move the page back to the
        // left channel.
        Click(Button(P::kRightButton));
        Click(Button(P::kSyncButton));
        SCOPED_TRACE(g.tab);
        EXPECT_EQ(host.Image().CurrentMode().Get(g.linkFlag), 1);
        EXPECT_EQ(page.EditedChannel(), g.left);
        EXPECT_TRUE(Button(P::kSyncButton)->GetChecked());
        // Neither button may look chosen while linked, not even the left one, although the left
        // channel is what the page edits.
        for (int id : {P::kLeftButton, P::kRightButton}) {
            EXPECT_FALSE(Button(id)->isEnabled()) << id;
            EXPECT_FALSE(Button(id)->GetChecked()) << id;
        }
        EXPECT_EQ(page.Graph().Kind(), OutputKind(g.left));
        ExpectEditsWriteTheirFields(page.Controls(), page.Graph(), host.Image(), kEdits,
                                    Places(g.left, g.left, g.right), "linked");
    }
}

TEST_F(OutputPageTest, ALinkThatArrivesWithTheImageShowsTheLeftChannel) {
    Show(kGroupCases[0]);
    Click(Button(P::kRightButton));
    // The flag is set in the image without a click on SYNC, so only Refresh can notice it and give
    // up the right channel chosen above.
    host.Image().CurrentMode().Set(L::mode::kLinkFront, 1);
    page.Refresh();
    EXPECT_EQ(page.EditedChannel(), 0);
    EXPECT_EQ(page.Strips().Strip(0)->Kind(), CurveKind::Output0);
    EXPECT_FALSE(Button(P::kRightButton)->isEnabled());
    EXPECT_TRUE(Button(P::kSyncButton)->GetChecked());
}

TEST_F(OutputPageTest, SyncOffCopiesTheLeftChannelIntoTheRightInAllSetsKeepingMuteAndDelay) {
    Show(kGroupCases[0]);
    // The first click links the pair. The copy under test happens on the second click, which
    // unlinks it.
    Click(Button(P::kSyncButton));
    for (int set = 0; set < 3; ++set) {
        for (std::size_t i = 0; i < L::output::kSize; ++i) {
            // The patterns make a wrong source visible. Byte 10, for example, is 71, 72 and 73 on
            // the left in sets 0 to 2 and 32 on the right in each, so a copy taken from another
            // set differs. Larger values wrap at 256.
            Record(set, 0).Set(i, static_cast<std::uint8_t>(i * 7 + set + 1));
            Record(set, 1).Set(i, static_cast<std::uint8_t>(i * 3 + 2));
        }
    }
    // The bytes went straight into the image, so the models have to be built from them again
    // before the page works with them.
    host.Models().RebuildAll();
    // Taken before the unlinking click, because the right channel's own mute and delay are needed
    // afterwards to build the expected record.
    std::vector<std::vector<std::uint8_t>> left, right;
    for (int set = 0; set < 3; ++set) {
        left.push_back(Bytes(Record(set, 0)));
        right.push_back(Bytes(Record(set, 1)));
    }

    Click(Button(P::kSyncButton));

    EXPECT_EQ(host.Image().CurrentMode().Get(L::mode::kLinkFront), 0);
    for (int set = 0; set < 3; ++set) {
        SCOPED_TRACE(set);
        // The left record with three bytes put back from the right: one for the mute and two for
        // the delay, which is a 16-bit word.
        std::vector<std::uint8_t> expected = left[set];
        expected[L::output::kMute] = right[set][L::output::kMute];
        expected[L::output::kDelay] = right[set][L::output::kDelay];
        expected[L::output::kDelay + 1] = right[set][L::output::kDelay + 1];
        EXPECT_EQ(Bytes(Record(set, 1)), expected);
        // The processor copies the channel itself; the right channel's own
        // mute and delay are still to be sent.
        std::vector<std::uint8_t> sent = Bytes(host.Image().SentMode().Sub(
            L::mode::OutputChannel(static_cast<std::size_t>(set), 1), L::output::kSize));
        // In the sent copy these three still hold 0, the start value, so they differ from the
        // current mode wherever the right channel has something else. Once checked they are filled
        // in, and one comparison covers the rest of the record.
        for (std::size_t own : {L::output::kMute, L::output::kDelay, L::output::kDelay + 1}) {
            EXPECT_EQ(sent[own], 0) << own;
            sent[own] = expected[own];
        }
        EXPECT_EQ(sent, expected);
        // The filters must follow the copied bytes too; otherwise the graph and strips would go on
        // showing the right channel's old curve.
        EXPECT_EQ(host.Models().OutputModel(set, 1)->GetAt(0)->GetGainRaw(),
                  left[set][L::output::kEq + L::eqband::kGain]);
    }
    EXPECT_FALSE(Button(P::kSyncButton)->GetChecked());
    EXPECT_TRUE(Button(P::kLeftButton)->isEnabled());
    EXPECT_TRUE(Button(P::kLeftButton)->GetChecked());
    EXPECT_TRUE(Button(P::kRightButton)->isEnabled());
    EXPECT_FALSE(Button(P::kRightButton)->GetChecked());
}

// Scene Auto shows the remembered scene's set and lets nothing edit it; the
// scene buttons write outputScene and never the remembered scene.
TEST_F(OutputPageTest, SceneAutoDisablesTheEditingControlsAndShowsTheRememberedSet) {
    // Scene 3 is remembered first, so Auto has a set to show that is neither the first one nor the
    // one a button chose last.
    host.Image().SetOutputScene(3);
    host.Image().SyncAfterLoad(true);
    // The two delays tell the sets apart on the slider: 1234 can only come from set 2 and 11 only
    // from set 0.
    Record(2, 0).SetU16(L::output::kDelay, 1234);
    Record(0, 0).SetU16(L::output::kDelay, 11);
    Show(kGroupCases[0]);
    Click(Button(P::kSceneButton + 1));
    EXPECT_EQ(page.Controls().Slider(P::kLeftDelaySlider)->GetPos(), 11);
    Click(Button(P::kSceneButton + 0));
    EXPECT_EQ(host.Image().CurrentMode().Get(L::mode::kOutputScene), 0);
    EXPECT_EQ(host.Image().RememberedScene(), 3) << "only SetOutputScene remembers a scene";
    EXPECT_EQ(page.Controls().Slider(P::kLeftDelaySlider)->GetPos(), 1234);
    EXPECT_EQ(page.Strips().Strip(0)->Filter(), host.Models().OutputModel(2, 0)->GetAt(0));
    // The scene buttons stay usable in Auto, since they are the way out of it.
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(Button(P::kSceneButton + s)->GetChecked(), s == 0) << s;
        EXPECT_TRUE(Button(P::kSceneButton + s)->isEnabled());
    }
    // The controls that must be disabled, apart from the mix, limiter and strip controls checked
    // in the loops below. A new editing control on the page belongs in this list.
    const std::set<int> editing = {
        P::kSyncButton,      P::kLeftButton,       P::kRightButton,    P::kResetButton,
        P::kBypassButton,    P::kLeftMute,         P::kRightMute,      P::kHighPassList,
        P::kLowPassList,     P::kHighPassEdit,     P::kLowPassEdit,    P::kGraph,
        P::kLeftDelaySlider, P::kRightDelaySlider, P::kHighPassSlider, P::kLowPassSlider};
    for (int id : editing) EXPECT_FALSE(page.Controls().Control(id)->isEnabled()) << id;
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(page.Controls().Control(P::kMixSlider + k)->isEnabled());
        EXPECT_FALSE(page.Controls().Control(P::kMixButton + k)->isEnabled());
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(page.Controls().Control(P::kLimiterSlider + i)->isEnabled());
    }
    for (int i = 0; i < page.Strips().Count(); ++i) {
        EXPECT_FALSE(page.Strips().Strip(i)->isEnabled());
    }
    // Back to a scene: everything editable again, the scene's own set shown.
    Click(Button(P::kSceneButton + 2));
    EXPECT_EQ(host.Image().RememberedScene(), 3);
    EXPECT_TRUE(page.Controls().Control(P::kLeftDelaySlider)->isEnabled());
    EXPECT_TRUE(page.Controls().Control(P::kGraph)->isEnabled());
    EXPECT_TRUE(page.Strips().Strip(0)->isEnabled());
    // Set 1 was never written here, so its delay is still the start value 0, unlike the 11 and
    // 1234 of the other two sets.
    EXPECT_EQ(page.Controls().Slider(P::kLeftDelaySlider)->GetPos(), 0);
    EXPECT_EQ(page.Graph().Model(), host.Models().OutputModel(1, 0));
}

// The main window runs ApplyMode after its Refresh: SYNC and the limiter then
// follow the mode in every scene. A scene button alone never ungreys them in
// easy mode.
TEST_F(OutputPageTest, SyncAndTheLimiterFollowTheModeAfterTheMainWindowsRefresh) {
    // The controls that easy mode greys: SYNC, the four limiter sliders and their value labels.
    const std::vector<int> easyOff = {
        P::kSyncButton,        P::kLimiterSlider + 0, P::kLimiterSlider + 1,
        P::kLimiterSlider + 2, P::kLimiterSlider + 3, P::kLimiterLabels[0],
        P::kLimiterLabels[1],  P::kLimiterLabels[2],  P::kLimiterLabels[3]};
    Show(kGroupCases[0]);
    // In scene Auto, Refresh disables these controls and ApplyMode then enables them again in full
    // mode. The later call decides, so swapping the two would give a different result for scene 0
    // with mode 1.
    for (int scene : {0, 1}) {
        for (int mode : {0, 1}) {
            SetScene(scene);
            host.fullMode = mode;
            page.Refresh();
            page.ApplyMode();
            for (int id : easyOff) {
                EXPECT_EQ(page.Controls().Control(id)->isEnabled(), mode == 1)
                    << id << " scene " << scene << " mode " << mode;
            }
        }
    }
    // From easy mode in Auto, a click on a scene enables editing again. The mix slider must come
    // back while SYNC and the limiter stay grey, with no ApplyMode run in between.
    host.fullMode = 0;
    SetScene(0);
    page.Refresh();
    page.ApplyMode();
    Click(Button(P::kSceneButton + 2));
    for (int id : easyOff) EXPECT_FALSE(page.Controls().Control(id)->isEnabled()) << id;
    EXPECT_TRUE(page.Controls().Control(P::kMixSlider)->isEnabled());
}

TEST_F(OutputPageTest, EasyModeGreysExactlySyncAndTheLimiter) {
    const std::set<int> greyed = {
        P::kSyncButton,        P::kLimiterSlider + 0, P::kLimiterSlider + 1,
        P::kLimiterSlider + 2, P::kLimiterSlider + 3, P::kLimiterLabels[0],
        P::kLimiterLabels[1],  P::kLimiterLabels[2],  P::kLimiterLabels[3]};
    Show(kGroupCases[0]);
    // The second 0 checks that easy mode greys the controls again after full mode has enabled
    // them.
    for (int mode : {0, 1, 0}) {
        host.fullMode = mode;
        page.ApplyMode();
        // Each row of the control table is looked at, so a control greyed by mistake is found as
        // well. It has to be a pair group, because a single group disables the channel buttons in
        // both modes.
        for (const ControlRow& row : page.Controls().Table()) {
            EXPECT_EQ(page.Controls().Control(row.id)->isEnabled(),
                      mode == 1 || !greyed.count(row.id))
                << row.id << " mode " << mode;
        }
    }
}

TEST_F(OutputPageTest, ValueLabelsShowDelayDistanceLimiterAndMixTexts) {
    struct Text {
        int slider, label, raw;
        const char* text;
    };
    // A delay step is 0.1 ms and 0.034 m, so 1500 reads 150.0ms and 51.000m. The limiter threshold
    // is the raw value minus 22: 0 reads -22dB and 34 reads 12dB.
    const Text texts[] = {
        {P::kLeftDelaySlider, P::kLeftDelayLabel, 1500, "150.0ms"},
        {P::kLeftDelaySlider, P::kLeftDistance, 1500, "51.000m"},
        {P::kLeftDelaySlider, P::kLeftDelayLabel, 0, "0.0ms"},
        {P::kLeftDelaySlider, P::kLeftDistance, 0, "0.000m"},
        {P::kRightDelaySlider, P::kRightDelayLabel, 1500, "150.0ms"},
        {P::kRightDelaySlider, P::kRightDistance, 1500, "51.000m"},
        {P::kLimiterSlider, P::kLimiterLabels[0], 0, "-22dB"},
        {P::kLimiterSlider, P::kLimiterLabels[0], 34, "12dB"},
        {P::kLimiterSlider + 1, P::kLimiterLabels[1], 19, "400ms"},
        {P::kLimiterSlider + 2, P::kLimiterLabels[2], 7, "Atk X32"},
        {P::kLimiterSlider + 3, P::kLimiterLabels[3], 40, "100"},
        {P::kMixSlider, P::kMixLabels[0], 200, "200%"},
        {P::kMixSlider + 4, P::kMixLabels[4], 0, "0%"},
    };
    Show(kGroupCases[0]);
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        // The slider is first moved somewhere else, to 5 for a row that wants 0 and to 0 for the
        // others. The drag that follows is then a real change, and the label cannot pass with a
        // text left from before.
        DragSlider(page.Controls().Slider(t.slider), t.raw == 0 ? 5 : 0);
        DragSlider(page.Controls().Slider(t.slider), t.raw);
        EXPECT_EQ(LabelText(t.label), t.text);
    }
    // Refresh shows the distance of the delay in the image.
    Record(0, 0).SetU16(L::output::kDelay, 1000);
    page.Refresh();
    EXPECT_EQ(LabelText(P::kLeftDistance), "34.000m");
    EXPECT_EQ(LabelText(P::kLeftDelayLabel), "100.0ms");
}

TEST_F(OutputPageTest, GroupTextsInBothLanguages) {
    struct Expect {
        int tab;
        bool chinese;
        int id;
        const char* text;
    };
    const Expect expects[] = {
        {4, false, P::kLeftButton, "Main L"},
        {4, true, P::kRightButton, "主右"},
        {4, false, P::kLeftMute, "L Mute"},
        {4, true, P::kRightMute, "右静音"},
        {4, false, P::kLimiterCaption, "Main Limit"},
        {4, true, P::kLimiterCaption, "主输出压限"},
        {4, false, P::kLeftDelayCaption, "Left Delay"},
        {4, true, P::kRightDelayCaption, "右声道延时"},
        {5, false, P::kLeftMute, "Mute"},
        {5, true, P::kLeftMute, "静音"},
        {5, false, P::kLimiterCaption, "Center Limit"},
        {5, true, P::kLimiterCaption, "中置压限"},
        {5, false, P::kLeftDelayCaption, "Center Delay"},
        {6, true, P::kLeftDelayCaption, "超低延时"},
        {6, false, P::kLimiterCaption, "SUB Limit"},
        {6, false, P::kLeftDelayCaption, "SUB Delay"},
        {7, false, P::kLeftButton, "Rear L"},
        {7, true, P::kRightButton, "后右"},
        {7, false, P::kLimiterCaption, "Rear Limit"},
        {7, true, P::kLimiterCaption, "后置输出压限"},
        {8, false, P::kRightButton, "Surround R"},
        {8, true, P::kLeftButton, "环绕左"},
        {8, false, P::kLimiterCaption, "Surround Limit"},
        {8, true, P::kLeftMute, "左静音"},
        {8, true, P::kSyncButton, "同步"},
        {8, false, P::kResetButton, "EQ Reset"},
        {8, true, P::kResetButton, "EQ重置"},
        {8, true, P::kBypassButton, "EQ Pass"},
        {8, true, P::kSceneButton + 2, "热舞"},
        {8, false, P::kSceneButton + 3, "Decode"},
        {8, true, P::kMixCaptions[0], "音乐电平"},
        {8, false, P::kMixCaptions[3], "EchoB Level"},
        {8, true, P::kLimiterCaptions[0], "压限启动电平"},
        {8, false, P::kLimiterCaptions[3], "Ratio"},
        {8, true, P::kHighPassCaption, "高通"},
        {8, false, P::kLowPassCaption, "LPF"},
        {8, true, P::kGainRowCaption, "增益(dB)"},
        {8, false, P::kQRowCaption, "Q"},
    };
    for (const Expect& e : expects) {
        // Refresh picks the group and ApplyLanguage then writes the texts, so each row depends
        // only on its own tab and language and not on the row before.
        host.tab = e.tab;
        page.Refresh();
        host.chinese = e.chinese;
        page.ApplyLanguage();
        QWidget* control = page.Controls().Control(e.id);
        // The table mixes buttons and plain texts. An id that is not a button gives null here and
        // is read as a text instead.
        const QString text = page.Controls().Button(e.id) ? page.Controls().Button(e.id)->text()
                                                          : page.Controls().Text(e.id)->text();
        EXPECT_EQ(text.toStdString(), e.text) << e.tab << " " << e.id;
        // A right text on a hidden control would prove little, so the group must also show it.
        EXPECT_TRUE(control->isVisibleTo(&page)) << e.tab << " " << e.id;
    }
    // A tab switch alone (Refresh) rewrites the group texts in the language shown.
    host.chinese = true;
    page.ApplyLanguage();
    // The last row left tab 8 shown, where this button reads 左静音. Only the tab changes now, so
    // Refresh alone has to bring the centre's shorter text, and in Chinese.
    host.tab = 5;
    page.Refresh();
    EXPECT_EQ(page.Controls().Button(P::kLeftMute)->text().toStdString(), "静音");
}

// The reset must hit one record of 24: rear right, channel 5, in scene 2, which is set 1. Both
// rear channels get changed gains in all three sets first, so a reset that reaches too far shows.
TEST_F(OutputPageTest, EqResetResetsTheGroupChannelOfTheSceneInUseOnly) {
    Show(kGroupCases[3]);
    Click(Button(P::kRightButton));
    Click(Button(P::kSceneButton + 2));
    for (int set = 0; set < 3; ++set) {
        for (int ch : {4, 5}) {
            for (int band = 0; band < 10; ++band) {
                Record(set, ch).Set(L::output::kEq + band * L::eqband::kSize + L::eqband::kGain,
                                    150);
            }
        }
    }
    host.Models().RebuildAll();
    page.Refresh();
    // The nearest records a wrong reset would hit: the same channel in the other two sets, and the
    // left channel in the same set.
    const auto untouched = {Bytes(Record(0, 5)), Bytes(Record(2, 5)), Bytes(Record(1, 4))};

    Click(Button(P::kResetButton));

    EXPECT_EQ(Record(1, 5).Get(L::output::kEq + L::eqband::kGain), 120);
    EXPECT_EQ(Record(1, 5).Get(L::output::kEq + L::eqband::kType), 1);
    EXPECT_EQ(std::vector({Bytes(Record(0, 5)), Bytes(Record(2, 5)), Bytes(Record(1, 4))}),
              std::vector(untouched));
    // The strip has to show the reset values as well, without a Refresh from the test.
    EXPECT_EQ(page.Strips().Strip(0)->GainEdit()->Value(), 120);
    EXPECT_EQ(page.Strips().Strip(0)->TypeList()->currentIndex(), 1);
    // No graph element stays highlighted after a reset; -1 stands for none.
    EXPECT_EQ(page.Graph().Highlight(), -1);
}

TEST_F(OutputPageTest, TheGraphAndTheStripsEditTheBandsOfTheChannelEdited) {
    Show(kGroupCases[4]);
    Click(Button(P::kRightButton));  // surround right, channel 7
    TypeInto(page.Strips().Strip(2)->GainEdit(), QStringLiteral("3"));
    // Typing 3 stores 135, which is 15 raw steps above the 120 that a reset writes.
    EXPECT_EQ(Record(0, 7).Get(L::output::kEq + 2 * L::eqband::kSize + L::eqband::kGain), 135);
    EXPECT_EQ(page.Strips().HighlightedStrip(), 2);
    // A band dragged in the graph refreshes and highlights its strip.
    CurveModel* model = host.Models().Model(CurveKind::Output7);
    // The handle's place comes from the model, so the drag starts on the band wherever the graph's
    // size puts it.
    const Rect handle = model->GetAt(6)->HandleRect();
    const QPointF centre((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    Move(&page.Graph(), centre);
    Press(&page.Graph(), centre);
    // Up on the screen is a smaller y, so this drag raises the gain.
    Move(&page.Graph(), centre + QPointF(0, -10));
    Release(&page.Graph(), centre + QPointF(0, -10));
    RunPosted();
    const int gain = Record(0, 7).Get(L::output::kEq + 6 * L::eqband::kSize + L::eqband::kGain);
    // How much 10 pixels add depends on the graph's height, so only the direction is checked here.
    // The exact value is then compared between image and strip.
    EXPECT_GT(gain, 120);
    EXPECT_EQ(page.Strips().Strip(6)->GainEdit()->Value(), gain);
    EXPECT_EQ(page.Strips().HighlightedStrip(), 6);
    // Nothing was written to channel 6, so its EQ bytes in the current mode must still equal those
    // in the sent copy.
    EXPECT_EQ(Bytes(Record(0, 6).Sub(L::output::kEq, 50)),
              Bytes(host.Image().SentMode().Sub(L::mode::OutputChannel(0, 6) + L::output::kEq, 50)))
        << "the left channel is untouched";
}

}  // namespace

// Each check runs on a new object and so on its own host and page, and nothing carries over from
// one to the next. The runner's SetUp is not called on this path, so the preparation has to stay
// in the fixture's constructor. A fatal failure in one check does not stop the others.
void test::OutputPageFields() {
    OutputFieldRun().EveryControlWritesExactlyItsFieldInEveryGroupAndChannel();
    OutputFieldRun().EditsGoToTheSetOfTheSceneInUse();
    OutputFieldRun().RefreshShowsTheImageInEveryControl();
}

}  // namespace orv
