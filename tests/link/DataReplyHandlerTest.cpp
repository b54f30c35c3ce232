// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/BulkTransfer.h"
#include "link/frame/FrameBuilder.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"
#include "support/FrameBytes.h"
#include "support/RecordingHook.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using namespace layout;
using Bytes = std::vector<std::uint8_t>;
using test::RecordingHook;
using test::RecordingNotices;

// Byte i is seed + 3i modulo 256, so neighbouring bytes differ and a block stored one byte off
// does not compare equal. Two different seeds give blocks that differ at every position, which
// exposes data stored in the wrong place.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 3);
    return b;
}

// A USB link with a request in its send record, answered through ParseReply.
class DataReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        // Several tests end with ExpectNothingToSend, so no change may be waiting at the start.
        // Otherwise they would fail over a difference that the tested reply did not make.
        image.SyncAfterLoad(true);
        image.SetCurveModelHook(&hook);
        link.state.linkKind = LinkKind::Usb;
        link.state.linkOpen = true;
    }
    // Sends `code` with `index` and feeds the reply; true when it was accepted.
    bool Exchange(std::uint8_t code, std::uint8_t index, const Bytes& reply) {
        // Both records are renewed for each exchange. The request must not inherit attributes such
        // as clearsBusy from the one before, and replyError in the receive record has to start at
        // 0 to be worth checking afterwards.
        link.usbSendRecord = FrameRecord::Fresh();
        link.usbRxRecord = FrameRecord{};
        // The request is built without an item, so this helper only suits codes whose frames carry
        // none, such as the polls, the reads and the recall.
        EXPECT_TRUE(BuildFrame(link.usbSendRecord, code, index));
        return ParseReply(link, LinkKind::Usb, reply);
    }
    // A data reply: `code`, then `index` as byte 5, then the payload.
    static Bytes Reply(std::uint8_t code, std::uint8_t index, const Bytes& payload) {
        return FrameBytes(code, index, payload);
    }
    static Bytes Area(const ByteArea& a, std::size_t offset, std::size_t size) {
        Bytes b(size);
        a.Read(offset, b);
        return b;
    }
    // NextChange returns true even when nothing has changed, because it then builds a level poll.
    // A poll code in the build record is therefore the sign that no edit is waiting to go out.
    void ExpectNothingToSend() {
        ASSERT_TRUE(NextChange(link));
        const std::uint8_t code = link.buildRecord.Code();
        EXPECT_TRUE(code == CmdPollA || code == CmdPollB) << int(code);
    }

    ParameterImage image;
    RecordingNotices notices;
    RecordingHook hook;
    Command link{image, notices};
};

// Storing and posting are separate steps: levels are stored in each case here, but posted only
// when the system page is shown, the flag is armed and there is a main window. Posting uses up the
// flag, and the test has to arm it again for the next notice.
TEST_F(DataReplyTest, LevelRepliesAreStoredAndForwardedOnlyWhenArmedOnTheSystemPage) {
    const Bytes a = Pattern(12, 1), b = Pattern(12, 50);
    // A level reply has no index. Its 12 data bytes start at byte 5, so the first goes in where
    // Reply expects the index and the other 11 follow as payload. System block replies are put
    // together the same way.
    const Bytes levelA = Reply(CmdPollA, a[0], Bytes(a.begin() + 1, a.end()));
    const Bytes levelB = Reply(CmdPollB, b[0], Bytes(b.begin() + 1, b.end()));

    // Another tab shown: stored, nothing posted, still armed.
    ASSERT_TRUE(Exchange(CmdPollA, 1, levelA));
    EXPECT_EQ(Area(image.LevelReply(), 0, 12), a);
    EXPECT_TRUE(notices.Posted().empty());
    EXPECT_TRUE(image.levelArmed);

    notices.systemPageShown = true;
    ASSERT_TRUE(Exchange(CmdPollB, 1, levelB));
    // The two polls share one area: the reply to CmdPollA fills bytes 0 to 11 and the reply to
    // CmdPollB bytes 12 to 23. The notice carries the end of the part just filled, 12 or 24.
    EXPECT_EQ(Area(image.LevelReply(), 12, 12), b);
    EXPECT_EQ(notices.Posted(), (std::vector<PostedNotice>{PostedNotice::LevelsReceived(24)}));
    EXPECT_FALSE(image.levelArmed);

    // Not re-armed yet: stored, not posted.
    const Bytes c = Pattern(12, 90);
    ASSERT_TRUE(Exchange(CmdPollA, 1, Reply(CmdPollA, c[0], Bytes(c.begin() + 1, c.end()))));
    EXPECT_EQ(Area(image.LevelReply(), 0, 12), c);
    EXPECT_EQ(notices.Posted().size(), 1u);

    image.levelArmed = true;
    ASSERT_TRUE(Exchange(CmdPollA, 1, levelA));
    EXPECT_EQ(notices.Posted().back(), PostedNotice::LevelsReceived(12));

    // Without a main window the flag is spent but nothing is posted.
    image.levelArmed = true;
    notices.hasMainWindow = false;
    ASSERT_TRUE(Exchange(CmdPollA, 1, levelA));
    EXPECT_FALSE(image.levelArmed);
    // Still the two notices from before, the one with 24 and the one with 12.
    EXPECT_EQ(notices.Posted().size(), 2u);
}

