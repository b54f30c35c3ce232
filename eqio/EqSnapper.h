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
// A text's filters were designed at its own sample rate (a room-measurement
// program's 44.1 or 48 kHz) while the processor runs its filters at 192 kHz:
// the same frequency, gain and Q give a different curve, most of all towards
// the top. Matching the response (the default of the command line and the
// window, at 48 kHz unless told) starts from the nearest steps and then moves
// each band over the tables (frequency, Q and gain steps around where it is)
// while the processor's curve comes closer to the curve the text describes at
// its rate, over 20 Hz .. 20 kHz (and below half the rate); a gain halfway
// between two steps so goes to the step whose response is closer. The
// nearest rule alone keeps every band on its nearest steps.
//
// The cost: the largest difference in dB over the display frequencies of
// 20 Hz .. 20 kHz below half the text's rate, between the curve the text
// describes at its rate (computed on its own from the unsnapped filters) and
// the curve of the snapped records as the processor's filters compute it.

#include <optional>
#include <string>

#include "eqio/EqChannelShape.h"
#include "eqio/EqImportPlan.h"
#include "eqio/EqImportReport.h"
#include "eqio/EqTextParser.h"

namespace orv {

struct EqSnapOptions {
    double textRateHz = 192000.0;  // the sample rate the text's filters were designed for
    bool matchResponse = false;    // move the bands until the responses match; else nearest steps

    // What the command line and the window do unless told otherwise.
    static EqSnapOptions Matching(double rateHz = 48000.0) { return {rateHz, true}; }
};

struct EqSnapResult {
    std::optional<EqImportPlan> plan;  // empty when the text cannot be imported
    std::string error;                 // why not, naming what did not fit
    EqImportReport report;             // the text's report with where each filter landed
};

class EqSnapper {
public:
    static EqSnapResult Snap(const EqTextParse& parse, const EqChannelShape& shape,
                             const EqSnapOptions& options = {});
};

// A short description of a filter for messages: "PK 1000 Hz 3.0 dB Q 1.41".
std::string DescribeFilter(const ParametricFilter& filter);

}  // namespace orv
