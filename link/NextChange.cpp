// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/NextChange.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "link/frame/CommandCode.h"
#include "link/frame/FrameBuilder.h"
#include "image/ImageLayout.h"

namespace orv {

namespace {

using namespace layout;
using Area = ChangeItem::Area;
using Kind = ChangeItem::Kind;

// Output channels in the order their mix sends and limiters are numbered.
constexpr std::size_t kMixChannelOrder[] = {0, 2, 3, 4, 6, 1, 5, 7};
constexpr std::size_t kLimitedChannels[] = {0, 2, 3, 4, 6};

constexpr std::size_t kMaxItems = 512;

class OrderBuilder {
public:
    constexpr void Add(Area area, std::size_t offset, std::size_t size, std::uint8_t code,
                       std::size_t index, Kind kind = Kind::Whole) {
        items_[count_++] =
            ChangeItem{area, static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(size),
                       code, static_cast<std::uint8_t>(index),   kind};
    }
    constexpr void Mode(std::size_t offset, std::size_t size, std::uint8_t code,
                        std::size_t index) {
        Add(Area::Mode, offset, size, code, index);
    }
    constexpr void Output(std::size_t ch, std::size_t offset, std::size_t size, std::uint8_t code,
                          std::size_t index) {
        Add(Area::Output, ch * output::kSize + offset, size, code, index);
    }
    constexpr void System(std::size_t offset, std::uint8_t code, std::size_t index,
                          Kind kind = Kind::Whole) {
        Add(Area::System, offset, 1, code, index, kind);
    }
    // `count` records of `size` bytes from `offset`, indices from `first`.
    constexpr std::size_t Run(std::size_t offset, std::size_t count, std::size_t size,
                              std::uint8_t code, std::size_t first) {
        for (std::size_t i = 0; i < count; ++i) Mode(offset + i * size, size, code, first + i);
        return first + count;
    }
    // A crossover pair: the high-pass record first, then the low-pass record,
    // both under the pair's index, so only the one that differs is sent.
    constexpr void Pair(Area area, std::size_t highPass, std::size_t index) {
        Add(area, highPass, crossover::kSize, CmdCrossover, index);
        Add(area, highPass + crossover::kSize, crossover::kSize, CmdCrossover, index);
    }

