// SPDX-License-Identifier: GPL-3.0-or-later
// A whole tuning switched in through the change detection, against the
// virtual processor one exchange at a time: only the differing frames go
// out, a new scene and new links first, and the processor ends up playing
// exactly the tuning, also when the link broke half-way and came back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/ImageLayout.h"
#include "image/ParameterDifference.h"
#include "session/TuningSlots.h"
#include "session/TuningSwitch.h"
#include "support/InMemoryExchange.h"

namespace orv {
namespace {

using namespace layout;
using Bytes = std::vector<std::uint8_t>;
using Frame = std::pair<int, int>;  // code, index

class TuningSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
        // The processor plays what the image holds.
        const ByteArea mode = image.CurrentMode();
        for (std::size_t i = 0; i < mode::kSize; ++i) processor.CurrentMode()[i] = mode.Get(i);
        // B: scene 2 with channel 3 of its set muted, music linked with a
        // changed band of A (B following it), and one mic setting.
        b.assign(mode::kSize, 0);
        mode.Read(0, b);
        b[mode::kOutputScene] = 2;
        b[mode::OutputChannel(1, 3) + output::kMute] = 1;
        b[mode::kMusicLink] = 1;
        b[mode::kMusicA + music::kEq + eqband::kGain] = 140;
        std::copy_n(b.begin() + mode::kMusicA, music::kSize, b.begin() + mode::kMusicB);
        b[mode::kMicB + mic::kFeedback] = 2;
    }
    // Exchanges until the switch is over; the frames sent, polls left out.
    std::vector<Frame> Run() { return Run(sw); }
    std::vector<Frame> Run(TuningSwitch& running) {
        processor.ClearLog();
        for (int guard = 0; guard < 500 && running.Advance() != TuningSwitch::Stage::Idle; ++guard)
            EXPECT_TRUE(test::ExchangeInMemory(link, processor));
        EXPECT_FALSE(running.Running());
        std::vector<Frame> sent;
        for (const ReceivedFrame& f : processor.Log())
            if (f.code != CmdPollA && f.code != CmdPollB) sent.emplace_back(f.code, f.index);
        return sent;
    }
    // What the processor plays against B, by parameter name.
    std::vector<std::string> ProcessorAgainstB() {
        const ByteArea none;
        const ByteArea played(processor.CurrentMode().data(), mode::kSize);
        const ByteArea wanted(b.data(), b.size());
        std::vector<std::string> names;
        for (const ParameterDifference& d :
             DifferencesBetween(ParameterSource::OfMode(played, none, 1),
                                ParameterSource::OfMode(wanted, none, 1)))
            names.push_back(d.entry->name);
        return names;
    }

    ParameterImage image;
    NullNotices notices;
    Command link{image, notices};
    VirtualProcessor processor;
    TuningSwitch sw{link};
    Bytes b;
};

TEST_F(TuningSwitchTest, OnlyTheDifferingFramesGoOutTheSettingsFirst) {
    sw.Start(b);
    EXPECT_EQ(sw.Current(), TuningSwitch::Stage::Settings);
    const std::vector<Frame> sent = Run();
    // Settings (links, then the scene, in the comparison order), then the
    // channels; music B follows A on the processor and is never sent.
    EXPECT_THAT(sent, ::testing::ElementsAre(Frame{CmdLink, 1}, Frame{CmdOutputScene, 2},
                                             Frame{CmdEqBand, 0}, Frame{CmdOutputMute, 3},
                                             Frame{CmdFeedback, 1}));
    EXPECT_THAT(ProcessorAgainstB(), ::testing::IsEmpty());
    EXPECT_TRUE(image.CurrentMode().Equal(0, ByteArea(b.data(), b.size()), mode::kSize));

    // And back: the same frames the other way, nothing else.
    Bytes a(mode::kSize);
    SetUp();
    image.CurrentMode().Read(0, a);
    for (std::size_t i = 0; i < mode::kSize; ++i) processor.CurrentMode()[i] = b[i];
    image.CurrentMode().Write(0, b);
    image.SyncAfterLoad(false);
    b = a;
    sw.Start(b);
    EXPECT_EQ(Run().size(), 5u);
    EXPECT_THAT(ProcessorAgainstB(), ::testing::IsEmpty());
}

TEST_F(TuningSwitchTest, ASwapHalfWayKeepsTheTuningsWhole) {
    // B is the processor's tuning; A is then tuned to another scene and links.
    TuningSlots slots(link);
    slots.KeepAsB();
    const Bytes kept(slots.Kept().begin(), slots.Kept().end());
    image.CurrentMode().Write(0, b);
    slots.Swap();
    ASSERT_EQ(slots.Switch().Current(), TuningSwitch::Stage::Settings);
    EXPECT_EQ(Bytes(slots.Kept().begin(), slots.Kept().end()), b);
    // Swapped back before the processor took B's settings: the kept tuning
    // is all of B, not the half-written current mode.
    slots.Swap();
    EXPECT_EQ(Bytes(slots.Kept().begin(), slots.Kept().end()), kept);
    EXPECT_EQ(slots.Playing(), TuningSlots::Label::A);
    Run(slots.Switch());
    EXPECT_TRUE(image.CurrentMode().Equal(0, ByteArea(b.data(), b.size()), mode::kSize));
    EXPECT_THAT(ProcessorAgainstB(), ::testing::IsEmpty());
}

TEST_F(TuningSwitchTest, WithTheSameSettingsTheChannelsGoAtOnce) {
    b[mode::kOutputScene] = 1;
    b[mode::kMusicLink] = 0;
    sw.Start(b);
    EXPECT_EQ(sw.Current(), TuningSwitch::Stage::Channels);
    const std::vector<Frame> sent = Run();
    EXPECT_THAT(sent, ::testing::ElementsAre(Frame{CmdEqBand, 0}, Frame{CmdEqBand, 20},
                                             Frame{CmdFeedback, 1}));
}

TEST_F(TuningSwitchTest, ABrokenLinkLosesNothingAndTheSwitchFinishesWhenItReturns) {
    sw.Start(b);
    std::uint8_t code = 0;
    ASSERT_TRUE(test::ExchangeInMemory(link, processor, &code));  // one settings frame
    link.state.linkOpen = false;
    sw.LinkClosed();
    EXPECT_FALSE(sw.Running());
    EXPECT_TRUE(sw.Interrupted());
    // The image holds all of B.
    EXPECT_TRUE(image.CurrentMode().Equal(0, ByteArea(b.data(), b.size()), mode::kSize));

    // The next link reads the processor back: it replaces the image.
    image.CurrentMode().Write(0, processor.CurrentMode());
    image.SyncAfterLoad(true);
    link.state.linkOpen = true;
    EXPECT_TRUE(sw.Resume());
    Run();
    EXPECT_THAT(ProcessorAgainstB(), ::testing::IsEmpty());
    EXPECT_FALSE(sw.Resume());  // done: nothing left to resume

    // Off-line the tuning is simply written.
    link.state.linkOpen = false;
    b[mode::kMicA + mic::kLevel] = 33;
    sw.Start(b);
    EXPECT_FALSE(sw.Running());
    EXPECT_EQ(image.CurrentMode().Get(mode::kMicA + mic::kLevel), 33);
}

}  // namespace
}  // namespace orv
