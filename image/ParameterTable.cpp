// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterTable.h"

#include <bit>

#include "link/frame/CommandCode.h"

namespace orv {

// ---- The comparison order ----------------------------------------------------
// The order is the processor's: groups 1..20, each group's items in the order
// and under the indices the processor numbers them by. An item is the record
// or byte one frame carries; the table's rows find the item that carries them
// by their bytes (FindCarrier below).

namespace {

using namespace layout;
using Kind = ChangeItem::Kind;

// Output channels in the order their mix sends and limiters are numbered.
constexpr std::size_t kMixChannelOrder[] = {0, 2, 3, 4, 6, 1, 5, 7};
// Channels 1, 5 and 7 are absent, so no limiter item exists for them. The order here gives the
// indices: channel 0 gets 2 and channel 6 gets 6 in Limiters().
constexpr std::size_t kLimitedChannels[] = {0, 2, 3, 4, 6};

// Room for the list, not its length. The list is built at compile time, so adding more items than
// this stops the build instead of writing past the array.
constexpr std::size_t kMaxItems = 512;

// Collects the items in call order. The place an item gets here is the number that FindCarrier
// stores in a row's change field, so moving a call moves both the order of comparison and those
// numbers. A fixed array and constexpr members let the whole list be made at compile time.
class OrderBuilder {
public:
    // The casts cut silently, so an offset has to fit 16 bits, and a size or index 8 bits.
    constexpr void Add(ImageBlock block, bool inOutputSet, std::size_t offset, std::size_t size,
                       std::uint8_t code, std::size_t index, Kind kind = Kind::Whole) {
        items_[count_++] = ChangeItem{block,
                                      inOutputSet,
                                      static_cast<std::uint16_t>(offset),
                                      static_cast<std::uint8_t>(size),
                                      code,
                                      static_cast<std::uint8_t>(index),
                                      kind};
    }
    // The offset counts from the start of the mode block, unlike the one Output() stores.
    constexpr void Mode(std::size_t offset, std::size_t size, std::uint8_t code,
                        std::size_t index) {
        Add(ImageBlock::Mode, false, offset, size, code, index);
    }
    // The offset stored counts from the start of an output set, not of the mode block, so one item
    // serves whichever set the effective scene picks. FindCarrier has to allow for this
    // difference.
    constexpr void Output(std::size_t ch, std::size_t offset, std::size_t size, std::uint8_t code,
                          std::size_t index) {
        Add(ImageBlock::Mode, true, ch * output::kSize + offset, size, code, index);
    }
    // System items are one byte each; the kind tells when only part of that byte belongs to the
    // item.
    constexpr void System(std::size_t offset, std::uint8_t code, std::size_t index,
                          Kind kind = Kind::Whole) {
        Add(ImageBlock::System, false, offset, 1, code, index, kind);
    }
    // `count` records of `size` bytes from `offset`, indices from `first`.
    constexpr std::size_t Run(std::size_t offset, std::size_t count, std::size_t size,
                              std::uint8_t code, std::size_t first) {
        // Returns the next free index, so that several runs can be chained under one code: 5
        // records from index 10 take 10..14 and return 15.
        for (std::size_t i = 0; i < count; ++i) Mode(offset + i * size, size, code, first + i);
        return first + count;
    }
    // A crossover pair: the high-pass record first, then the low-pass record,
    // both under the pair's index, so only the one that differs is sent.
    // `inOutputSet`: the pair of an output channel, its offset into the set.
    constexpr void Pair(bool inOutputSet, std::size_t highPass, std::size_t index) {
        // Relies on the low-pass record lying directly behind the high-pass one. The offset is
        // stored as given, so the caller adds the channel's own offset.
        Add(ImageBlock::Mode, inOutputSet, highPass, crossover::kSize, CmdCrossover, index);
        Add(ImageBlock::Mode, inOutputSet, highPass + crossover::kSize, crossover::kSize,
            CmdCrossover, index);
    }

