// SPDX-License-Identifier: GPL-3.0-or-later
// The serial link's pace over a pseudo-terminal with the real pacing table:
// the idle exchange period (a level poll and its answer, over and over) and
// the time from the handshake answer to the end of the read-back.
//
// Floors: an exchange takes three worker turns of 20 ms (data request, write,
// receive) plus the line time of the frame and its answer. Each figure shows
// two: floor_pty_ms, the floor on the pseudo-terminal measured here, which
// has no line time (the turns and pauses alone), and floor_115200_ms, the
// floor on a real port at 115200 baud (10 bits a byte), which adds the line
// time. The write of the stored modes shows the pseudo-terminal's floor only.
//
// The stored-mode transfers (a pull's read of all 21 modes, a push's write of
// them with the system block) run twice: with strict pacing, every longWait
// waited out (the reference: what every read cost before reads ended on their
// answer), and with the normal pacing, where a read ends when its answer is in
// and a write keeps every pause.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "tests/support/LinkCandidate.h"
#include "tests/support/ProcessorLine.h"
#include "tests/support/RecordingNotices.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kTurnMs = 20.0;
constexpr double kByteMs = 10.0 * 1000.0 / 115200.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Queues the read-back the moment the processor answers, as the main window
// does, and notes when it starts and ends.
class ReadBackNotices : public test::RecordingNotices {
public:
    explicit ReadBackNotices(Command*& link) : link_(link) {}
    void Post(const PostedNotice& notice) override {
        if (notice.notice == Notice::ProcessorAnswered) {
            answered = Clock::now();
            QueueReadEverything(*link_, host_);
        }
        if (notice.notice == Notice::RefreshAll) refreshed = Clock::now();
        test::RecordingNotices::Post(notice);
    }
    Clock::time_point answered, refreshed;

private:
    Command*& link_;
    SendCommandOwner host_;
};

struct SerialSession {
    explicit SerialSession(bool strictPacing = false)
        : notices(linkPtr), link(image, notices), port(link) {
        linkPtr = &link;
        link.pacing.strictPacing = strictPacing;
        ok = line.Ok() && test::StartSerialCandidate(port, link, line.Path());
    }
    ~SerialSession() { port.Close(); }

    Command* linkPtr = nullptr;
    test::ProcessorLine line;
    ParameterImage image;
    ReadBackNotices notices;
    Command link;
    SerialPort port;
    bool ok = false;
};

bool IsPoll(const ReceivedFrame& f) {
    return f.code == CmdPollA || f.code == CmdPollB;
}

void BM_SerialIdleExchangePeriod(benchmark::State& state) {
    SerialSession s;
    if (!s.ok || !s.notices.WaitFor(Notice::RefreshAll, milliseconds(10000))) {
        state.SkipWithError("no connection");
        return;
    }
    std::size_t seen = s.line.Frames().size();
    for (auto _ : state) {
        // Two more polls: the period is the gap between them.
        const std::size_t from = seen;
        s.line.WaitFrames([from](const auto& f) { return f.size() >= from + 2; },
                          milliseconds(5000));
        const auto frames = s.line.Frames();
        const auto times = s.line.Arrivals();
        seen = frames.size();
        if (seen < from + 2 || !IsPoll(frames[seen - 1]) || !IsPoll(frames[seen - 2])) {
            state.SkipWithError("not polling");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(times[seen - 1] - times[seen - 2]).count());
    }
    // Poll 7 bytes, level answer 18 bytes.
    state.counters["floor_115200_ms"] = 3 * kTurnMs + (7 + 18) * kByteMs;
    state.counters["floor_pty_ms"] = 3 * kTurnMs;
}
BENCHMARK(BM_SerialIdleExchangePeriod)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_SerialHandshakeAnswerToReadBackEnd(benchmark::State& state) {
    for (auto _ : state) {
        SerialSession s;
        if (!s.ok || !s.notices.WaitFor(Notice::RefreshAll, milliseconds(10000))) {
            state.SkipWithError("no read-back");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(s.notices.refreshed - s.notices.answered).count());
    }
    // 24 exchanges; requests 22 x 7 + 7 + 7 bytes, answers 22 x 27 + 72 + 2719.
    const double lineBytes = 22 * 7 + 7 + 7 + 22 * 27 + 72 + 2719;
    state.counters["floor_115200_ms"] = 24 * 3 * kTurnMs + lineBytes * kByteMs;
    state.counters["floor_pty_ms"] = 24 * 3 * kTurnMs;
}
BENCHMARK(BM_SerialHandshakeAnswerToReadBackEnd)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A session past its read-back, with strict pacing or without.
SerialSession* OnlineSession(benchmark::State& state, std::unique_ptr<SerialSession>& s,
                             bool strict) {
    s = std::make_unique<SerialSession>(strict);
    if (!s->ok || !s->notices.WaitFor(Notice::RefreshAll, milliseconds(10000))) {
        state.SkipWithError("no read-back");
        return nullptr;
    }
    return s.get();
}

void BM_SerialReadAllStoredModes(benchmark::State& state) {
    const bool strict = state.range(0) != 0;
    for (auto _ : state) {
        std::unique_ptr<SerialSession> owner;
        SerialSession* s = OnlineSession(state, owner, strict);
        if (s == nullptr) return;
        SendCommandOwner host;
        const auto start = Clock::now();
        SendCommand(s->link, CmdReadMode, 1, host);
        if (!s->notices.WaitFor(Notice::AllModesReceived, milliseconds(120000))) {
            state.SkipWithError("no stored modes");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // 21 exchanges: requests 21 x 7 bytes, answers 21 x 2719. A read that ends
    // on its answer takes it in during the write's turn: two turns, not three.
    const double lineBytes = 21 * 7 + 21 * 2719;
    const double turns = strict ? 21 * 3 * kTurnMs + 21000 : 21 * 2 * kTurnMs;
    state.counters["floor_115200_ms"] = turns + lineBytes * kByteMs;
    state.counters["floor_pty_ms"] = turns;
}
BENCHMARK(BM_SerialReadAllStoredModes)
    ->ArgName("strict")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SerialWriteAllStoredModes(benchmark::State& state) {
    const bool strict = state.range(0) != 0;
    for (auto _ : state) {
        std::unique_ptr<SerialSession> owner;
        SerialSession* s = OnlineSession(state, owner, strict);
        if (s == nullptr) return;
        const std::size_t from = s->line.Frames().size();
        const auto start = Clock::now();
        {
            std::lock_guard lock(s->link.linkLock);
            BuildBulk(s->link, CmdWriteMode, 1);
            BuildBulk(s->link, CmdWriteSystem, 1);
            ArmProgress(s->link);
        }
        // Done when the first frame after the system write arrives: its
        // settle pause is over.
        const bool done = s->line.WaitFrames(
            [from](const auto& f) {
                for (std::size_t i = from; i + 1 < f.size(); ++i)
                    if (f[i].code == CmdWriteSystem) return true;
                return false;
            },
            milliseconds(120000));
        if (!done) {
            state.SkipWithError("the writes did not finish");
            return;
        }
        const auto frames = s->line.Frames();
        const auto times = s->line.Arrivals();
        std::size_t last = from;
        while (frames[last].code != CmdWriteSystem) ++last;
        state.SetIterationTime(std::chrono::duration<double>(times[last + 1] - start).count());
    }
    // 21 longWait pauses and one settle pause.
    state.counters["floor_pty_ms"] = 22 * 3 * kTurnMs + 21000 + 3000;
}
BENCHMARK(BM_SerialWriteAllStoredModes)
    ->ArgName("strict")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