// One payload byte makes L = 4, which is what turns the reply into a real answer: its byte is kept
// as the device status and the notice is posted.
TEST_F(DataReplyTest, HandshakeAnswer) {
    ASSERT_TRUE(Exchange(CmdHandshake, 0, Reply(CmdHandshake, 0, {0x5A})));
    EXPECT_EQ(link.state.deviceStatus, 0x5A);
    EXPECT_EQ(notices.Posted(), (std::vector<PostedNotice>{{Notice::ProcessorAnswered}}));
}

// With L = 3 the answer to the handshake is its acknowledgement: no read-back.
TEST_F(DataReplyTest, HandshakeWithLengthThreeIsAPlainAcknowledgement) {
    ASSERT_TRUE(Exchange(CmdHandshake, 0, Reply(CmdHandshake, 0, {})));
    EXPECT_EQ(link.state.deviceStatus, 0);
    EXPECT_TRUE(notices.Posted().empty());
    ExpectNothingToSend();
}

// Index 0 names the current mode, and 1 and 21 are the two ends of the stored range. The text is
// padded to the full 20 bytes, since a name of another length is not accepted.
TEST_F(DataReplyTest, NamesGoToTheModeTheyName) {
    const std::string text = "Stage vocal         ";
    const Bytes name(text.begin(), text.end());
    ASSERT_TRUE(Exchange(CmdReadName, 0, Reply(CmdReadName, 0, name)));
    EXPECT_EQ(Area(image.CurrentMode(), mode::kName, 20), name);
    for (int k : {1, 21}) {
        ASSERT_TRUE(Exchange(CmdReadName, static_cast<std::uint8_t>(k),
                             Reply(CmdReadName, static_cast<std::uint8_t>(k), name)));
        EXPECT_EQ(Area(image.StoredMode(k), mode::kName, 20), name) << k;
    }
    ExpectNothingToSend();  // a name is never sent back
}

