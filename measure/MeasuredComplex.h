// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measurement as complex values at the frequencies its curve was prepared
// at (MeasuredCurve), for multiplying with what an output plays: the level
// as the prepared curve has it (smoothed) less its alignment shift, so that
// outputs summed keep their measured levels relative to one another, and the
// phase from the measurement's own phase, unwrapped and read on the log
// axis; a measurement without phase counts as phase 0 there. NaN where the
// curve (or the phase) has no value.

#include <complex>
#include <span>
#include <vector>

#include "measure/MeasuredCurve.h"
#include "measure/Measurement.h"

namespace orv {

// `at` are the frequencies `curve` was prepared at (its measuredDb has one
// value per frequency).
std::vector<std::complex<double>> MeasuredComplex(const Measurement& measurement,
                                                  const MeasuredCurve& curve,
                                                  std::span<const double> at);

}  // namespace orv
