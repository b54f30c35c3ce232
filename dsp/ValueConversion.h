// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between raw step indices and the frequencies and Q values they
// stand for, and the mappings of the EQ graph between frequency / gain and
// pixels. All functions are pure.
//
// Index lookups clamp the index to the table: a preset file or a processor
// reply may carry any byte, and a corrupt value must show as the nearest end of
// the table instead of reading past it. The raw byte in the image is left as
// it came; only what is shown and computed from it is clamped.

#include <cstddef>

namespace orv {

// Clamps index to 0 .. size-1 (size must be at least 1).
constexpr std::size_t ClampIndex(int index, std::size_t size) {
    if (index < 0) return 0;
    if (static_cast<std::size_t>(index) >= size) return size - 1;
    return static_cast<std::size_t>(index);
}

inline constexpr double kMinFreq = 19.7;
inline constexpr double kMaxFreq = 20600.0;
inline constexpr double kMinQ = 0.4;
inline constexpr double kMaxQ = 128.0;

// kFreqTable[index], the index clamped to 0..361.
double IndexToFreq(int index);
// Nearest index of kFreqTable; an exact middle takes the upper index. Values
// below / above the table give the first / last index.
int FreqToIndex(double hz);
// kQTable[index], the index clamped to 0..100.
double IndexToQ(int index);
// Nearest index of kQTable, same rule as FreqToIndex.
int QToIndex(double q);

// Graph x of a frequency on a logarithmic axis from 10 Hz (x = 0) to 30 kHz
// (x = width), truncated toward zero.
int FreqToX(double hz, int width);
// Frequency at graph x; the inverse of FreqToX.
double XToFreq(double x, int width);
// Graph y of a gain on a linear axis from +12 dB (y = 0) to -24 dB (y = height).
double GainToY(double dB, int height);
// Gain at graph y, pushed half a dB away from zero so that a caller truncating
// it toward zero gets the gain rounded to a whole dB (halves away from zero).
double YToGain(double y, int height);

}  // namespace orv
