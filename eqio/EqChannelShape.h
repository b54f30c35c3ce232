// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one channel's EQ can hold, as far as an import needs to know: how many
// bands, the gain range of a band, and whether it has high- and low-pass
// crossover filters. Read off the channel's curve model.

#include "dsp/CurveModel.h"

namespace orv {

struct EqChannelShape {
    static constexpr int kGainZeroRaw = 120;  // raw gain of 0 dB
    static constexpr double kGainStepDb = 0.2;

    int bandCount = 0;
    int gainRawMin = 0;    // -24 dB; 60 (-12 dB) for the dynamic EQ
    int gainRawMax = 180;  // +12 dB
    bool hasCrossovers = false;

    static EqChannelShape Of(const CurveModel& model);

    static double GainDb(int raw) { return raw * kGainStepDb - 24.0; }
};

}  // namespace orv
