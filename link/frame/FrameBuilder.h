// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building frames into a FrameRecord: FF 55, u16 length L (the bytes after the
// length field, checksum included), code, index, payload, checksum.
//
// A builder writes L, code, index and payload and then the checksum; it clears
// nothing else, so attributes and bytes beyond the frame keep what the record
// held (a queued packet starts from a fresh record anyway).

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/frame/CommandCode.h"
#include "link/frame/FrameRecord.h"

namespace orv {

// Low 8 bits of the sum of bytes 2 .. length + 2 of `bytes` (length field,
// code, index and payload). `bytes` must hold at least length + 3 bytes.
std::uint8_t SumForChecksum(std::span<const std::uint8_t> bytes, std::size_t length);

// Computes the checksum of the frame in the record, stores it at byte L + 3
// and in rxChecksum. A record whose L does not fit its frame area is left alone
// (returns false).
bool FrameChecksum(FrameRecord& record);

// The length field L of a frame of `code`, 0 for a code the tool never sends.
std::uint16_t FrameLength(std::uint8_t code);
// How many bytes of the image `item` carries for `code` (see BuildFrame).
std::size_t FrameItemSize(std::uint8_t code);

// Builds the frame of `code` from the bytes of its item as they lie in the
// image; the builder shapes the payload around it:
// - CmdMasterVolume, CmdLevel, CmdLevelButton, CmdGain, CmdEqBypass, CmdLink,
//   CmdMaxVolume: the 1-byte value; CmdEqBand 5 bytes; CmdCrossover the one
//   4-byte record (its side byte tells which); CmdTime the u16; CmdLimiter 4;
//   CmdDynEq 10; CmdWriteSystem 66; CmdWriteMode 2712; CmdStoreMode the
//   20-byte name.
// - CmdFeedback: the value, sent as 0, value.
// - CmdOutputMute: the mute byte, sent as mute, 0.
// - CmdNoiseGate: the 3-byte gate, followed by 1 if its threshold is non-zero.
// - CmdExciter: the 4-byte exciter, preceded by 1 if harmonics or timbre is set.
// - CmdPitch: no item; the pitch is the index, payload 0, 0.
// - CmdPollA, CmdPollB, CmdInputSelect, CmdPhantomPower, CmdRemote,
//   CmdOutputScene, CmdHandshake, CmdReadName, CmdReadSystem, CmdReadMode,
//   CmdRecallMode: no item (the value, if any, is the index).
// - CmdSystemPassword (12 bytes: current 6, new 6) and CmdPanelPassword
//   (8 bytes: current 4, new 4) have no index: the item starts at byte 5.
// Returns false, leaving the record untouched, for an unknown code or an item
// of the wrong size.
bool BuildFrame(FrameRecord& record, std::uint8_t code, std::uint8_t index,
                std::span<const std::uint8_t> item = {});

}  // namespace orv
