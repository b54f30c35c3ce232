// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measurement made ready to be drawn and fitted at a given set of
// frequencies (the EQ graph's): smoothed, read there on a log axis, its
// target read at the same frequencies, and the measurement level-aligned to
// the target. NaN marks a frequency where the measurement (or the target)
// has no value; drawing and fitting skip such points.

#include <span>
#include <string>
#include <vector>

#include "measure/LevelAlignment.h"
#include "measure/Measurement.h"
#include "measure/Target.h"

namespace orv {

struct MeasurementSettings {
    int smoothing = 0;  // 1/N octave, 0 for none
    Target target;
    FrequencyRange align = kDefaultAlignRange;
};

struct MeasuredCurve {
    std::vector<double> freqHz;
    std::vector<double> measuredDb;  // smoothed and aligned
    std::vector<double> targetDb;
    double offsetDb = 0.0;  // the alignment shift added to the measurement
    std::string error;      // non-empty when the target or the alignment failed

    bool Ok() const { return error.empty(); }
};

MeasuredCurve PrepareMeasurement(const Measurement& m, const MeasurementSettings& settings,
                                 std::span<const double> at);

}  // namespace orv