    std::array<ChangeItem, kMaxItems> items_{};
    std::size_t count_ = 0;
};

// Levels and buttons of the effects (group 2, first half).
constexpr void EffectLevels(OrderBuilder& o) {
    const std::size_t sections[] = {mode::kEchoA, mode::kEchoB};
    for (std::size_t e = 0; e < 2; ++e) {
        const std::size_t s = sections[e];
        const std::size_t base = 3 * e;
        o.Mode(s + echo::kRepeat, 1, CmdLevel, base);
        o.Mode(s + echo::kVolume + mixsend::kLevel, 1, CmdLevel, base + 1);
        o.Mode(s + echo::kVolume + mixsend::kButton, 1, CmdLevelButton, base + 1);
        o.Mode(s + echo::kDirect + mixsend::kLevel, 1, CmdLevel, base + 2);
        o.Mode(s + echo::kDirect + mixsend::kButton, 1, CmdLevelButton, base + 2);
    }
    o.Mode(mode::kReverb + reverb::kVolume + mixsend::kLevel, 1, CmdLevel, 6);
    o.Mode(mode::kReverb + reverb::kDirect + mixsend::kLevel, 1, CmdLevel, 7);
    o.Mode(mode::kReverb + reverb::kVolume + mixsend::kButton, 1, CmdLevelButton, 6);
    o.Mode(mode::kReverb + reverb::kDirect + mixsend::kButton, 1, CmdLevelButton, 7);
}

// Mix sends of the outputs (group 2, second half): per channel the five levels,
// then the five buttons; indices 8..32 and 43..57.
constexpr void OutputMix(OrderBuilder& o) {
    for (std::size_t p = 0; p < 8; ++p) {
        const std::size_t ch = kMixChannelOrder[p];
        const std::size_t first = 5 * p + (p < 5 ? 8 : 18);
        for (std::size_t s = 0; s < output::kMixCount; ++s)
            o.Output(ch, output::kMix + s * mixsend::kSize + mixsend::kLevel, 1, CmdLevel,
                     first + s);
        for (std::size_t s = 0; s < output::kMixCount; ++s)
            o.Output(ch, output::kMix + s * mixsend::kSize + mixsend::kButton, 1, CmdLevelButton,
                     first + s);
    }
}

constexpr void EqBands(OrderBuilder& o) {
    std::size_t n = 0;
    for (std::size_t m : {mode::kMusicA, mode::kMusicB}) {
        n = o.Run(m + music::kEq, music::kEqCount, eqband::kSize, CmdEqBand, n);
        n = o.Run(m + music::kEq2, music::kEq2Count, eqband::kSize, CmdEqBand, n);
    }
    for (std::size_t m : {mode::kMicA, mode::kMicB}) {
        n = o.Run(m + mic::kEq, mic::kEqCount, eqband::kSize, CmdEqBand, n);
        n = o.Run(m + mic::kEq2, mic::kEq2Count, eqband::kSize, CmdEqBand, n);
    }
    n = o.Run(mode::kEchoA + echo::kEq, echo::kEqCount, eqband::kSize, CmdEqBand, n);
    n = o.Run(mode::kReverb + reverb::kEq, reverb::kEqCount, eqband::kSize, CmdEqBand, n);
    n = o.Run(mode::kEchoB + echo::kEq, echo::kEqCount, eqband::kSize, CmdEqBand, n);
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        for (std::size_t b = 0; b < output::kEqCount; ++b)
            o.Output(ch, output::kEq + b * eqband::kSize, eqband::kSize, CmdEqBand, n++);
}

constexpr void Crossovers(OrderBuilder& o) {
    o.Pair(Area::Mode, mode::kMusicA + music::kHighPass, 0);
    o.Pair(Area::Mode, mode::kMusicB + music::kHighPass, 1);
    o.Pair(Area::Mode, mode::kMicA + mic::kHighPass, 2);
    o.Pair(Area::Mode, mode::kMicB + mic::kHighPass, 3);
    o.Pair(Area::Mode, mode::kEchoA + echo::kHighPass, 4);
    o.Pair(Area::Mode, mode::kReverb + reverb::kHighPass, 5);
    o.Pair(Area::Mode, mode::kEchoB + echo::kHighPass, 6);
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        o.Pair(Area::Output, ch * output::kSize + output::kHighPass, 7 + ch);
    o.Mode(mode::kMusicA + music::kMainHighPass, crossover::kSize, CmdCrossover, 15);
    o.Mode(mode::kMusicB + music::kMainHighPass, crossover::kSize, CmdCrossover, 16);
}

constexpr void Times(OrderBuilder& o) {
    std::size_t n = 0;
    for (std::size_t e : {mode::kEchoA, mode::kEchoB})
        for (std::size_t f :
             {echo::kPreDelay, echo::kRightPreDelay, echo::kDelay, echo::kRightDelay})
            o.Mode(e + f, 2, CmdTime, n++);
    o.Mode(mode::kReverb + reverb::kPreDelay, 2, CmdTime, n++);
    o.Mode(mode::kReverb + reverb::kTime, 2, CmdTime, n++);
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        o.Output(ch, output::kDelay, 2, CmdTime, n++);
}

constexpr void Limiters(OrderBuilder& o) {
    o.Mode(mode::kMicA + mic::kLimiter, limiter::kSize, CmdLimiter, 0);
    o.Mode(mode::kMicB + mic::kLimiter, limiter::kSize, CmdLimiter, 1);
    std::size_t n = 2;
    for (std::size_t ch : kLimitedChannels)
        o.Output(ch, output::kLimiter, limiter::kSize, CmdLimiter, n++);
    o.Mode(mode::kMusicA + music::kLimiter, limiter::kSize, CmdLimiter, 7);
}

constexpr void Gains(OrderBuilder& o) {
    o.System(sys::kPitchSensitivity, CmdGain, 0, Kind::LowNibble);
    o.Mode(mode::kMicA + mic::kLevel, 1, CmdGain, 1);
    o.Mode(mode::kMicB + mic::kLevel, 1, CmdGain, 2);
    for (std::size_t i = 0; i < 4; ++i) o.System(sys::kInputGain + i, CmdGain, 3 + i);
}

constexpr void Bypasses(OrderBuilder& o) {
    std::size_t n = 0;
    for (std::size_t m : {mode::kMusicA, mode::kMusicB}) {
        o.Mode(m + music::kEqBypass, 1, CmdEqBypass, n++);
        o.Mode(m + music::kEq2Bypass, 1, CmdEqBypass, n++);
    }
    for (std::size_t m : {mode::kMicA, mode::kMicB}) {
        o.Mode(m + mic::kEqBypass, 1, CmdEqBypass, n++);
        o.Mode(m + mic::kEq2Bypass, 1, CmdEqBypass, n++);
    }
    o.Mode(mode::kEchoA + echo::kEqBypass, 1, CmdEqBypass, n++);
    o.Mode(mode::kReverb + reverb::kEqBypass, 1, CmdEqBypass, n++);
    o.Mode(mode::kEchoB + echo::kEqBypass, 1, CmdEqBypass, n++);
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        o.Output(ch, output::kEqBypass, 1, CmdEqBypass, n++);
}

constexpr void Links(OrderBuilder& o) {
    std::size_t n = 0;
    for (std::size_t f : {mode::kMicLink, mode::kMusicLink, mode::kLinkFront, mode::kLinkCentreSub,
                          mode::kLinkRear, mode::kLinkSurround})
        o.Mode(f, 1, CmdLink, n++);
}

constexpr OrderBuilder BuildOrder() {
    OrderBuilder o;
    // 1 master volumes
    o.System(sys::kEffectMaster, CmdMasterVolume, 2);
    o.System(sys::kMicMaster, CmdMasterVolume, 1);
    o.System(sys::kMusicMaster, CmdMasterVolume, 0);
    // 2 levels and buttons
    EffectLevels(o);
    OutputMix(o);
    // 3 EQ bands, 4 crossovers, 5 times, 6 limiters
    EqBands(o);
    Crossovers(o);
    Times(o);
    Limiters(o);
    // 7 output mutes
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        o.Output(ch, output::kMute, 1, CmdOutputMute, ch);
    // 8 gains, 9 EQ bypass flags, 10 link flags
    Gains(o);
    Bypasses(o);
    Links(o);
    // 11 dynamic-EQ bands
    std::size_t n =
        o.Run(mode::kMusicA + music::kDynEq, music::kDynEqCount, dyneq::kSize, CmdDynEq, 0);
    o.Run(mode::kMusicB + music::kDynEq, music::kDynEqCount, dyneq::kSize, CmdDynEq, n);
    // 12 feedback suppression
    o.Mode(mode::kMicA + mic::kFeedback, 1, CmdFeedback, 0);
    o.Mode(mode::kMicB + mic::kFeedback, 1, CmdFeedback, 1);
    // 13 pitch, 14 input selection
    o.System(sys::kPitchSensitivity, CmdPitch, 0, Kind::HighNibble);
    o.System(sys::kInput, CmdInputSelect, 0, Kind::ValueInIndex);
    // 15 noise gates (music B's gate is never sent)
    o.Mode(mode::kMicA + mic::kGate, gate::kSize, CmdNoiseGate, 0);
    o.Mode(mode::kMicB + mic::kGate, gate::kSize, CmdNoiseGate, 1);
    o.Mode(mode::kMusicA + music::kGate, gate::kSize, CmdNoiseGate, 2);
    // 16 exciters: the treble ones, then the bass ones
    n = 0;
    for (std::size_t which : {std::size_t{0}, std::size_t{1}}) {
        const std::size_t musicOffset = which == 0 ? music::kTrebleExciter : music::kBassExciter;
        const std::size_t micOffset = which == 0 ? mic::kTrebleExciter : mic::kBassExciter;
        o.Mode(mode::kMusicA + musicOffset, exciter::kSize, CmdExciter, n++);
        o.Mode(mode::kMusicB + musicOffset, exciter::kSize, CmdExciter, n++);
        o.Mode(mode::kMicA + micOffset, exciter::kSize, CmdExciter, n++);
        o.Mode(mode::kMicB + micOffset, exciter::kSize, CmdExciter, n++);
    }
    // 17 maximum volumes
    o.System(sys::kMusicMax, CmdMaxVolume, 0);
    o.System(sys::kMicMax, CmdMaxVolume, 1);
    o.System(sys::kEffectMax, CmdMaxVolume, 2);
    // 18 phantom power, 19 remote control, 20 output scene
    o.System(sys::kPhantom, CmdPhantomPower, 0, Kind::ValueInIndex);
    o.System(sys::kRemote, CmdRemote, 0, Kind::ValueInIndex);
    o.Add(Area::Mode, mode::kOutputScene, 1, CmdOutputScene, 0, Kind::ValueInIndex);
    return o;
}

constexpr OrderBuilder kOrder = BuildOrder();
static_assert(kOrder.count_ == 413, "the comparison order lists every sent item once");
static_assert(kOrder.items_[kOrder.count_ - 1].code == CmdOutputScene,
              "the output scene closes the order");

constexpr std::size_t kLargestItem = dyneq::kSize;

static_assert(kLargestItem <= SentChange::kLargest, "a sent change holds the largest item");

// Keeps the bytes the frame carries with it, for its acknowledgement.
void NoteChange(FrameRecord& record, const ChangeItem& item, std::size_t at,
                std::span<const std::uint8_t> value, std::uint8_t mask) {
    SentChange& change = record.change;
    change.area = item.area == Area::System ? SentChange::Area::System : SentChange::Area::Mode;
    change.offset = static_cast<std::uint16_t>(at);
    change.size = static_cast<std::uint8_t>(value.size());
    change.mask = mask;
    std::copy(value.begin(), value.end(), change.bytes.begin());
}

// Builds the frame of one differing item and updates the sent copy; false when
// the item does not differ.
bool SendIfChanged(const ChangeItem& item, const ByteArea& edited, const ByteArea& sent,
                   std::size_t at, FrameRecord& record) {
    switch (item.kind) {
        case Kind::Whole: {
            if (edited.Equal(at, sent, item.size)) return false;
            std::array<std::uint8_t, kLargestItem> bytes{};
            const std::span<std::uint8_t> value(bytes.data(), item.size);
            edited.Read(at, value);
            BuildFrame(record, item.code, item.index, value);
            sent.Write(at, value);
            NoteChange(record, item, at, value, 0xFF);
            return true;
        }
        case Kind::LowNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            if (((now ^ was) & 0x0F) == 0) return false;
            const std::uint8_t low = now & 0x0F;
            BuildFrame(record, item.code, item.index, std::span<const std::uint8_t>(&low, 1));
            sent.Set(at, static_cast<std::uint8_t>((was & 0xF0) | low));
            NoteChange(record, item, at, std::span<const std::uint8_t>(&low, 1), 0x0F);
            return true;
        }
        case Kind::HighNibble: {
            const std::uint8_t now = edited.Get(at), was = sent.Get(at);
            if (((now ^ was) & 0xF0) == 0) return false;
            BuildFrame(record, item.code, static_cast<std::uint8_t>(now >> 4));
            sent.Set(at, static_cast<std::uint8_t>((was & 0x0F) | (now & 0xF0)));
            const std::uint8_t high = now & 0xF0;
            NoteChange(record, item, at, std::span<const std::uint8_t>(&high, 1), 0xF0);
            return true;
        }
        case Kind::ValueInIndex: {
            const std::uint8_t now = edited.Get(at);
            if (now == sent.Get(at)) return false;
            BuildFrame(record, item.code, now);
            sent.Set(at, now);
            NoteChange(record, item, at, std::span<const std::uint8_t>(&now, 1), 0xFF);
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const ChangeItem> ChangeOrder() {
    return {kOrder.items_.data(), kOrder.count_};
}

bool NextChange(Command& link) {
    std::lock_guard lock(link.linkLock);
    ParameterImage& image = link.image;
    const ByteArea current = image.CurrentMode();
    const ByteArea sentMode = image.SentMode();
    const ByteArea system = image.SystemBlock();
    const ByteArea sentSystem = image.SentSystem();
    const std::size_t outputSet =
        mode::kOutputs + static_cast<std::size_t>(image.EffectiveScene() - 1) * output::kSetSize;
    // The record is reused: a poll must not carry the change of an earlier
    // (refused) frame into its own acknowledgement.
    link.buildRecord.change = {};

    // The processor applies output frames to the set of its own scene, so a
    // scene change goes before the first output frame that follows it; the
    // set compared is already that of the new scene. Everything else keeps
    // its place in the order.
    const std::span<const ChangeItem> order = ChangeOrder();
    const ChangeItem& sceneItem = order.back();
    for (const ChangeItem& item : order) {
        const bool isSystem = item.area == Area::System;
        const bool isOutput = item.area == Area::Output;
        const std::size_t at = item.offset + (isOutput ? outputSet : 0);
        const ByteArea& edited = isSystem ? system : current;
        const ByteArea& sent = isSystem ? sentSystem : sentMode;
        if (isOutput && !edited.Equal(at, sent, item.size) &&
            SendIfChanged(sceneItem, current, sentMode, sceneItem.offset, link.buildRecord))
            return true;
        if (SendIfChanged(item, edited, sent, at, link.buildRecord)) return true;
    }

    // Nothing differs: poll the levels, the two halves in turn.
    const std::uint8_t scene = current.Get(mode::kOutputScene);
    const bool pollB = image.levelToggle.load();
    image.levelToggle = !pollB;
    BuildFrame(link.buildRecord, pollB ? CmdPollB : CmdPollA, scene);
    return true;
}

}  // namespace orv
