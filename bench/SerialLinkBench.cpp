// The serial link's pace over a pseudo-terminal with the real pacing table:
// the idle exchange period (a level poll and its answer, over and over) and
// the time from the handshake answer to the end of the read-back.
//
// Floors: an exchange takes three worker turns of 20 ms (data request, write,
// receive) plus the line time of the frame and its answer. A pseudo-terminal
// has no line time, so the floors shown add it at 115200 baud (10 bits a
// byte) for comparison with a real port.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "link/BulkTransfer.h"
#include "link/CommandCode.h"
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
    SendCommandHost host_;
};

struct SerialSession {
    SerialSession() : notices(linkPtr), link(image, notices), port(link) {
        linkPtr = &link;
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
    state.counters["floor_ms"] = 3 * kTurnMs + (7 + 18) * kByteMs;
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
    state.counters["floor_ms"] = 24 * 3 * kTurnMs + lineBytes * kByteMs;
    state.counters["floor_pty_ms"] = 24 * 3 * kTurnMs;
}
BENCHMARK(BM_SerialHandshakeAnswerToReadBackEnd)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
