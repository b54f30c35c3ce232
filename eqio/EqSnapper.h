// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lands the filters of an EQ text on what one channel of the processor can
// really do, and says what that costs.
//
// Peaks and shelves become the channel's bands in the order of the text: the
// frequency on the nearest kFreqTable step, Q on the nearest kQTable step
// (both clamped to the tables' ranges first), the gain on the nearest 0.2 dB
// step within the channel's range. High- and low-pass sections go onto the
// channel's crossover records: all sections of one side must share one
// frequency step, and together they become the nearest slope the processor
// has (a warning when it is not the same filter). More bands than the channel
// has, a pass filter on a channel without crossovers, or two high-passes
// (low-passes) at different frequencies is an error that names what did not
// fit, and then there is no plan at all.
//
// The cost: the largest difference in dB, over the 420 display frequencies,
// between the curve the text asked for (computed on its own from the unsnapped
// filters) and the curve of the snapped records as the processor's filters
// compute it.

#include <optional>
#include <string>

#include "eqio/EqChannelShape.h"
#include "eqio/EqImportPlan.h"
#include "eqio/EqImportReport.h"
#include "eqio/EqTextParser.h"

namespace orv {

struct EqSnapResult {
    std::optional<EqImportPlan> plan;  // empty when the text cannot be imported
    std::string error;                 // why not, naming what did not fit
    EqImportReport report;             // the text's report with where each filter landed
};

class EqSnapper {
public:
    static EqSnapResult Snap(const EqTextParse& parse, const EqChannelShape& shape);
};

// A short description of a filter for messages: "PK 1000 Hz 3.0 dB Q 1.41".
std::string DescribeFilter(const ParametricFilter& filter);

}  // namespace orv
