// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formats of the processor's values, one per kind of value: the raw
// range, the display kind (DisplayKinds.h) and the scale, offset and unit the
// kind shows the raw value with; and the texts of the values that read as a
// list. The parameter table (image/ParameterTable.h), and through it the
// pages' value labels, numeric edits and lists and the parameter names of the
// command line, take them from here, so each format is written once.

#include <array>
#include <string_view>

#include "dsp/DisplayKinds.h"

namespace orv {

struct ValueFormat {
    constexpr ValueFormat(int min = 0, int max = 0, int kind = 0, double scale = 1.0,
                          double offset = 0.0, const char* unit = nullptr)
        : min(min), max(max), kind(kind), scale(scale), offset(offset), unit(unit) {}
    int min;
    int max;
    int kind;
    // Linear kinds: the shown number is raw x scale - offset.
    double scale;
    double offset;
    // After the number; null for none.
    const char* unit;
};

namespace format {

// A frequency as an index into the frequency table, typed in Hz, and the
// slider over the same index.
inline constexpr ValueFormat kFreq{0, 361, kEditFreq, 1.0, 0.0, "Hz"};
inline constexpr ValueFormat kFreqIndex{0, 361};
// Noise gate threshold: -78 .. -18 dBV, "OFF" at the bottom.
inline constexpr ValueFormat kGateThreshold{0, 60, kLabelIntegerOrOff, 1.0, 78.0, "dBV"};
// Limiter threshold: -22 .. +12 dBV on the inputs, dB on the outputs.
inline constexpr ValueFormat kLimitThreshold{0, 34, kLabelInteger, 1.0, 22.0, "dBV"};
inline constexpr ValueFormat kOutputLimitThreshold{0, 34, kLabelInteger, 1.0, 22.0, "dB"};
// Attack, release and ratio of gates, limiters and the dynamic EQ: table kinds.
inline constexpr ValueFormat kAttack{0, 19, kLabelAttack, 1.0, 0.0, "ms"};
inline constexpr ValueFormat kRelease{0, 7, kLabelRelease};
inline constexpr ValueFormat kRatio{0, 40, kLabelRatio};
// Master volumes (music and mic to 84, effect to 70) and their maximums.
inline constexpr ValueFormat kMusicMicVolume{0, 84, kLabelInteger};
inline constexpr ValueFormat kEffectVolume{0, 70, kLabelInteger};

// An EQ band's gain (-24 .. +12 dB in 0.2 dB; a dynamic-EQ band from -12 dB)
// and Q (an index into the Q table).
inline constexpr ValueFormat kBandGain{0, 180, kEditGain, 0.2, 24.0, "dB"};
inline constexpr ValueFormat kDynEqBandGain{60, 180, kEditGain, 0.2, 24.0, "dB"};
inline constexpr ValueFormat kQ{0, 100, kEditQ};
// A dynamic-EQ band's threshold: -48 .. +12 dBV.
inline constexpr ValueFormat kDynEqThreshold{0, 60, kLabelInteger, 1.0, 48.0, "dBV"};

// Mix sends: the effects' wet and dry levels, the outputs' mix levels.
inline constexpr ValueFormat kEffectLevel{0, 100, kLabelInteger, 1.0, 0.0, "%"};
inline constexpr ValueFormat kOutputMix{0, 200, kLabelInteger, 1.0, 0.0, "%"};

// Echo and reverb times, by control step: the stored times are in 0.1 ms, so
// a pre-delay step of 1 ms is 10 stored, a delay step of 2 ms 20
// (image/ParameterTable.h gives each field its step).
inline constexpr ValueFormat kEchoPreDelay{0, 150, kLabelInteger, 1.0, 0.0, "ms"};
inline constexpr ValueFormat kEchoRightPreDelay{0, 50, kLabelInteger, 1.0, 0.0, "%"};
inline constexpr ValueFormat kEchoDelay{0, 250, kLabelInteger, 2.0, 0.0, "ms"};
inline constexpr ValueFormat kEchoRightDelay{0, 100, kLabelInteger, 1.0, 50.0, "%"};
inline constexpr ValueFormat kEchoRepeat{0, 90, kLabelInteger, 1.0, 0.0, "%"};
inline constexpr ValueFormat kReverbPreDelay{0, 100, kLabelInteger, 2.0, 0.0, "ms"};
inline constexpr ValueFormat kReverbTime{0, 100, kLabelInteger, 50.0, 0.0, "ms"};

// An output's delay in 0.1 ms, and the same value as the distance sound
// travels in it.
inline constexpr ValueFormat kOutputDelay{0, 1500, kLabelReal, 0.1, 0.0, "ms"};
inline constexpr ValueFormat kDistance{0, 1500, kLabelDistance};

// A microphone's level and an input's gain: -10 .. +10 dB in 0.5 dB.
inline constexpr ValueFormat kMicLevel{0, 40, kLabelReal, 0.5, 10.0, "dB"};
inline constexpr ValueFormat kInputGain{0, 40, kLabelReal, 0.5, 10.0, "dB"};
// The key (pitch shift): -7 .. +7.
inline constexpr ValueFormat kPitch{0, 14, kLabelInteger, 1.0, 7.0};

// The same format shown without its unit (a caption beside it names it).
constexpr ValueFormat WithoutUnit(ValueFormat f) {
    f.unit = nullptr;
    return f;
}

}  // namespace format

// The texts of the values that read as a list, value 0 first. The band types
// and the crossover slopes are in EqBandType.h and CrossoverSlope.h.
namespace text {

inline constexpr std::array<std::string_view, 2> kOnOff = {"OFF", "ON"};
inline constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4",
                                                             "5", "6", "7", "8", "9"};
// A microphone's feedback suppression.
inline constexpr std::array<std::string_view, 5> kFeedback = {"OFF", "FB.EX1", "FB.EX2",
                                                              "FB.EX3", "FB.EX4"};
// The output scene: 0 Auto, then scenes 1..3.
inline constexpr std::array<std::string_view, 4> kScenes = {"Auto", "Sing", "Disco", "Decode"};
inline constexpr std::array<std::string_view, 9> kInputs = {
    "Auto", "VOD", "BGM", "COAX", "OPTI", "HDMI1", "HDMI2", "HDMI3", "ARC"};
inline constexpr std::array<std::string_view, 2> kSensitivity = {"L", "H"};
inline constexpr std::array<std::string_view, 2> kRemote = {"Disable", "Enable"};

}  // namespace text

}  // namespace orv
