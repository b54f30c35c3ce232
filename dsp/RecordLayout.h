// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte layout of the small records that the EQ filters read and write: an EQ
// band, a crossover and a dynamic-EQ band. The filters reach them inside the
// parameter image; image/ImageLayout.h includes this header so that the offsets
// exist once. All multi-byte values are little-endian; no record has padding.

#include <cstddef>

namespace orv::layout {

namespace eqband {  // EqBand, 5 bytes
inline constexpr std::size_t kFreq = 0;  // u16 index into kFreqTable
inline constexpr std::size_t kGain = 2;  // raw, dB = raw * 0.2 - 24
inline constexpr std::size_t kQ = 3;     // index into kQTable
inline constexpr std::size_t kType = 4;  // EqBandType
inline constexpr std::size_t kSize = 5;
}  // namespace eqband

namespace crossover {  // Crossover, 4 bytes
inline constexpr std::size_t kSide = 0;  // 0 high-pass, 1 low-pass
inline constexpr std::size_t kFreq = 1;  // u16 index into kFreqTable
inline constexpr std::size_t kSlope = 3;  // CrossoverSlope 0..12
inline constexpr std::size_t kSize = 4;
inline constexpr std::size_t kPairSize = 8;  // high-pass record, then low-pass
}  // namespace crossover

namespace dyneq {  // DynEqBand, 10 bytes: an EqBand, then its dynamic settings
inline constexpr std::size_t kBand = 0;
inline constexpr std::size_t kThreshold = 5;
inline constexpr std::size_t kAttack = 6;
inline constexpr std::size_t kRelease = 7;
inline constexpr std::size_t kRatio = 8;
inline constexpr std::size_t kLast = 9;  // 1 by default
inline constexpr std::size_t kSize = 10;
}  // namespace dyneq

}  // namespace orv::layout
