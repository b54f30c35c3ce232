// SPDX-License-Identifier: GPL-3.0-or-later
// The difference engine against hand-made pairs of images, and a chosen set
// of parameters applied through the controls' edit path: what lands in the
// image, and what the change detection then sends for it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "image/ImageLayout.h"
#include "image/ParameterDifference.h"
#include "image/ParameterEdit.h"
#include "image/ParameterPattern.h"
#include "link/NextChange.h"

namespace orv {
namespace {

using namespace layout;
using ::testing::ElementsAre;

// name, value in A, value in B
using Row = std::tuple<std::string, std::string, std::string>;

std::vector<Row> Rows(const std::vector<ParameterDifference>& differences) {
    std::vector<Row> rows;
    for (const ParameterDifference& d : differences)
        rows.emplace_back(d.entry->name, d.valueA, d.valueB);
    return rows;
}

class ParameterDifferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (ParameterImage* image : {&a, &b}) {
            image->LoadDefaults();
            image->SyncAfterLoad(true);
        }
    }
    const ParameterRow& Entry(const std::string& name) {
        const ParameterRow* e = FindParameter(name);
        EXPECT_NE(e, nullptr) << name;
        return *e;
    }
    void Set(ParameterImage& image, const std::string& name, const std::string& text) {
        const ParameterParse parsed = ParseParameterValue(Entry(name), text);
        ASSERT_TRUE(parsed.raw) << parsed.error;
        WriteParameter(Entry(name), AreaOf(image, Entry(name)), image.EffectiveScene(),
                       *parsed.raw);
    }
    std::string Value(ParameterImage& image, const std::string& name) {
        return FormatParameterValue(Entry(name), ParameterSource::Of(image).Read(Entry(name)));
    }
    std::vector<ParameterDifference> Diff() {
        return DifferencesBetween(ParameterSource::Of(a), ParameterSource::Of(b));
    }
    // Every frame the change detection builds for b until it polls: code, index.
    std::vector<std::pair<int, int>> FramesOfB() {
        NullNotices notices;
        Command link(b, notices);
        std::vector<std::pair<int, int>> frames;
        for (int guard = 0; guard < 1000; ++guard) {
            EXPECT_TRUE(NextChange(link));
            const FrameRecord& r = link.buildRecord;
            const int code = r.bytes[4], index = r.bytes[5];
            if (code == CmdPollA || code == CmdPollB) break;
            frames.emplace_back(code, index);
        }
        return frames;
    }

    ParameterImage a, b;
};

struct PairCase {
    std::string what;
    std::function<void(ParameterImage& b)> change;
    std::vector<Row> rows;
};

TEST_F(ParameterDifferenceTest, HandMadePairsDifferByTheirNamedParametersOnly) {
    const ByteArea none;
    const PairCase cases[] = {
        {"identical images", [](ParameterImage&) {}, {}},
        {"the high byte of a u16 delay",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::OutputChannel(0, 2) + output::kDelay + 1, 1);
         },
         {{"out-2.delay", "0.0", "25.6"}}},
        {"a band type",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::kMicA + mic::kEq + 2 * eqband::kSize + eqband::kType, 1);
         },
         {{"mic-a.eq.3.type", "BY", "P"}}},
        {"a link flag with its copies",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::kMusicA + music::kEq + eqband::kGain, 135);
             i.CurrentMode().Set(mode::kMusicLink, 1);
             i.ApplyMusicLink();
         },
         {{"music-a.eq.1.gain", "0.0", "3.0"},
          {"music-b.eq.1.gain", "0.0", "3.0"},
          {"link.music", "OFF", "ON"}}},
        // With the link set on both sides the follower plays its leader's
        // values on either; what it holds of its own is heard nowhere.
        {"a follower's own values under a link set on both sides",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::OutputChannel(0, 1) + output::kEq + eqband::kGain, 150);
         },
         {}},
        {"a system setting and one nibble of a shared byte",
         [](ParameterImage& i) {
             i.SystemBlock().Set(sys::kInput, 5);
             i.SystemBlock().Set(sys::kPitchSensitivity, 0xE1);  // the sensitivity nibble
         },
         {{"system.input", "Auto", "HDMI1"}, {"system.sensitivity", "L", "H"}}},
        {"bytes no control edits: name, reserved, the reverb's shadow, the sum",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::kName, 'X');
             i.CurrentMode().Set(mode::kMicA + mic::kReserved, 9);
             i.CurrentMode().Set(mode::kReverbShadow, 9);
             i.CurrentMode().Set(mode::kSum, 9);
         },
         {}},
        {"another scene's output set",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::OutputChannel(1, 0) + output::kMute, 1);
         },
         {}},
        {"sections in their order: an output before the scene, music before mic",
         [](ParameterImage& i) {
             i.CurrentMode().Set(mode::kMicA + mic::kFeedback, 2);
             i.CurrentMode().Set(mode::OutputChannel(0, 7) + output::kMute, 1);
             i.CurrentMode().Set(mode::kMusicA + music::kDynEq + dyneq::kThreshold, 10);
             i.CurrentMode().Set(mode::kMusicB + music::kEqBypass, 1);
         },
         {{"music-b.eq.bypass", "OFF", "ON"},
          {"mic-a.feedback", "OFF", "FB.EX2"},
          {"music-a.deq.1.threshold", "-48", "-38"},
          {"out-7.mute", "OFF", "ON"}}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.what.starts_with("a follower's")) {
            for (ParameterImage* image : {&a, &b}) image->CurrentMode().Set(mode::kLinkFront, 1);
        }
        c.change(b);
        EXPECT_EQ(Rows(Diff()), c.rows);
        // The other way round: the same names, the values swapped.
        std::vector<Row> swapped;
        for (const auto& [name, va, vb] : c.rows) swapped.emplace_back(name, vb, va);
        EXPECT_EQ(Rows(DifferencesBetween(ParameterSource::Of(b), ParameterSource::Of(a))),
                  swapped);
    }
    // A side without a system block compares its mode only.
    SetUp();
    b.SystemBlock().Set(sys::kInput, 5);
    b.CurrentMode().Set(mode::kMicLink, 1);
    const auto modeOnly =
        DifferencesBetween(ParameterSource::OfMode(a.CurrentMode(), none), ParameterSource::Of(b));
    EXPECT_THAT(Rows(modeOnly), ElementsAre(Row{"link.mic", "OFF", "ON"}));
    EXPECT_EQ(modeOnly.front().section, ParameterSection::Mode);
}

