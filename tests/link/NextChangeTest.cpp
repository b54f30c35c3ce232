// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "link/NextChange.h"
#include "link/frame/FrameBuilder.h"
#include "support/FrameBytes.h"

namespace orv {
namespace {

using namespace layout;
using Bytes = std::vector<std::uint8_t>;

// Checks which frame NextChange builds after parameters are edited, and in what sequence several
// pending edits leave. The fixture starts with an image and its sent copy in agreement. A test
// then writes to the current mode or the system block, takes frames one by one with Next(), and
// ends on a poll once no difference remains. Building a frame also updates the sent copy, so the
// order of the calls within a test matters. The ChangeOrder tests at the end need no image: they
// walk the table that fixes the sequence and check its coverage, its indices and its grouping.
class NextChangeTest : public ::testing::Test {
protected:
    // The sync has to follow the load: it brings the sent copy level with the defaults, so that a
    // later edit is the only difference. Only the image is reloaded here; the link keeps its state
    // when a test calls this again.
    void SetUp() override {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
    }
    // Returns a copy because the next call builds into the same record. Only the first FrameSize()
    // bytes belong to the frame. The result is the whole frame, so the command code is at index 4.
    Bytes Next() {
        EXPECT_TRUE(NextChange(link));
        const FrameRecord& r = link.buildRecord;
        return Bytes(r.bytes.begin(), r.bytes.begin() + r.FrameSize());
    }
    // The next frame is a level poll: nothing differs any more.
    void ExpectPoll() {
        // This takes a frame like any other call of Next(): a difference still pending would be
        // consumed by the check, and a poll moves the alternation on by one.
        const Bytes f = Next();
        // Either code passes, since which poll is due depends on how many went before. The cast
        // makes a failure print a number instead of a character.
        EXPECT_TRUE(f[4] == CmdPollA || f[4] == CmdPollB) << "code " << int(f[4]);
    }
    // The area is a view: writing through the returned value changes the image itself, which is
    // how the tests make their edits.
    ByteArea Cur() const { return image.CurrentMode(); }
    ByteArea Sys() const { return image.SystemBlock(); }
    static std::size_t Out(std::size_t ch, std::size_t field) {
        return mode::OutputChannel(0, ch) + field;
    }

