// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit/FitApply.h"

#include "dsp/CurveModel.h"

namespace orv {

// Copies a band list into the model's filters by index, stopping at the shorter of the two.
// Recompute runs once per changed filter, after all four values are set, so it works from the
// complete new band.
void ApplyFitBands(CurveModel& model, const std::vector<FitBand>& bands) {
    for (int i = 0; i < model.BandCount() && static_cast<std::size_t>(i) < bands.size(); ++i) {
        EqFilter* f = model.GetAt(i);
        const FitBand& b = bands[static_cast<std::size_t>(i)];
        const FitBand now{f->GetFreqIndex(), f->GetQIndex(), f->GetGainRaw(), f->GetType()};
        if (now == b) continue;
        f->SetFreqIndex(b.freqIndex);
        f->SetGainRaw(b.gainRaw);
        f->SetQIndex(b.qIndex);
        f->SetType(b.type);
        f->Recompute();
    }
}

}  // namespace orv