TEST_F(ParameterDifferenceTest, EachSideShowsTheOutputsOfItsOwnScene) {
    // B plays scene 2, whose channel 3 is muted; A plays scene 1.
    b.CurrentMode().Set(mode::kOutputScene, 2);
    b.CurrentMode().Set(mode::OutputChannel(1, 3) + output::kMute, 1);
    EXPECT_EQ(Rows(Diff()),
              (std::vector<Row>{{"out-3.mute", "OFF", "ON"}, {"scene", "Sing", "Disco"}}));
    // A mode on its own set to Auto shows the remembered scene's outputs.
    b.CurrentMode().Set(mode::kOutputScene, 0);
    const ByteArea none;
    EXPECT_EQ(ParameterSource::OfMode(b.CurrentMode(), none, 2).effectiveScene, 2);
    EXPECT_EQ(ParameterSource::OfMode(b.CurrentMode(), none).effectiveScene, 1);
}

// The window compares every output set: a difference in a scene not in use
// is listed with its scene, and applied into that set of the target only,
// the target's scene and its other sets left as they were.
TEST_F(ParameterDifferenceTest, EveryOutputSetIsComparedAndAppliedByItsScene) {
    struct Case {
        const char* what;
        int sceneInUse;  // of both (0: Auto, remembered scene 1)
        int differingSet;
    };
    const Case cases[] = {
        {"a scene not in use", 1, 2},
        {"the scene in use", 2, 2},
        {"Auto: the last set", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (ParameterImage* image : {&a, &b})
            image->CurrentMode().Set(mode::kOutputScene, static_cast<std::uint8_t>(c.sceneInUse));
        const std::size_t delay = mode::OutputChannel(c.differingSet - 1, 3) + output::kDelay;
        b.CurrentMode().SetU16(delay, 125);
        b.CurrentMode().Set(mode::OutputChannel(c.differingSet - 1, 6) + output::kMute, 1);

        const auto all =
            DifferencesBetween(ParameterSource::Of(a), ParameterSource::Of(b), OutputSets::All);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].entry->name, "out-3.delay");
        EXPECT_EQ(all[1].entry->name, "out-6.mute");
        for (const ParameterDifference& d : all) EXPECT_EQ(d.scene, c.differingSet);
        EXPECT_EQ(all[0].shownB, "12.5");
        const bool inUse = a.EffectiveScene() == c.differingSet;
        EXPECT_EQ(Diff().size(), inUse ? 2u : 0u) << "the effective scene's set alone";

        std::vector<ParameterChoice> choices;
        for (const ParameterDifference& d : all) choices.push_back(d.Choice());
        const std::vector<AppliedParameter> applied =
            ApplyChoices(a, ParameterSource::Of(b), choices);
        ASSERT_EQ(applied.size(), 2u);
        EXPECT_EQ(applied[0].after, 125);
        EXPECT_EQ(a.CurrentMode().GetU16(delay), 125);
        EXPECT_EQ(a.CurrentMode().Get(mode::kOutputScene), c.sceneInUse);
        EXPECT_TRUE(
            DifferencesBetween(ParameterSource::Of(a), ParameterSource::Of(b), OutputSets::All)
                .empty());
    }
}