    ParameterImage image;
    NullNotices notices;
    // Declared after image and notices because members are initialised in declaration order and
    // this one is constructed from both.
    Command link{image, notices};
};

// One edit of a freshly loaded image and the single frame it must produce. The edit receives both
// areas as arguments, so the table can be built without a fixture.
struct EditCase {
    std::string name;
    std::function<void(const ByteArea& mode, const ByteArea& sys)> edit;
    std::uint8_t code;
    // For codes that send their value as the index, such as CmdInputSelect, this is the edited
    // value and the payload is empty.
    std::uint8_t index;
    Bytes payload;
};

std::vector<EditCase> EditCases() {
    auto out = [](std::size_t ch, std::size_t field) { return mode::OutputChannel(0, ch) + field; };
    // A band record has five bytes, so an offset of 20 is band 4 and one of 95 is band 19. Frame
    // indices run on from channel to channel: outputs start at 111 with ten bands each, which
    // makes band 9 of output 7 index 111 + 7 * 10 + 9 = 190.
    const Bytes band = {0x2C, 0x01, 130, 20, 1};
    // The returned lambdas capture by value because they are called after this function has
    // returned and its locals are gone.
    auto setBand = [band](std::size_t at) {
        return [at, band](const ByteArea& m, const ByteArea&) { m.Write(at, band); };
    };
    // A single changed byte still sends the whole item, so the payloads expected below also hold
    // the default values of the bytes around it.
    auto setByte = [](std::size_t at, std::uint8_t v) {
        return [at, v](const ByteArea& m, const ByteArea&) { m.Set(at, v); };
    };
    auto setSys = [](std::size_t at, std::uint8_t v) {
        return [at, v](const ByteArea&, const ByteArea& s) { s.Set(at, v); };
    };
    // The first byte is 1 in low-pass records and 0 in high-pass ones. The two records of a pair
    // share a frame index, so this byte tells them apart.
    const Bytes lowPass = {1, 0x00, 0x01, 5};
    const Bytes dyn = {1, 0, 120, 10, 1, 9, 8, 7, 6, 1};
    // Each value has to differ from the default, or the next frame would be a poll. The byte at
    // kPitchSensitivity starts as 0xE0: writing 0xE1 changes only the low nibble and gives a
    // CmdGain frame with 1, while 0x50 changes only the high nibble and gives CmdPitch with index
    // 5.
    return {
        {"effect master", setSys(sys::kEffectMaster, 0x85), CmdMasterVolume, 2, {0x85}},
        {"music master", setSys(sys::kMusicMaster, 48), CmdMasterVolume, 0, {48}},
        {"echo A repeat", setByte(mode::kEchoA + echo::kRepeat, 9), CmdLevel, 0, {9}},
        {"echo A volume button",
         setByte(mode::kEchoA + echo::kVolume + 1, 1),
         CmdLevelButton,
         1,
         {1}},
        {"echo B direct button",
         setByte(mode::kEchoB + echo::kDirect + 1, 1),
         CmdLevelButton,
         5,
         {1}},
        {"reverb volume button",
         setByte(mode::kReverb + reverb::kVolume + 1, 1),
         CmdLevelButton,
         6,
         {1}},
        {"reverb direct level", setByte(mode::kReverb + reverb::kDirect, 33), CmdLevel, 7, {33}},
        {"out 0 music level", setByte(out(0, output::kMix), 40), CmdLevel, 8, {40}},
        {"out 0 reverb button", setByte(out(0, output::kMix + 9), 1), CmdLevelButton, 12, {1}},
        {"out 6 reverb level", setByte(out(6, output::kMix + 8), 41), CmdLevel, 32, {41}},
        {"out 1 music level", setByte(out(1, output::kMix), 42), CmdLevel, 43, {42}},
        {"out 7 reverb button", setByte(out(7, output::kMix + 9), 1), CmdLevelButton, 57, {1}},
        {"music A eq 0", setBand(mode::kMusicA + music::kEq), CmdEqBand, 0, band},
        {"music A eq2 4", setBand(mode::kMusicA + music::kEq2 + 20), CmdEqBand, 19, band},
        {"music B eq 0", setBand(mode::kMusicB + music::kEq), CmdEqBand, 20, band},
        {"mic A eq 19", setBand(mode::kMicA + mic::kEq + 95), CmdEqBand, 59, band},
        {"mic B eq2 4", setBand(mode::kMicB + mic::kEq2 + 20), CmdEqBand, 89, band},
        {"echo A eq 0", setBand(mode::kEchoA), CmdEqBand, 90, band},
        {"reverb eq 6", setBand(mode::kReverb + 30), CmdEqBand, 103, band},
        {"echo B eq 0", setBand(mode::kEchoB), CmdEqBand, 104, band},
        {"out 0 eq 0", setBand(out(0, output::kEq)), CmdEqBand, 111, band},
        {"out 7 eq 9", setBand(out(7, output::kEq + 45)), CmdEqBand, 190, band},
        {"music A low-pass",
         [lowPass](const ByteArea& m, const ByteArea&) {
             // All four bytes are written at once and must still go out as one frame.
             m.Write(mode::kMusicA + music::kLowPass, lowPass);
         },
         CmdCrossover, 0, lowPass},
        {"reverb high-pass",
         setByte(mode::kReverb + reverb::kHighPass + 3, 4),
         CmdCrossover,
         5,
         {0, 0, 0, 4}},
        {"echo B high-pass",
         setByte(mode::kEchoB + echo::kHighPass + 3, 2),
         CmdCrossover,
         6,
         {0, 0, 0, 2}},
        {"out 7 low-pass",
         setByte(out(7, output::kLowPass + 3), 3),
         CmdCrossover,
         14,
         {1, 0x69, 0x01, 3}},
        {"music B main high-pass",
         setByte(mode::kMusicB + music::kMainHighPass + 3, 6),
         CmdCrossover,
         16,
         {0, 0, 0, 6}},
        {"echo A right delay",
         setByte(mode::kEchoA + echo::kRightDelay + 1, 2),
         CmdTime,
         3,
         {0, 2}},
        {"reverb time", setByte(mode::kReverb + reverb::kTime, 77), CmdTime, 9, {77, 0}},
        {"out 7 delay", setByte(out(7, output::kDelay), 5), CmdTime, 17, {5, 0}},
        {"mic B limiter", setByte(mode::kMicB + mic::kLimiter + 3, 2), CmdLimiter, 1, {0, 0, 0, 2}},
        {"out 4 limiter", setByte(out(4, output::kLimiter), 9), CmdLimiter, 5, {9, 0, 0, 0}},
        {"out 6 limiter", setByte(out(6, output::kLimiter), 9), CmdLimiter, 6, {9, 0, 0, 0}},
        {"music A limiter",
         setByte(mode::kMusicA + music::kLimiter + 1, 3),
         CmdLimiter,
         7,
         {0, 3, 0, 0}},
        {"out 5 mute", setByte(out(5, output::kMute), 1), CmdOutputMute, 5, {1, 0}},
        {"sensitivity", setSys(sys::kPitchSensitivity, 0xE1), CmdGain, 0, {1}},
        {"mic B level", setByte(mode::kMicB + mic::kLevel, 50), CmdGain, 2, {50}},
        {"OPTI gain", setSys(13, 7), CmdGain, 6, {7}},
        {"music B eq2 bypass", setByte(mode::kMusicB + music::kEq2Bypass, 1), CmdEqBypass, 3, {1}},
        {"echo B bypass", setByte(mode::kEchoB + echo::kEqBypass, 1), CmdEqBypass, 10, {1}},
        {"out 7 bypass", setByte(out(7, output::kEqBypass), 1), CmdEqBypass, 18, {1}},
        {"centre/sub link", setByte(mode::kLinkCentreSub, 1), CmdLink, 3, {1}},
        {"music B dyn EQ 2",
         [dyn](const ByteArea& m, const ByteArea&) {
             // A record has ten bytes, so an offset of 20 is the third one. Music A takes indices
             // 0 to 2 and music B 3 to 5, hence index 5.
             m.Write(mode::kMusicB + music::kDynEq + 20, dyn);
         },
         CmdDynEq, 5, dyn},
        {"mic B feedback", setByte(mode::kMicB + mic::kFeedback, 3), CmdFeedback, 1, {0, 3}},
        {"pitch", setSys(sys::kPitchSensitivity, 0x50), CmdPitch, 5, {0, 0}},
        {"input", setSys(sys::kInput, 3), CmdInputSelect, 3, {}},
        {"music A gate", setByte(mode::kMusicA + music::kGate, 5), CmdNoiseGate, 2, {5, 0, 0, 1}},
        {"mic A gate attack",
         setByte(mode::kMicA + mic::kGate + 1, 5),
         CmdNoiseGate,
         0,
         {0, 5, 0, 0}},
        {"mic B bass exciter",
         setByte(mode::kMicB + mic::kBassExciter + 2, 2),
         CmdExciter,
         7,
         {1, 0x69, 0x01, 2, 0}},
        {"music A treble exciter",
         setByte(mode::kMusicA + music::kTrebleExciter, 9),
         CmdExciter,
         0,
         {0, 9, 0, 0, 0}},
        {"music max", setSys(sys::kMusicMax, 60), CmdMaxVolume, 0, {60}},
        {"effect max", setSys(sys::kEffectMax, 50), CmdMaxVolume, 2, {50}},
        {"phantom", setSys(sys::kPhantom, 1), CmdPhantomPower, 1, {}},
        {"remote", setSys(sys::kRemote, 1), CmdRemote, 1, {}},
        {"output scene", setByte(mode::kOutputScene, 2), CmdOutputScene, 2, {}},
    };
}

TEST_F(NextChangeTest, EachEditBecomesItsFrame) {
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not once per pass of this loop. Without the
        // reload, the sensitivity of 1 left by an earlier case would make the pitch case send a
        // CmdGain frame first.
        SetUp();
        c.edit(Cur(), Sys());
        EXPECT_EQ(Next(), FrameBytes(c.code, c.index, c.payload));
        ExpectPoll();  // the sent copy was updated with the frame
    }
}

// The band is edited first and the volume second, so the frames show that the order table decides,
// not the order of the edits.
TEST_F(NextChangeTest, MasterVolumeGoesBeforeAnEqBand) {
    Cur().Set(mode::kMicA + mic::kEq + 2, 100);
    Sys().Set(sys::kMicMaster, 0x90);
    EXPECT_EQ(Next()[4], CmdMasterVolume);
    EXPECT_EQ(Next()[4], CmdEqBand);
    ExpectPoll();
}

TEST_F(NextChangeTest, CrossoverPairSendsOnlyTheRecordThatDiffers) {
    // The high-pass record comes first and the low-pass record follows four bytes later; both are
    // sent under index 2.
    const std::size_t pair = mode::kMicA + mic::kHighPass;
    Cur().Set(pair + 4 + crossover::kSlope, 7);
    EXPECT_EQ(Next(), FrameBytes(CmdCrossover, 2, {1, 0x69, 0x01, 7}));
    ExpectPoll();
    // The low-pass slope is still 7, but that value has been sent, so only the high-pass record
    // differs now.
    Cur().Set(pair + crossover::kSlope, 3);
    EXPECT_EQ(Next(), FrameBytes(CmdCrossover, 2, {0, 0, 0, 3}));
    // Both changed: the high-pass first, then the low-pass, each on its own.
    Cur().Set(pair + crossover::kSlope, 4);
    Cur().Set(pair + 4 + crossover::kSlope, 8);
    EXPECT_EQ(Next(), FrameBytes(CmdCrossover, 2, {0, 0, 0, 4}));
    EXPECT_EQ(Next(), FrameBytes(CmdCrossover, 2, {1, 0x69, 0x01, 8}));
    ExpectPoll();
}

TEST_F(NextChangeTest, TheTwoNibblesOfByteNineTravelApart) {
    Sys().Set(sys::kPitchSensitivity, 0xE1);  // sensitivity only
    EXPECT_EQ(Next(), FrameBytes(CmdGain, 0, {1}));
    // Only the low nibble was sent; the high nibble was already equal, so the sent byte matches
    // the image in full.
    EXPECT_EQ(image.SentSystem().Get(sys::kPitchSensitivity), 0xE1);
    ExpectPoll();

    Sys().Set(sys::kPitchSensitivity, 0x30);  // both nibbles: gain first, then pitch
    // From 0xE1 to 0x30 the low nibble goes from 1 to 0 and the high one from 0xE to 3. The gain
    // frame may mark only its own nibble as sent, or the pitch change would be lost.
    EXPECT_EQ(Next(), FrameBytes(CmdGain, 0, {0}));
    EXPECT_EQ(image.SentSystem().Get(sys::kPitchSensitivity), 0xE0);  // high nibble not yet sent
    // The nibble travels as the index, and the payload is two zero bytes.
    EXPECT_EQ(Next(), FrameBytes(CmdPitch, 3, {0, 0}));
    EXPECT_EQ(image.SentSystem().Get(sys::kPitchSensitivity), 0x30);
    ExpectPoll();
}

TEST_F(NextChangeTest, PollsAlternateWithTheSceneAsIndex) {
    EXPECT_EQ(Next(), FrameBytes(CmdPollA, 1, {}));
    EXPECT_EQ(Next(), FrameBytes(CmdPollB, 1, {}));
    EXPECT_EQ(Next(), FrameBytes(CmdPollA, 1, {}));
    image.SetOutputScene(0);
    // Without this sync the changed scene would itself be a difference, and its frame would come
    // before the poll.
    image.SyncAfterLoad(true);
    // The index is the selected value, 0 for auto, and not the scene that auto remembers. The
    // alternation carries on across the sync.
    EXPECT_EQ(Next(), FrameBytes(CmdPollB, 0, {}));
}

TEST_F(NextChangeTest, OnlyTheOutputsOfTheEffectiveSceneAreCompared) {
    // The first argument counts sets from 0, so scene n uses set n - 1. Scene 1 is selected here,
    // and only set 0 is compared.
    Cur().Set(mode::OutputChannel(1, 3) + output::kMute, 1);  // scene 2
    Cur().Set(mode::OutputChannel(2, 3) + output::kMute, 1);  // scene 3
    ExpectPoll();
    // Auto remembers the last scene: switching to 3 and back to auto compares set 3.
    image.SetOutputScene(3);
    image.SetOutputScene(0);
    // Marks the scene as already sent; otherwise its own frame would go out ahead of the mute
    // frame.
    image.SentMode().Set(mode::kOutputScene, 0);
    // The index names only the output, with nothing in the frame to say which scene's set it
    // belongs to.
    EXPECT_EQ(Next(), FrameBytes(CmdOutputMute, 3, {1, 0}));
    ExpectPoll();
    EXPECT_EQ(image.SentMode().Get(mode::OutputChannel(1, 3)), 0);  // scene 2 still unsent
}

// The processor applies output frames to the set of its own scene: a scene
// change goes out before the first output frame of the new scene's set, and
// only then; every other item keeps its place.
TEST_F(NextChangeTest, ASceneChangeGoesBeforeTheOutputFramesOfItsSet) {
    const Bytes band = {0x2C, 0x01, 130, 20, 1};
    Sys().Set(sys::kMicMaster, 0x90);
    Cur().Write(mode::kMusicA + music::kEq, band);
    // The image's scene selects the set to compare, so this band counts as pending as soon as
    // scene 2 is written below, before the scene frame has gone out.
    Cur().Write(mode::OutputChannel(1, 0) + output::kEq + 3 * eqband::kSize, band);
    Cur().Set(mode::kMicA + mic::kGate, 9);
    Cur().Set(mode::kOutputScene, 2);  // as the scene button writes it
    EXPECT_EQ(Next()[4], CmdMasterVolume);
    // Same code as the output band below, but a music band belongs to no output set, so the scene
    // frame does not have to precede it.
    EXPECT_EQ(Next(), FrameBytes(CmdEqBand, 0, band));
    EXPECT_EQ(Next(), FrameBytes(CmdOutputScene, 2, {}));
    EXPECT_EQ(Next(), FrameBytes(CmdEqBand, 111 + 3, band)) << "scene 2's set";
    EXPECT_EQ(Next()[4], CmdNoiseGate);
    ExpectPoll();

    // With no output frame pending the scene keeps its place at the end.
    Cur().Set(mode::kMicA + mic::kGate, 10);
    // The set of scene 3 was not edited, so no output frame pulls the scene frame forward.
    Cur().Set(mode::kOutputScene, 3);
    EXPECT_EQ(Next()[4], CmdNoiseGate);
    EXPECT_EQ(Next(), FrameBytes(CmdOutputScene, 3, {}));
    ExpectPoll();
}

TEST_F(NextChangeTest, FieldsOutsideTheOrderAreNeverSent) {
    const ByteArea m = Cur();
    m.Set(mode::kName, 'X');
    m.Set(mode::kSum, 1);
    m.Set(mode::kReverbShadow + 3, 1);
    m.Set(mode::kMicA + mic::kReserved, 1);
    m.Set(mode::kMusicB + music::kReserved + 4, 1);
    // The limiter and gate of music A are sent, under limiter index 7 and gate index 2; those of
    // music B have no entry in the order table.
    m.Set(mode::kMusicB + music::kLimiter, 1);
    m.Set(mode::kMusicB + music::kGate, 1);
    m.Set(mode::OutputChannel(0, 1) + output::kLimiter, 1);
    m.Set(mode::OutputChannel(0, 5) + output::kLimiter, 1);
    m.Set(mode::OutputChannel(0, 7) + output::kLimiter, 1);
    Sys().Set(sys::kLastMode, 4);
    // Runs to the end of the system block. Of that block only bytes 1 to 14 are ever compared.
    for (std::size_t i = sys::kPanelPassword; i < sys::kSize; ++i) Sys().Set(i, 0x77);
    ExpectPoll();
    ExpectPoll();
}

TEST_F(NextChangeTest, NothingDiffersAfterSyncAfterLoad) {
    // The multiplier is odd, so the bytes take all 256 values before the pattern repeats, and a
    // field missed by the sync would very likely show as a difference.
    for (std::size_t i = 0; i < mode::kSize; ++i)
        Cur().Set(i, static_cast<std::uint8_t>(i * 31 + 7));
    // Replaces the pattern's byte with a real scene, since this field decides which output set is
    // compared.
    Cur().Set(mode::kOutputScene, 2);
    for (std::size_t i = 0; i < sys::kSize; ++i)
        Sys().Set(i, static_cast<std::uint8_t>(i * 13 + 1));
    image.SyncAfterLoad(false);
    image.SyncAfterLoad(true);
    ExpectPoll();
}

// Every compared item changed at once (in its last byte, so a difference deep
// in a record of many still names that record) goes out one frame per item, in
// the order's sequence, each frame carrying the item's new bytes.
TEST_F(NextChangeTest, EveryItemChangedAtOnceGoesOutInOrder) {
    using Kind = ChangeItem::Kind;
    const std::span<const ChangeItem> order = ChangeOrder();
    // Output items hold offsets relative to one set. Adding kOutputs alone gives the first set,
    // the right one here because the defaults select scene 1.
    auto place = [](const ChangeItem& item) {
        return item.offset + (item.inOutputSet ? mode::kOutputs : 0);
    };
    auto areaOf = [&](const ChangeItem& item) {
        return item.block == ImageBlock::System ? Sys() : Cur();
    };
    for (const ChangeItem& item : order) {
        if (item.code == CmdOutputScene) continue;  // would go before the outputs
        const std::size_t last = place(item) + item.size - 1;
        // Two items share the byte at kPitchSensitivity, and each must flip its own nibble: 0xE0
        // becomes 0xE1 and then 0xF1. A flip with exclusive-or also guarantees a difference
        // whatever the default is.
        const std::uint8_t flip = item.kind == Kind::HighNibble ? 0x10 : 0x01;
        areaOf(item).Set(last, static_cast<std::uint8_t>(areaOf(item).Get(last) ^ flip));
    }
    std::size_t frames = 0;
    for (const ChangeItem& item : order) {
        if (item.code == CmdOutputScene) continue;
        Bytes value(item.size);
        // Read after all the edits are in place, so the bytes are those that NextChange will see.
        areaOf(item).Read(place(item), value);
        FrameRecord record = FrameRecord::Fresh();
        switch (item.kind) {
            case Kind::Whole: BuildFrame(record, item.code, item.index, value); break;
            case Kind::LowNibble: {
                // The byte also holds the other nibble, which must not appear in this frame's
                // payload.
                const Bytes low{static_cast<std::uint8_t>(value[0] & 0x0F)};
                BuildFrame(record, item.code, item.index, low);
                break;
            }
            // The nibble is sent as the index, so the item's own index plays no part, as with
            // ValueInIndex below.
            case Kind::HighNibble: BuildFrame(record, item.code, std::uint8_t(value[0] >> 4)); break;
            case Kind::ValueInIndex: BuildFrame(record, item.code, value[0]); break;
        }
        const Bytes want(record.bytes.begin(), record.bytes.begin() + record.FrameSize());
        // An assertion rather than an expectation: after one wrong frame, all later ones would be
        // compared with the wrong item.
        ASSERT_EQ(Next(), want) << "item " << frames << ", code " << int(item.code);
        ++frames;
    }
    // Keeps the test from passing on an empty or cut-down table. The index ranges listed in
    // IndicesOfEveryCode alone add up to 408 items.
    EXPECT_GT(frames, 400u);
    ExpectPoll();
}

// The order table covers every sent byte of a ModeBlock exactly once; what it
// leaves out is exactly what is never sent.
TEST(ChangeOrder, CoversEverySentByteOnce) {
    // A whole item adds 2 to its byte and a nibble item adds 1. A fully covered byte therefore
    // ends at exactly 2: a missing nibble leaves 1, and an overlap gives 3 or more.
    std::vector<int> modeCover(mode::kSize, 0), sysCover(sys::kSize, 0);
    for (const ChangeItem& item : ChangeOrder()) {
        const bool nibble =
            item.kind == ChangeItem::Kind::LowNibble || item.kind == ChangeItem::Kind::HighNibble;
        for (std::size_t i = 0; i < item.size; ++i) {
            if (item.block == ImageBlock::System) {
                // Has to stop the test, because the next line would write past the end of the
                // vector.
                ASSERT_LT(item.offset + i, sys::kSize);
                sysCover[item.offset + i] += nibble ? 1 : 2;
            } else {
                const bool isOutput = item.inOutputSet;
                const std::size_t at = item.offset + i + (isOutput ? mode::kOutputs : 0);
                // Output items lie inside one set; the others outside every set.
                if (isOutput)
                    ASSERT_LT(item.offset + i, output::kSetSize);
                else
                    ASSERT_TRUE(at < mode::kOutputs ||
                                (at >= mode::kOutputScene && at < mode::kSize))
                        << at;
                modeCover[at] += 2;
            }
        }
    }
    // Bytes expected to have no entry in the table; the final loop requires a count of 0 for these
    // and 2 for all others.
    std::set<std::size_t> unsent;
    auto range = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) unsent.insert(from + i);
    };
    range(mode::kName, mode::kNameSize);
    range(mode::kReverbShadow, reverb::kSize);
    range(mode::kMicA + mic::kReserved, 5);
    range(mode::kMicB + mic::kReserved, 5);
    range(mode::kMusicA + music::kReserved, 5);
    range(mode::kMusicB + music::kReserved, 5);
    range(mode::kMusicB + music::kLimiter, limiter::kSize);
    range(mode::kMusicB + music::kGate, gate::kSize);
    // These three outputs have no limiter frame. The remaining five, with both mics and music A,
    // account for the eight limiter indices.
    for (std::size_t ch : {1, 5, 7})
        range(mode::OutputChannel(0, ch) + output::kLimiter, limiter::kSize);
    // The table describes one set and is applied to whichever is in effect, so the second and
    // third sets have no cover of their own here although their bytes can be sent.
    range(mode::OutputChannel(1, 0), 2 * output::kSetSize);
    range(mode::kSum, 1);
    for (std::size_t i = 0; i < mode::kSize; ++i)
        EXPECT_EQ(modeCover[i], unsent.count(i) ? 0 : 2) << "mode byte " << i;
    for (std::size_t i = 0; i < sys::kSize; ++i) {
        // Byte 9 reaches 2 through its two nibble items, the other bytes through one whole item
        // each.
        const bool sent = i >= 1 && i <= 14;
        EXPECT_EQ(sysCover[i], sent ? 2 : 0) << "system byte " << i;
    }
}

