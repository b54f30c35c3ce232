// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two bands cancel when their gains have opposite signs and their responses
// largely undo each other: where the two pull in opposite directions, the
// part that is undone (the smaller of the two magnitudes at each display
// frequency, summed) is at least half of the larger band's whole response.
// Such a pair spends two bands (and headroom) on what one band, or none,
// would do. A narrow dip inside a broad boost is not such a pair: it undoes
// only a small part of the boost.

#include "fit/BandResponse.h"

namespace orv {

inline constexpr double kCancelShare = 0.5;

bool CancellingPair(const GridCurve& a, const GridCurve& b);

}  // namespace orv
