// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting a frame into the 31-byte pieces that the USB bridge carries.

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/frame/FrameRecord.h"

namespace orv {

inline constexpr std::size_t kPieceSize = 31;
using FramePiece = std::array<std::uint8_t, kPieceSize>;

// Yields the next piece of the record's frame from pieceOffset on, zero padded
// after the checksum (lastPiece is set with the final piece), and advances
// pieceOffset by 31. Returns false once the frame is fully cut.
bool NextPiece(FrameRecord& record, FramePiece& piece);

}  // namespace orv
