// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <thread>

#include "link/serial/SerialWorkerEvents.h"
#include "link/serial/TermiosBackend.h"
#include "support/PtyPair.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using Wake = SerialWorkerEvents::Wake;

TEST(SerialWorkerEvents, WaitReturnsTheFirstSignalledEventAndEventsStaySet) {
    SerialWorkerEvents events;
    ASSERT_TRUE(events.Create());
    EXPECT_EQ(events.Wait(-1, milliseconds(5)), Wake::Timeout);

    events.Set(SerialWorkerEvents::DataRequest);
    events.Set(SerialWorkerEvents::Write);
    EXPECT_EQ(events.Wait(-1, milliseconds(5)), Wake::Write);
    EXPECT_EQ(events.Wait(-1, milliseconds(5)), Wake::Write) << "manual reset";
    events.Reset(SerialWorkerEvents::Write);
    EXPECT_EQ(events.Wait(-1, milliseconds(5)), Wake::DataRequest);
    events.Set(SerialWorkerEvents::Shutdown);
    EXPECT_EQ(events.Wait(-1, milliseconds(5)), Wake::Shutdown);
}

TEST(SerialWorkerEvents, SetFromAnotherThreadWakesABlockedWait) {
    SerialWorkerEvents events;
    ASSERT_TRUE(events.Create());
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(20));
        events.Set(SerialWorkerEvents::Shutdown);
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(events.Wait(-1, milliseconds(5000)), Wake::Shutdown);
    setter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
}

TEST(SerialWorkerEvents, SleepEndsEarlyOnlyForShutdown) {
    SerialWorkerEvents events;
    ASSERT_TRUE(events.Create());
    events.Set(SerialWorkerEvents::Write);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(events.SleepUnlessShutdown(milliseconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));

    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(20));
        events.Set(SerialWorkerEvents::Shutdown);
    });
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(events.SleepUnlessShutdown(milliseconds(5000)));
    setter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
}

TEST(SerialWorkerEvents, PortInputIsThePortEventAndAHangUpIsReportedApart) {
    test::PtyPair pty;
    TermiosBackend port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    ASSERT_EQ(port.Configure(LineSettings{}), TermiosBackend::ConfigureResult::Done);
    SerialWorkerEvents events;
    ASSERT_TRUE(events.Create());

    EXPECT_EQ(events.Wait(port.Fd(), milliseconds(5)), Wake::Timeout);
    ASSERT_TRUE(pty.Write({0xFF}));
    EXPECT_EQ(events.Wait(port.Fd(), milliseconds(1000)), Wake::PortEvent);
    events.Set(SerialWorkerEvents::DataRequest);
    EXPECT_EQ(events.Wait(port.Fd(), milliseconds(5)), Wake::DataRequest) << "events before port";
    events.Reset(SerialWorkerEvents::DataRequest);
    pty.CloseMaster();
    EXPECT_EQ(events.Wait(port.Fd(), milliseconds(1000)), Wake::PortHangup);
}

}  // namespace
}  // namespace orv
