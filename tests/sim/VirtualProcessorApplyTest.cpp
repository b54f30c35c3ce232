// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual processor applies every parameter frame to the right bytes of its
// image and to no others.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dsp/ImageBlock.h"
#include "image/ImageLayout.h"
#include "sim/TestWire.h"
#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

namespace l = layout;
using testwire::Bytes;
using testwire::Frame;
using testwire::One;

using Area = ImageBlock;

// Feeds single frames to a fresh VirtualProcessor and compares its image bytes with a copy taken
// beforehand, so both the wanted change and stray changes show up. The table-driven test runs the
// ApplyCase rows: code, index and payload form the frame, while area, offset and expected describe
// the one run of bytes that may differ afterwards. A second test sends frames that must be turned
// down. The remaining ones send several frames in a row, where the order matters because the
// output scene and the link flags decide where later frames land.
struct ApplyCase {
    const char* what;
    std::uint8_t code;
    std::uint8_t index;
    Bytes payload;
    Area area;
    std::size_t offset;
    Bytes expected;  // the bytes at offset afterwards
};

// Offsets are taken in output set 0 because that is the set a new processor writes to until a
// scene frame selects another. A row that first needed a scene change could not use this helper.
std::size_t Ch(std::size_t ch) {
    return l::mode::OutputChannel(0, ch);
}