    std::array<ChangeItem, kMaxItems> items_{};
    // Entries from here on are empty; ChangeOrder() leaves them out.
    std::size_t count_ = 0;
};

// Levels and buttons of the effects (group 2, first half).
constexpr void EffectLevels(OrderBuilder& o) {
    // Indices 0..2 are echo A, 3..5 echo B, and 6 and 7 the reverb. A send's level and its button
    // share an index and are told apart by the command code.
    const std::size_t sections[] = {mode::kEchoA, mode::kEchoB};
    for (std::size_t e = 0; e < 2; ++e) {
        const std::size_t s = sections[e];
        const std::size_t base = 3 * e;
        // The repeat level has no button, so index base appears under CmdLevel only.
        o.Mode(s + echo::kRepeat, 1, CmdLevel, base);
        o.Mode(s + echo::kVolume + mixsend::kLevel, 1, CmdLevel, base + 1);
        o.Mode(s + echo::kVolume + mixsend::kButton, 1, CmdLevelButton, base + 1);
        o.Mode(s + echo::kDirect + mixsend::kLevel, 1, CmdLevel, base + 2);
        o.Mode(s + echo::kDirect + mixsend::kButton, 1, CmdLevelButton, base + 2);
    }
    // For the reverb both levels come before both buttons, while each echo send has its button
    // right after its level.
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
        // The indices have a gap after the fifth channel: place 0 starts at 8, place 4 at 28 and
        // ends at 32, place 5 starts at 5 * 5 + 18 = 43, and place 7 at 53, ending at 57.
        const std::size_t first = 5 * p + (p < 5 ? 8 : 18);
        for (std::size_t s = 0; s < output::kMixCount; ++s)
            o.Output(ch, output::kMix + s * mixsend::kSize + mixsend::kLevel, 1, CmdLevel,
                     first + s);
        for (std::size_t s = 0; s < output::kMixCount; ++s)
            o.Output(ch, output::kMix + s * mixsend::kSize + mixsend::kButton, 1, CmdLevelButton,
                     first + s);
    }
}

// One index runs through all sections, so the order of the blocks is part of the numbering: a band
// added to one section moves the index of every band after it. The reverb stands between the two
// echoes here.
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
    // The index goes on band by band within a channel, then to the next channel. These items are
    // relative to the output set, the ones before them to the mode block.
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        for (std::size_t b = 0; b < output::kEqCount; ++b)
            o.Output(ch, output::kEq + b * eqband::kSize, eqband::kSize, CmdEqBand, n++);
}

constexpr void Crossovers(OrderBuilder& o) {
    // Pairs take 0..6 for the input and effect sections and 7 + ch for the outputs.
    o.Pair(false, mode::kMusicA + music::kHighPass, 0);
    o.Pair(false, mode::kMusicB + music::kHighPass, 1);
    o.Pair(false, mode::kMicA + mic::kHighPass, 2);
    o.Pair(false, mode::kMicB + mic::kHighPass, 3);
    o.Pair(false, mode::kEchoA + echo::kHighPass, 4);
    o.Pair(false, mode::kReverb + reverb::kHighPass, 5);
    o.Pair(false, mode::kEchoB + echo::kHighPass, 6);
    // Pair() doesn't know about channels, so the channel's place in the set is added here.
    for (std::size_t ch = 0; ch < output::kChannels; ++ch)
        o.Pair(true, ch * output::kSize + output::kHighPass, 7 + ch);
    // The main high-pass is a single record without a low-pass partner, so it is added alone.
    o.Mode(mode::kMusicA + music::kMainHighPass, crossover::kSize, CmdCrossover, 15);
    o.Mode(mode::kMusicB + music::kMainHighPass, crossover::kSize, CmdCrossover, 16);
}

constexpr void Times(OrderBuilder& o) {
    // Each time is a two-byte item. The four times of echo A get 0..3, those of echo B 4..7, the
    // reverb's two 8 and 9, and the output delays follow from 10.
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
    // Mic limiters are 0 and 1, the output channels in kLimitedChannels 2..6 and music A's 7.
    // Music B has no item, which matches AddMusic, where it gets no limiter rows.
    o.Mode(mode::kMicA + mic::kLimiter, limiter::kSize, CmdLimiter, 0);
    o.Mode(mode::kMicB + mic::kLimiter, limiter::kSize, CmdLimiter, 1);
    std::size_t n = 2;
    for (std::size_t ch : kLimitedChannels)
        o.Output(ch, output::kLimiter, limiter::kSize, CmdLimiter, n++);
    o.Mode(mode::kMusicA + music::kLimiter, limiter::kSize, CmdLimiter, 7);
}

