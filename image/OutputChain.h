// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an output channel plays, read from the parameter image into a
// SignalChain (dsp/SignalChain.h), by these rules:
//
// - The output's ten EQ bands, each as the processor plays its type byte:
//   peak, low shelf or high shelf; bypass, and any byte outside 0..3, flat.
//   While the output's EQ bypass byte is set, all ten are flat.
// - Its high-pass and low-pass crossover filters (their side taken from the
//   record, as the graph does), which the EQ bypass does not touch.
// - Its delay, raw x 0.1 ms, as a pure delay (phase -2 pi f tau, group delay tau).
// - Its mute: a muted output plays nothing.
// - With an input named (music A/B, mic A/B): that input channel's EQ bands
//   (flat while its EQ bypass is set) and its high-pass and low-pass ahead
//   of the output, scaled by the output's mix level for that source (music
//   for both music channels, mic for both mic channels), raw / 100 as a
//   linear gain: 0 silences the chain, 200 is +6 dB.
//
// Left out: the dynamic EQ of the music channels, which follows the signal's
// level; the second band run (eq2) and the music channel's main high-pass,
// which no graph shows; the mix send's on/off button; limiters, gates and
// exciters, which act on level, not on frequency.
//
// The set read is that of EffectiveScene, as the output graph shows.

#include <optional>
#include <string>
#include <string_view>

#include "dsp/ByteArea.h"
#include "dsp/SignalChain.h"

namespace orv {

class ParameterImage;

enum class ChainInput { None, MusicA, MusicB, MicA, MicB };

// "music-a", "music-b", "mic-a", "mic-b" (the channel names of the command
// line); None has the empty name.
std::string_view ChainInputName(ChainInput input);
std::optional<ChainInput> FindChainInput(std::string_view name);
// Every input name, comma-separated, for messages and help texts.
std::string ChainInputList();

// The chain of output channel 0..7 of output set 0..2 of a ModeBlock.
// Channels or sets outside their ranges give an empty, muted chain.
void ReadOutputChain(const ByteArea& mode, int set, int channel, ChainInput from, SignalChain& out);
// The same in CurrentMode, in the set of EffectiveScene.
void ReadOutputChain(const ParameterImage& image, int channel, ChainInput from, SignalChain& out);
// The output's filters as its EQ graph draws them: the ten bands whatever
// its EQ bypass, the high-pass and the low-pass; no delay, no mute, no input.
// Its phase and group delay are those of the curve the graph shows.
void ReadOutputFilters(const ParameterImage& image, int channel, SignalChain& out);

}  // namespace orv
