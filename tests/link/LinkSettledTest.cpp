// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "link/BulkTransfer.h"
#include "link/LinkSettled.h"
#include "link/NextChange.h"

namespace orv {
namespace {

using namespace layout;

// Drives the change detection by hand, with no port or worker. A test edits the image, Build lets
// NextChange turn one difference into a frame in the send record, and Acknowledge plays the
// accepted reply. HasUnsentChange looks at the first stage alone, while LinkSettled also weighs
// the queue and the record of the link kind in use.
class LinkSettledTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
    }
    // The serial worker's exchange: build into the send record, then the
    // accepted reply clears it from the code on.
    void Build() { NextChange(link); }
    void Acknowledge() {
        // The command code sits at byte 4; the bytes before it stay as built.
        std::fill(link.buildRecord.bytes.begin() + 4, link.buildRecord.bytes.end(), 0);
    }

    ParameterImage image;
    NullNotices notices;
    // Declared last because members are initialised in order and this one is built from the other
    // two.
    Command link{image, notices};
};

TEST_F(LinkSettledTest, EveryKindOfDifferenceIsPendingUntilItsFrameIsBuilt) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    // The cases share one image and run in order. The pitch case starts from the 0xE1 left before
    // it, so 0x50 changes both halves: E to 5 and 1 to 0.
    const Case cases[] = {
        {"a mode byte", [&] { image.CurrentMode().Set(mode::kMusicA + music::kEq + 2, 7); }},
        {"an output of the effective scene",
         [&] { image.CurrentMode().Set(mode::OutputChannel(0, 5) + output::kMute, 1); }},
        {"the sensitivity nibble", [&] { image.SystemBlock().Set(sys::kPitchSensitivity, 0xE1); }},
        {"the pitch nibble", [&] { image.SystemBlock().Set(sys::kPitchSensitivity, 0x50); }},
        {"a value sent in the index", [&] { image.SystemBlock().Set(sys::kInput, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        EXPECT_TRUE(HasUnsentChange(link));
        while (HasUnsentChange(link)) Build();  // both nibbles: two frames
        EXPECT_FALSE(HasUnsentChange(link));
    }
}

TEST_F(LinkSettledTest, WhatNextChangeNeverSendsIsNoChange) {
    image.CurrentMode().Set(mode::kName, 'X');
    image.CurrentMode().Set(mode::kSum, 9);
    // The same mute edit in set 0 is pending in the test above.
    image.CurrentMode().Set(mode::OutputChannel(1, 0) + output::kMute, 1);  // scene 2's set
    image.CurrentMode().Set(mode::kMusicB + music::kLimiter, 5);
    image.SystemBlock().Set(sys::kLastMode, 4);
    EXPECT_FALSE(HasUnsentChange(link));
}

TEST_F(LinkSettledTest, SettledOnlyWhenNothingIsQueuedPendingOrAwaitingItsAnswer) {
    // With nothing changed, NextChange builds a poll. An unanswered poll must count as settled, or
    // an idle link would hardly ever be.
    Build();  // a poll in flight
    EXPECT_TRUE(LinkSettled(link));

    image.SystemBlock().Set(sys::kMusicMaster, 33);
    EXPECT_FALSE(LinkSettled(link));  // pending
    Build();
    EXPECT_EQ(link.buildRecord.Code(), CmdMasterVolume);
    EXPECT_FALSE(LinkSettled(link));  // written, not answered
    Acknowledge();
    EXPECT_TRUE(LinkSettled(link));

    BuildBulk(link, CmdReadSystem, 0);
    EXPECT_FALSE(LinkSettled(link));  // queued
    // The frame moves from the queue to the record, which now keeps the link unsettled.
    link.queue.PopInto(link.buildRecord);
    EXPECT_FALSE(LinkSettled(link));
    Acknowledge();
    Build();  // the next poll
    EXPECT_TRUE(LinkSettled(link));

    // A closed link is not settled, even with nothing outstanding.
    link.state.linkOpen = false;
    EXPECT_FALSE(LinkSettled(link));
}

TEST_F(LinkSettledTest, TheUsbLinkIsJudgedByItsOwnSendRecord) {
    link.state.linkKind = LinkKind::Usb;
    // buildRecord is untouched here, so the result can only come from the USB record.
    link.usbSendRecord.bytes[4] = CmdWriteMode;
    EXPECT_FALSE(LinkSettled(link));
    link.usbSendRecord.bytes[4] = CmdPollB;
    EXPECT_TRUE(LinkSettled(link));
}

}  // namespace
}  // namespace orv
