// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte layout of the processor's parameter blocks. The blocks travel on the wire
// and into preset files unchanged, so every offset and width here is binding.
// All multi-byte values are little-endian; no block has padding.

#include <cstddef>
#include <cstdint>

#include "dsp/RecordLayout.h"

namespace orv::layout {

// ---- Records -------------------------------------------------------------
// EqBand, Crossover and DynEqBand are in dsp/RecordLayout.h (the filters use them).

namespace limiter {  // Limiter, 4 bytes
inline constexpr std::size_t kThreshold = 0;
inline constexpr std::size_t kAttack = 1;
inline constexpr std::size_t kRelease = 2;
inline constexpr std::size_t kRatio = 3;
inline constexpr std::size_t kSize = 4;
}  // namespace limiter

namespace gate {  // NoiseGate, 3 bytes
inline constexpr std::size_t kThreshold = 0;
inline constexpr std::size_t kAttack = 1;
inline constexpr std::size_t kRelease = 2;
inline constexpr std::size_t kSize = 3;
}  // namespace gate

namespace exciter {  // Exciter, 4 bytes
inline constexpr std::size_t kFreq = 0;  // u16 index into kFreqTable
inline constexpr std::size_t kHarmonics = 2;
inline constexpr std::size_t kTimbre = 3;
inline constexpr std::size_t kSize = 4;
}  // namespace exciter

namespace mixsend {  // MixSend, 2 bytes
inline constexpr std::size_t kLevel = 0;
inline constexpr std::size_t kButton = 1;
inline constexpr std::size_t kSize = 2;
}  // namespace mixsend

// ---- Sections --------------------------------------------------------------
namespace echo {  // EchoBlock, 57 bytes (echoA, echoB)
inline constexpr std::size_t kEq = 0;  // 7 EqBand
inline constexpr std::size_t kEqCount = 7;
inline constexpr std::size_t kEqBypass = 35;
inline constexpr std::size_t kVolume = 36;  // MixSend
inline constexpr std::size_t kDirect = 38;  // MixSend
inline constexpr std::size_t kHighPass = 40;
inline constexpr std::size_t kLowPass = 44;
inline constexpr std::size_t kPreDelay = 48;       // u16
inline constexpr std::size_t kRightPreDelay = 50;  // u16
inline constexpr std::size_t kDelay = 52;          // u16
inline constexpr std::size_t kRightDelay = 54;     // u16
inline constexpr std::size_t kRepeat = 56;
inline constexpr std::size_t kSize = 57;
}  // namespace echo

namespace reverb {  // ReverbBlock, 52 bytes; bytes 0..47 as in EchoBlock
inline constexpr std::size_t kEq = 0;
inline constexpr std::size_t kEqCount = 7;
inline constexpr std::size_t kEqBypass = 35;
inline constexpr std::size_t kVolume = 36;
inline constexpr std::size_t kDirect = 38;
inline constexpr std::size_t kHighPass = 40;
inline constexpr std::size_t kLowPass = 44;
inline constexpr std::size_t kPreDelay = 48;  // u16
inline constexpr std::size_t kTime = 50;      // u16
inline constexpr std::size_t kSize = 52;
}  // namespace reverb

namespace mic {  // MicBlock, 157 bytes (micA, micB)
inline constexpr std::size_t kLevel = 0;
inline constexpr std::size_t kFeedback = 1;
inline constexpr std::size_t kLimiter = 2;
inline constexpr std::size_t kGate = 6;
inline constexpr std::size_t kHighPass = 9;
inline constexpr std::size_t kLowPass = 13;
inline constexpr std::size_t kEq = 17;  // 20 EqBand
inline constexpr std::size_t kEqCount = 20;
inline constexpr std::size_t kEqBypass = 117;
inline constexpr std::size_t kEq2 = 118;  // 5 EqBand
inline constexpr std::size_t kEq2Count = 5;
inline constexpr std::size_t kEq2Bypass = 143;
inline constexpr std::size_t kBassExciter = 144;
inline constexpr std::size_t kTrebleExciter = 148;
inline constexpr std::size_t kReserved = 152;  // 5 bytes, never sent
inline constexpr std::size_t kSize = 157;
}  // namespace mic

namespace music {  // MusicBlock, 164 bytes (musicA, musicB)
inline constexpr std::size_t kLimiter = 0;
inline constexpr std::size_t kGate = 4;
inline constexpr std::size_t kHighPass = 7;
inline constexpr std::size_t kLowPass = 11;
inline constexpr std::size_t kEq = 15;  // 15 EqBand
inline constexpr std::size_t kEqCount = 15;
inline constexpr std::size_t kEqBypass = 90;
inline constexpr std::size_t kEq2 = 91;  // 5 EqBand
inline constexpr std::size_t kEq2Count = 5;
inline constexpr std::size_t kEq2Bypass = 116;
inline constexpr std::size_t kMainHighPass = 117;  // one Crossover
inline constexpr std::size_t kDynEq = 121;         // 3 DynEqBand
inline constexpr std::size_t kDynEqCount = 3;
inline constexpr std::size_t kBassExciter = 151;
inline constexpr std::size_t kTrebleExciter = 155;
inline constexpr std::size_t kReserved = 159;  // 5 bytes, never sent
inline constexpr std::size_t kSize = 164;
}  // namespace music

namespace output {  // OutputChannel, 76 bytes; an OutputSet is 8 of them
inline constexpr std::size_t kMute = 0;
inline constexpr std::size_t kMix = 1;  // 5 MixSend: music, mic, echo A, echo B, reverb
inline constexpr std::size_t kMixCount = 5;
inline constexpr std::size_t kEq = 11;  // 10 EqBand
inline constexpr std::size_t kEqCount = 10;
inline constexpr std::size_t kEqBypass = 61;
inline constexpr std::size_t kLimiter = 62;
inline constexpr std::size_t kHighPass = 66;
inline constexpr std::size_t kLowPass = 70;
inline constexpr std::size_t kDelay = 74;  // u16
inline constexpr std::size_t kSize = 76;
inline constexpr std::size_t kChannels = 8;
inline constexpr std::size_t kSetSize = kSize * kChannels;  // 608
inline constexpr std::size_t kSets = 3;
}  // namespace output

// ---- ModeBlock, 2712 bytes ---------------------------------------------------
namespace mode {
inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kNameSize = 20;
inline constexpr std::size_t kEchoA = 20;
inline constexpr std::size_t kEchoB = 77;
inline constexpr std::size_t kReverb = 134;
inline constexpr std::size_t kReverbShadow = 186;  // never sent
inline constexpr std::size_t kMicA = 238;
inline constexpr std::size_t kMicB = 395;
inline constexpr std::size_t kMicLink = 552;
inline constexpr std::size_t kMusicA = 553;
inline constexpr std::size_t kMusicB = 717;
inline constexpr std::size_t kMusicLink = 881;
inline constexpr std::size_t kOutputs = 882;  // 3 OutputSet
inline constexpr std::size_t kOutputScene = 2706;
inline constexpr std::size_t kLinkFront = 2707;
inline constexpr std::size_t kLinkCentreSub = 2708;
inline constexpr std::size_t kLinkRear = 2709;
inline constexpr std::size_t kLinkSurround = 2710;
inline constexpr std::size_t kSum = 2711;  // written by the mode-file loader; never sent
inline constexpr std::size_t kSize = 2712;

// Offset of output channel ch (0..7) of set s (0..2, scene s + 1).
constexpr std::size_t OutputChannel(std::size_t set, std::size_t ch) {
    return kOutputs + set * output::kSetSize + ch * output::kSize;
}
}  // namespace mode

// ---- SystemBlock, 66 bytes ---------------------------------------------------
namespace sys {
inline constexpr std::size_t kLastMode = 0;  // not sent
inline constexpr std::size_t kEffectMaster = 1;  // bits 0..6 level, bit 7 mute
inline constexpr std::size_t kMicMaster = 2;
inline constexpr std::size_t kMusicMaster = 3;
inline constexpr std::size_t kEffectMax = 4;
inline constexpr std::size_t kMicMax = 5;
inline constexpr std::size_t kMusicMax = 6;
inline constexpr std::size_t kPhantom = 7;
inline constexpr std::size_t kInput = 8;
inline constexpr std::size_t kPitchSensitivity = 9;  // high nibble pitch, low nibble sensitivity
inline constexpr std::size_t kInputGain = 10;        // 4 bytes: VOD, BGM, COAX, OPTI
inline constexpr std::size_t kRemote = 14;
inline constexpr std::size_t kPanelPassword = 15;  // 4 bytes
inline constexpr std::size_t kPanelPasswordSize = 4;
inline constexpr std::size_t kSystemPassword = 19;  // 6 bytes
inline constexpr std::size_t kSystemPasswordSize = 6;
inline constexpr std::size_t kSize = 66;
inline constexpr std::uint8_t kMuteBit = 0x80;
}  // namespace sys

// ---- Other areas -------------------------------------------------------------
inline constexpr std::size_t kStoredModeCount = 21;
// AllModesImage: a copy of SystemBlock, the 21 stored modes, then allModesValid.
inline constexpr std::size_t kAllModesSystem = 0;
inline constexpr std::size_t kAllModesFirstMode = sys::kSize;  // 66
inline constexpr std::size_t kAllModesValid = sys::kSize + kStoredModeCount * mode::kSize;
inline constexpr std::size_t kAllModesSize = kAllModesValid + 1;  // 57019

// Offset of stored mode k (1..21) inside AllModesImage.
constexpr std::size_t StoredMode(std::size_t k) { return kAllModesFirstMode + (k - 1) * mode::kSize; }

namespace password {  // PasswordEntry, 21 bytes
inline constexpr std::size_t kNewPanel = 4;    // 4 characters
inline constexpr std::size_t kNewSystem = 14;  // 6 characters
inline constexpr std::size_t kSize = 21;
}  // namespace password

inline constexpr std::size_t kLevelReplySize = 24;  // 0..11 CmdPollA, 12..23 CmdPollB

}  // namespace orv::layout
