// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A channel's EQ as the filters an EQ text carries: every band that is not
// bypassed as a peak or centre-frequency shelf by Q (the processor's own
// shelf), in band order, then the high-pass and the low-pass crossover, each
// as its sections at the crossover's frequency (a "24dBLink-Riley" is two
// second-order sections of Q 0.71). A crossover set to "ByPass" is left out;
// the side a crossover filters is taken from its record.

#include <vector>

#include "dsp/CurveModel.h"
#include "eqio/ParametricFilter.h"

namespace orv {

std::vector<ParametricFilter> EqChannelFilters(const CurveModel& model);

}  // namespace orv
