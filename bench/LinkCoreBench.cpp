// SPDX-License-Identifier: GPL-3.0-or-later
// The link core's hot paths: the change detector's walk on an unchanged image
// (the idle poll, the common case) and with one change in the last group, and
// the reply parser taking in a whole mode (2719 bytes).

#include <benchmark/benchmark.h>

#include <vector>

#include "link/Command.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"
#include "sim/VirtualProcessor.h"

namespace {

using namespace orv;

struct Link {
    Link() : link(image, notices) {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
    }
    ParameterImage image;
    NullNotices notices;
    Command link;
};

void NextChangeUnchanged(benchmark::State& state) {
    Link l;
    for (auto _ : state) {
        NextChange(l.link);
        benchmark::DoNotOptimize(l.link.buildRecord.bytes[4]);
    }
    if (l.link.buildRecord.Code() != CmdPollA && l.link.buildRecord.Code() != CmdPollB)
        state.SkipWithError("an unchanged image must give a level poll");
}
BENCHMARK(NextChangeUnchanged);

// outputScene is compared last: the whole walk runs before it is found. It
// alternates between Auto and scene 1, which compare the same output set.
void NextChangeLastGroup(benchmark::State& state) {
    Link l;
    std::uint8_t scene = 0;
    for (auto _ : state) {
        l.image.CurrentMode().Set(layout::mode::kOutputScene, scene);
        scene ^= 1;
        NextChange(l.link);
        benchmark::DoNotOptimize(l.link.buildRecord.bytes[4]);
    }
    if (l.link.buildRecord.Code() != CmdOutputScene)
        state.SkipWithError("expected the scene frame");
}
BENCHMARK(NextChangeLastGroup);

std::vector<std::uint8_t> ModeReply(std::uint8_t index) {
    VirtualProcessor sim;
    const std::vector<std::uint8_t> request{0xFF,
                                            0x55,
                                            0x03,
                                            0x00,
                                            CmdReadMode,
                                            index,
                                            static_cast<std::uint8_t>(3 + CmdReadMode + index)};
    return sim.Feed(request);
}

// A mode reply taken in by ParseReply, in one chunk (serial) or in the 31-byte
// pieces a USB bridge delivers; index 0 is the current mode (copied and synced),
// index 5 a stored mode (copied).
void ParseModeReply(benchmark::State& state) {
    const auto index = static_cast<std::uint8_t>(state.range(0));
    const auto chunk = static_cast<std::size_t>(state.range(1));
    Link l;
    const std::vector<std::uint8_t> reply = ModeReply(index);
    if (reply.size() != 2719) state.SkipWithError("the mode reply must be 2719 bytes");
    bool accepted = true;
    for (auto _ : state) {
        l.link.buildRecord.bytes[4] = CmdReadMode;  // the request in flight
        l.link.buildRecord.bytes[5] = index;
        bool done = false;
        for (std::size_t at = 0; at < reply.size(); at += chunk)
            done = ParseReply(l.link, LinkKind::Serial,
                              std::span(reply).subspan(at, std::min(chunk, reply.size() - at)));
        accepted = accepted && done;
    }
    if (!accepted) state.SkipWithError("the reply was not accepted");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(ParseModeReply)->Args({0, 2719})->Args({5, 2719})->Args({0, 31});

}  // namespace