constexpr void Gains(OrderBuilder& o) {
    // This byte holds two settings. The low nibble is compared here and the high nibble in group
    // 13, so a change to one doesn't make the other item differ.
    o.System(sys::kPitchSensitivity, CmdGain, 0, Kind::LowNibble);
    o.Mode(mode::kMicA + mic::kLevel, 1, CmdGain, 1);
    o.Mode(mode::kMicB + mic::kLevel, 1, CmdGain, 2);
    for (std::size_t i = 0; i < 4; ++i) o.System(sys::kInputGain + i, CmdGain, 3 + i);
}

constexpr void Bypasses(OrderBuilder& o) {
    // The running index gives music 0..3, mics 4..7, echo A 8, reverb 9 and echo B 10, with the
    // output channels from 11. The effects stand in the same order as in EqBands().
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
    // Mic comes before music here, although AddModeSettings lists music first; the index follows
    // this order, not that of the rows.
    std::size_t n = 0;
    for (std::size_t f : {mode::kMicLink, mode::kMusicLink, mode::kLinkFront, mode::kLinkCentreSub,
                          mode::kLinkRear, mode::kLinkSurround})
        o.Mode(f, 1, CmdLink, n++);
}

// Calls the groups in their numbered order. Since an item's place is its rank in the comparison, a
// new item has to go into its own group and not at the end; the output scene must stay last, which
// the assertion below checks.
constexpr OrderBuilder BuildOrder() {
    OrderBuilder o;
    // 1 master volumes
    o.System(sys::kEffectMaster, CmdMasterVolume, 2);
    // The masters go in falling index order: effect 2, mic 1, music 0.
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
    // Music B's dynamic-EQ bands carry on from the index that the run for music A returned.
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
    // The outer loop is the exciter type, so 0..3 are the treble exciters of music A, music B, mic
    // A and mic B, and 4..7 the bass ones in the same order.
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
    // Added directly because Mode() has no parameter for the kind.
    o.Add(ImageBlock::Mode, false, mode::kOutputScene, 1, CmdOutputScene, 0, Kind::ValueInIndex);
    return o;
}

// Being constexpr, the list is finished before any code runs, so it can be used from other static
// initialisation and from several threads without a lock.
constexpr OrderBuilder kOrder = BuildOrder();
static_assert(kOrder.items_[kOrder.count_ - 1].code == CmdOutputScene,
              "the output scene closes the order");

}  // namespace

// Covers only the filled part of the array. The span points to constant static data and stays
// valid for the whole run.
std::span<const ChangeItem> ChangeOrder() {
    return {kOrder.items_.data(), kOrder.count_};
}

// ---- The rows ----------------------------------------------------------------

namespace {

namespace L = layout;
namespace P = param;

// Either part may be empty: "master.music" with "mute" gives "master.music.mute", with an empty
// name the prefix stands alone, and with an empty prefix the field's name is already the full one.
std::string Joined(const std::string& prefix, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    if (name.empty()) return prefix;
    return prefix + "." + std::string(name);
}

// Kinds listed here become NumEdit rows, whose limits are raw values. The remaining kinds with no
// text list become Label rows, whose limits are positions and get multiplied by the step.
bool IsEditKind(int kind) {
    return kind == kEditFreq || kind == kEditGain || kind == kEditQ;
}

// Builds the rows. A row is made from a Field and the offset of its record in
// the area (or, for a field of a section, the section's offset).
class TableBuilder {
public:
    // The references that Add() returns point into this vector and may dangle after the next
    // Add(), so a row must be completed before another is added.
    std::vector<ParameterRow> entries;

    // Area and set flag hold for the rows that follow until the next call. AddMusic, AddMic,
    // AddEcho and AddReverb don't set them and rely on what AddModeSettings left.
    void SetArea(ImageBlock area, bool inOutputSet) {
        area_ = area;
        inOutputSet_ = inOutputSet;
    }
    // The section of the rows that follow.
    void SetSection(ParameterSection section) { section_ = section; }

