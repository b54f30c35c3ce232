// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame trace costs the link's worker: the time Sent() takes (under
// linkLock in the link) for a poll and for a whole mode write, with the
// trace's writer appending to /dev/null, and for a trace that is not open.
// The disk's own speed never enters: the worker only hands the frame over.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "link/frame/CommandCode.h"
#include "link/trace/FrameTrace.h"
#include "image/ImageLayout.h"

namespace {

using namespace orv;

std::vector<std::uint8_t> FrameOf(std::size_t payload) {
    std::vector<std::uint8_t> frame(payload + 7, 0x5A);
    const std::size_t length = payload + 3;
    frame[0] = 0xFF;
    frame[1] = 0x55;
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = static_cast<std::uint8_t>(length >> 8);
    frame[4] = payload == 0 ? CmdPollA : CmdWriteMode;
    return frame;
}

void RecordSent(benchmark::State& state, std::size_t payload, bool open) {
    FrameTrace trace(FrameTrace::Clock::now());
    if (open && trace.Open("/dev/null") != 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    const std::vector<std::uint8_t> frame = FrameOf(payload);
    for (auto _ : state) trace.Sent(frame);
    trace.Flush();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(frame.size()));
}

void BM_TracePoll(benchmark::State& state) {
    RecordSent(state, 0, true);
}
void BM_TraceModeWrite(benchmark::State& state) {
    RecordSent(state, layout::mode::kSize, true);
}
void BM_TraceNotOpen(benchmark::State& state) {
    RecordSent(state, layout::mode::kSize, false);
}

BENCHMARK(BM_TracePoll);
BENCHMARK(BM_TraceModeWrite);
BENCHMARK(BM_TraceNotOpen);

}  // namespace
