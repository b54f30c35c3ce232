// SPDX-License-Identifier: GPL-3.0-or-later
// A 15-band fit of a 700-point measurement (the inverse of a known EQ on the
// processor's steps plus a 0.05 dB ripple, towards a flat target), from the
// measurement file's points to the bands: smoothing off, resampling onto the
// display frequencies, alignment and the fit. The plain reference beside it
// is the same fit by exhaustive search: every placement tries every
// frequency, Q and type step with its best gain, instead of ranking a coarse
// candidate table and refining the best few. Both report the residual they
// leave (rms_db, worst_db), so the speed is not bought with a worse fit.

#include <benchmark/benchmark.h>

#include "fit/EqFit.h"
#include "measure/MeasuredCurve.h"
#include "tests/fit/FitMeasurements.h"

namespace {

using namespace orv;

void Fit(benchmark::State& state, bool exhaustive) {
    const Measurement m = fittest::MeasurementOf(fittest::KnownBands(), 700, 0.05);
    const FitChannel channel = fittest::FlatChannel(15);
    FitResult fit;
    for (auto _ : state) {
        const MeasuredCurve c = PrepareMeasurement(m, MeasurementSettings{}, kGridFreq);
        FitRequest request;
        request.measuredDb = c.measuredDb;
        request.targetDb = c.targetDb;
        request.maxBoostDb = 12.0;
        request.exhaustive = exhaustive;
        fit = FitEq(channel, request);
        benchmark::DoNotOptimize(fit.bands.data());
    }
    state.counters["rms_db"] = fit.after.rmsDb;
    state.counters["worst_db"] = fit.after.worstDb;
}

void BM_Fit15Bands700Points(benchmark::State& state) { Fit(state, false); }
void BM_Fit15Bands700PointsExhaustiveReference(benchmark::State& state) { Fit(state, true); }

BENCHMARK(BM_Fit15Bands700Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit15Bands700PointsExhaustiveReference)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