// Anything but a data reply of the read's own code, length and index leaves
// the read unanswered: the exchange fails and nothing of the image changes,
// so a save never takes the tool's own values for the processor's.
TEST_F(DataReplyTest, AReadIsAnsweredOnlyByItsOwnDataReply) {
    struct Case {
        std::string name;
        std::uint8_t code;   // of the read
        std::uint8_t index;  // of the read
        Bytes reply;
        bool late = false;  // another read's answer: dropped, the wait goes on
    };
    // Two kinds of refusal are told apart. A well-formed reply with another valid index, such as
    // name 6 for a read of name 5, is late: it is dropped and replyError stays 0. An index past
    // 21, a wrong size or a wrong code sets replyError to 1. A system block has no index, so its
    // byte 5 counts as data: a pattern of 64 makes 65 bytes, one short of 66, and a pattern of 66
    // makes 67.
    const Case cases[] = {
        {"a name past the stored modes", CmdReadName, 5, Reply(CmdReadName, 22, Pattern(20, 'a'))},
        {"name 255", CmdReadName, 5, Reply(CmdReadName, 255, Pattern(20, 'a'))},
        {"another mode's name", CmdReadName, 5, Reply(CmdReadName, 6, Pattern(20, 'a')), true},
        {"a name one byte short", CmdReadName, 3, Reply(CmdReadName, 3, Pattern(19, 'a'))},
        {"a name one byte long", CmdReadName, 3, Reply(CmdReadName, 3, Pattern(21, 'a'))},
        {"a system block one byte short", CmdReadSystem, 0,
         Reply(CmdReadSystem, 0, Pattern(64, 1))},
        {"a system block one byte long", CmdReadSystem, 0, Reply(CmdReadSystem, 0, Pattern(66, 1))},
        {"a mode past the stored modes", CmdReadMode, 21, Reply(CmdReadMode, 22, Pattern(2712, 1))},
        {"mode 200", CmdReadMode, 21, Reply(CmdReadMode, 200, Pattern(2712, 1))},
        {"a current mode one byte short", CmdReadMode, 0, Reply(CmdReadMode, 0, Pattern(2711, 1))},
        {"a stored mode cut short", CmdReadMode, 3, Reply(CmdReadMode, 3, Pattern(100, 1))},
        {"a stored mode for the current one", CmdReadMode, 0,
         Reply(CmdReadMode, 4, Pattern(2712, 1)), true},
        {"the current mode for a stored one", CmdReadMode, 4,
         Reply(CmdReadMode, 0, Pattern(2712, 1)), true},
        {"another stored mode", CmdReadMode, 4, Reply(CmdReadMode, 5, Pattern(2712, 1)), true},
        {"a bare acknowledgement of a name", CmdReadName, 2, Reply(CmdReadName, 0, {})},
        {"a bare acknowledgement of the system block", CmdReadSystem, 0,
         Reply(CmdReadSystem, 0, {})},
        {"a bare acknowledgement of a mode", CmdReadMode, 0, Reply(CmdReadMode, 0, {})},
        {"a system block for a name", CmdReadName, 0, Reply(CmdReadSystem, 0, Pattern(66, 1))},
        {"a name for the system block", CmdReadSystem, 0, Reply(CmdReadName, 0, Pattern(20, 1))},
        {"a recall's mode for a read", CmdReadMode, 0, Reply(CmdRecallMode, 0, Pattern(2712, 1))},
        {"levels for a mode", CmdReadMode, 0, Reply(CmdPollA, 1, Pattern(11, 1))},
    };
    // Taken once before the loop and compared once after it, so a single case that wrote into the
    // image would fail the test.
    const Bytes allBefore = Area(image.AllModes(), 0, kAllModesSize);
    const Bytes modeBefore = Area(image.CurrentMode(), 0, mode::kSize);
    const Bytes sysBefore = Area(image.SystemBlock(), 0, sys::kSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Exchange(c.code, c.index, c.reply));
        EXPECT_EQ(link.usbRxRecord.replyError, c.late ? 0 : 1);
    }
    EXPECT_EQ(Area(image.AllModes(), 0, kAllModesSize), allBefore);
    EXPECT_EQ(Area(image.CurrentMode(), 0, mode::kSize), modeBefore);
    EXPECT_EQ(Area(image.SystemBlock(), 0, sys::kSize), sysBefore);
    EXPECT_TRUE(notices.Posted().empty());
    EXPECT_TRUE(notices.Messages().empty());
    // The system block is the first thing either file asks for, so this answer also shows that
    // none of the refused replies marked it as arrived.
    EXPECT_EQ(link.arrived.MissingForModeFile(), "the system block");
    EXPECT_EQ(link.arrived.MissingForAllModesFile(), "the system block");
}

