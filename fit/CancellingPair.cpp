// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit/CancellingPair.h"

#include <algorithm>
#include <cmath>

namespace orv {

// Sums both responses and their opposing overlap in one pass over the display grid; two flat
// curves are no pair, since the larger sum must be above zero.
bool CancellingPair(const GridCurve& a, const GridCurve& b) {
    double undone = 0.0, sumA = 0.0, sumB = 0.0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        sumA += std::fabs(a[k]);
        sumB += std::fabs(b[k]);
        if (a[k] * b[k] < 0.0) undone += std::min(std::fabs(a[k]), std::fabs(b[k]));
    }
    const double larger = std::max(sumA, sumB);
    return larger > 0.0 && undone >= kCancelShare * larger;
}

}  // namespace orv
