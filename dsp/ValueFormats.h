// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formats of the processor's values, one per kind of value: the raw
// range, the display kind (DisplayKinds.h) and the scale, offset and unit the
// kind shows the raw value with. The pages' value labels and numeric edits
// and the parameter names of the command line (image/ParameterNames) take
// them from here, so each format is written once.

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

}  // namespace format

}  // namespace orv