// The blocks a save needs are marked as their replies arrive.
TEST_F(DataReplyTest, ArrivedBlocksNameWhatASaveStillLacks) {
    EXPECT_EQ(link.arrived.MissingForModeFile(), "the system block");
    // The index byte 0 is the first data byte here, and the 65 of the pattern complete the 66 of
    // the block.
    ASSERT_TRUE(Exchange(CmdReadSystem, 0, Reply(CmdReadSystem, 0, Pattern(65, 1))));
    EXPECT_EQ(link.arrived.MissingForModeFile(), "the current mode");
    EXPECT_EQ(link.arrived.MissingForAllModesFile(), "stored mode 1");
    ASSERT_TRUE(Exchange(CmdReadMode, 0, Reply(CmdReadMode, 0, Pattern(2712, 1))));
    EXPECT_EQ(link.arrived.MissingForModeFile(), std::nullopt);
    // Mode 9 in answer to the read of mode 3 is no answer to it.
    EXPECT_FALSE(Exchange(CmdReadMode, 3, Reply(CmdReadMode, 9, Pattern(2712, 1))));
    EXPECT_EQ(link.arrived.MissingForAllModesFile(), "stored mode 1");
    for (int k = 1; k <= 21; ++k) {
        // Leaving out one mode in the middle shows that arrival is tracked for each mode
        // separately: 8 to 21 have come in, and 7 is still reported.
        if (k == 7) continue;
        ASSERT_TRUE(Exchange(CmdReadMode, static_cast<std::uint8_t>(k),
                             Reply(CmdReadMode, static_cast<std::uint8_t>(k), Pattern(2712, 1))));
    }
    EXPECT_EQ(link.arrived.MissingForAllModesFile(), "stored mode 7");
    ASSERT_TRUE(Exchange(CmdReadMode, 7, Reply(CmdReadMode, 7, Pattern(2712, 1))));
    EXPECT_EQ(link.arrived.MissingForAllModesFile(), std::nullopt);
    // Clearing forgets the arrivals, so a save has to wait for the blocks to be read again.
    link.arrived.Clear();
    EXPECT_EQ(link.arrived.MissingForModeFile(), "the system block");
}

// The reply overwrites the live block and the sent copy alike, so the next comparison finds no
// change. It also refreshes the password entry: bytes 19 to 22 of the block, '1' to '4', turn up
// at entry bytes 8 to 11, and entry bytes 14 to 17 are blanked with spaces.
TEST_F(DataReplyTest, SystemBlockReplacesBothCopiesAndThePasswordEntry) {
    Bytes block = Pattern(66, 1);
    for (std::size_t i = 0; i < 6; ++i) block[19 + i] = static_cast<std::uint8_t>('1' + i);
    // Four x where blanks are expected and two y right behind them: the x must disappear and the y
    // must survive, which pins the blanking to exactly four bytes.
    image.PasswordEntry().Write(14, Bytes{'x', 'x', 'x', 'x', 'y', 'y'});
    ASSERT_TRUE(Exchange(CmdReadSystem, 0,
                         Reply(CmdReadSystem, block[0], Bytes(block.begin() + 1, block.end()))));
    EXPECT_EQ(Area(image.SystemBlock(), 0, 66), block);
    EXPECT_EQ(Area(image.SentSystem(), 0, 66), block);
    const Bytes entry = Area(image.PasswordEntry(), 0, 21);
    EXPECT_EQ(Bytes(entry.begin() + 8, entry.begin() + 12), (Bytes{'1', '2', '3', '4'}));
    EXPECT_EQ(Bytes(entry.begin() + 14, entry.begin() + 18), Bytes(4, ' '));
    EXPECT_EQ(Bytes(entry.begin() + 18, entry.begin() + 20), (Bytes{'y', 'y'}));
    EXPECT_EQ(entry[20], 0);
    EXPECT_EQ(notices.Posted(), (std::vector<PostedNotice>{{Notice::SystemReceived}}));
    ExpectNothingToSend();  // what arrived is not sent back
}

