// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame/FramePieces.h"

#include <algorithm>

namespace orv {

bool NextPiece(FrameRecord& record, FramePiece& piece) {
    piece.fill(0);
    // A length beyond the frame area cannot be a frame of ours; cut no further
    // than the area so a damaged record never reads past it.
    const std::size_t total = std::min(record.FrameSize(), kFrameAreaSize);
    const std::size_t from = record.pieceOffset;
    if (from >= total) return false;
    std::size_t count = kPieceSize;
    if (from + kPieceSize >= total) {
        count = total - from;
        record.lastPiece = true;
    }
    std::copy_n(record.bytes.begin() + static_cast<std::ptrdiff_t>(from), count, piece.begin());
    record.pieceOffset = static_cast<std::uint16_t>(from + kPieceSize);
    return true;
}

}  // namespace orv
