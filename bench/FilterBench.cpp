// SPDX-License-Identifier: GPL-3.0-or-later
// The EQ math that runs on every mouse-move step of a drag: recomputing one
// filter (420 grid points) and summing a channel's curve. A filter computes its
// response when it is asked for, so each step asks for what the graph draws of
// the dragged filter: its polygon (Curve, which takes the dB response).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/EqFilter.h"
#include "dsp/CurveModel.h"
#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"

namespace {

using namespace orv;

const Rect kPlot{35, 10, 35 + 640, 10 + 288};

struct Band {
    std::array<std::uint8_t, 5> bytes;
    EqFilter filter;
    explicit Band(int type) : bytes{204, 0, 150, 30, static_cast<std::uint8_t>(type)} {
        filter.AttachBand({bytes.data(), bytes.size()});
        filter.SetRect(kPlot);
    }
};

void RecomputeBand(benchmark::State& state, int type) {
    Band band(type);
    for (auto _ : state) {
        band.filter.Recompute();
        benchmark::DoNotOptimize(band.filter.Curve().data());
    }
}

void BM_RecomputePeak(benchmark::State& state) {
    RecomputeBand(state, EQ_PEAK);
}
void BM_RecomputeLowShelf(benchmark::State& state) {
    RecomputeBand(state, EQ_LOWSHELF);
}
BENCHMARK(BM_RecomputePeak);
BENCHMARK(BM_RecomputeLowShelf);

void BM_RecomputeCrossover36dB(benchmark::State& state) {
    std::array<std::uint8_t, 4> bytes{0, 204, 0, SLOPE_36DB_BUTTERWORTH};
    EqFilter filter;
    filter.SetType(EQ_HIGHPASS);
    filter.AttachCrossover({bytes.data(), bytes.size()});
    filter.SetRect(kPlot);
    for (auto _ : state) {
        filter.Recompute();
        benchmark::DoNotOptimize(filter.Curve().data());
    }
}
BENCHMARK(BM_RecomputeCrossover36dB);

// A whole drag step of a band: the pointer moves, the band recomputes.
void BM_DragBandStep(benchmark::State& state) {
    Band band(EQ_PEAK);
    band.filter.BeginDrag(band.filter.HandleRect().Centre());
    int x = 200;
    for (auto _ : state) {
        x = x == 200 ? 201 : 200;
        benchmark::DoNotOptimize(band.filter.DragBand({x, 120}));
        benchmark::DoNotOptimize(band.filter.Curve().data());
    }
}
BENCHMARK(BM_DragBandStep);

// The mic channel's model: 20 bands and two crossovers, all active.
void BM_CombineMic(benchmark::State& state) {
    std::vector<std::uint8_t> bands(20 * 5);
    for (int i = 0; i < 20; ++i) {
        const int freq = 20 + 17 * i;
        bands[static_cast<std::size_t>(i * 5)] = static_cast<std::uint8_t>(freq & 0xFF);
        bands[static_cast<std::size_t>(i * 5 + 1)] = static_cast<std::uint8_t>(freq >> 8);
        bands[static_cast<std::size_t>(i * 5 + 2)] = static_cast<std::uint8_t>(100 + i * 3);
        bands[static_cast<std::size_t>(i * 5 + 3)] = 10;
        bands[static_cast<std::size_t>(i * 5 + 4)] = EQ_PEAK;
    }
    std::array<std::uint8_t, 8> crossovers{0, 50, 0, 9, 1, 50, 1, 11};
    CurveModel model;
    model.Build(20, {bands.data(), bands.size()}, 3, {crossovers.data(), 4},
                {crossovers.data() + 4, 4});
    model.SetRect(kPlot);
    for (auto _ : state) {
        model.Combine();
        benchmark::DoNotOptimize(model.CurvePoints().data());
    }
}
BENCHMARK(BM_CombineMic);

}  // namespace
