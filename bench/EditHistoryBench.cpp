// SPDX-License-Identifier: GPL-3.0-or-later
// The edit history's cost to the window thread. Recording: a drag of one band
// of the 20-band mic EQ, 50 writes of its record, then the mark that ends the
// gesture (the comparison of CurrentMode and SystemBlock with their copy and
// the copy taken for the next gesture). Undo and redo: an EQ Reset of every
// output band of all three sets taken back and made again, with the curve
// models over the bytes rebuilt (and without them, the history's own part). The reference is the
// plain work underneath: copying and comparing the same 2778 bytes as ordinary memory.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "dsp/CurveKind.h"
#include "image/CurveModels.h"
#include "history/EditHistory.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"

namespace {

using namespace orv;
using namespace orv::layout;

struct Image {
    explicit Image(bool withModels = true) {
        image.LoadDefaults();
        if (withModels) models = std::make_unique<CurveModels>(image);
    }
    ParameterImage image;
    std::unique_ptr<CurveModels> models;
};

void RecordMicBandDrag(benchmark::State& state) {
    Image im;
    EditHistory history(im.image);
    const ByteArea band =
        im.image.CurrentMode().Sub(mode::kMicA + mic::kEq + 7 * eqband::kSize, eqband::kSize);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) {
            band.SetU16(eqband::kFreq, static_cast<std::uint16_t>((n + i) % 362));
            band.Set(eqband::kGain, static_cast<std::uint8_t>((n + i) % 181));
        }
        ++n;
        state.ResumeTiming();
        history.Mark();
    }
    benchmark::DoNotOptimize(history.Steps());
}
BENCHMARK(RecordMicBandDrag);

// state.range(0): 1 with the curve models (as in the window), 0 the bytes alone.
void UndoRedoOutputEqReset(benchmark::State& state) {
    Image im(state.range(0) != 0);
    EditHistory history(im.image);
    for (int scene = 1; scene <= 3; ++scene) {
        im.image.SetOutputScene(scene);
        for (int ch = 0; ch < 8; ++ch) im.image.ResetEqSection(OutputKind(ch));
    }
    im.image.SetOutputScene(1);
    history.Mark("EQ Reset");
    for (auto _ : state) {
        history.Undo();
        history.Redo();
    }
    if (!history.CanUndo()) state.SkipWithError("the reset must be a step");
}
BENCHMARK(UndoRedoOutputEqReset)->Arg(1)->Arg(0);

// Reference: the same bytes copied and compared as plain memory.
void PlainCopyAndCompare(benchmark::State& state) {
    std::array<std::uint8_t, mode::kSize + sys::kSize> now{}, copy{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memcmp(now.data(), copy.data(), now.size()));
        std::memcpy(copy.data(), now.data(), now.size());
        benchmark::ClobberMemory();
        now[static_cast<std::size_t>(state.iterations()) % now.size()]++;
    }
}
BENCHMARK(PlainCopyAndCompare);

}  // namespace