// Payload and expected differ where the frame carries more or less than the image stores. The
// exciter frames lead with a byte that is not stored at the offset, so {1, 5, 1, 3, 4} leaves {5,
// 1, 3, 4}; mute keeps the first of its two bytes, and the noise gate the first three of four.
// Input, phantom, remote and scene send no payload, and the index itself is the value. Pitch and
// sensitivity share one byte: pitch 5 gives 0x50, and sensitivity 1 gives 0xE1 with the default
// pitch still in the high nibble.
const ApplyCase kCases[] = {
    {"music master", 1, 0, {48}, Area::System, l::sys::kMusicMaster, {48}},
    {"mic master muted", 1, 1, {0x85}, Area::System, l::sys::kMicMaster, {0x85}},
    {"effect master", 1, 2, {70}, Area::System, l::sys::kEffectMaster, {70}},
    {"echo A repeat", 2, 0, {11}, Area::Mode, l::mode::kEchoA + l::echo::kRepeat, {11}},
    {"echo A volume", 2, 1, {44}, Area::Mode, l::mode::kEchoA + l::echo::kVolume, {44}},
    {"echo A volume button", 11, 1, {1}, Area::Mode, l::mode::kEchoA + l::echo::kVolume + 1, {1}},
    {"echo A direct", 2, 2, {45}, Area::Mode, l::mode::kEchoA + l::echo::kDirect, {45}},
    {"echo B repeat", 2, 3, {12}, Area::Mode, l::mode::kEchoB + l::echo::kRepeat, {12}},
    {"echo B direct button", 11, 5, {1}, Area::Mode, l::mode::kEchoB + l::echo::kDirect + 1, {1}},
    {"reverb volume", 2, 6, {46}, Area::Mode, l::mode::kReverb + l::reverb::kVolume, {46}},
    {"reverb direct button",
     11,
     7,
     {1},
     Area::Mode,
     l::mode::kReverb + l::reverb::kDirect + 1,
     {1}},
    {"mix: channel 0 music", 2, 8, {21}, Area::Mode, Ch(0) + l::output::kMix, {21}},
    {"mix: channel 2 mic button", 11, 14, {1}, Area::Mode, Ch(2) + l::output::kMix + 3, {1}},
    {"mix: channel 6 reverb", 2, 32, {22}, Area::Mode, Ch(6) + l::output::kMix + 8, {22}},
    {"mix: channel 1 music", 2, 43, {23}, Area::Mode, Ch(1) + l::output::kMix, {23}},
    {"mix: channel 7 reverb button", 11, 57, {1}, Area::Mode, Ch(7) + l::output::kMix + 9, {1}},
    {"eq 0 music A",
     3,
     0,
     {1, 1, 2, 3, 2},
     Area::Mode,
     l::mode::kMusicA + l::music::kEq,
     {1, 1, 2, 3, 2}},
    {"eq 19 music A eq2 last",
     3,
     19,
     {2, 0, 3, 4, 3},
     Area::Mode,
     l::mode::kMusicA + l::music::kEq2 + 20,
     {2, 0, 3, 4, 3}},
    {"eq 20 music B",
     3,
     20,
     {3, 0, 4, 5, 2},
     Area::Mode,
     l::mode::kMusicB + l::music::kEq,
     {3, 0, 4, 5, 2}},
    {"eq 40 mic A",
     3,
     40,
     {4, 0, 5, 6, 2},
     Area::Mode,
     l::mode::kMicA + l::mic::kEq,
     {4, 0, 5, 6, 2}},
    {"eq 64 mic A eq2 last",
     3,
     64,
     {5, 0, 6, 7, 2},
     Area::Mode,
     l::mode::kMicA + l::mic::kEq2 + 20,
     {5, 0, 6, 7, 2}},
    {"eq 89 mic B eq2 last",
     3,
     89,
     {6, 0, 7, 8, 2},
     Area::Mode,
     l::mode::kMicB + l::mic::kEq2 + 20,
     {6, 0, 7, 8, 2}},
    {"eq 90 echo A",
     3,
     90,
     {7, 0, 8, 9, 2},
     Area::Mode,
     l::mode::kEchoA + l::echo::kEq,
     {7, 0, 8, 9, 2}},
    {"eq 103 reverb last",
     3,
     103,
     {8, 0, 9, 9, 2},
     Area::Mode,
     l::mode::kReverb + 30,
     {8, 0, 9, 9, 2}},
    {"eq 104 echo B",
     3,
     104,
     {9, 0, 9, 9, 3},
     Area::Mode,
     l::mode::kEchoB + l::echo::kEq,
     {9, 0, 9, 9, 3}},
    {"eq 111 output 0 band 0",
     3,
     111,
     {0x69, 1, 9, 9, 3},
     Area::Mode,
     Ch(0) + l::output::kEq,
     {0x69, 1, 9, 9, 3}},
    {"eq 190 output 7 band 9",
     3,
     190,
     {0x60, 1, 9, 9, 3},
     Area::Mode,
     Ch(7) + l::output::kEq + 45,
     {0x60, 1, 9, 9, 3}},
    {"crossover music A high-pass",
     4,
     0,
     {0, 10, 0, 3},
     Area::Mode,
     l::mode::kMusicA + l::music::kHighPass,
     {0, 10, 0, 3}},
    {"crossover echo B low-pass",
     4,
     6,
     {1, 0x20, 0x01, 5},
     Area::Mode,
     l::mode::kEchoB + l::echo::kLowPass,
     {1, 0x20, 0x01, 5}},
    {"crossover output 7 low-pass",
     4,
     14,
     {1, 0x00, 0x01, 4},
     Area::Mode,
     Ch(7) + l::output::kLowPass,
     {1, 0x00, 0x01, 4}},
    {"main high-pass music B",
     4,
     16,
     {0, 7, 0, 2},
     Area::Mode,
     l::mode::kMusicB + l::music::kMainHighPass,
     {0, 7, 0, 2}},
    {"time echo A pre-delay",
     5,
     0,
     {0x34, 0x12},
     Area::Mode,
     l::mode::kEchoA + l::echo::kPreDelay,
     {0x34, 0x12}},
    {"time echo B right delay",
     5,
     7,
     {0x01, 0x02},
     Area::Mode,
     l::mode::kEchoB + l::echo::kRightDelay,
     {0x01, 0x02}},
    {"time reverb pre-delay",
     5,
     8,
     {0x05, 0x01},
     Area::Mode,
     l::mode::kReverb + l::reverb::kPreDelay,
     {0x05, 0x01}},
    {"time reverb time",
     5,
     9,
     {0x99, 0x03},
     Area::Mode,
     l::mode::kReverb + l::reverb::kTime,
     {0x99, 0x03}},
    {"time output 7", 5, 17, {0xE8, 0x03}, Area::Mode, Ch(7) + l::output::kDelay, {0xE8, 0x03}},
    {"feedback mic B", 6, 1, {0, 3}, Area::Mode, l::mode::kMicB + l::mic::kFeedback, {3}},
    {"limiter mic A",
     7,
     0,
     {1, 2, 3, 4},
     Area::Mode,
     l::mode::kMicA + l::mic::kLimiter,
     {1, 2, 3, 4}},
    {"limiter output 0", 7, 2, {5, 6, 7, 8}, Area::Mode, Ch(0) + l::output::kLimiter, {5, 6, 7, 8}},
    {"limiter output 3", 7, 4, {5, 6, 7, 9}, Area::Mode, Ch(3) + l::output::kLimiter, {5, 6, 7, 9}},
    {"limiter output 6", 7, 6, {9, 6, 7, 8}, Area::Mode, Ch(6) + l::output::kLimiter, {9, 6, 7, 8}},
    {"limiter music A",
     7,
     7,
     {4, 3, 2, 1},
     Area::Mode,
     l::mode::kMusicA + l::music::kLimiter,
     {4, 3, 2, 1}},
    {"mute output 5", 8, 5, {1, 0}, Area::Mode, Ch(5) + l::output::kMute, {1}},
    {"pitch 5 keeps the sensitivity",
     9,
     5,
     {0, 0},
     Area::System,
     l::sys::kPitchSensitivity,
     {0x50}},
    {"noise gate music A",
     10,
     2,
     {9, 8, 7, 1},
     Area::Mode,
     l::mode::kMusicA + l::music::kGate,
     {9, 8, 7}},
    {"noise gate mic B",
     10,
     1,
     {0, 8, 7, 0},
     Area::Mode,
     l::mode::kMicB + l::mic::kGate,
     {0, 8, 7}},
    {"input select", 13, 6, {}, Area::System, l::sys::kInput, {6}},
    {"dynamic EQ music B band 2",
     17,
     5,
     {1, 2, 3, 4, 1, 6, 7, 8, 9, 0},
     Area::Mode,
     l::mode::kMusicB + l::music::kDynEq + 20,
     {1, 2, 3, 4, 1, 6, 7, 8, 9, 0}},
    {"exciter music A treble",
     18,
     0,
     {1, 5, 1, 3, 4},
     Area::Mode,
     l::mode::kMusicA + l::music::kTrebleExciter,
     {5, 1, 3, 4}},
    {"exciter mic A treble",
     18,
     2,
     {1, 6, 0, 2, 4},
     Area::Mode,
     l::mode::kMicA + l::mic::kTrebleExciter,
     {6, 0, 2, 4}},
    {"exciter music B bass",
     18,
     5,
     {1, 7, 0, 1, 1},
     Area::Mode,
     l::mode::kMusicB + l::music::kBassExciter,
     {7, 0, 1, 1}},
    {"exciter mic B bass",
     18,
     7,
     {0, 8, 0, 0, 0},
     Area::Mode,
     l::mode::kMicB + l::mic::kBassExciter,
     {8, 0, 0, 0}},
    {"sensitivity keeps the pitch", 19, 0, {0x01}, Area::System, l::sys::kPitchSensitivity, {0xE1}},
    {"mic B level", 19, 2, {77}, Area::Mode, l::mode::kMicB + l::mic::kLevel, {77}},
    {"OPTI input gain", 19, 6, {15}, Area::System, l::sys::kInputGain + 3, {15}},
    {"bypass music A eq", 20, 0, {1}, Area::Mode, l::mode::kMusicA + l::music::kEqBypass, {1}},
    {"bypass mic B eq2", 20, 7, {1}, Area::Mode, l::mode::kMicB + l::mic::kEq2Bypass, {1}},
    {"bypass echo B", 20, 10, {1}, Area::Mode, l::mode::kEchoB + l::echo::kEqBypass, {1}},
    {"bypass output 7", 20, 18, {1}, Area::Mode, Ch(7) + l::output::kEqBypass, {1}},
    {"link centre/sub", 135, 3, {1}, Area::Mode, l::mode::kLinkCentreSub, {1}},
    {"max volume music", 137, 0, {80}, Area::System, l::sys::kMusicMax, {80}},
    {"max volume effect", 137, 2, {60}, Area::System, l::sys::kEffectMax, {60}},
    {"phantom power", 138, 1, {}, Area::System, l::sys::kPhantom, {1}},
    {"remote off", 139, 0, {}, Area::System, l::sys::kRemote, {0}},
    {"output scene", 142, 3, {}, Area::Mode, l::mode::kOutputScene, {3}},
};