    // Makes one row in one of three shapes: a field with texts becomes a list, an edit kind a
    // NumEdit, anything else a Label. Each shape returns as soon as its own members are filled, so
    // the others keep their defaults.
    ParameterRow& Add(const std::string& prefix, std::size_t record, const P::Field& f) {
        ParameterRow& e = entries.emplace_back();
        e.name = Joined(prefix, f.name);
        e.area = area_;
        e.inOutputSet = inOutputSet_;
        e.section = section_;
        e.offset = record + f.offset;
        e.width = static_cast<std::size_t>(f.width);
        // A mask of 0xFF means the whole field, also for two-byte ones, and leaves bitCount at 0.
        // Other masks give shift and width: 0x7F is shift 0 and 7 bits, 0xF0 shift 4 and 4 bits.
        if (f.mask != 0xFF) {
            e.bitShift = static_cast<unsigned>(std::countr_zero(f.mask));
            e.bitCount = static_cast<unsigned>(std::popcount(f.mask));
        }
        const ValueFormat& v = f.format;
        if (!f.texts.empty()) {
            e.style = ValueStyle::TextList;
            // The raw value of a list is the index of its text, so three texts allow 0..2.
            e.rawMax = static_cast<int>(f.texts.size()) - 1;
            e.texts.assign(f.texts.begin(), f.texts.end());
            return e;
        }
        e.kind = v.kind;
        // A missing unit is a null pointer, which a std::string must not be built from.
        e.unit = v.unit ? v.unit : "";
        if (IsEditKind(v.kind)) {
            e.style = ValueStyle::NumEdit;
            e.rawMin = v.min;
            e.rawMax = v.max;
            // Only the gain is linear and needs step and offset; frequency and Q are converted
            // from their index by EditNumber.
            if (v.kind == kEditGain) {
                e.edit.step = v.scale;
                e.edit.offset = v.offset;
                e.edit.range = RawRange{v.min, v.max};
            }
            return e;
        }
        e.style = ValueStyle::Label;
        // The format's limits are positions, the row's are stored values: positions 0..50 with a
        // step of 20 become raw 0..1000.
        e.rawMin = v.min * f.step;
        e.rawMax = v.max * f.step;
        e.rawStep = f.step;
        if (v.kind == kLabelReal) {
            e.label.step = v.scale;
            e.label.realOffset = v.offset;
        } else {
            e.label.multiplier = static_cast<int>(v.scale);
            e.label.offset = static_cast<int>(v.offset);
        }
        // Stays a position, not a raw value. ParseLabel takes it as the position of "OFF", and
        // FirstNumberPosition compares it with the first position.
        e.label.min = v.min;
        return e;
    }

    // The rows share prefix and record and appear in the order of the array.
    template <std::size_t N>
    void AddAll(const std::string& prefix, std::size_t record,
                const std::array<P::Field, N>& fields) {
        for (const P::Field& f : fields) Add(prefix, record, f);
    }

    // The caller gives the full name, since the field itself adds none.
    void OnOff(const std::string& name, std::size_t offset) { Add(name, offset, P::OnOff("", 0)); }

    // The gain field is a parameter because the dynamic EQ passes a different one; the other three
    // fields are the same for every band.
    void EqBand(const std::string& prefix, std::size_t base, const P::Field& gain) {
        Add(prefix, base, P::eqband::kFreq);
        Add(prefix, base, gain);
        Add(prefix, base, P::eqband::kQ);
        Add(prefix, base, P::eqband::kType);
    }

    void EqBands(const std::string& prefix, std::size_t base, std::size_t count) {
        // Names count from 1 and records from 0: band 3 lies at base + 2 * the record size.
        for (std::size_t i = 0; i < count; ++i)
            EqBand(prefix + "." + std::to_string(i + 1), base + i * L::eqband::kSize,
                   P::eqband::kGain);
    }

    void Crossover(const std::string& prefix, std::size_t base) {
        Add(prefix, base, P::crossover::kFreq);
        Add(prefix, base, P::crossover::kSlope);
    }

    // Uses the same layout as OrderBuilder::Pair, low-pass right behind high-pass. If the two
    // disagreed, FindCarrier would tie rows to the wrong item.
    void Crossovers(const std::string& prefix, std::size_t highPass) {
        Crossover(prefix + ".hpf", highPass);
        Crossover(prefix + ".lpf", highPass + L::crossover::kSize);
    }

    // Only the threshold differs between users: the outputs pass their own field, music and mics a
    // common one.
    void Limiter(const std::string& prefix, std::size_t base, const P::Field& threshold) {
        Add(prefix, base, threshold);
        Add(prefix, base, P::limiter::kAttack);
        Add(prefix, base, P::limiter::kRelease);
        Add(prefix, base, P::limiter::kRatio);
    }

