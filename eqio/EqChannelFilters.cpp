// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqChannelFilters.h"

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"
#include "eqio/EqChannelShape.h"

namespace orv {
namespace {

// Flattens a channel's curve model into a list of parametric filters in Hz, dB and Q. Peak and
// shelf bands give one filter each, in model order; the high-pass and then the low-pass follow,
// each expanded into the sections that kSectionQ lists for its slope. A crossover that is absent,
// bypassed or has an unknown slope adds nothing, and the slope is tested before it serves as an
// index.
void AddCrossover(const EqFilter* f, std::vector<ParametricFilter>& out) {
    if (!f || !IsCrossoverSlope(f->GetSlope()) || f->GetSlope() == SLOPE_BYPASS) return;
    const CrossoverSections& sections = kSectionQ[static_cast<std::size_t>(f->GetSlope())];
    ParametricFilter p;
    p.kind = f->IsHighPassSide() ? ParametricKind::HighPass : ParametricKind::LowPass;
    p.freqHz = IndexToFreq(f->GetFreqIndex());
    for (std::size_t i = 0; i < sections.count; ++i) {
        p.q = sections.q[i];
        out.push_back(p);
    }
    // p is reused from the loop and still holds the last section's Q, so Q is cleared along with
    // the change of order.
    if (sections.firstOrder) {
        p.order = 1;
        p.q = 0.0;
        out.push_back(p);
    }
}

}  // namespace

std::vector<ParametricFilter> EqChannelFilters(const CurveModel& model) {
    std::vector<ParametricFilter> out;
    for (int i = 0; i < model.BandCount(); ++i) {
        const EqFilter* f = model.GetAt(i);
        ParametricFilter p;
        switch (f->GetType()) {
            case EQ_PEAK:
                p.kind = ParametricKind::Peak;
                break;
            case EQ_LOWSHELF:
                p.kind = ParametricKind::LowShelf;
                break;
            case EQ_HIGHSHELF:
                p.kind = ParametricKind::HighShelf;
                break;
            default:
                // This continues the for loop, not the switch: a band of another type adds no
                // filter.
                continue;
        }
        p.freqHz = IndexToFreq(f->GetFreqIndex());
        // Raw 135, for example, gives 135 x 0.2 - 24 = 3 dB.
        p.gainDb = EqChannelShape::GainDb(f->GetGainRaw());
        p.q = IndexToQ(f->GetQIndex());
        out.push_back(p);
    }
    AddCrossover(model.GetHighPass(), out);
    AddCrossover(model.GetLowPass(), out);
    return out;
}

}  // namespace orv
