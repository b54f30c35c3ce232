// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records an EQ import writes into one channel, already on the
// processor's steps: bands 1..n in the order of the text, every further band
// of the channel set to bypass (its other values kept), and the high-pass and
// low-pass crossover records the text named (the others are left as they
// are: a speaker's protective high-pass survives an import that does not
// mention one). Nothing is half-written: a plan exists only when everything
// in the text fitted.

#include <optional>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/CurveModel.h"
#include "image/EqChannelNames.h"

namespace orv {

struct EqBandValues {
    int freqIndex = 0;  // kFreqTable index
    int gainRaw = 120;  // dB = raw x 0.2 - 24
    int qIndex = 10;    // kQTable index
    int type = 1;       // EqBandType 1..3
};

struct EqCrossoverValues {
    int freqIndex = 0;
    int slope = 0;  // CrossoverSlope
};

class EqImportPlan {
public:
    std::vector<EqBandValues> bands;
    int bandCount = 0;  // the channel's bands; those beyond `bands` are bypassed
    std::optional<EqCrossoverValues> highPass;
    std::optional<EqCrossoverValues> lowPass;
    // The largest difference between the curve the text asked for and the one
    // the processor will play, over the 420 display frequencies, and where.
    double worstCaseDb = 0.0;
    double worstCaseHz = 0.0;

    // Writes the plan through the model's filters, so their records in the
    // image and the filters' responses change together (the link's change
    // detection then sends what differs).
    void ApplyTo(CurveModel& model) const;
    // Writes the same fields into a ModeBlock area by their parameter names,
    // and nothing else; outputs go to the set of effectiveScene. False (and
    // nothing written) when the channel's names do not cover the plan.
    bool WriteTo(const ByteArea& mode, int effectiveScene, const EqChannelName& channel) const;
};

}  // namespace orv