// Compares both whole blocks after each frame, not just the target bytes, so a write that spills
// into a neighbour or into the other block fails as well. Each row gets its own processor, which
// keeps rows independent of their order in the table.
TEST(VirtualProcessorApply, EveryCodeChangesExactlyItsFieldAndIsAcknowledged) {
    for (const ApplyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        VirtualProcessor sim;
        // These must be copies: CurrentMode and SystemBlock give views of the live image, which
        // would change along with the frame and hide the difference.
        const Bytes mode(sim.CurrentMode().begin(), sim.CurrentMode().end());
        const Bytes sys(sim.SystemBlock().begin(), sim.SystemBlock().end());

        // One also checks header, length and checksum and that there is a single answer. The
        // answer repeats the code of the request and carries the status where a request has its
        // index.
        const Bytes ack = One(sim.Feed(Frame(c.code, c.index, c.payload)));
        EXPECT_EQ(ack, Frame(c.code, VirtualProcessor::kAccepted));

        // Both expectations start as the untouched image, and only the block named by the row is
        // patched through the reference. The other one stays as it was and so proves that nothing
        // leaked across.
        Bytes wantMode = mode, wantSys = sys;
        Bytes& want = c.area == Area::Mode ? wantMode : wantSys;
        const Bytes& before = c.area == Area::Mode ? mode : sys;
        // Guards against an empty proof: if the defaults already held the expected bytes, a
        // processor that merely acknowledged the frame would pass. A row that trips this after a
        // change of defaults needs another value.
        ASSERT_FALSE(std::equal(c.expected.begin(), c.expected.end(),
                                before.begin() + std::ptrdiff_t(c.offset)))
            << "the case must change something";
        // Only as many bytes as expected holds are patched, so a payload byte that is not meant to
        // be stored shows up as a mismatch if it reaches the image.
        std::copy(c.expected.begin(), c.expected.end(), want.begin() + std::ptrdiff_t(c.offset));
        EXPECT_EQ(Bytes(sim.CurrentMode().begin(), sim.CurrentMode().end()), wantMode);
        EXPECT_EQ(Bytes(sim.SystemBlock().begin(), sim.SystemBlock().end()), wantSys);
    }
}