// A read of the current mode and a recall end in the same way: the block replaces both copies, the
// curve model is told once and one refresh is posted. The recall asks for mode 4 but is answered
// with index 0, since what comes back is the new current mode.
TEST_F(DataReplyTest, CurrentModeReplyAndRecallReplaceTheModeWithNothingLeftToSend) {
    for (std::uint8_t code : {CmdReadMode, CmdRecallMode}) {
        SCOPED_TRACE(int(code));
        notices.ClearPosted();
        hook.calls.clear();
        // Using the code as seed gives the two rounds different blocks, so the second cannot pass
        // on what the first left behind.
        const Bytes block = Pattern(mode::kSize, code);
        link.state.bulkBusy = code == CmdRecallMode;
        link.usbSendRecord = FrameRecord::Fresh();
        BuildFrame(link.usbSendRecord, code, code == CmdRecallMode ? 4 : 0);
        // BuildFrame fills in the frame only, so the attribute that a queued recall would carry is
        // set by hand. Without it the reply would have no instruction to lower bulkBusy.
        link.usbSendRecord.clearsBusy = code == CmdRecallMode;
        ASSERT_TRUE(ParseReply(link, LinkKind::Usb, Reply(code, 0, block)));
        EXPECT_EQ(Area(image.CurrentMode(), 0, mode::kSize), block);
        EXPECT_EQ(Area(image.SentMode(), 0, mode::kSize), block);
        EXPECT_EQ(hook.Count("all"), 1);
        EXPECT_EQ(notices.Posted(), (std::vector<PostedNotice>{{Notice::RefreshAll}}));
        EXPECT_FALSE(link.state.bulkBusy);
        // The stored output scene may be anything; only the effective set counts.
        ExpectNothingToSend();
    }
    // The notice depends on a main window being there. Without one the reply is still accepted,
    // and nothing is posted.
    notices.hasMainWindow = false;
    notices.ClearPosted();
    ASSERT_TRUE(Exchange(CmdReadMode, 0, Reply(CmdReadMode, 0, Pattern(mode::kSize, 9))));
    EXPECT_TRUE(notices.Posted().empty());
}

// A stored mode is the answer to its own read only: under another number it
// is no answer (the exchange fails), and it is never stored under either.
TEST_F(DataReplyTest, AStoredModeUnderAnotherNumberIsNeverStored) {
    const Bytes block = Pattern(mode::kSize, 7);
    EXPECT_FALSE(Exchange(CmdReadMode, 4, Reply(CmdReadMode, 9, block)));
    EXPECT_TRUE(notices.Messages().empty());
    EXPECT_EQ(Area(image.StoredMode(4), 0, mode::kSize), Bytes(mode::kSize, 0));
    EXPECT_EQ(Area(image.StoredMode(9), 0, mode::kSize), Bytes(mode::kSize, 0));
    // Neither number may count as arrived, or a save of all modes could take a zeroed block for
    // one that had been read.
    EXPECT_FALSE(link.arrived.StoredMode(4));
    EXPECT_FALSE(link.arrived.StoredMode(9));

    ASSERT_TRUE(Exchange(CmdReadMode, 5, Reply(CmdReadMode, 5, block)));
    EXPECT_EQ(Area(image.StoredMode(5), 0, mode::kSize), block);
    EXPECT_TRUE(link.arrived.StoredMode(5));
    // A single stored mode is accepted silently. The notice for all modes belongs to a read of all
    // of them, as queued by BuildBulk.
    EXPECT_TRUE(notices.Posted().empty());
    EXPECT_EQ(Area(image.CurrentMode(), 0, 20), Bytes(20, 0));  // the current mode is untouched
}

