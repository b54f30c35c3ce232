// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/ShelfConversion.h"

#include <cmath>

namespace orv {

// The negated comparison also turns away NaN. At S = 1 the gain term drops out and Q is 0.7071; 24
// dB at S = 2 gives 4.23 x -0.5 + 2 = -0.12, so nullopt.
std::optional<double> ShelfSlopeToQ(double gainDb, double slope) {
    if (!(slope > 0.0) || !std::isfinite(gainDb)) return std::nullopt;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double inverseSquared = (a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0;
    if (!(inverseSquared > 0.0) || !std::isfinite(inverseSquared)) return std::nullopt;
    const double q = 1.0 / std::sqrt(inverseSquared);
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

// The slope must be positive. 6 dB, boost or cut, at S = 0.5 gives 10^0.15 = 1.41: a low shelf's
// 100 Hz corner has its centre at 141 Hz.
double ShelfCornerToCentre(bool lowShelf, double cornerHz, double gainDb, double slope) {
    const double factor = std::pow(10.0, std::fabs(gainDb) / (80.0 * slope));
    return lowShelf ? cornerHz * factor : cornerHz / factor;
}

std::optional<double> BandwidthToQ(double octaves) {
    if (!(octaves > 0.0) || !std::isfinite(octaves)) return std::nullopt;
    const double span = std::pow(2.0, octaves);
    // A bandwidth so small that 2^N rounds to 1 divides by zero; the infinite result is turned
    // away below.
    const double q = std::sqrt(span) / (span - 1.0);
    // Thousands of octaves overflow 2^N, and infinity over infinity is no Q.
    if (!std::isfinite(q) || !(q > 0.0)) return std::nullopt;
    return q;
}

}  // namespace orv
