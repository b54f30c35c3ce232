// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A curve given at some rising frequencies, read at others: linear
// interpolation on a logarithmic frequency axis, as a response is drawn.
// Frequencies outside the curve's own range get NaN (not measured there):
// nothing is made up beyond the ends of a measurement.

#include <span>
#include <vector>

namespace orv {

std::vector<double> ResampleLog(std::span<const double> freqHz, std::span<const double> values,
                                std::span<const double> at);

}  // namespace orv
