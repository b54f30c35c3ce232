// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Crossover slopes: the value in a Crossover record's slope byte, the caption
// the processor's own crossover lists show for it (spelling included, these are
// the device's texts), and the filter sections that make it up. Every section
// of one crossover sits at the crossover's own frequency; odd orders add one
// first-order section to their second-order ones.

#include <array>
#include <cstddef>
#include <string_view>

namespace orv {

enum CrossoverSlope : int {
    SLOPE_BYPASS = 0,
    SLOPE_6DB = 1,
    SLOPE_12DB_BESSEL = 2,
    SLOPE_12DB_BUTTERWORTH = 3,
    SLOPE_12DB_LINKWITZ_RILEY = 4,
    SLOPE_18DB_BESSEL = 5,
    SLOPE_18DB_BUTTERWORTH = 6,
    SLOPE_24DB_BESSEL = 7,
    SLOPE_24DB_BUTTERWORTH = 8,
    SLOPE_24DB_LINKWITZ_RILEY = 9,
    SLOPE_36DB_BESSEL = 10,
    SLOPE_36DB_BUTTERWORTH = 11,
    SLOPE_36DB_LINKWITZ_RILEY = 12,
};

inline constexpr std::size_t kCrossoverSlopeCount = 13;

// The items of every crossover list, in slope order.
inline constexpr std::array<std::string_view, kCrossoverSlopeCount> kCrossoverSlopeText = {
    "ByPass",      "6dB/ct",           "12dB Bessel",    "12dB Butuerworth", "12dBLink-Riley",
    "18dB Bessel", "18dB Butuerworth", "24dB Bessel",    "24dB Butuerworth", "24dBLink-Riley",
    "36dB Bessel", "36dB Butuerworth", "36dBLink-Riley",
};

// The sections of one slope: the Q of each second-order section (the first
// `count` entries of q) and whether a first-order section is added.
struct CrossoverSections {
    std::size_t count;
    std::array<double, 3> q;
    bool firstOrder;
};

inline constexpr std::array<CrossoverSections, kCrossoverSlopeCount> kSectionQ = {{
    {0, {}, false},                        // ByPass: flat
    {0, {}, true},                         // 6 dB: first order alone
    {1, {0.5773}, false},                  // 12 dB Bessel
    {1, {0.7071}, false},                  // 12 dB Butterworth
    {1, {0.5}, false},                     // 12 dB Linkwitz-Riley
    {1, {0.691}, true},                    // 18 dB Bessel
    {1, {1.0}, true},                      // 18 dB Butterworth
    {2, {0.5219, 0.8055}, false},          // 24 dB Bessel
    {2, {0.5412, 1.3065}, false},          // 24 dB Butterworth
    {2, {0.71, 0.71}, false},              // 24 dB Linkwitz-Riley
    {3, {0.5103, 0.6112, 1.0234}, false},  // 36 dB Bessel
    {3, {0.5177, 0.7071, 1.932}, false},   // 36 dB Butterworth
    {3, {0.5, 1.0, 1.0}, false},           // 36 dB Linkwitz-Riley
}};

constexpr bool IsCrossoverSlope(int slope) {
    return slope >= 0 && static_cast<std::size_t>(slope) < kCrossoverSlopeCount;
}

}  // namespace orv
