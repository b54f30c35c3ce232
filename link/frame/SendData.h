// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A queued packet: one frame record, fresh (zero-filled, header in place).

#include "link/frame/FrameRecord.h"

namespace orv {

struct SendData {
    FrameRecord record = FrameRecord::Fresh();
};

}  // namespace orv
