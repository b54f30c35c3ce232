// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of a EqFilter. An EqBand record's type byte holds 0..3; a filter bound
// to a Crossover record is a high-pass (4) or a low-pass (5).

#include <array>
#include <string_view>

namespace orv {

enum EqBandType : int {
    EQ_BYPASS = 0,  // flat
    EQ_PEAK = 1,
    EQ_LOWSHELF = 2,
    EQ_HIGHSHELF = 3,
    EQ_HIGHPASS = 4,
    EQ_LOWPASS = 5,
};

// The short names of the band kinds 0..3, as the type lists show them, and
// as a band's caption on the EQ graph starts (a peak reads "PEQ" there).
inline constexpr std::array<std::string_view, 4> kEqBandTypeText = {"BY", "P", "LS", "HS"};
inline constexpr std::array<std::string_view, 4> kEqBandCaptionText = {"BY", "PEQ", "LS", "HS"};

// Band kinds that an EqBand record may hold.
constexpr bool IsBandType(int type) {
    return type >= EQ_BYPASS && type <= EQ_HIGHSHELF;
}
constexpr bool IsCrossoverType(int type) {
    return type == EQ_HIGHPASS || type == EQ_LOWPASS;
}

}  // namespace orv
