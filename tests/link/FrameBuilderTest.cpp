// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "link/frame/FrameBuilder.h"
#include "link/frame/FramePieces.h"
#include "support/FrameBytes.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the frame alone, from the FF 55 header through the checksum, which is L + 4 bytes. What
// lies behind it in the record is left out, so comparisons do not depend on it.
Bytes FrameOf(const FrameRecord& r) {
    return Bytes(r.bytes.begin(), r.bytes.begin() + r.FrameSize());
}

// The checksum is the low byte of the sum from the length field on, leaving out FF 55. For the
// poll, 03 + 00 + 0C + 01 = 10 hex. For the volume, 04 + 00 + 01 + 00 + 30 = 35 hex.
TEST(FrameBuilder, ExamplesByteForByte) {
    FrameRecord r = FrameRecord::Fresh();
    ASSERT_TRUE(BuildFrame(r, CmdPollA, 1));
    EXPECT_EQ(FrameOf(r), (Bytes{0xFF, 0x55, 0x03, 0x00, 0x0C, 0x01, 0x10}));
    EXPECT_EQ(r.rxChecksum, 0x10);

    const Bytes level48 = {48};
    ASSERT_TRUE(BuildFrame(r, CmdMasterVolume, 0, level48));
    EXPECT_EQ(FrameOf(r), (Bytes{0xFF, 0x55, 0x04, 0x00, 0x01, 0x00, 0x30, 0x35}));
}

