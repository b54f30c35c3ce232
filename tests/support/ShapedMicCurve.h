// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mic curve the graph's benchmarks and repaint tests draw: a few bands
// boosted and cut, of three types, and both crossovers in use, so that every
// layer of the graph has something to draw.

#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "image/CurveModels.h"

namespace orv::test {

inline void ShapeMicCurve(CurveModels& models, int highPassIndex = 40) {
    CurveModel* model = models.Model(CurveKind::MicA);
    const struct {
        int band, type, gain;
    } bands[] = {{2, 1, 160}, {6, 1, 90}, {9, 2, 150}, {11, 1, 175}, {13, 3, 70}};
    for (const auto& b : bands) {
        model->GetAt(b.band)->SetType(b.type);
        model->GetAt(b.band)->SetGainRaw(b.gain);
    }
    model->GetHighPass()->SetCrossoverFreqIndex(highPassIndex);
    model->GetHighPass()->SetSlope(9);
    model->GetLowPass()->SetCrossoverFreqIndex(320);
    model->GetLowPass()->SetSlope(11);
}

}  // namespace orv::test
