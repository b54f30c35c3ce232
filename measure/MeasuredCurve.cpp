// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasuredCurve.h"

#include <cmath>

#include "measure/LogResample.h"
#include "measure/OctaveSmoothing.h"

namespace orv {

// Smooths the measurement, reads it and the target at the same frequencies, then shifts it by
// their mean difference. The offset has to be computed before the shift. On either failure error
// is set, offsetDb stays 0 and measuredDb remains unshifted.
MeasuredCurve PrepareMeasurement(const Measurement& m, const MeasurementSettings& settings,
                                 std::span<const double> at) {
    MeasuredCurve out;
    out.freqHz.assign(at.begin(), at.end());
    const Measurement smoothed = SmoothedOctave(m, settings.smoothing);
    out.measuredDb = ResampleLog(smoothed.freqHz, smoothed.db, at);
    TargetLevels target = TargetAt(settings.target, m, at);
    if (!target.error.empty()) {
        out.error = target.error;
        // Filled with NaN so that targetDb still has one entry per frequency.
        out.targetDb.assign(at.size(), std::nan(""));
        return out;
    }
    out.targetDb = std::move(target.db);
    const std::optional<double> offset =
        AlignmentOffset(out.freqHz, out.measuredDb, out.targetDb, settings.align);
    if (!offset) {
        out.error = "the alignment range has no point where both the measurement and the target are known";
        return out;
    }
    out.offsetDb = *offset;
    for (double& v : out.measuredDb) v += *offset;
    return out;
}

}  // namespace orv
