// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The response of the filters an EQ text asks for, computed on its own from
// the filter definitions (cookbook biquads and the pre-warped first-order
// section), not through EqFilter and the processor's records, at a sample
// rate: the processor's 192 kHz, or the rate the text's filters were designed
// for (a room-measurement program's 44.1 or 48 kHz), where the same
// frequency, gain and Q give a different curve towards the top. Comparing it
// with the curve of the snapped records shows what the import costs.
//
// The curves are evaluated where the EQ graph evaluates its own: at the 420
// display frequencies, each quantised to 0.1 Hz (n = trunc(10 f),
// w = n pi / 960000). Every formula is written in sigma = sin^2(w0/2) and
// phi = sin^2(w/2), because at 192 kHz the low bands sit at w of a few 1e-4,
// where 1 - cos w keeps few digits.

#include <array>
#include <span>

#include "dsp/GridFrequencies.h"
#include "eqio/ParametricFilter.h"

namespace orv {

inline constexpr double kProcessorRateHz = 192000.0;

// Magnitude in dB of one filter at display frequency k (0..419), for filters
// running at rateHz. Display frequencies at or above half the rate have no
// meaning there; they get the value of the highest one below it.
double ParametricResponseDb(const ParametricFilter& filter, std::size_t k,
                            double rateHz = kProcessorRateHz);
// The sum of the filters' magnitudes in dB at every display frequency.
std::array<double, kGridPoints> ParametricCurveDb(std::span<const ParametricFilter> filters,
                                                  double rateHz = kProcessorRateHz);

}  // namespace orv
