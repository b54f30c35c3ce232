// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/OutputChain.h"

#include <array>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"

namespace orv {
namespace {

using namespace layout;

// Turns the raw bytes of a ModeBlock into the filters, gain, delay and mute of a SignalChain. The
// kInputs table ties each input to its name and block offset. ReadOutputChain adds the chosen
// input's EQ and mix gain first, then the output's own EQ, delay and mute; ReadOutputFilters adds
// the output's filters alone. Both clear the chain before anything else, so a caller can reuse
// one, and both leave it empty and muted when the set or channel is out of range.
struct ChainInputRow {
    ChainInput input;
    std::string_view name;
    std::size_t block;  // offset of the channel's block in the ModeBlock
    // Selects the music or mic layout, whose EQ and crossover offsets differ, and the output's mix
    // send that scales the input.
    bool music;
};

// ChainInput::None has no row: EntryOf gives null for it, its name is empty, and ReadOutputChain
// skips the input stage.
constexpr std::array<ChainInputRow, 4> kInputs = {{
    {ChainInput::MusicA, "music-a", mode::kMusicA, true},
    {ChainInput::MusicB, "music-b", mode::kMusicB, true},
    {ChainInput::MicA, "mic-a", mode::kMicA, false},
    {ChainInput::MicB, "mic-b", mode::kMicB, false},
}};

// Mix sources of an OutputChannel: music, mic, echo A, echo B, reverb.
constexpr std::size_t kMusicSource = 0;
constexpr std::size_t kMicSource = 1;
constexpr std::size_t kMixSendSize = 2;  // level, button

const ChainInputRow* EntryOf(ChainInput input) {
    for (const ChainInputRow& e : kInputs)
        if (e.input == input) return &e;
    return nullptr;
}

BandValues BandAt(const ByteArea& mode, std::size_t at) {
    return {mode.Get(at + eqband::kType), mode.GetU16(at + eqband::kFreq),
            mode.Get(at + eqband::kGain), mode.Get(at + eqband::kQ)};
}

// The last value is true when the record's side byte is 0, whichever of the two crossover offsets
// the caller passed.
CrossoverValues CrossoverAt(const ByteArea& mode, std::size_t at) {
    return {mode.Get(at + crossover::kSlope), mode.GetU16(at + crossover::kFreq),
            mode.Get(at + crossover::kSide) == 0};
}

// One channel's EQ: bands (flat while bypassed, unless the bypass is
// ignored as the graph ignores it), then high-pass and low-pass.
void AddChannelEq(const ByteArea& mode, std::size_t eq, std::size_t bands, std::size_t bypass,
                  std::size_t highPass, std::size_t lowPass, SignalChain& out,
                  bool ignoreBypass = false) {
    if (ignoreBypass || mode.Get(bypass) == 0)
        for (std::size_t b = 0; b < bands; ++b) out.AddBand(BandAt(mode, eq + b * eqband::kSize));
    out.AddCrossover(CrossoverAt(mode, highPass));
    out.AddCrossover(CrossoverAt(mode, lowPass));
}

}  // namespace

std::string_view ChainInputName(ChainInput input) {
    const ChainInputRow* e = EntryOf(input);
    return e ? e->name : std::string_view();
}

std::optional<ChainInput> FindChainInput(std::string_view name) {
    for (const ChainInputRow& e : kInputs)
        if (e.name == name) return e.input;
    return std::nullopt;
}

std::string ChainInputList() {
    std::string list;
    for (const ChainInputRow& e : kInputs) {
        if (!list.empty()) list += ", ";
        list += e.name;
    }
    return list;
}

void ReadOutputChain(const ByteArea& mode, int set, int channel, ChainInput from,
                     SignalChain& out) {
    out.Clear();
    // The size check keeps the reads below inside the block: the last channel, set 2 channel 7,
    // starts at 882 + 2 * 608 + 7 * 76 = 2630 and ends at 2706.
    if (set < 0 || set >= static_cast<int>(output::kSets) || channel < 0 ||
        channel >= static_cast<int>(output::kChannels) || mode.size() < mode::kSize) {
        out.SetMuted(true);
        return;
    }
    const std::size_t ch =
        mode::OutputChannel(static_cast<std::size_t>(set), static_cast<std::size_t>(channel));
    if (const ChainInputRow* input = EntryOf(from)) {
        const std::size_t b = input->block;
        if (input->music)
            AddChannelEq(mode, b + music::kEq, music::kEqCount, b + music::kEqBypass,
                         b + music::kHighPass, b + music::kLowPass, out);
        else
            AddChannelEq(mode, b + mic::kEq, mic::kEqCount, b + mic::kEqBypass, b + mic::kHighPass,
                         b + mic::kLowPass, out);
        const std::size_t source = input->music ? kMusicSource : kMicSource;
        // The sends are two-byte pairs, so the mic level is at ch + 1 + 1 * 2 = ch + 3. A raw 50
        // gives a gain of 0.5.
        out.ScaleGain(mode.Get(ch + output::kMix + source * kMixSendSize) / 100.0);
    }
    AddChannelEq(mode, ch + output::kEq, output::kEqCount, ch + output::kEqBypass,
                 ch + output::kHighPass, ch + output::kLowPass, out);
    out.AddDelayMs(mode.GetU16(ch + output::kDelay) * 0.1);
    out.SetMuted(mode.Get(ch + output::kMute) != 0);
}

void ReadOutputChain(const ParameterImage& image, int channel, ChainInput from, SignalChain& out) {
    // Scenes count from 1 and sets from 0. A scene of 0 would become set -1, which the range check
    // turns into a muted chain.
    ReadOutputChain(image.CurrentMode(), image.EffectiveScene() - 1, channel, from, out);
}

void ReadOutputFilters(const ParameterImage& image, int channel, SignalChain& out) {
    out.Clear();
    const int set = image.EffectiveScene() - 1;
    if (set < 0 || set >= static_cast<int>(output::kSets) || channel < 0 ||
        channel >= static_cast<int>(output::kChannels)) {
        out.SetMuted(true);
        return;
    }
    const std::size_t ch =
        mode::OutputChannel(static_cast<std::size_t>(set), static_cast<std::size_t>(channel));
    // The final true ignores the EQ bypass, so the bands are added even while the output plays
    // them flat.
    AddChannelEq(image.CurrentMode(), ch + output::kEq, output::kEqCount, ch + output::kEqBypass,
                 ch + output::kHighPass, ch + output::kLowPass, out, true);
}

}  // namespace orv
