// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One buffer that carries a frame (FF 55, u16 length L, code, index, payload,
// checksum) with the attributes that steer its sending and receiving.

#include <array>
#include <cstdint>
#include <optional>

#include "dsp/ImageBlock.h"

namespace orv {

inline constexpr std::size_t kFrameAreaSize = 4206;

// The image bytes a change frame carries, so that the processor's
// acknowledgement can confirm exactly those (the sent copy may have moved on
// by the time the reply arrives: a file load, a link copy).
struct SentChange {
    static constexpr std::size_t kLargest = 16;
    std::optional<ImageBlock> block;  // empty: the frame carries no change
    std::uint16_t offset = 0;  // in CurrentMode / SystemBlock
    std::uint8_t size = 0;
    std::uint8_t mask = 0xFF;  // the bits of a one-byte item that travelled (a nibble)
    std::array<std::uint8_t, kLargest> bytes{};
};

struct FrameRecord {
    std::array<std::uint8_t, kFrameAreaSize> bytes{};
    std::uint8_t rxChecksum = 0;        // rx: checksum byte of the completed frame; tx: computed checksum
    bool inFrame = false;               // rx: a header byte that starts a frame was seen
    std::uint16_t pieceOffset = 0;      // tx: offset of the next byte to cut into a piece
    bool lastPiece = false;             // tx: the final piece was cut
    bool replyError = false;            // rx: the completed frame failed its check or was a refusal
    bool awaitingReply = false;         // tx: written, reply awaited
    bool clearsBusy = false;            // the reply to this frame clears bulkBusy
    bool settleAfterWrite = false;      // pause 3000 ms after writing
    std::uint8_t errorCount = 0;        // failed steps of this exchange
    bool isProbe = false;               // handshake of a connection attempt
    std::uint8_t progressStep = 0;      // progress step shown after this frame is written; 0 = none
    std::uint16_t rxIndex = 0;          // rx: bytes stored so far
    std::uint16_t rxLength = 0;         // rx: length field of the frame being received
    bool longWait = false;              // pause 1000 ms (USB) / wait up to 2000 ms for the reply (serial)
    std::uint8_t emptyPolls = 0;        // serial rx: consecutive reads that found no input
    SentChange change;                  // tx: what a change frame carries

    // A fresh send-side record: zero-filled with the header bytes in place.
    static FrameRecord Fresh() {
        FrameRecord r;
        r.bytes[0] = 0xFF;
        r.bytes[1] = 0x55;
        return r;
    }
    std::uint16_t Length() const {
        return static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    }
    std::uint8_t Code() const { return bytes[4]; }
    std::uint8_t Index() const { return bytes[5]; }
    std::size_t FrameSize() const { return std::size_t{Length()} + 4; }
};

}  // namespace orv
