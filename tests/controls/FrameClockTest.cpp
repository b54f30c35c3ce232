// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock: a client that asks is called once at the next frame,
// however often it asked; one that forgets is not called; one that asks
// while called waits for the frame after; one that another client's call
// makes forget itself is not called any more. The window's timer clock runs
// a frame on its own once asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/ControlEvents.h"
#include "controls/TimerFrameClock.h"
#include "support/SteppedFrameClock.h"

namespace orv {
namespace {

struct Counted : FrameClock::Client {
    int frames = 0;
    std::function<void()> also;
    void OnFrame() override {
        ++frames;
        if (also) also();
    }
};

TEST(FrameClockTest, EachClientIsCalledOncePerFrameItAskedFor) {
    test::SteppedFrameClock clock;
    Counted a, b, c;
    clock.Ask(a);
    clock.Ask(b);
    clock.Ask(a);
    clock.Ask(c);
    clock.Forget(c);
    EXPECT_EQ(clock.wanted, 1) << "the clock starts timing once";
    EXPECT_TRUE(clock.Asked(a));
    EXPECT_FALSE(clock.Asked(c));
    clock.Step();
    EXPECT_EQ(a.frames, 1);
    EXPECT_EQ(b.frames, 1);
    EXPECT_EQ(c.frames, 0);
    EXPECT_FALSE(clock.AnyAsked());
    clock.Step();
    EXPECT_EQ(a.frames, 1) << "nothing asked, nothing called";
}

TEST(FrameClockTest, AskingWhileCalledWaitsForTheNextFrameAndForgettingOthersHolds) {
    test::SteppedFrameClock clock;
    Counted again, victim, forgetter;
    again.also = [&] { clock.Ask(again); };
    forgetter.also = [&] { clock.Forget(victim); };
    clock.Ask(forgetter);
    clock.Ask(victim);
    clock.Ask(again);
    clock.Step();
    EXPECT_EQ(forgetter.frames, 1);
    EXPECT_EQ(victim.frames, 0) << "forgotten during the frame before its turn";
    EXPECT_EQ(again.frames, 1) << "called once, not again within the same frame";
    EXPECT_TRUE(clock.Asked(again));
    EXPECT_EQ(clock.wanted, 2) << "its new ask times another frame";
    clock.Step();
    EXPECT_EQ(again.frames, 2);
}

TEST(FrameClockTest, TheWindowsTimerClockRunsTheFrameItWasAskedFor) {
    TimerFrameClock clock;
    Counted client;
    clock.Ask(client);
    ASSERT_TRUE(test::RunUntil([&] { return client.frames == 1; }));
    EXPECT_FALSE(clock.AnyAsked());
}

}  // namespace
}  // namespace orv
