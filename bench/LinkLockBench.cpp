// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window thread waits for linkLock while a link worker sits in
// one of its waits, with the real pacing table, on both transports: the
// settle pause after a system write (3000 ms), the long wait after a stored
// mode's read (1000 ms), the wait for a reply that does not come, and the
// idle polling (the 50 ms step pause and the 100 ms reply waits). The
// window side takes the lock once a millisecond and notes how long each
// take waited; the counters give the median and the longest, in
// microseconds. Goal: a median under 1000 us in every wait.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "link/usb/UsbPort.h"
#include "sim/FakeHidDevice.h"
#include "sim/VirtualProcessor.h"
#include "tests/support/LinkCandidate.h"
#include "tests/support/ProcessorLine.h"
#include "tests/support/RecordingNotices.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class WaitKind { Settle, LongWait, NoReply, Idle };

// The request that keeps the worker in the wait, queued again whenever the
// queue has run dry; the fault that keeps the reply away.
struct WaitSetup {
    std::uint8_t code = 0;
    int argument = 0;
    FaultPlan faults;
};

WaitSetup SetupFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::Settle:
            return {CmdWriteSystem, 0, {}};
        case WaitKind::LongWait:
            return {CmdReadMode, 1, {}};
        case WaitKind::NoReply:
            return {CmdReadSystem, 0, FaultPlan{.fault = Fault::NoReply, .code = CmdReadSystem}};
        case WaitKind::Idle:
            return {};
    }
    return {};
}

// Takes linkLock once a millisecond for `samples` times, keeping the worker
// busy with the request; sets the median and longest wait as counters.
void MeasureLockWaits(benchmark::State& state, Command& link, const WaitSetup& setup,
                      SendCommandOwner& host) {
    std::vector<double> waits;
    for (auto _ : state) {
        const auto before = Clock::now();
        {
            std::lock_guard lock(link.linkLock);
            waits.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            if (setup.code != 0 && link.queue.IsEmpty())
                SendCommand(link, setup.code, setup.argument, host);
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    std::sort(waits.begin(), waits.end());
    if (waits.empty()) return;
    state.counters["median_us"] = waits[waits.size() / 2];
    state.counters["max_us"] = waits.back();
}

void BM_SerialLockWait(benchmark::State& state) {
    const auto kind = static_cast<WaitKind>(state.range(0));
    const WaitSetup setup = SetupFor(kind);
    ParameterImage image;
    image.LoadDefaults();
    test::RecordingNotices notices;
    SendCommandOwner host;
    Command link{image, notices};
    test::ProcessorLine line(setup.faults);
    SerialPort port{link};
    if (!line.Ok() || !test::StartSerialCandidate(port, link, line.Path()) ||
        !notices.WaitFor(Notice::ProcessorAnswered, milliseconds(10000))) {
        state.SkipWithError("the virtual processor did not answer");
        return;
    }
    MeasureLockWaits(state, link, setup, host);
    port.Close();
}

void BM_UsbLockWait(benchmark::State& state) {
    const auto kind = static_cast<WaitKind>(state.range(0));
    const WaitSetup setup = SetupFor(kind);
    ParameterImage image;
    image.LoadDefaults();
    test::RecordingNotices notices;
    SendCommandOwner host;
    Command link{image, notices};
    VirtualProcessor processor;
    FakeHidDevice device;
    device.ConnectProcessor(processor);
    UsbPort port{link, device};
    if (!test::StartUsbCandidate(port, link, FakeHidDevice::kDefaultPath) ||
        !notices.WaitFor(Notice::ProcessorAnswered, milliseconds(10000))) {
        state.SkipWithError("the virtual processor did not answer");
        return;
    }
    device.WithPeer([&] { processor.SetFaults(setup.faults); });
    MeasureLockWaits(state, link, setup, host);
    port.Close();
}

// 0 settle, 1 long wait, 2 no reply, 3 idle; 1500 takes (about 1.6 s) each,
// inside a single settle pause or a stored-mode read.
BENCHMARK(BM_SerialLockWait)->DenseRange(0, 3)->Iterations(1500)->UseRealTime();
BENCHMARK(BM_UsbLockWait)->DenseRange(0, 3)->Iterations(1500)->UseRealTime();

}  // namespace
}  // namespace orv
