// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/CommandTarget.h"

#include <array>

#include "image/ImageLayout.h"

namespace orv {
namespace {

namespace l = layout;
using Kind = CommandTarget::Kind;
using Area = ImageBlock;

// Channel of each group of five mix fields, in field order: the second group belongs to channel 2,
// not channel 1. The first five entries are the same channels, in the same order, as those
// LimiterOffset accepts.
constexpr std::array<std::size_t, 8> kMixChannelOrder{0, 2, 3, 4, 6, 1, 5, 7};

std::size_t Channel(std::size_t set, std::size_t ch) {
    return l::mode::OutputChannel(set, ch);
}

// `from` is where the value starts in the frame. The default of 6 is the byte after the code (4)
// and the index (5); commands with an extra byte in front of the value pass 7.
CommandTarget ModeBytes(std::size_t offset, std::size_t size, std::size_t from = 6) {
    return {Kind::Copy, Area::Mode, offset, size, from};
}
CommandTarget SystemByte(std::size_t offset) {
    return {Kind::Copy, Area::System, offset, 1, 6};
}

// Echo A, echo B and reverb fields of CmdLevel / CmdLevelButton 0..7.
std::optional<std::size_t> EffectLevelOffset(unsigned field, bool button) {
    // Fields 0..2 are echo A, 3..5 echo B, and 6 and 7 the reverb, which has no repeat and is
    // therefore handled apart.
    constexpr std::array<std::size_t, 3> kBlocks{l::mode::kEchoA, l::mode::kEchoB,
                                                 l::mode::kReverb};
    const std::size_t block = kBlocks[field / 3 < 2 ? field / 3 : 2];
    if (field >= 6) {  // reverb: 6 volume, 7 direct
        const std::size_t send = field == 6 ? l::reverb::kVolume : l::reverb::kDirect;
        return l::mode::kReverb + send + (button ? l::mixsend::kButton : l::mixsend::kLevel);
    }
    // The remainder picks the item within the echo: field 5 is 5 / 3 = 1, echo B, and 5 % 3 = 2,
    // its direct send.
    switch (field % 3) {
        case 0:  // repeat has no button
            if (button) return std::nullopt;
            return block + l::echo::kRepeat;
        case 1:
            return block + l::echo::kVolume + (button ? l::mixsend::kButton : l::mixsend::kLevel);
        default:
            return block + l::echo::kDirect + (button ? l::mixsend::kButton : l::mixsend::kLevel);
    }
}

// Levels and buttons share one numbering: fields below 8 are effect sends, the others go through
// MixFieldOf. `button` only chooses which byte of the send is meant, and `set` matters only for
// the output mix.
std::optional<CommandTarget> LevelTarget(unsigned field, bool button, std::size_t set) {
    if (field < 8) {
        auto offset = EffectLevelOffset(field, button);
        if (!offset) return std::nullopt;
        return ModeBytes(*offset, 1);
    }
    auto mix = MixFieldOf(field);
    if (!mix) return std::nullopt;
    // Each channel holds one send record per source, so the source number steps through them in
    // units of the record size.
    const std::size_t send =
        Channel(set, mix->channel) + l::output::kMix + mix->source * l::mixsend::kSize;
    return ModeBytes(send + (button ? l::mixsend::kButton : l::mixsend::kLevel), 1);
}

// Gives the start of a two-byte time. Only the channel delays depend on `set`; the echo and reverb
// times exist once per mode.
std::optional<std::size_t> TimeOffset(unsigned index, std::size_t set) {
    constexpr std::array<std::size_t, 4> kEchoTimes{l::echo::kPreDelay, l::echo::kRightPreDelay,
                                                    l::echo::kDelay, l::echo::kRightDelay};
    if (index < 4) return l::mode::kEchoA + kEchoTimes[index];
    if (index < 8) return l::mode::kEchoB + kEchoTimes[index - 4];
    if (index == 8) return l::mode::kReverb + l::reverb::kPreDelay;
    if (index == 9) return l::mode::kReverb + l::reverb::kTime;
    // Indexes 10..17 are channels 0..7, so index 13 is the delay of channel 3.
    if (index < 18) return Channel(set, index - 10) + l::output::kDelay;
    return std::nullopt;
}

std::optional<std::size_t> LimiterOffset(unsigned index, std::size_t set) {
    constexpr std::array<std::size_t, 5> kChannels{0, 2, 3, 4, 6};
    if (index == 0) return l::mode::kMicA + l::mic::kLimiter;
    if (index == 1) return l::mode::kMicB + l::mic::kLimiter;
    // Indexes 2..6 go through the table because the channels are not consecutive: index 3 is
    // channel 2 and index 6 is channel 6.
    if (index < 7) return Channel(set, kChannels[index - 2]) + l::output::kLimiter;
    if (index == 7) return l::mode::kMusicA + l::music::kLimiter;
    return std::nullopt;
}

std::optional<std::size_t> GateOffset(unsigned index) {
    switch (index) {
        case 0:
            return l::mode::kMicA + l::mic::kGate;
        case 1:
            return l::mode::kMicB + l::mic::kGate;
        case 2:
            return l::mode::kMusicA + l::music::kGate;
        default:
            return std::nullopt;
    }
}

std::optional<std::size_t> ExciterOffset(unsigned index) {
    // 0..3 treble of music A, music B, mic A, mic B; 4..7 bass of the same.
    if (index > 7) return std::nullopt;
    // Index 6 gives 6 % 4 = 2, mic A, and is in the upper half, so it is mic A's bass exciter.
    const unsigned which = index % 4;
    const bool bass = index >= 4;
    if (which < 2) {
        const std::size_t block = which == 0 ? l::mode::kMusicA : l::mode::kMusicB;
        return block + (bass ? l::music::kBassExciter : l::music::kTrebleExciter);
    }
    const std::size_t block = which == 2 ? l::mode::kMicA : l::mode::kMicB;
    return block + (bass ? l::mic::kBassExciter : l::mic::kTrebleExciter);
}

std::optional<std::size_t> BypassOffset(unsigned index, std::size_t set) {
    // The reverb stands between echo A and echo B here, as in the band and crossover numbering. In
    // the level and time numbering it follows both echoes, so the tables can't share one order.
    constexpr std::array<std::size_t, 11> kFixed{
        l::mode::kMusicA + l::music::kEqBypass, l::mode::kMusicA + l::music::kEq2Bypass,
        l::mode::kMusicB + l::music::kEqBypass, l::mode::kMusicB + l::music::kEq2Bypass,
        l::mode::kMicA + l::mic::kEqBypass,     l::mode::kMicA + l::mic::kEq2Bypass,
        l::mode::kMicB + l::mic::kEqBypass,     l::mode::kMicB + l::mic::kEq2Bypass,
        l::mode::kEchoA + l::echo::kEqBypass,   l::mode::kReverb + l::reverb::kEqBypass,
        l::mode::kEchoB + l::echo::kEqBypass,
    };
    if (index < kFixed.size()) return kFixed[index];
    // Channels follow the eleven fixed entries: index 11 is channel 0 and index 18 is channel 7.
    if (index < 19) return Channel(set, index - 11) + l::output::kEqBypass;
    return std::nullopt;
}

// Passes an unknown index on as no target, so the offset functions need not build a CommandTarget
// themselves. Suits mode offsets only, since ModeBytes sets the area.
std::optional<CommandTarget> Wrap(std::optional<std::size_t> offset, std::size_t size,
                                  std::size_t from = 6) {
    if (!offset) return std::nullopt;
    return ModeBytes(*offset, size, from);
}

}  // namespace

// For the parameter commands the length is 3 plus the bytes after the index: 4 for a one-byte
// level, 5 for a two-byte time, 3 when the index itself is the value. 0 means the code is not
// known. Some codes with a length, such as 131 and 132, have no target in LocateCommandTarget, so
// a nonzero length doesn't promise one.
std::uint16_t ExpectedLength(std::uint8_t code) {
    switch (code) {
        case 1:
        case 2:
        case 11:
        case 19:
        case 20:
        case 135:
        case 137:
            return 4;
        case 5:
        case 6:
        case 8:
        case 9:
            return 5;
        case 4:
        case 7:
        case 10:
            return 7;
        case 3:
        case 18:
            return 8;
        case 17:
            return 13;
        case 12:
        case 13:
        case 24:
        case 127:
        case 128:
        case 129:
        case 130:
        case 133:
        case 138:
        case 139:
        case 142:
            return 3;
        case 131:
            return 3 + l::sys::kSize;
        // A whole mode of 2712 bytes makes this 2715, which is why the result needs 16 bits.
        case 132:
            return 3 + l::mode::kSize;
        case 134:
            return 3 + l::mode::kNameSize;
        case 140:
            return 2 + 2 * l::sys::kSystemPasswordSize;
        case 141:
            return 2 + 2 * l::sys::kPanelPasswordSize;
        default:
            return 0;
    }
}

// Closes the gap between the two runs of mix fields: 8..32 become 0..24 and 43..57 become 25..39,
// eight channels of five sources. Fields 33..42 are no mix fields and give nothing.
std::optional<MixField> MixFieldOf(unsigned field) {
    unsigned base;
    if (field >= 8 && field <= 32)
        base = field - 8;
    else if (field >= 43 && field <= 57)
        base = field - 18;
    else
        return std::nullopt;
    // Field 45 has base 27: group 5, which the table makes channel 1, and source 2.
    return MixField{kMixChannelOrder[base / 5], base % 5};
}

std::optional<std::size_t> EqBandOffset(unsigned band, std::size_t set) {
    struct Run {
        unsigned first;
        std::size_t offset;
    };
    // Runs of consecutive band numbers, each inside one section.
    constexpr std::array<Run, 11> kRuns{{
        {0, l::mode::kMusicA + l::music::kEq},
        {15, l::mode::kMusicA + l::music::kEq2},
        {20, l::mode::kMusicB + l::music::kEq},
        {35, l::mode::kMusicB + l::music::kEq2},
        {40, l::mode::kMicA + l::mic::kEq},
        {60, l::mode::kMicA + l::mic::kEq2},
        {65, l::mode::kMicB + l::mic::kEq},
        {85, l::mode::kMicB + l::mic::kEq2},
        {90, l::mode::kEchoA + l::echo::kEq},
        {97, l::mode::kReverb + l::reverb::kEq},
        {104, l::mode::kEchoB + l::echo::kEq},
    }};
    // Bands end at 190, the tenth band of channel 7. Without this limit the division below would
    // give a channel number past the last one.
    if (band > 190) return std::nullopt;
    if (band >= 111) {
        const unsigned n = band - 111;
        // Ten bands per channel: band 135 gives n = 24, so channel 2 and its band 4, counted from
        // 0.
        return Channel(set, n / 10) + l::output::kEq + (n % 10) * l::eqband::kSize;
    }
    // Searches from the last run down, so the runs must stay sorted by `first`. The run starting
    // at 0 stops the loop for every band.
    std::size_t i = kRuns.size() - 1;
    while (kRuns[i].first > band) --i;
    // Band 37 falls in the run that starts at 35, so it is the third band of music B's second
    // equalizer.
    return kRuns[i].offset + (band - kRuns[i].first) * l::eqband::kSize;
}

// Gives the first record of a pair, the high-pass one; LocateCommandTarget adds the side. Pairs 15
// and 16 are single records with no second side.
std::optional<std::size_t> CrossoverPairOffset(unsigned pair, std::size_t set) {
    constexpr std::array<std::size_t, 7> kFixed{
        l::mode::kMusicA + l::music::kHighPass, l::mode::kMusicB + l::music::kHighPass,
        l::mode::kMicA + l::mic::kHighPass,     l::mode::kMicB + l::mic::kHighPass,
        l::mode::kEchoA + l::echo::kHighPass,   l::mode::kReverb + l::reverb::kHighPass,
        l::mode::kEchoB + l::echo::kHighPass,
    };
    if (pair < kFixed.size()) return kFixed[pair];
    // Pairs 7..14 are channels 0..7.
    if (pair < 15) return Channel(set, pair - 7) + l::output::kHighPass;
    if (pair == 15) return l::mode::kMusicA + l::music::kMainHighPass;
    if (pair == 16) return l::mode::kMusicB + l::music::kMainHighPass;
    return std::nullopt;
}

// Only finds where a frame's value belongs and changes nothing. `set` is the output set that
// channel fields refer to; targets outside the outputs ignore it.
std::optional<CommandTarget> LocateCommandTarget(std::span<const std::uint8_t> frame,
                                                 std::size_t set) {
    // Seven bytes cover the code, the index and the first value byte. Longer values are not
    // checked here, so the caller must compare `from` plus the size with the frame before copying.
    if (frame.size() < 7) return std::nullopt;
    const std::uint8_t code = frame[4];
    const unsigned index = frame[5];
    switch (code) {
        case 1:  // CmdMasterVolume: 0 music, 1 mic, 2 effect
            if (index > 2) return std::nullopt;
            // The three masters lie in descending order from music: mic is one byte below it and
            // effect two.
            return SystemByte(l::sys::kMusicMaster - index);
        case 2:  // CmdLevel
            return LevelTarget(index, false, set);
        case 11:  // CmdLevelButton
            return LevelTarget(index, true, set);
        case 3:  // CmdEqBand
            return Wrap(EqBandOffset(index, set), l::eqband::kSize);
        case 4: {  // CmdCrossover: the side byte tells which record of the pair
            const auto pair = CrossoverPairOffset(index, set);
            const std::uint8_t side = frame[6 + l::crossover::kSide];
            // The side becomes a multiplier below, so a value above 1 would point past the pair
            // into other parameters.
            if (!pair || side > 1) return std::nullopt;
            // The main high-pass filters are single records.
            const std::size_t record = index >= 15 ? 0 : side * l::crossover::kSize;
            return ModeBytes(*pair + record, l::crossover::kSize);
        }
        case 5:  // CmdTime
            return Wrap(TimeOffset(index, set), 2);
        case 6:  // CmdFeedback: 0, then the value
            if (index > 1) return std::nullopt;
            return ModeBytes((index == 0 ? l::mode::kMicA : l::mode::kMicB) + l::mic::kFeedback, 1,
                             7);
        case 7:  // CmdLimiter
            return Wrap(LimiterOffset(index, set), l::limiter::kSize);
        case 8:  // CmdOutputMute: the mute byte, then a byte of no meaning
            if (index > 7) return std::nullopt;
            return ModeBytes(Channel(set, index) + l::output::kMute, 1);
        case 9:  // CmdPitch: the pitch is the index
            // The pitch has to fit in four bits. It shares its byte with the value of CmdGain
            // index 0, which has the low nibble, so neither command may overwrite the whole byte.
            if (index > 15) return std::nullopt;
            return CommandTarget{Kind::HighNibble, Area::System, l::sys::kPitchSensitivity, 1, 5};
        case 10:  // CmdNoiseGate: the gate, then an on flag the gate's threshold implies
            return Wrap(GateOffset(index), l::gate::kSize);
        case 13:  // CmdInputSelect
            // The index byte is itself the value, hence `from` 5, and it is passed on without a
            // range check.
            return CommandTarget{Kind::IndexValue, Area::System, l::sys::kInput, 1, 5};
        case 17:  // CmdDynEq
            if (index > 5) return std::nullopt;
            // Three records per music input: index 4 is music B's second one.
            return ModeBytes((index < 3 ? l::mode::kMusicA : l::mode::kMusicB) + l::music::kDynEq +
                                 (index % 3) * l::dyneq::kSize,
                             l::dyneq::kSize);
        case 18:  // CmdExciter: an on flag, then the record
            return Wrap(ExciterOffset(index), l::exciter::kSize, 7);
        case 19:  // CmdGain
            if (index == 0)
                return CommandTarget{Kind::LowNibble, Area::System, l::sys::kPitchSensitivity, 1,
                                     6};
            if (index == 1) return ModeBytes(l::mode::kMicA + l::mic::kLevel, 1);
            if (index == 2) return ModeBytes(l::mode::kMicB + l::mic::kLevel, 1);
            // Indexes 3..6 are the four input gain bytes in order, so index 5 is the third.
            if (index <= 6) return SystemByte(l::sys::kInputGain + index - 3);
            return std::nullopt;
        case 20:  // CmdEqBypass
            return Wrap(BypassOffset(index, set), 1);
        case 135: {  // CmdLink
            constexpr std::array<std::size_t, 6> kFlags{
                l::mode::kMicLink,       l::mode::kMusicLink, l::mode::kLinkFront,
                l::mode::kLinkCentreSub, l::mode::kLinkRear,  l::mode::kLinkSurround};
            // An index beyond the six flags has no target; the table holds the same flags that
            // TuningSwitch sends ahead of the channels.
            if (index >= kFlags.size()) return std::nullopt;
            return ModeBytes(kFlags[index], 1);
        }
        case 137:  // CmdMaxVolume: 0 music, 1 mic, 2 effect
            if (index > 2) return std::nullopt;
            // Same descending layout as the masters in CmdMasterVolume.
            return SystemByte(l::sys::kMusicMax - index);
        case 138:  // CmdPhantomPower
            return CommandTarget{Kind::IndexValue, Area::System, l::sys::kPhantom, 1, 5};
        case 139:  // CmdRemote
            return CommandTarget{Kind::IndexValue, Area::System, l::sys::kRemote, 1, 5};
        case 142:  // CmdOutputScene
            // 0 is accepted along with scenes 1 to 3.
            if (index > 3) return std::nullopt;
            return CommandTarget{Kind::IndexValue, Area::Mode, l::mode::kOutputScene, 1, 5};
        default:
            return std::nullopt;
    }
}

}  // namespace orv
