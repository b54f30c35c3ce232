// SPDX-License-Identifier: GPL-3.0-or-later
// The window thread never waits for the processor: while a worker sits in the
// settle pause after a write or waits for a reply, both an hour long here,
// linkLock is free, so what the window does under it (queueing a request, a
// link copy) completes while the worker is still in that wait. The figures
// belong to the lock benchmark; this only asks whether it happens at all.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "support/LinkCandidate.h"
#include "support/ProcessorLine.h"
#include "support/RecordingNotices.h"
#include "tests/link/UsbLinkHarness.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using test::CountCode;
using test::ProcessorLine;

constexpr std::chrono::milliseconds kPatience{30000};  // only turns a hang into a failure

// What the window thread does under linkLock: a request queued (a recall, a
// read) and a link button's copy.
std::future<void> WindowWork(Command& link, SendCommandOwner& host) {
    return std::async(std::launch::async, [&link, &host] {
        SendCommand(link, CmdReadName, 0, host);
        std::lock_guard lock(link.linkLock);
        link.image.ApplyMicLink();
    });
}

struct Wait {
    const char* name;
    std::uint8_t code;  // the frame the worker waits after
    bool settle;        // the settle pause after writing it; otherwise its reply
};
constexpr Wait kWaits[] = {{"settle pause", CmdWriteSystem, true},
                           {"reply wait", CmdReadSystem, false}};

TEST(LinkLockHold, TheSerialWorkerLetsGoOfTheLockWhileItWaits) {
    for (const Wait& w : kWaits) {
        ParameterImage image;
        image.LoadDefaults();
        test::RecordingNotices notices;
        SendCommandOwner host;
        Command link{image, notices};
        ProcessorLine line(FaultPlan{.fault = Fault::NoReply, .code = w.code});
        ASSERT_TRUE(line.Ok());
        SerialPort port{link};
        link.pacing = Pacing{}.Scaled(10);
        if (w.settle)
            link.pacing.settleAfterWrite = 1h;
        else
            link.pacing.serialPoll = 1h;
        ASSERT_TRUE(test::StartSerialCandidate(port, link, line.Path())) << w.name;
        ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience)) << w.name;
        SendCommand(link, w.code, 0, host);
        ASSERT_TRUE(line.WaitFrame(w.code, kPatience)) << w.name;

        auto window = WindowWork(link, host);
        const bool done = window.wait_for(kPatience) == std::future_status::ready;
        const int sent = CountCode(line.Frames(), w.code);
        port.Close();  // ends the hour
        window.wait();
        EXPECT_TRUE(done) << w.name << ": the window waited for the worker";
        EXPECT_EQ(sent, 1) << w.name << ": the worker was still in its wait";
        EXPECT_EQ(CountCode(line.Frames(), CmdReadName), 0) << w.name;
    }
}

TEST(LinkLockHold, TheUsbWorkerLetsGoOfTheLockWhileItWaits) {
    for (const Wait& w : kWaits) {
        Pacing pacing = UsbLinkHarness::FastPacing();
        if (w.settle) {
            pacing.settleAfterWrite = 1h;
        } else {
            // The worker looks into the bridge's buffer once a second and
            // gives an unanswered frame two hours. A worker holding the lock
            // across its reply wait would keep the window out for the two
            // hours; the look-ups are spaced so that the read-back, whose
            // answers a busy machine may deliver after the first look, still
            // completes.
            pacing.usbPoll = 1s;
            pacing.usbReplyTimeout = 2h;
        }
        UsbLinkHarness h(pacing);
        ASSERT_TRUE(h.GoOnline(kPatience)) << w.name;
        h.SetFaults(FaultPlan{.fault = Fault::NoReply, .code = w.code});
        SendCommand(h.link, w.code, 0, h.host);
        ASSERT_TRUE(h.PumpUntil([&] { return CountCode(h.Frames(), w.code) == 1; }, kPatience))
            << w.name;

        auto window = WindowWork(h.link, h.host);
        const bool done = window.wait_for(kPatience) == std::future_status::ready;
        const int sent = CountCode(h.Frames(), w.code);
        h.port.Close();  // ends the hour
        window.wait();
        EXPECT_TRUE(done) << w.name << ": the window waited for the worker";
        EXPECT_EQ(sent, 1) << w.name << ": the worker was still in its wait";
    }
}

}  // namespace
}  // namespace orv
