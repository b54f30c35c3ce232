// SPDX-License-Identifier: GPL-3.0-or-later
// What orv-cli's commands that reach the processor cost a user, from start to
// end: the program started as a script starts it, its connect flow on the
// virtual processor's pseudo-terminal with the real pacing (never
// ORV_PACING_SCALE), the command's frames and the processor's answers.
//
// Each command runs beside `pull x.dat` in the same iteration, the command
// that still reads everything (the handshake, 22 names, the system block, the
// current mode, then the 21 stored modes): share_of_pull_dat is the
// command's time over the pull's, exchanges the frames it sent besides level
// polls. A command that sets a value sets the same one in every iteration,
// so from the second iteration on it sends no change frame.
//
// BM_CliPushPhases splits a push into the phases of its time, from the
// processor's clock (the arrival of each frame) and the program's start and
// end: start to handshake, the read-back, the writes with their pauses, and
// the end after the last write's acknowledgement.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/frame/CommandCode.h"
#include "tests/e2e/CliProcess.h"
#include "tests/support/ProcessorLine.h"
#include "tests/support/ScratchFolder.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::minutes kLimit{3};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool IsPoll(const ReceivedFrame& f) {
    return f.code == CmdPollA || f.code == CmdPollB;
}

// A processor that grants the store right, and a folder for the files.
struct Bench {
    Bench() : line({}, [](VirtualProcessor& p) { p.SetDeviceStatus(1); }) {
        // The real pacing: a scaled one would measure nothing a user meets.
        ::unsetenv("ORV_PACING_SCALE");
    }
    bool Ok() const { return line.Ok() && scratch.Made(); }

    // Runs orv-cli COMMAND --port P ARGS... ("FILE.dia" and the like are
    // paths in the scratch folder); its time, or a negative one when it did
    // not end with `exitCode`.
    double Run(std::vector<std::string> args, int exitCode = 0) {
        for (std::string& a : args)
            if (a.ends_with(".dia") || a.ends_with(".dat")) a = (scratch / a).string();
        args.insert(args.begin() + 1, {"--port", line.Path()});
        const auto start = Clock::now();
        const testing::ProcessResult r =
            testing::RunProgram(ORV_CLI_PATH, args, environ, kLimit);
        const double ms = Ms(Clock::now() - start);
        return r.exitCode == exitCode ? ms : -1;
    }
    std::size_t Exchanges(std::size_t from) {
        const auto frames = line.Frames();
        std::size_t n = 0;
        for (std::size_t i = from; i < frames.size(); ++i) n += IsPoll(frames[i]) ? 0 : 1;
        return n;
    }

    test::ProcessorLine line;
    testing::ScratchFolder scratch{"orv-cli-bench-"};
};

void BM_CliCommand(benchmark::State& state, std::vector<std::string> args, int exitCode) {
    Bench b;
    // The file the commands that compare, apply or push use.
    if (!b.Ok() || b.Run({"pull", "a.dia"}) < 0) {
        state.SkipWithError("no processor");
        return;
    }
    double commandMs = 0, pullMs = 0;
    std::size_t exchanges = 0;
    for (auto _ : state) {
        const std::size_t before = b.line.Frames().size();
        const double ms = b.Run(args, exitCode);
        exchanges = b.Exchanges(before);
        const double pull = b.Run({"pull", "all.dat"});
        if (ms < 0 || pull < 0) {
            state.SkipWithError("the command failed");
            return;
        }
        commandMs += ms;
        pullMs += pull;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["pull_dat_ms"] = pullMs / static_cast<double>(state.iterations());
    state.counters["share_of_pull_dat"] = commandMs / pullMs;
    state.counters["exchanges"] = static_cast<double>(exchanges);
}

#define ORV_CLI_BENCH(name, exitCode, ...)                                           \
    BENCHMARK_CAPTURE(BM_CliCommand, name, std::vector<std::string>{__VA_ARGS__}, \
                      exitCode)                                                      \
        ->UseManualTime()                                                            \
        ->Iterations(3)                                                              \
        ->Unit(benchmark::kMillisecond)

ORV_CLI_BENCH(get_mode_value, 0, "get", "music-a.eq.1.gain");
ORV_CLI_BENCH(get_system_value, 0, "get", "master.music");
ORV_CLI_BENCH(get_both_blocks, 0, "get", "music-a.eq.1.gain", "master.music");
ORV_CLI_BENCH(set, 0, "set", "music-a.eq.1.gain=3.0");
ORV_CLI_BENCH(volume, 0, "volume", "mic", "20");
ORV_CLI_BENCH(mute, 0, "mute", "out-6", "on");
ORV_CLI_BENCH(recall, 0, "recall", "3");
ORV_CLI_BENCH(store, 0, "store", "5", "Bench");
ORV_CLI_BENCH(diff_device, 0, "diff", "device", "a.dia");
ORV_CLI_BENCH(apply_port, 0, "apply", "a.dia", "--only", "music-a.eq.1.gain");
ORV_CLI_BENCH(pull_dia, 0, "pull", "b.dia");

// A push from start to end, phase by phase (counters in ms): start to the
// handshake's arrival, the read-back (handshake to the current mode's read),
// the writes (first write's arrival to the last one's), and the last write
// to the program's end (its acknowledgement after the processor's pause, and
// the program's exit).
void BM_CliPushPhases(benchmark::State& state, std::string file) {
    Bench b;
    if (!b.Ok() || b.Run({"pull", file}) < 0) {
        state.SkipWithError("no processor");
        return;
    }
    double handshake = 0, readBack = 0, writes = 0, end = 0, total = 0;
    std::size_t exchanges = 0;
    for (auto _ : state) {
        const std::size_t before = b.line.Frames().size();
        const auto start = Clock::now();
        const double ms = b.Run({"push", file});
        const auto stop = Clock::now();
        if (ms < 0) {
            state.SkipWithError("the push failed");
            return;
        }
        const auto frames = b.line.Frames();
        const auto arrivals = b.line.Arrivals();
        Clock::time_point shook{}, read{}, firstWrite{}, lastWrite{};
        for (std::size_t i = before; i < frames.size(); ++i) {
            const std::uint8_t code = frames[i].code;
            if (code == CmdHandshake) shook = arrivals[i];
            if (code == CmdReadMode && frames[i].index == 0) read = arrivals[i];
            if (code == CmdWriteMode || code == CmdWriteSystem) {
                if (firstWrite == Clock::time_point{}) firstWrite = arrivals[i];
                lastWrite = arrivals[i];
            }
        }
        exchanges = b.Exchanges(before);
        handshake += Ms(shook - start);
        readBack += Ms(read - shook);
        writes += Ms(lastWrite - firstWrite);
        end += Ms(stop - lastWrite);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["start_to_handshake_ms"] = handshake / n;
    state.counters["read_back_ms"] = readBack / n;
    state.counters["first_to_last_write_ms"] = writes / n;
    state.counters["last_write_to_end_ms"] = end / n;
    state.counters["exchanges"] = static_cast<double>(exchanges);
}
BENCHMARK_CAPTURE(BM_CliPushPhases, dia, std::string("p.dia"))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CliPushPhases, dat, std::string("p.dat"))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
