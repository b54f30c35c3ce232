// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line a frame takes in a trace (orv --trace, orv-cli --trace) and in the
// virtual processor's frame log (orv-sim --frames), one format for all three so
// that the tool's trace and the processor's log read side by side:
//
//   12.345 tx CmdEqBand 17 8 ok ff55080003110a...
//
// seconds since the program started (to the millisecond), direction (tx sent,
// rx received, as the writer of the line saw it), the command's name (its
// number when the code has no name), the index byte, the length field L, the
// checksum verdict (ok / bad) and the whole frame in hex. A frame that carries
// a password shows "-" for its index and its bytes. Fields are separated by
// one space; there is no trailing newline.

#include <string>

#include "link/trace/TracedFrame.h"

namespace orv {

std::string FrameTraceLine(const TracedFrame& frame);

}  // namespace orv
