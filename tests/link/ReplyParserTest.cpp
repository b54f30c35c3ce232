// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ReplyParser.h"
#include "link/frame/FrameBuilder.h"
#include "support/FrameBytes.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A USB link that has just written a CmdLevel frame.
class ReplyParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        link.state.linkKind = LinkKind::Usb;
        link.state.linkOpen = true;
        const Bytes value = {7};
        ASSERT_TRUE(BuildFrame(link.usbSendRecord, CmdLevel, 3, value));
        link.usbSendRecord.awaitingReply = true;
    }
    bool Feed(const Bytes& chunk, LinkKind kind = LinkKind::Usb) {
        return ParseReply(link, kind, chunk);
    }

    ParameterImage image;
    NullNotices notices;
    Command link{image, notices};
};

TEST_F(ReplyParserTest, AcknowledgementInOneChunk) {
    EXPECT_TRUE(Feed(FrameBytes(CmdLevel, 0)));
}

TEST_F(ReplyParserTest, ReplyInSeveralChunksCompletesWithItsLastByte) {
    const Bytes ack = FrameBytes(CmdLevel, 0);
    for (std::size_t i = 0; i + 1 < ack.size(); ++i) EXPECT_FALSE(Feed({ack[i]})) << i;
    EXPECT_TRUE(Feed({ack.back()}));

    // A long data reply cut at odd places, header split from its length.
    BuildFrame(link.usbSendRecord, CmdReadSystem, 0, {});
    Bytes system(66, 0x21);
    const Bytes reply =
        FrameBytes(CmdReadSystem, system[0], Bytes(system.begin() + 1, system.end()));
    EXPECT_FALSE(Feed(Bytes(reply.begin(), reply.begin() + 1)));
    EXPECT_FALSE(Feed(Bytes(reply.begin() + 1, reply.begin() + 3)));
    EXPECT_FALSE(Feed(Bytes(reply.begin() + 3, reply.begin() + 40)));
    EXPECT_TRUE(Feed(Bytes(reply.begin() + 40, reply.end())));
    EXPECT_EQ(image.SystemBlock().Get(65), 0x21);
}

TEST_F(ReplyParserTest, TwoRepliesInOneChunkYieldOnlyTheFirst) {
    EXPECT_TRUE(Feed(Join({FrameBytes(CmdLevel, 0), FrameBytes(CmdLevel, 0)})));
    EXPECT_EQ(link.usbRxRecord.rxIndex, 0);  // the second was dropped with the chunk
    EXPECT_FALSE(Feed({}));
}

TEST_F(ReplyParserTest, NoiseBeforeTheHeaderIsDropped) {
    EXPECT_TRUE(Feed(Join({{0x00, 0x12, 0x7E, 0x80}, FrameBytes(CmdLevel, 0)})));
}

TEST_F(ReplyParserTest, RefusalsAreStatusOneToThree) {
    struct Case {
        std::uint8_t status;
        bool accepted;
    };
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true},
                   Case{0xFF, true}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        link.usbRxRecord = FrameRecord{};
        const Bytes value = {7};
        BuildFrame(link.usbSendRecord, CmdLevel, 3, value);
        EXPECT_EQ(Feed(FrameBytes(CmdLevel, c.status)), c.accepted);
        EXPECT_EQ(link.usbRxRecord.replyError, c.accepted ? 0 : 1);
    }
}

TEST_F(ReplyParserTest, ARejectedReplyStaysUntilTheRecordIsCleared) {
    Bytes corrupt = FrameBytes(CmdLevel, 0);
    corrupt.back() ^= 1;
    EXPECT_FALSE(Feed(corrupt));
    EXPECT_TRUE(link.usbRxRecord.replyError);
    EXPECT_EQ(link.usbRxRecord.Code(), CmdLevel);
    // No further reply completes in that record...
    EXPECT_FALSE(Feed(FrameBytes(CmdLevel, 0)));
    // ...until the next write clears it.
    link.usbRxRecord = FrameRecord{};
    EXPECT_TRUE(Feed(FrameBytes(CmdLevel, 0)));
}