// Tells two kinds of rejection apart. An unknown code or a payload of the wrong size is answered
// with kMalformed, whereas a well-sized frame whose index or side byte is out of range gets
// kRefused.
TEST(VirtualProcessorApply, InvalidFramesAreRefusedAndChangeNothing) {
    struct Bad {
        const char* what;
        Bytes frame;
        std::uint8_t status;
    };
    // Several rows sit one step past the last valid index: EQ band 190 is output 7 band 9 (111 + 7
    // * 10 + 9), so 191 must fail, and in the same way time 17, gain 6 and scene 3 are still
    // accepted in the table above. Level field 33 lies in a gap between two used indices, 32 and
    // 43. Code 11 with index 0 fails although code 2 accepts that index, because the echo repeat
    // has a level but no button.
    const Bad bad[] = {
        {"unknown code", Frame(50, 0, {1}), VirtualProcessor::kMalformed},
        {"length that does not fit the code", Frame(3, 0, {1, 2, 3}), VirtualProcessor::kMalformed},
        {"EQ band 191", Frame(3, 191, {1, 2, 3, 4, 5}), VirtualProcessor::kRefused},
        {"crossover side 2", Frame(4, 0, {2, 0, 0, 0}), VirtualProcessor::kRefused},
        {"crossover pair 17", Frame(4, 17, {0, 0, 0, 0}), VirtualProcessor::kRefused},
        {"level field 33 (unused)", Frame(2, 33, {1}), VirtualProcessor::kRefused},
        {"button of the echo repeat", Frame(11, 0, {1}), VirtualProcessor::kRefused},
        {"time 18", Frame(5, 18, {1, 1}), VirtualProcessor::kRefused},
        {"pitch 16", Frame(9, 16, {0, 0}), VirtualProcessor::kRefused},
        {"gain 7", Frame(19, 7, {1}), VirtualProcessor::kRefused},
        {"scene 4", Frame(142, 4), VirtualProcessor::kRefused},
        {"read name 22", Frame(128, 22), VirtualProcessor::kRefused},
        {"read mode 22", Frame(130, 22), VirtualProcessor::kRefused},
        {"store into mode 0", Frame(134, 0, Bytes(20, 'x')), VirtualProcessor::kRefused},
        {"recall mode 22", Frame(133, 22), VirtualProcessor::kRefused},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        VirtualProcessor sim;
        // The image of all modes and the current mode are compared separately, since a store would
        // alter the former and a recall or a parameter frame the latter.
        const Bytes image = sim.AllModesImage();
        const Bytes mode(sim.CurrentMode().begin(), sim.CurrentMode().end());
        // Byte 4 is the code, after two header bytes and two length bytes. Even an unknown code
        // such as 50 is repeated in the answer, so the sender can match it to its request.
        EXPECT_EQ(One(sim.Feed(b.frame)), Frame(b.frame[4], b.status));
        EXPECT_EQ(sim.AllModesImage(), image);
        EXPECT_EQ(Bytes(sim.CurrentMode().begin(), sim.CurrentMode().end()), mode);
    }
}