    void Gate(const std::string& prefix, std::size_t base) {
        Add(prefix, base, P::gate::kThreshold);
        Add(prefix, base, P::gate::kAttack);
        Add(prefix, base, P::gate::kRelease);
    }

    void Exciter(const std::string& prefix, std::size_t base) {
        Add(prefix, base, P::exciter::kFreq);
        Add(prefix, base, P::exciter::kHarmonics);
        Add(prefix, base, P::exciter::kTimbre);
    }

    // The level field carries the range, which differs between the effects' own sends and those of
    // the outputs.
    void MixSend(const std::string& name, std::size_t base, const P::Field& level) {
        Add(name, base, level);
        Add(name, base, P::mixsend::kOn);
    }

private:
    ImageBlock area_ = ImageBlock::System;
    bool inOutputSet_ = false;
    ParameterSection section_ = ParameterSection::System;
};

void AddSystem(TableBuilder& t) {
    // System fields hold their offset from the start of the block, so their record offset below is
    // 0; only the masters pass an offset of their own.
    t.SetArea(ImageBlock::System, false);
    t.SetSection(ParameterSection::System);
    struct Master {
        const char* name;
        std::size_t level;
        // A reference, so level, limitedBy and the maximum's own row all draw on the same field
        // and can't drift apart.
        const P::Field& max;
    };
    const Master masters[] = {
        {"music", L::sys::kMusicMaster, P::sys::kMusicMax},
        {"mic", L::sys::kMicMaster, P::sys::kMicMax},
        {"effect", L::sys::kEffectMaster, P::sys::kEffectMax},
    };
    // A master's level (bits 0..6, up to its maximum's range) and its mute (bit 7).
    for (const Master& m : masters) {
        const std::string name = std::string("master.") + m.name;
        // Takes its range from the maximum's format but only bits 0..6 of the byte, so writing the
        // level through WriteParameter leaves the mute bit alone.
        ParameterRow& level = t.Add(name, m.level, {"", 0, m.max.format, 1, 0x7F});
        // Works as a row name because the maxima are added below with an empty prefix. It has to
        // be set before the next Add(), which may move the row that the reference points to.
        level.limitedBy = std::string(m.max.name);
        t.Add(name, m.level, {"mute", 0, {}, 1, L::sys::kMuteBit, 1, text::kOnOff});
    }
    for (const Master& m : masters) t.Add("", 0, m.max);
    t.Add("system", 0, P::sys::kInput);
    t.Add("system", 0, P::sys::kSensitivity);
    t.Add("system", 0, P::sys::kPitch);
    t.AddAll("system", 0, P::sys::kInputGain);
    t.Add("system", 0, P::sys::kPhantom);
    t.Add("system", 0, P::sys::kRemote);
}

void AddModeSettings(TableBuilder& t) {
    // The area set here also serves the music, mic, echo and reverb rows, so this function has to
    // run before theirs.
    t.SetArea(ImageBlock::Mode, false);
    t.SetSection(ParameterSection::Mode);
    // The value is an index into the scene texts and fills the whole byte.
    t.Add("scene", L::mode::kOutputScene, {"", 0, {}, 1, 0xFF, 1, text::kScenes});
    t.OnOff("link.music", L::mode::kMusicLink);
    t.OnOff("link.mic", L::mode::kMicLink);
    t.OnOff("link.front", L::mode::kLinkFront);
    t.OnOff("link.rear", L::mode::kLinkRear);
    t.OnOff("link.surround", L::mode::kLinkSurround);
}

// Both sides get the same rows apart from the limiter and gate. sideA also picks the section,
// which changes twice on the way through.
void AddMusic(TableBuilder& t, const std::string& ch, std::size_t base, bool sideA) {
    namespace M = L::music;
    t.SetSection(sideA ? ParameterSection::MusicA : ParameterSection::MusicB);
    // The limiter and the gate exist once for both music channels: the page
    // edits A's, and B's are never sent.
    if (sideA) {
        t.Limiter(ch + ".limiter", base + M::kLimiter, P::limiter::kThreshold);
        t.Gate(ch + ".gate", base + M::kGate);
    }
    t.Crossovers(ch, base + M::kHighPass);
    // One record only, in line with the single item that Crossovers() adds for it.
    t.Crossover(ch + ".main-hpf", base + M::kMainHighPass);
    t.EqBands(ch + ".eq", base + M::kEq, M::kEqCount);
    t.Add(ch, base, P::music::kEqBypass);
    t.EqBands(ch + ".eq2", base + M::kEq2, M::kEq2Count);
    t.Add(ch, base, P::music::kEq2Bypass);
    // The dynamic EQ lives in the music blocks but has a page of its own.
    t.SetSection(sideA ? ParameterSection::DynEqA : ParameterSection::DynEqB);
    // These rows are named "music-a.deq.1..." yet belong to the dynamic-EQ section, so a row's
    // section can't be told from its name prefix.
    for (std::size_t n = 0; n < M::kDynEqCount; ++n) {
        const std::string band = ch + ".deq." + std::to_string(n + 1);
        const std::size_t record = base + M::kDynEq + n * L::dyneq::kSize;
        // The EQ part sits kBand bytes into the dynamic-EQ record, while the settings on the next
        // line count from the start of the record.
        t.EqBand(band, record + L::dyneq::kBand, P::eqband::kDynEqGain);
        t.AddAll(band, record, P::dyneq::kSettings);
    }
    // Switches back, or the exciter rows below would be counted as dynamic EQ.
    t.SetSection(sideA ? ParameterSection::MusicA : ParameterSection::MusicB);
    t.Exciter(ch + ".exciter.bass", base + M::kBassExciter);
    t.Exciter(ch + ".exciter.treble", base + M::kTrebleExciter);
}

// Both mics get limiter and gate rows, because the order has items for each of them.
void AddMic(TableBuilder& t, const std::string& ch, std::size_t base, ParameterSection section) {
    namespace M = L::mic;
    t.SetSection(section);
    t.Add(ch, base, P::mic::kLevel);
    t.Add(ch, base, P::mic::kFeedback);
    t.Limiter(ch + ".limiter", base + M::kLimiter, P::limiter::kThreshold);
    t.Gate(ch + ".gate", base + M::kGate);
    t.Crossovers(ch, base + M::kHighPass);
    t.EqBands(ch + ".eq", base + M::kEq, M::kEqCount);
    t.Add(ch, base, P::mic::kEqBypass);
    t.EqBands(ch + ".eq2", base + M::kEq2, M::kEq2Count);
    t.Add(ch, base, P::mic::kEq2Bypass);
    t.Exciter(ch + ".exciter.bass", base + M::kBassExciter);
    t.Exciter(ch + ".exciter.treble", base + M::kTrebleExciter);
}

// Echo and reverb share their first 48 bytes (EQ, levels, crossovers).
void AddEffectCommon(TableBuilder& t, const std::string& ch, std::size_t base) {
    namespace E = L::echo;
    // The echo layout is used for the reverb as well, so a change to these echo offsets moves the
    // reverb's rows too.
    t.MixSend(ch + ".volume", base + E::kVolume, P::mixsend::kEffectLevel);
    t.MixSend(ch + ".direct", base + E::kDirect, P::mixsend::kEffectLevel);
    t.Crossovers(ch, base + E::kHighPass);
    t.EqBands(ch + ".eq", base + E::kEq, E::kEqCount);
    t.Add(ch, base, P::echo::kEqBypass);  // the reverb's is at the same place
}

void AddEcho(TableBuilder& t, const std::string& ch, std::size_t base,
             ParameterSection section) {
    // The section must be set before the common rows, which take it from the builder.
    t.SetSection(section);
    AddEffectCommon(t, ch, base);
    t.AddAll(ch, base, P::echo::kOwn);
}

void AddReverb(TableBuilder& t, std::size_t base) {
    t.SetSection(ParameterSection::Reverb);
    AddEffectCommon(t, "reverb", base);
    // Only the fields behind the shared part come from the reverb's own list.
    t.AddAll("reverb", base, P::reverb::kOwn);
}

void AddOutputs(TableBuilder& t) {
    namespace O = L::output;
    // From here on the rows depend on the scene: ParameterOffset moves them to the set in use.
    t.SetArea(ImageBlock::Mode, true);
    // The names stand in the order of the mix records, as the index s also picks the record.
    constexpr std::array<std::string_view, O::kMixCount> kMixSources = {
        "music", "mic", "echo-a", "echo-b", "reverb"};
    for (std::size_t c = 0; c < O::kChannels; ++c) {
        const std::string ch = "out-" + std::to_string(c);
        // Always the first set; adding another set's offset here would count the scene twice in
        // ParameterOffset.
        const std::size_t base = L::mode::OutputChannel(0, c);
        // Needs Out0 to Out7 to follow each other in the enum and in kParameterSections.
        t.SetSection(kParameterSections[static_cast<std::size_t>(ParameterSection::Out0) + c]);
        t.Add(ch, base, P::output::kMute);
        for (std::size_t s = 0; s < O::kMixCount; ++s)
            t.MixSend(ch + ".mix." + std::string(kMixSources[s]),
                      base + O::kMix + s * L::mixsend::kSize, P::mixsend::kOutputLevel);
        t.EqBands(ch + ".eq", base + O::kEq, O::kEqCount);
        t.Add(ch, base, P::output::kEqBypass);
        // Channels 1, 5 and 7 have no limiter of their own: the page edits the
        // pair's left channel, and theirs is never sent.
        if (c != 1 && c != 5 && c != 7)
            t.Limiter(ch + ".limiter", base + O::kLimiter, P::limiter::kOutputThreshold);
        t.Crossovers(ch, base + O::kHighPass);
        t.Add(ch, base, P::output::kDelay);
    }
}

// The bits of a byte that an item compares.
unsigned ItemBits(const ChangeItem& item) {
    // The kind narrows the item to half a byte; all other kinds compare the full byte.
    switch (item.kind) {
        case ChangeItem::Kind::LowNibble:
            return 0x0F;
        case ChangeItem::Kind::HighNibble:
            return 0xF0;
        default:
            return 0xFF;
    }
}

// The place of the item whose bytes (and bits) hold the row's field.
std::size_t FindCarrier(const ParameterRow& e) {
    // Finds the first item in the same area whose bytes enclose the field completely and whose
    // compared bits include all of the field's bits. A single band row thus points to the item of
    // its whole band record, and several rows may share one item.
    const std::span<const ChangeItem> order = ChangeOrder();
    // Rows of the outputs count from the start of the mode block, items from the start of a set,
    // so the start of the sets is taken off first.
    const std::size_t offset = e.inOutputSet ? e.offset - L::mode::kOutputs : e.offset;
    const unsigned bits =
        e.bitCount == 0 ? 0xFFu : ((1u << e.bitCount) - 1u) << e.bitShift;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ChangeItem& item = order[i];
        if (item.block != e.area || item.inOutputSet != e.inOutputSet || offset < item.offset ||
            offset + e.width > std::size_t{item.offset} + item.size)
            continue;
        // Tells the two items of a shared byte apart: a field in bits 4..7 has 0xF0, which gives 0
        // against the low nibble's 0x0F and matches only the high nibble.
        if ((bits & ItemBits(item)) == bits) return i;
    }
    // Marks a row that no item carries.
    return ParameterRow::kNotCompared;
}