// A processor slower than the tool's wait answers a read once the next one is
// in flight. That late answer is the earlier read's: it is dropped, and the
// answer to the read in flight, in the same chunk or a later one, is taken.
TEST_F(ReplyParserTest, ALateAnswerToAnEarlierReadIsDroppedAndTheWaitGoesOn) {
    const Bytes name(20, 'N');
    const Bytes mode(2712, 0x33);
    struct Case {
        std::string name;
        std::uint8_t code;
        std::uint8_t requested;
        Bytes late;
        bool sameChunk;
    };
    const Case cases[] = {
        {"stored mode 3 while 4 is read", CmdReadMode, 4, FrameBytes(CmdReadMode, 3, mode), false},
        {"the same, one chunk", CmdReadMode, 4, FrameBytes(CmdReadMode, 3, mode), true},
        {"the current mode while 1 is read", CmdReadMode, 1, FrameBytes(CmdReadMode, 0, mode),
         false},
        {"stored mode 21 while the current mode is read", CmdReadMode, 0,
         FrameBytes(CmdReadMode, 21, mode), true},
        {"name 6 while name 7 is read", CmdReadName, 7, FrameBytes(CmdReadName, 6, name), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.LoadDefaults();
        link.usbRxRecord = FrameRecord{};
        ASSERT_TRUE(BuildFrame(link.usbSendRecord, c.code, c.requested, {}));
        link.usbSendRecord.awaitingReply = true;
        link.usbRxRecord.errorCount = 1;
        Bytes answer = c.code == CmdReadMode ? FrameBytes(CmdReadMode, c.requested, Bytes(2712, 0x44))
                                             : FrameBytes(CmdReadName, c.requested, Bytes(20, 'R'));
        if (c.sameChunk) {
            EXPECT_TRUE(Feed(Join({c.late, answer})));
        } else {
            EXPECT_FALSE(Feed(c.late));
            EXPECT_FALSE(link.usbRxRecord.replyError) << "the wait goes on";
            EXPECT_EQ(link.usbRxRecord.errorCount, 1) << "the tries of the exchange are kept";
            EXPECT_TRUE(Feed(answer));
        }
        const ByteArea target =
            c.requested == 0 ? image.CurrentMode() : image.StoredMode(c.requested);
        EXPECT_EQ(target.Get(c.code == CmdReadMode ? 10 : 0), c.code == CmdReadMode ? 0x44 : 'R');
        if (c.code == CmdReadMode && c.late[5] != 0) {
            EXPECT_NE(image.StoredMode(c.late[5]).Get(10), 0x33) << "the late answer is not kept";
            EXPECT_FALSE(link.arrived.StoredMode(c.late[5]));
        }
    }
}

TEST_F(ReplyParserTest, AcceptanceClearsTheRecords) {
    FrameRecord& tx = link.usbSendRecord;
    tx.errorCount = 3;
    tx.progressStep = 9;
    tx.longWait = tx.settleAfterWrite = tx.isProbe = tx.clearsBusy = true;
    tx.pieceOffset = 31;
    tx.lastPiece = true;
    link.state.bulkBusy = true;
    ASSERT_TRUE(Feed(FrameBytes(CmdLevel, 0)));
    EXPECT_EQ(tx.bytes[0], 0xFF);
    EXPECT_EQ(tx.bytes[1], 0x55);
    EXPECT_EQ(tx.Length(), 4);  // header and length stay
    for (std::size_t i = 4; i < kFrameAreaSize; ++i) ASSERT_EQ(tx.bytes[i], 0) << i;
    EXPECT_EQ(tx.errorCount, 0);
    EXPECT_EQ(tx.progressStep, 0);
    EXPECT_FALSE(tx.longWait);
    EXPECT_FALSE(tx.settleAfterWrite);
    EXPECT_FALSE(tx.isProbe);
    EXPECT_FALSE(tx.clearsBusy);
    EXPECT_FALSE(tx.awaitingReply);
    EXPECT_EQ(tx.pieceOffset, 0);
    EXPECT_FALSE(tx.lastPiece);
    EXPECT_EQ(tx.rxChecksum, 0);
    EXPECT_FALSE(link.state.bulkBusy);
    const FrameRecord& rx = link.usbRxRecord;
    EXPECT_EQ(rx.bytes, FrameRecord{}.bytes);
    EXPECT_EQ(rx.rxIndex, 0);
    EXPECT_FALSE(rx.inFrame);
    EXPECT_EQ(rx.rxChecksum, 0);
}

TEST_F(ReplyParserTest, BulkBusyStaysWithoutClearsBusy) {
    link.state.bulkBusy = true;
    ASSERT_TRUE(Feed(FrameBytes(CmdLevel, 0)));
    EXPECT_TRUE(link.state.bulkBusy);
}

TEST_F(ReplyParserTest, InputOfAnotherKindIsIgnored) {
    // None, the serial link while the USB one is open, and values no kind has.
    for (int kind : {0, 1, 3, -1}) {
        EXPECT_FALSE(Feed(FrameBytes(CmdLevel, 0), static_cast<LinkKind>(kind))) << kind;
        EXPECT_EQ(link.serialRxRecord.rxIndex, 0);
        EXPECT_EQ(link.usbRxRecord.rxIndex, 0);
    }
    link.state.linkKind = LinkKind::None;
    EXPECT_FALSE(Feed(FrameBytes(CmdLevel, 0)));
}

TEST_F(ReplyParserTest, SerialRepliesAreMatchedAgainstTheBuildRecord) {
    link.state.linkKind = LinkKind::Serial;
    ASSERT_TRUE(BuildFrame(link.buildRecord, CmdPollA, 1));
    link.buildRecord.clearsBusy = true;
    link.state.bulkBusy = true;
    // The USB send record holds a CmdLevel frame: a CmdPollA ack is not its ack.
    EXPECT_TRUE(Feed(FrameBytes(CmdPollA, 0), LinkKind::Serial));
    EXPECT_FALSE(link.state.bulkBusy);
    EXPECT_EQ(link.buildRecord.Code(), 0);
    EXPECT_EQ(link.usbSendRecord.Code(), CmdLevel);
}

// An acknowledgement answers the frame just sent; one of another code is a data
// reply of that code, and an unknown code is accepted and changes nothing.
TEST_F(ReplyParserTest, ShortRepliesOfOtherCodesAreDataReplies) {
    EXPECT_TRUE(Feed(FrameBytes(CmdEqBand, 2)));
    BuildFrame(link.usbSendRecord, CmdLevel, 3, Bytes{7});
    EXPECT_TRUE(Feed(FrameBytes(200, 1, {1, 2, 3})));
}

TEST_F(ReplyParserTest, OverLongReplyIsDroppedAndTheNextHeaderFound) {
    // Length fields that no frame area can hold, then a valid acknowledgement.
    for (std::uint16_t length : {4203, 0xFFFF, 0x8000}) {
        SCOPED_TRACE(length);
        Bytes chunk = {0xFF,
                       0x55,
                       static_cast<std::uint8_t>(length & 0xFF),
                       static_cast<std::uint8_t>(length >> 8),
                       0x82,
                       0x00};
        chunk.insert(chunk.end(), 6000, 0x11);
        const Bytes tail = Join({chunk, FrameBytes(CmdLevel, 0)});
        BuildFrame(link.usbSendRecord, CmdLevel, 3, Bytes{7});
        EXPECT_TRUE(Feed(tail));
    }
    // The longest frame that fits the area is still taken in.
    BuildFrame(link.usbSendRecord, CmdLevel, 3, Bytes{7});
    EXPECT_TRUE(Feed(FrameBytes(201, 0, Bytes(kFrameAreaSize - 7, 0x42))));
}

// The serial link counts the failed tries of a frame in its receive record;
// dropping a frame that cannot be one must not forget them, or garbage
// answers would keep the same frame going out for ever.
TEST_F(ReplyParserTest, DroppingAnImpossibleFrameKeepsTheTriesOfTheExchange) {
    link.state.linkKind = LinkKind::Serial;
    ASSERT_TRUE(BuildFrame(link.buildRecord, CmdReadName, 4));
    const Bytes impossible[] = {
        {0xFF, 0x55, 0x88, 0x13, 0x80},    // longer than the area
        {0xFF, 0x55, 0x01, 0x00, 0x80},    // shorter than a frame
        Bytes(kFrameAreaSize + 10, 0xFF),  // header bytes past the area
    };
    for (const Bytes& chunk : impossible) {
        FrameRecord& rx = link.serialRxRecord;
        rx = FrameRecord{};
        rx.errorCount = 2;
        rx.awaitingReply = true;
        EXPECT_FALSE(Feed(chunk, LinkKind::Serial));
        EXPECT_EQ(rx.errorCount, 2);
        EXPECT_TRUE(rx.awaitingReply);
    }
}

TEST_F(ReplyParserTest, LengthsBelowThreeAreNoFrame) {
    for (std::uint8_t length : {0, 1, 2}) {
        const Bytes bogus = {0xFF, 0x55, length, 0x00, 0x00, 0x00};
        EXPECT_TRUE(Feed(Join({bogus, FrameBytes(CmdLevel, 0)}))) << int(length);
        BuildFrame(link.usbSendRecord, CmdLevel, 3, Bytes{7});
    }
}

TEST_F(ReplyParserTest, EndlessHeaderBytesNeverRunPastTheArea) {
    for (std::uint8_t b : {0xFF, 0x03}) {
        link.usbRxRecord = FrameRecord{};
        EXPECT_FALSE(Feed(Bytes(3 * kFrameAreaSize, b)));
        EXPECT_LE(link.usbRxRecord.rxIndex, kFrameAreaSize);
    }
    for (std::uint8_t b : {0x55, 0xCC}) {
        link.usbRxRecord = FrameRecord{};
        EXPECT_FALSE(Feed(Bytes(3 * kFrameAreaSize, b)));
        EXPECT_LE(link.usbRxRecord.rxIndex, kFrameAreaSize);
    }
}

TEST_F(ReplyParserTest, AFrameStartAfterALongHeaderRunHasRoomForItsNextByte) {
    // Header bytes up to the last place of the area, then a frame start: the
    // byte after the start must still fall inside the area.
    for (std::size_t run : {kFrameAreaSize - 2, kFrameAreaSize - 1, kFrameAreaSize}) {
        SCOPED_TRACE(run);
        link.usbRxRecord = FrameRecord{};
        Bytes chunk(run, 0xFF);
        chunk.push_back(0x55);
        EXPECT_FALSE(Feed(chunk));
        if (link.usbRxRecord.inFrame) {
            EXPECT_LT(link.usbRxRecord.rxIndex, kFrameAreaSize);
        }
        EXPECT_FALSE(Feed(Bytes{0x42}));
        EXPECT_LE(link.usbRxRecord.rxIndex, kFrameAreaSize);
    }
    // The parser still finds the next reply.
    link.usbRxRecord = FrameRecord{};
    EXPECT_TRUE(Feed(FrameBytes(CmdLevel, 0)));
}

}  // namespace
}  // namespace orv