// Scene n from 1 to 3 selects set n - 1, so scene 3 sends output frames to set 2. Scene 0 selects
// no set of its own and leaves the previous choice in force.
TEST(VirtualProcessorApply, OutputFramesChangeTheSetOfTheEffectiveScene) {
    VirtualProcessor sim;
    // Reads the music level of channel 0 in the given set, the field that code 2 with index 8
    // writes. It looks at the live image on every call, so it can be used before and after a
    // frame.
    const auto levelAt = [&](std::size_t set) {
        return sim.CurrentMode()[l::mode::OutputChannel(set, 0) + l::output::kMix];
    };
    EXPECT_EQ(sim.OutputSet(), 0u);
    sim.Feed(Frame(142, 3));
    sim.Feed(Frame(2, 8, {33}));
    EXPECT_EQ(levelAt(2), 33);
    // Auto keeps the outputs of the last scene 1..3.
    sim.Feed(Frame(142, 0));
    // A value other than the earlier 33 is needed here; with the same one, a frame that went to
    // another set would still leave set 2 looking right.
    sim.Feed(Frame(2, 8, {34}));
    EXPECT_EQ(levelAt(2), 34);
    EXPECT_NE(levelAt(0), 34);
    EXPECT_NE(levelAt(1), 34);
}

// Checks two moments separately: switching a link on copies the A side over a B side that differs,
// and later edits of the A side are carried across. The edits of the B sides must come before the
// flags, or equal defaults would satisfy the comparisons without any copying.
TEST(VirtualProcessorApply, LinkedBSidesFollowTheASide) {
    VirtualProcessor sim;
    // A view, not a copy, so every comparison below sees the image as the latest frame left it.
    auto mode = sim.CurrentMode();
    // Make the B sides differ first, then switch the links on: B follows at once.
    sim.Feed(Frame(19, 2, {5}));               // mic B level
    // Index 20 is the first band of music B, whose A-side counterpart is index 0. Only the B side
    // is touched, so the two blocks are no longer equal.
    sim.Feed(Frame(3, 20, {9, 0, 99, 9, 1}));  // music B eq band 0
    sim.Feed(Frame(8, 1, {1, 0}));             // output 1 muted
    sim.Feed(Frame(5, 11, {0x10, 0x00}));      // output 1 delay
    // Flag 3, the centre/sub link, is left alone; the checks below concern mic, music and the
    // front output pair, channels 0 and 1.
    for (std::uint8_t flag : {0, 1, 2}) sim.Feed(Frame(135, flag, {1}));
    // Compares size bytes starting at two offsets of the current mode; the caller has to pass a
    // size that stays inside both blocks.
    const auto same = [&](std::size_t a, std::size_t b, std::size_t size) {
        return std::equal(mode.begin() + std::ptrdiff_t(a), mode.begin() + std::ptrdiff_t(a + size),
                          mode.begin() + std::ptrdiff_t(b));
    };
    EXPECT_TRUE(same(l::mode::kMicA, l::mode::kMicB, l::mic::kSize));
    EXPECT_TRUE(same(l::mode::kMusicA, l::mode::kMusicB, l::music::kSize));

    // An A-side edit while linked reaches the B side too.
    sim.Feed(Frame(3, 40, {1, 1, 100, 7, 2}));  // mic A band 0
    EXPECT_TRUE(same(l::mode::kMicA, l::mode::kMicB, l::mic::kSize));
    // Index 111 is band 0 of output 0, the left channel, in the set in use. Its right-hand partner
    // would be ten bands further on, at index 121, and is not sent.
    sim.Feed(Frame(3, 111, {2, 1, 101, 7, 2}));  // output 0 band 0
    for (std::size_t set = 0; set < l::output::kSets; ++set) {
        SCOPED_TRACE(set);
        const std::size_t left = l::mode::OutputChannel(set, 0),
                          right = l::mode::OutputChannel(set, 1);
        // Compares offsets 1 up to, but not including, kDelay. The mute and the delay fall outside
        // that range, because these stay separate for each channel even while linked.
        EXPECT_TRUE(same(left + 1, right + 1, l::output::kDelay - 1));
    }
    // The right channel keeps its own mute and delay.
    const std::size_t right = l::mode::OutputChannel(0, 1);
    // The values sent before linking must survive both the copy at link time and the later edit:
    // mute 1 and a delay whose first byte is 0x10. The left channel is checked too, to show that
    // the mute did not travel the other way.
    EXPECT_EQ(mode[right + l::output::kMute], 1);
    EXPECT_EQ(mode[right + l::output::kDelay], 0x10);
    EXPECT_EQ(mode[l::mode::OutputChannel(0, 0) + l::output::kMute], 0);
}

// The counterpart to the linked case: no link frame is sent, so this also relies on the mic link
// being off in a new processor.
TEST(VirtualProcessorApply, AnUnlinkedBSideStaysItsOwn) {
    VirtualProcessor sim;
    // Held by value, so the later comparison is with the level from before the frame, whatever the
    // default happens to be.
    const std::uint8_t before = sim.CurrentMode()[l::mode::kMicB + l::mic::kLevel];
    sim.Feed(Frame(19, 1, {3}));  // mic A level
    EXPECT_EQ(sim.CurrentMode()[l::mode::kMicA + l::mic::kLevel], 3);
    EXPECT_EQ(sim.CurrentMode()[l::mode::kMicB + l::mic::kLevel], before);
}

}  // namespace
}  // namespace orv