// Each code's indices are those of the frame table, each used once (a crossover
// pair's two records share theirs).
TEST(ChangeOrder, IndicesOfEveryCode) {
    // A multiset keeps repeats, so an index used twice by mistake fails the comparison instead of
    // vanishing.
    std::map<int, std::multiset<int>> indices;
    // The other two kinds put the edited value in the index, so they have no fixed index to check.
    for (const ChangeItem& item : ChangeOrder())
        if (item.kind == ChangeItem::Kind::Whole || item.kind == ChangeItem::Kind::LowNibble)
            indices[item.code].insert(item.index);
    auto span = [](int from, int to, int times = 1) {
        std::multiset<int> s;
        for (int i = from; i <= to; ++i)
            for (int t = 0; t < times; ++t) s.insert(i);
        return s;
    };
    auto join = [](std::multiset<int> a, const std::multiset<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    EXPECT_EQ(indices[CmdMasterVolume], span(0, 2));
    // No level or button uses 33 to 42: the second run of outputs starts at 43.
    EXPECT_EQ(indices[CmdLevel], join(join(span(0, 7), span(8, 32)), span(43, 57)));
    // Indices 0 and 3 have a level but no button.
    EXPECT_EQ(indices[CmdLevelButton],
              join(join(span(1, 2), join(span(4, 7), span(8, 32))), span(43, 57)));
    EXPECT_EQ(indices[CmdEqBand], span(0, 190));
    // Indices 0 to 14 each stand for a high-pass and low-pass pair and so occur twice; 15 and 16
    // are single records.
    EXPECT_EQ(indices[CmdCrossover], join(span(0, 14, 2), span(15, 16)));
    EXPECT_EQ(indices[CmdTime], span(0, 17));
    EXPECT_EQ(indices[CmdLimiter], span(0, 7));
    EXPECT_EQ(indices[CmdOutputMute], span(0, 7));
    EXPECT_EQ(indices[CmdGain], span(0, 6));
    EXPECT_EQ(indices[CmdEqBypass], span(0, 18));
    EXPECT_EQ(indices[CmdLink], span(0, 5));
    EXPECT_EQ(indices[CmdDynEq], span(0, 5));
    EXPECT_EQ(indices[CmdFeedback], span(0, 1));
    EXPECT_EQ(indices[CmdNoiseGate], span(0, 2));
    EXPECT_EQ(indices[CmdExciter], span(0, 7));
    EXPECT_EQ(indices[CmdMaxVolume], span(0, 2));
}

// The groups come in their fixed order: the first item of each code follows
// the last item of the code before it.
TEST(ChangeOrder, GroupsInOrder) {
    // Records a code only where it changes from the item before, so a group split in two would
    // list its code twice and fail.
    std::vector<int> codes;
    for (const ChangeItem& item : ChangeOrder()) {
        // Level and button items may alternate within the group, which would otherwise add an
        // entry at each switch.
        const int code = item.code == CmdLevelButton
                             ? int{CmdLevel}
                             : int{item.code};  // levels and buttons are one group
        if (codes.empty() || codes.back() != code) codes.push_back(code);
    }
    EXPECT_EQ(codes,
              (std::vector<int>{CmdMasterVolume, CmdLevel,        CmdEqBand,     CmdCrossover,
                                CmdTime,         CmdLimiter,      CmdOutputMute, CmdGain,
                                CmdEqBypass,     CmdLink,         CmdDynEq,      CmdFeedback,
                                CmdPitch,        CmdInputSelect,  CmdNoiseGate,  CmdExciter,
                                CmdMaxVolume,    CmdPhantomPower, CmdRemote,     CmdOutputScene}));
}

}  // namespace
}  // namespace orv
