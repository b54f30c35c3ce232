// SPDX-License-Identifier: GPL-3.0-or-later
// The USB link with its real pacing, the virtual processor answering at once
// through the fake HID device: the idle exchange period (floor 150 ms, three
// pauses of 50 ms), the time from an edit of the image to its frame reaching
// the processor, and the read-back after the handshake answer (24 exchanges).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "link/BulkTransfer.h"
#include "link/Command.h"
#include "link/SendCommandOwner.h"
#include "link/frame/CommandCode.h"
#include "link/usb/UsbPort.h"
#include "sim/FakeHidDevice.h"
#include "sim/VirtualProcessor.h"
#include "tests/support/LinkCandidate.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kMicALimiter = layout::mode::kMicA + layout::mic::kLimiter;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Posted notices with the moment they were posted, taken on the bench's thread.
class TimedNotices : public LinkNotices {
public:
    struct Arrival {
        Notice notice;
        Clock::time_point at;
    };
    void Post(const PostedNotice& posted) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({posted.notice, Clock::now()});
        }
        arrived_.notify_all();
    }
    void ShowMessage(const LinkMessage&) override {}
    bool Take(Arrival& notice, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return false;
        notice = queue_.front();
        queue_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Arrival> queue_;
};

// One open USB link, with the moment every frame reached the processor.
class Link {
public:
    struct Arrival {
        std::uint8_t code;
        std::uint8_t firstPayloadByte;
        Clock::time_point at;
    };

    Link() {
        device.ConnectProcessor(processor);
        device.WithPeer([&] {
            processor.KeepLog(false);
            processor.SetFrameObserver([this](const ReceivedFrame& f) {
                std::lock_guard lock(mutex_);
                arrivals_.push_back(
                    {f.code, f.bytes.size() > 6 ? f.bytes[6] : std::uint8_t{0}, Clock::now()});
                arrived_.notify_all();
            });
        });
    }
    ~Link() { port.Close(); }

    // Connects and runs the read-back; returns the time from the handshake
    // answer to the end of the read-back.
    Clock::duration Connect() {
        if (!test::StartUsbCandidate(port, link, FakeHidDevice::kDefaultPath))
            return Clock::duration::zero();
        Clock::time_point answered{};
        TimedNotices::Arrival n{};
        while (notices.Take(n, 10s)) {
            if (n.notice == Notice::ProcessorAnswered) {
                answered = n.at;
                QueueReadEverything(link, host);
            }
            if (n.notice == Notice::RefreshAll) return n.at - answered;
            if (n.notice == Notice::LinkFailed) break;
        }
        return Clock::duration::zero();
    }

    // Waits for the next frame that satisfies `match` to arrive after `from`
    // arrivals; returns its arrival.
    template <class Match>
    Arrival WaitFor(std::size_t& from, Match match) {
        std::unique_lock lock(mutex_);
        for (;;) {
            arrived_.wait_for(lock, 5s, [&] { return arrivals_.size() > from; });
            if (arrivals_.size() <= from) return {0, 0, Clock::now()};
            const Arrival a = arrivals_[from++];
            if (match(a)) return a;
        }
    }
    std::size_t Arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_.size();
    }

    ParameterImage image;
    TimedNotices notices;
    Command link{image, notices};
    VirtualProcessor processor;
    FakeHidDevice device;
    SendCommandOwner host;
    UsbPort port{link, device};

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Arrival> arrivals_;
};

bool IsPoll(const Link::Arrival& a) {
    return a.code == CmdPollA || a.code == CmdPollB;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Each iteration: the time between two consecutive level polls while idle.
void BM_UsbIdleExchangePeriod(benchmark::State& state) {
    Link link;
    link.Connect();
    std::size_t from = link.Arrivals();
    Link::Arrival last = link.WaitFor(from, IsPoll);
    for (auto _ : state) {
        Link::Arrival next = link.WaitFor(from, IsPoll);
        state.SetIterationTime(Seconds(next.at - last.at));
        last = next;
    }
}
BENCHMARK(BM_UsbIdleExchangePeriod)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// Each iteration: an edit at a random moment, timed until its frame reached the
// processor. The median and the 95th percentile are the counters.
void BM_UsbEditToFrame(benchmark::State& state) {
    Link link;
    link.Connect();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> pause(0, 300);
    std::vector<double> latencies;
    std::uint8_t value = 1;
    std::size_t from = link.Arrivals();
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        value = static_cast<std::uint8_t>(value % 100 + 1);
        const auto edited = Clock::now();
        link.image.CurrentMode().Set(kMicALimiter, value);
        Link::Arrival a = link.WaitFor(from, [&](const Link::Arrival& x) {
            return x.code == CmdLimiter && x.firstPayloadByte == value;
        });
        latencies.push_back(Seconds(a.at - edited) * 1000.0);
        state.SetIterationTime(Seconds(a.at - edited));
    }
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p95_ms"] = Percentile(latencies, 0.95);
}
BENCHMARK(BM_UsbEditToFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

// Each iteration: a fresh connection, timed from the handshake answer to the
// end of the read-back (22 names, the system block, the current mode).
void BM_UsbHandshakeToReadBack(benchmark::State& state) {
    for (auto _ : state) {
        Link link;
        state.SetIterationTime(Seconds(link.Connect()));
    }
    state.counters["exchanges"] = 24;
}
BENCHMARK(BM_UsbHandshakeToReadBack)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
