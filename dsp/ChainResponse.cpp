// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChainResponse.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace orv {
namespace {

// Reads the stored complex values of a chain as dB, degrees and milliseconds.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double DbOfPower(double power) {
    // NaN > 0 is false, so without this test an unmeasured point would come out as -inf, like
    // silence.
    if (std::isnan(power)) return kNaN;
    return power > 0.0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

double ChainResponse::Db(std::size_t k) const {
    // std::norm is the squared magnitude: 0.5 gives 0.25, about -6.02 dB.
    return DbOfPower(std::norm(value[k]));
}

double ChainResponse::PhaseDeg(std::size_t k) const {
    // std::arg of 0 is 0, which would pass for a real phase.
    if (silent) return kNaN;
    return std::arg(value[k]) * 180.0 / std::numbers::pi;
}

double ChainResponse::GroupDelayMs(std::size_t k) const {
    return silent ? kNaN : groupDelayMs[k];
}

}  // namespace orv
