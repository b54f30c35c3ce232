// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasuredComplex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "measure/LogResample.h"

namespace orv {

// Combines the prepared level, its offset taken off again, with the measurement's phase into one
// complex value per frequency. The result has the length of `at`; entries without a finite level
// and phase keep the NaN they start with.
std::vector<std::complex<double>> MeasuredComplex(const Measurement& measurement,
                                                  const MeasuredCurve& curve,
                                                  std::span<const double> at) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = std::min(at.size(), curve.measuredDb.size());
    std::vector<std::complex<double>> out(at.size(), {kNaN, kNaN});
    std::vector<double> phase(at.size(), 0.0);
    if (measurement.HasPhase() && measurement.phaseDeg.size() == measurement.freqHz.size()) {
        // Unwrapped first: read between two points either side of a wrap,
        // the interpolation would pass through every other angle.
        std::vector<double> unwrapped(measurement.phaseDeg);
        for (std::size_t i = 1; i < unwrapped.size(); ++i) {
            double step = unwrapped[i] - unwrapped[i - 1];
            // Takes out whole turns: from 170 to -170 the step is -340, which rounds to -1 turn
            // and becomes +20, so 190 is stored.
            step -= 360.0 * std::round(step / 360.0);
            unwrapped[i] = unwrapped[i - 1] + step;
        }
        phase = ResampleLog(measurement.freqHz, unwrapped, at);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double db = curve.measuredDb[k] - curve.offsetDb;
        if (!std::isfinite(db) || !std::isfinite(phase[k])) continue;
        // polar takes a linear amplitude and radians: 20 dB becomes 10, 180 degrees becomes pi.
        out[k] = std::polar(std::pow(10.0, db / 20.0), phase[k] * std::numbers::pi / 180.0);
    }
    return out;
}

}  // namespace orv
