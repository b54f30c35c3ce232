// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"

namespace orv {
namespace {

using namespace layout;

// Edits made by name through EditParameter are checked here for their effect on the current and
// sent copies of the parameter image. The fixture loads the defaults and syncs them, so both
// copies start equal and a later difference comes from the test itself. Edit() turns a name and a
// text into a row and a raw value and returns what EditParameter reports. The tests mix such edits
// with direct Set calls, which run no link copying and so can stage a state first.
class ParameterEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
    }
    int Edit(const std::string& name, const std::string& value) {
        const ParameterRow* e = FindParameter(name);
        EXPECT_NE(e, nullptr) << name;
        const ParameterParse parsed = ParseParameterValue(*e, value);
        EXPECT_TRUE(parsed.raw) << parsed.error;
        // A refused text has already failed the expectation above; raw 0 then stands in so that
        // the test can go on.
        return EditParameter(image, *e, parsed.raw.value_or(0));
    }
    std::uint8_t Sys(std::size_t at) const { return image.SystemBlock().Get(at); }

    ParameterImage image;
};

TEST_F(ParameterEditTest, MasterVolumesFollowTheMasterBar) {
    image.SystemBlock().Set(sys::kMusicMax, 50);
    image.SystemBlock().Set(sys::kMusicMaster, 0x80 | 20);  // muted at 20
    // 70 parses, as the row itself allows up to 84, but the stored maximum of 50 caps it. The
    // return value is the level after that cap.
    EXPECT_EQ(Edit("master.music", "70"), 50);              // at most the maximum
    EXPECT_EQ(Sys(sys::kMusicMaster), 50);                  // and unmuted
    Edit("master.music.mute", "ON");
    EXPECT_EQ(Sys(sys::kMusicMaster), 0x80 | 50);  // the level kept

    // Lowering a maximum below its level lowers and unmutes the level, for
    // each of the three channels; raising it leaves the level alone.
    const struct {
        const char* max;
        std::size_t level;
    } channels[] = {{"max.music", sys::kMusicMaster},
                    {"max.mic", sys::kMicMaster},
                    {"max.effect", sys::kEffectMaster}};
    for (const auto& c : channels) {
        SCOPED_TRACE(c.max);
        image.SystemBlock().Set(c.level, 0x80 | 40);
        Edit(c.max, "60");
        EXPECT_EQ(Sys(c.level), 0x80 | 40);
        Edit(c.max, "30");
        EXPECT_EQ(Sys(c.level), 30);
    }
}

TEST_F(ParameterEditTest, AnEditOfTheLeaderIsCopiedWhileLinkedAndNeverSentForTheFollower) {
    const ByteArea cur = image.CurrentMode(), sent = image.SentMode();
    const std::size_t gainB = mode::kMusicB + music::kEq + eqband::kGain;
    Edit("music-a.eq.1.gain", "3.0");
    // Gain moves in 0.2 dB steps around 120, so A went to 120 + 3.0 * 5 = 135 here.
    EXPECT_EQ(cur.Get(gainB), 120);  // not linked: B keeps its own

    cur.Set(mode::kMusicLink, 1);
    Edit("music-a.eq.1.gain", "6.0");
    EXPECT_EQ(cur.Get(gainB), 150);
    EXPECT_EQ(sent.Get(gainB), 150);  // the processor copies it itself
    EXPECT_EQ(sent.Get(gainB - mode::kMusicB + mode::kMusicA), 120);  // A's is still to send

    // Outputs: the right channel takes the left one but keeps its own delay.
    cur.Set(mode::kLinkRear, 1);
    cur.Set(mode::OutputChannel(0, 5) + output::kDelay, 9);
    Edit("out-4.delay", "3.0");
    Edit("out-4.eq.2.gain", "-6.0");
    // Bands are five bytes apart, so + 5 reaches the second band; -6.0 dB is 120 - 30 = 90.
    EXPECT_EQ(cur.Get(mode::OutputChannel(0, 5) + output::kEq + 5 + eqband::kGain), 90);
    EXPECT_EQ(cur.Get(mode::OutputChannel(0, 5) + output::kDelay), 9);
}

TEST_F(ParameterEditTest, SwitchingALinkOffCopiesTheLeaderOnce) {
    const ByteArea cur = image.CurrentMode();
    cur.Set(mode::kMicLink, 1);
    // Written directly, so B falls behind A although the link is on; the next two edits show which
    // of them catches it up.
    cur.Set(mode::kMicA + mic::kFeedback, 3);
    Edit("link.mic", "ON");  // on again: nothing copied
    EXPECT_EQ(cur.Get(mode::kMicB + mic::kFeedback), 0);
    Edit("link.mic", "OFF");
    EXPECT_EQ(cur.Get(mode::kMicB + mic::kFeedback), 3);
    EXPECT_EQ(image.SentMode().Get(mode::kMicB + mic::kFeedback), 3);
}

TEST_F(ParameterEditTest, FollowersAreTheFieldsALinkCopyOverwrites) {
    const struct {
        const char* name;
        const char* flag;  // null: no link overwrites it
    } cases[] = {
        {"music-b.eq.1.gain", "link.music"},
        {"mic-b.level", "link.mic"},
        {"out-1.eq.3.q", "link.front"},
        {"out-5.mix.reverb", "link.rear"},
        {"out-7.lpf.slope", "link.surround"},
        {"out-1.mute", nullptr},
        {"out-7.delay", nullptr},
        {"music-a.eq.1.gain", nullptr},
        {"out-0.eq.1.gain", nullptr},
        {"out-3.eq.1.gain", nullptr},
        {"master.music", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag comes back as the table row itself, so the pointers can be compared. The answer
        // depends on the name alone, not on whether the link is on.
        const ParameterRow* flag = FollowedBy(*FindParameter(c.name));
        if (c.flag == nullptr)
            EXPECT_EQ(flag, nullptr);
        else
            EXPECT_EQ(flag, FindParameter(c.flag));
    }
}

TEST_F(ParameterEditTest, OutputsAreThoseOfTheEffectiveScene) {
    // Scene 3 uses output set 2, counted from zero; set 0 belongs to scene 1 and must stay
    // unmuted.
    image.CurrentMode().Set(mode::kOutputScene, 3);
    Edit("out-2.mute", "ON");
    EXPECT_EQ(image.CurrentMode().Get(mode::OutputChannel(2, 2) + output::kMute), 1);
    EXPECT_EQ(image.CurrentMode().Get(mode::OutputChannel(0, 2) + output::kMute), 0);
}

}  // namespace
}  // namespace orv