// Reading all modes through the real queue posts the notice once, after mode 21.
TEST_F(DataReplyTest, AllModesReceivedOncePerReadOfAllModes) {
    // The second round shows that the notice is tied to each complete read and is not a one-time
    // event.
    for (int round = 0; round < 2; ++round) {
        BuildBulk(link, CmdReadMode, 1);
        int k = 0;
        while (!link.queue.IsEmpty()) {
            ++k;
            // Popping straight into the send record keeps the attributes BuildBulk gave each
            // packet. Exchange would build a bare request without them.
            link.queue.PopInto(link.usbSendRecord);
            EXPECT_TRUE(link.usbSendRecord.longWait);
            // Looked at before each reply is fed in, so a notice posted after any mode earlier
            // than 21 would be caught at the next turn.
            EXPECT_EQ(notices.Count(Notice::AllModesReceived), round);
            ASSERT_TRUE(ParseReply(link, LinkKind::Usb,
                                   Reply(CmdReadMode, static_cast<std::uint8_t>(k),
                                         Pattern(mode::kSize, static_cast<std::uint8_t>(k)))));
        }
        EXPECT_EQ(k, 21);
        EXPECT_EQ(notices.Count(Notice::AllModesReceived), round + 1);
    }
    // Mode k was answered with seed k, so a block stored under a different number would not match.
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(Area(image.StoredMode(k), 0, mode::kSize),
                  Pattern(mode::kSize, static_cast<std::uint8_t>(k)))
            << k;
    EXPECT_EQ(image.AllModes().Get(kAllModesValid), 0);  // the main window sets it on the notice
}

// A reply to anything but a read whose length does not fit its code is
// accepted and changes nothing.
TEST_F(DataReplyTest, RepliesOfTheWrongLengthAreNotApplied) {
    struct Case {
        std::uint8_t code;
        std::uint8_t index;
        std::size_t payload;  // bytes after the index byte
    };
    // The sizes sit just beside the right ones where it matters most: a level reply has 11 bytes
    // after byte 5, so 10 and 12 are one off, and a recalled mode has 2712, so 2713 is one too
    // many.
    const Case cases[] = {
        {CmdPollA, 1, 10},
        {CmdPollB, 1, 12},
        {CmdRecallMode, 0, 2713},
        {CmdRecallMode, 4, 100},
    };
    // With the page shown and the level flag armed from the start, a level reply that was applied
    // would also post. The empty list at the end therefore says something about the length check.
    notices.systemPageShown = true;
    const Bytes modeBefore = Area(image.CurrentMode(), 0, mode::kSize);
    const Bytes allBefore = Area(image.AllModes(), 0, kAllModesSize);
    const Bytes sysBefore = Area(image.SystemBlock(), 0, sys::kSize);
    const Bytes levelsBefore = Area(image.LevelReply(), 0, kLevelReplySize);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " +" + std::to_string(c.payload));
        // Accepted, unlike a read answered with the wrong length. The exchange counts as finished,
        // and only the data is thrown away.
        EXPECT_TRUE(Exchange(c.code, c.index, Reply(c.code, c.index, Pattern(c.payload, 0x40))));
    }
    EXPECT_EQ(Area(image.CurrentMode(), 0, mode::kSize), modeBefore);
    EXPECT_EQ(Area(image.AllModes(), 0, kAllModesSize), allBefore);
    EXPECT_EQ(Area(image.SystemBlock(), 0, sys::kSize), sysBefore);
    EXPECT_EQ(Area(image.LevelReply(), 0, kLevelReplySize), levelsBefore);
    EXPECT_TRUE(notices.Posted().empty());
    EXPECT_TRUE(notices.Messages().empty());
    EXPECT_EQ(hook.Count("all"), 0);
}

// The request is CmdOutputScene and not a read. A read accepts nothing but its own data reply and
// would fail on these codes.
TEST_F(DataReplyTest, UnknownCodesAreAcceptedAndIgnored) {
    const Bytes before = Area(image.CurrentMode(), 0, mode::kSize);
    for (std::uint8_t code : {0, 3, 99, 131, 134, 200, 255})
        EXPECT_TRUE(Exchange(CmdOutputScene, 1, Reply(code, 1, Pattern(40, code)))) << int(code);
    EXPECT_EQ(Area(image.CurrentMode(), 0, mode::kSize), before);
    EXPECT_TRUE(notices.Posted().empty());
}

}  // namespace
}  // namespace orv
