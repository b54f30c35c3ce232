// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a fit's bands into a channel through its curve model's filters, so the
// records in the image and the filters' responses change together and the
// link's change detection sends what differs. Only bands whose values differ
// are touched.

#include <vector>

#include "fit/BandResponse.h"

namespace orv {

class CurveModel;

// `bands` holds every band of the model in order (FitResult::bands).
void ApplyFitBands(CurveModel& model, const std::vector<FitBand>& bands);

}  // namespace orv