// Checks the length table, the item size and the finished bytes together. The item is what the
// caller passes and the payload is what is sent. They differ where the builder adds bytes of its
// own, so neither size can be worked out from the other for every code.
TEST(FrameBuilder, EveryCommandCode) {
    struct Case {
        std::uint8_t code;
        std::uint16_t length;
        std::uint8_t index;
        Bytes item;
        std::uint8_t byte5;  // the index byte as sent
        Bytes payload;       // bytes from 6 on, checksum excluded
    };
    Bytes mode(2712), system(66), name(20);
    for (std::size_t i = 0; i < mode.size(); ++i) mode[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < system.size(); ++i) system[i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<std::uint8_t>('A' + i);
    // For indexed codes L is the payload plus 3: code, index and checksum. Some builders add
    // bytes: CmdFeedback puts a 0 first, CmdOutputMute puts one last, and CmdPitch sends two zeros
    // for an empty item. CmdNoiseGate ends with 1 when its first item byte is 5 and with 0 when it
    // is 0. CmdExciter starts with 1 when its last item byte is 3 and with 0 when it is 0.
    const std::vector<Case> cases = {
        {CmdMasterVolume, 4, 2, {0x85}, 2, {0x85}},
        {CmdLevel, 4, 57, {9}, 57, {9}},
        {CmdEqBand, 8, 190, {0x2C, 0x01, 120, 10, 1}, 190, {0x2C, 0x01, 120, 10, 1}},
        {CmdCrossover, 7, 16, {1, 0x69, 0x01, 12}, 16, {1, 0x69, 0x01, 12}},
        {CmdTime, 5, 17, {0x34, 0x12}, 17, {0x34, 0x12}},
        {CmdFeedback, 5, 1, {4}, 1, {0, 4}},
        {CmdLimiter, 7, 7, {1, 2, 3, 4}, 7, {1, 2, 3, 4}},
        {CmdOutputMute, 5, 7, {1}, 7, {1, 0}},
        {CmdPitch, 5, 14, {}, 14, {0, 0}},
        {CmdNoiseGate, 7, 2, {5, 6, 7}, 2, {5, 6, 7, 1}},
        {CmdNoiseGate, 7, 0, {0, 6, 7}, 0, {0, 6, 7, 0}},
        {CmdLevelButton, 4, 43, {1}, 43, {1}},
        {CmdPollA, 3, 3, {}, 3, {}},
        {CmdInputSelect, 3, 8, {}, 8, {}},
        {CmdDynEq, 13, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {CmdExciter, 8, 0, {0x69, 0x01, 0, 3}, 0, {1, 0x69, 0x01, 0, 3}},
        {CmdExciter, 8, 7, {0x69, 0x01, 0, 0}, 7, {0, 0x69, 0x01, 0, 0}},
        {CmdGain, 4, 0, {1}, 0, {1}},
        {CmdEqBypass, 4, 18, {1}, 18, {1}},
        {CmdPollB, 3, 2, {}, 2, {}},
        {CmdHandshake, 3, 0, {}, 0, {}},
        {CmdReadName, 3, 21, {}, 21, {}},
        {CmdReadSystem, 3, 0, {}, 0, {}},
        {CmdReadMode, 3, 5, {}, 5, {}},
        {CmdWriteSystem, 69, 1, system, 1, system},
        {CmdWriteMode, 2715, 0, mode, 0, mode},
        {CmdRecallMode, 3, 4, {}, 4, {}},
        {CmdStoreMode, 23, 16, name, 16, name},
        {CmdLink, 4, 5, {1}, 5, {1}},
        {CmdMaxVolume, 4, 1, {84}, 1, {84}},
        {CmdPhantomPower, 3, 1, {}, 1, {}},
        {CmdRemote, 3, 1, {}, 1, {}},
        // No index: current password from byte 5, then the new one.
        {CmdSystemPassword,
         14,
         99,
         {'1', '2', '3', '4', '5', '6', 'a', 'b', 'c', 'd', 'e', 'f'},
         '1',
         {'2', '3', '4', '5', '6', 'a', 'b', 'c', 'd', 'e', 'f'}},
        {CmdPanelPassword,
         10,
         99,
         {'1', '2', '3', '4', '9', '8', '7', '6'},
         '1',
         {'2', '3', '4', '9', '8', '7', '6'}},
        {CmdOutputScene, 3, 2, {}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        FrameRecord r = FrameRecord::Fresh();
        ASSERT_TRUE(BuildFrame(r, c.code, c.index, c.item));
        EXPECT_EQ(FrameLength(c.code), c.length);
        EXPECT_EQ(FrameItemSize(c.code), c.item.size());
        EXPECT_EQ(r.Length(), c.length);
        // The expected frame comes from the test helper and not from BuildFrame, so the header,
        // length and checksum are compared with a second construction.
        EXPECT_EQ(FrameOf(r), FrameBytes(c.code, c.byte5, c.payload));
    }
}

// An unknown code has length 0, and a known one insists on its exact item size: CmdEqBand wants 5
// bytes and CmdPollA none, so two bytes fit neither.
TEST(FrameBuilder, RefusesUnknownCodesAndWrongItems) {
    FrameRecord r = FrameRecord::Fresh();
    const Bytes two = {1, 2};
    for (std::uint8_t code : {0, 14, 16, 21, 126, 136, 143, 255}) {
        EXPECT_FALSE(BuildFrame(r, code, 0)) << int(code);
        EXPECT_EQ(FrameLength(code), 0) << int(code);
    }
    EXPECT_FALSE(BuildFrame(r, CmdEqBand, 0, two));
    EXPECT_FALSE(BuildFrame(r, CmdPollA, 0, two));
    // One record went through all the refusals, so this shows that none of them left a partly
    // written frame behind.
    EXPECT_EQ(r.bytes, FrameRecord::Fresh().bytes);
}

// A builder sets the frame only: attributes and bytes after it keep their values.
TEST(FrameBuilder, LeavesEverythingElseAlone) {
    FrameRecord r = FrameRecord::Fresh();
    // The band frame has L = 8 and takes up 12 bytes, so byte 100 lies well behind it.
    r.bytes[100] = 0xAB;
    r.longWait = true;
    r.isProbe = true;
    const Bytes band = {1, 0, 120, 10, 1};
    ASSERT_TRUE(BuildFrame(r, CmdEqBand, 3, band));
    EXPECT_EQ(r.bytes[100], 0xAB);
    EXPECT_TRUE(r.longWait);
    EXPECT_TRUE(r.isProbe);
}

// The checksum's position is computed from the length in the record, so the length has to be
// checked first: FFFF hex would put it at byte 65538. In the valid case 03 + FE + 10 = 111 hex, of
// which only the low byte, 11 hex, is kept at byte 6.
TEST(FrameChecksum, RefusesALengthBeyondTheArea) {
    FrameRecord r = FrameRecord::Fresh();
    r.bytes[2] = 0xFF;
    r.bytes[3] = 0xFF;
    EXPECT_FALSE(FrameChecksum(r));
    r.bytes[2] = 3;
    r.bytes[3] = 0;
    r.bytes[4] = 0xFE;
    r.bytes[5] = 0x10;
    EXPECT_TRUE(FrameChecksum(r));
    EXPECT_EQ(r.bytes[6], (3 + 0xFE + 0x10) & 0xFF);
}

// The record itself remembers how far it has been cut, so repeated calls walk through the frame.
// The loop stops at lastPiece without asking again, which leaves the flag as the last cut set it
// for the caller to check.
std::vector<FramePiece> CutAll(FrameRecord& r) {
    std::vector<FramePiece> pieces;
    FramePiece p;
    while (NextPiece(r, p)) {
        pieces.push_back(p);
        if (r.lastPiece) break;
    }
    return pieces;
}

// The numbers follow from 31-byte pieces: 2719 = 87 * 31 + 22, so the 88th piece holds 22 bytes of
// the frame and 9 zeros.
TEST(NextPiece, ModeWriteIs88PiecesWith22BytesInTheLast) {
    FrameRecord r = FrameRecord::Fresh();
    Bytes mode(2712, 0xA5);
    ASSERT_TRUE(BuildFrame(r, CmdWriteMode, 0, mode));
    ASSERT_EQ(r.FrameSize(), 2719u);
    std::vector<FramePiece> pieces;
    FramePiece p;
    while (NextPiece(r, p)) {
        // The piece has not been added to the list yet, so a size of 87 means that the 88th is in
        // hand. The flag must be set with that piece and with none before it.
        EXPECT_EQ(r.lastPiece, pieces.size() == 87);
        pieces.push_back(p);
    }
    ASSERT_EQ(pieces.size(), 88u);
    Bytes joined;
    for (const auto& piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
    EXPECT_EQ(Bytes(joined.begin(), joined.begin() + 2719), FrameOf(r));
    EXPECT_EQ(Bytes(joined.begin() + 2719, joined.end()), Bytes(9, 0));
    EXPECT_FALSE(NextPiece(r, p));
    EXPECT_EQ(p, FramePiece{});  // the buffer is zeroed even when nothing is cut
}

TEST(NextPiece, ShortAndExactFrames) {
    FrameRecord r = FrameRecord::Fresh();
    ASSERT_TRUE(BuildFrame(r, CmdPollA, 1));
    auto pieces = CutAll(r);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(r.lastPiece);
    EXPECT_EQ(Bytes(pieces[0].begin(), pieces[0].begin() + 7), FrameOf(r));
    // The 7-byte frame leaves 24 bytes of its piece, and these are zero.
    EXPECT_EQ(Bytes(pieces[0].begin() + 7, pieces[0].end()), Bytes(24, 0));

    // A frame of exactly 31 bytes is one full piece, and it is the last.
    FrameRecord exact = FrameRecord::Fresh();
    // L = 27 plus the 4 bytes in front of the counted part makes 31. An exact fit must not be
    // followed by an empty second piece.
    exact.bytes[2] = 27;
    auto one = CutAll(exact);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_TRUE(exact.lastPiece);

    // A damaged length never cuts past the frame area.
    FrameRecord damaged = FrameRecord::Fresh();
    damaged.bytes[2] = 0xFF;
    damaged.bytes[3] = 0xFF;
    // Cutting is limited to the frame area whatever length the record claims. Adding 30 before
    // dividing rounds up, so a remainder of even one byte takes a piece of its own: 31 bytes give
    // 1 piece and 32 give 2.
    EXPECT_EQ(CutAll(damaged).size(), (kFrameAreaSize + 30) / 31);
}

}  // namespace
}  // namespace orv
