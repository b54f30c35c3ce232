// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions from the ways EQ texts define a shelf or a bandwidth into the
// processor's terms: a cookbook shelf by Q at its centre frequency, and Q.
//
// A shelf slope S (1 is the steepest shelf without overshoot; "12dB" per
// octave is S = 1, "6dB" S = 0.5) gives Q through
//   1/Q = sqrt((A + 1/A) (1/S - 1) + 2),  A = 10^(G/40);
// a steep slope with much gain has no Q (the root of a negative number).
// A corner-frequency shelf ("LS 6dB", "HS 12dB") names the frequency where
// the slope starts; its centre lies |G| / (2 x 12 S) octaves further into the
// shelf's transition, which for the usual slopes is the factor
// 10^(|G| / (80 S)): above the corner for a low shelf, below it for a high shelf.

#include <optional>

namespace orv {

// Q of a shelf with gain gainDb and slope S; nullopt when the slope has no Q
// at that gain (or S is not positive).
std::optional<double> ShelfSlopeToQ(double gainDb, double slope);
// Centre frequency of a corner-frequency shelf.
double ShelfCornerToCentre(bool lowShelf, double cornerHz, double gainDb, double slope);
// Q of a bandwidth given in octaves: sqrt(2^N) / (2^N - 1); nullopt for N <= 0
// and for a bandwidth so wide that no finite Q comes of it.
std::optional<double> BandwidthToQ(double octaves);

}  // namespace orv