TEST_F(ParameterDifferenceTest, AppliedSubsetLandsAndIsAllTheChangeDetectionSends) {
    Set(a, "mic-a.eq.3.gain", "-6.0");
    Set(a, "mic-a.limiter.threshold", "-10");
    Set(a, "mic-b.feedback", "FB.EX1");
    Set(a, "out-2.delay", "12.5");
    Set(a, "out-5.delay", "3.0");
    Set(a, "music-a.eq.1.type", "P");
    Set(a, "system.input", "COAX");

    const auto applied =
        ApplyParameters(b, ParameterSource::Of(a), ParametersMatching({"mic-a.*", "out-*.delay"}));
    std::vector<std::string> changed;
    for (const AppliedParameter& p : applied)
        if (p.Changed()) changed.push_back(p.entry->name);
    EXPECT_THAT(changed, ElementsAre("mic-a.limiter.threshold", "mic-a.eq.3.gain", "out-2.delay",
                                     "out-5.delay"));
    // What was not chosen still differs; what was chosen does not.
    EXPECT_EQ(Rows(Diff()), (std::vector<Row>{{"music-a.eq.1.type", "P", "BY"},
                                              {"mic-b.feedback", "FB.EX1", "OFF"},
                                              {"system.input", "COAX", "Auto"}}));
    // One frame per chosen item, nothing else.
    EXPECT_EQ(FramesOfB(), (std::vector<std::pair<int, int>>{
                               {CmdEqBand, 42}, {CmdTime, 12}, {CmdTime, 15}, {CmdLimiter, 0}}));
}

TEST_F(ParameterDifferenceTest, LinksAndClampsHoldAsInTheControls) {
    // A: music linked with a changed band; master above B's maximum.
    Set(a, "link.music", "ON");
    Set(a, "music-a.eq.2.gain", "4.0");
    a.ApplyMusicLink();
    Set(a, "max.music", "80");
    Set(a, "master.music", "75");
    Set(b, "max.music", "40");

    // The master volume alone is held at B's maximum.
    auto applied = ApplyParameters(b, ParameterSource::Of(a), {&Entry("master.music")});
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].wanted, 75);
    EXPECT_EQ(applied[0].after, 40);
    // With its maximum it lands, whatever order the entries are given in.
    applied =
        ApplyParameters(b, ParameterSource::Of(a), {&Entry("master.music"), &Entry("max.music")});
    EXPECT_EQ(Value(b, "master.music"), "75");
    EXPECT_EQ(Value(b, "max.music"), "80");

    // The link flag first, then music A: B follows A in the image and in its
    // sent copy, so only the flag and A's band go out.
    applied = ApplyParameters(
        b, ParameterSource::Of(a),
        ParametersMatching({"music-b.eq.2.gain", "music-a.eq.2.gain", "link.music"}));
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0].entry->name, "link.music");
    EXPECT_EQ(applied[2].entry->name, "music-b.eq.2.gain");
    EXPECT_EQ(applied[2].followedBy, &Entry("link.music"));  // not edited: it follows A
    EXPECT_EQ(Value(b, "music-b.eq.2.gain"), "4.0");
    EXPECT_EQ(FramesOfB(),
              (std::vector<std::pair<int, int>>{
                  {CmdMasterVolume, 0}, {CmdEqBand, 1}, {CmdLink, 1}, {CmdMaxVolume, 0}}));
}

TEST_F(ParameterDifferenceTest, PatternsAndSections) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"mic-*", "mic-b.eq2.5.q", true},
        {"mic-*", "music-a.eq.1.q", false},
        {"out-*.delay", "out-7.delay", true},
        {"out-*.delay", "out-7.mix.music", false},
        {"music-a.eq.*", "music-a.eq.bypass", true},
        {"music-a.eq.*", "music-a.eq2.1.q", false},
        {"*.gain", "system.gain.vod", false},
        {"?ic-a.level", "mic-a.level", true},
        {"**a*", "scene", false},
        {"scene", "scene", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;

    EXPECT_EQ(SectionOf(Entry("music-a.deq.3.ratio")), ParameterSection::DynEqA);
    EXPECT_EQ(SectionOf(Entry("music-b.exciter.bass.freq")), ParameterSection::MusicB);
    EXPECT_EQ(SectionOf(Entry("out-6.limiter.attack")), ParameterSection::Out6);
    EXPECT_EQ(SectionOf(Entry("master.mic.mute")), ParameterSection::System);
    EXPECT_EQ(SectionOf(Entry("link.rear")), ParameterSection::Mode);
    for (ParameterSection s : kParameterSections) EXPECT_EQ(SectionNamed(SectionKey(s)), s);
    EXPECT_FALSE(SectionNamed("music"));
}

// The section a row of the table declares is the one its name says: the
// channel its name starts with, "deq-a" / "deq-b" for the dynamic EQ inside
// the music blocks, the system block's rows "system", the rest "mode".
TEST(ParameterSectionTest, EveryRowsSectionIsTheOneItsNameSays) {
    for (const ParameterRow& e : ParameterTable()) {
        const std::string_view name = e.name;
        const std::string_view channel = name.substr(0, name.find('.'));
        std::string_view key = SectionNamed(channel) ? channel : "mode";
        if (name.starts_with("music-a.deq.")) key = "deq-a";
        if (name.starts_with("music-b.deq.")) key = "deq-b";
        if (e.area == ImageBlock::System) key = "system";
        EXPECT_EQ(SectionKey(SectionOf(e)), key) << e.name;
    }
}

}  // namespace
}  // namespace orv
