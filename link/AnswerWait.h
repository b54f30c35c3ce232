// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which pauses after writing a frame may end when the frame's answer is in.
// A read request's longWait only gives the processor time to send a long
// answer: once that answer has arrived whole and checked, nothing is left to
// wait for. A write's pauses are the processor's time to commit to its memory
// and are always waited out, answer or not.

#include "link/frame/CommandCode.h"
#include "link/frame/FrameRecord.h"
#include "link/Pacing.h"

namespace orv {

inline bool IsReadRequest(std::uint8_t code) {
    return code == CmdReadName || code == CmdReadSystem || code == CmdReadMode;
}

// True when the longWait after `frame` ends as soon as its answer is accepted.
inline bool LongWaitEndsOnAnswer(const FrameRecord& frame, const Pacing& pacing) {
    return frame.longWait && !pacing.strictPacing && IsReadRequest(frame.Code());
}

}  // namespace orv
