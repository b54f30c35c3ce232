// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measurements made for the fit tests and the benchmark: the inverse of a
// known EQ on the processor's steps, plus a small ripple, at 80 dB, sampled
// at n points evenly on a log axis from 20 Hz to 20 kHz. A fit towards a
// flat target has a solution on the steps, so what it leaves over is the
// fit's own shortfall (and the ripple).

#include <cmath>
#include <vector>

#include "dsp/EqBandType.h"
#include "fit/BandResponse.h"
#include "fit/EqFit.h"
#include "measure/LogResample.h"
#include "measure/Measurement.h"

namespace orv::fittest {

// A room-like correction: a bass hump, a dip, presence and air.
inline std::vector<FitBand> KnownBands() {
    return {
        {60, 28, 120 + 40, EQ_PEAK},       // 62.5 Hz, Q 2.0, +8 dB
        {110, 20, 120 - 25, EQ_PEAK},      // 164 Hz, Q 1.26, -5 dB
        {185, 35, 120 + 20, EQ_PEAK},      // 694 Hz, Q 3.0, +4 dB
        {270, 16, 120 - 18, EQ_PEAK},      // 3560 Hz, Q 1.0, -3.6 dB
        {320, 10, 120 + 15, EQ_HIGHSHELF}  // 9330 Hz, Q 0.71, +3 dB
    };
}

inline Measurement MeasurementOf(const std::vector<FitBand>& bands, std::size_t n,
                                 double rippleDb) {
    const GridCurve eq = EqCurveDb(bands, GridCurve{});
    std::vector<double> grid(kGridFreq.begin(), kGridFreq.end());
    std::vector<double> eqDb(eq.begin(), eq.end());
    Measurement m;
    m.name = "known-bands.txt";
    for (std::size_t i = 0; i < n; ++i)
        m.freqHz.push_back(20.0 *
                           std::pow(1000.0, static_cast<double>(i) / static_cast<double>(n - 1)));
    const std::vector<double> eqAt = ResampleLog(grid, eqDb, m.freqHz);
    for (std::size_t i = 0; i < n; ++i)
        m.db.push_back(80.0 - eqAt[i] + rippleDb * std::sin(0.7 * static_cast<double>(i)));
    return m;
}

// A channel of n bypassed bands with the full gain range and every band type.
inline FitChannel FlatChannel(int n) {
    FitChannel c;
    c.bands.assign(static_cast<std::size_t>(n), FitBand{204, 10, 120, EQ_BYPASS});
    c.types = {EQ_PEAK, EQ_LOWSHELF, EQ_HIGHSHELF};
    return c;
}

}  // namespace orv::fittest