// The order of the calls is the order of the table, which searches and listings follow. It also
// matters for the builder's state: AddModeSettings comes before the mode sections, and AddOutputs
// comes last because it switches the rows to the output set.
std::vector<ParameterRow> BuildTable() {
    TableBuilder t;
    AddSystem(t);
    AddModeSettings(t);
    AddMusic(t, "music-a", L::mode::kMusicA, true);
    AddMusic(t, "music-b", L::mode::kMusicB, false);
    AddMic(t, "mic-a", L::mode::kMicA, ParameterSection::MicA);
    AddMic(t, "mic-b", L::mode::kMicB, ParameterSection::MicB);
    AddEcho(t, "echo-a", L::mode::kEchoA, ParameterSection::EchoA);
    AddEcho(t, "echo-b", L::mode::kEchoB, ParameterSection::EchoB);
    AddReverb(t, L::mode::kReverb);
    AddOutputs(t);
    // Runs over the finished rows, since the search needs their final offset, width and bits.
    for (ParameterRow& e : t.entries) e.change = FindCarrier(e);
    // entries is a member of a local object, so without the move the whole vector would be copied.
    return std::move(t.entries);
}

}  // namespace

// Built once, on the first call, and constant afterwards. Row pointers from FindParameter, indices
// and the views in NameIndex all rely on the rows never moving. The language makes the first call
// thread-safe.
const std::vector<ParameterRow>& ParameterTable() {
    static const std::vector<ParameterRow> table = BuildTable();
    return table;
}

}  // namespace orv
