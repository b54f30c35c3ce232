// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link object: owns the send queue, the four frame records, linkLock and
// the link state, and reaches the parameter image and the notice interface.
// The protocol operations (NextChange, BuildBulk, SendCommand, ParseReply,
// HandleDataReply) work on it; the transports (link/serial, link/usb) drive it.

#include <mutex>

#include "link/ArrivedBlocks.h"
#include "link/frame/FrameRecord.h"
#include "link/HeldReadBack.h"
#include "link/LinkNotices.h"
#include "link/LinkState.h"
#include "link/Pacing.h"
#include "image/ParameterImage.h"
#include "link/frame/SendDataQueue.h"

namespace orv {

class FrameTrace;

class Command {
public:
    Command(ParameterImage& image, LinkNotices& notices) : image(image), notices(&notices) {}

    ParameterImage& image;
    LinkNotices* notices;
    LinkState state;
    Pacing pacing;
    SendDataQueue queue;
    std::recursive_mutex linkLock;
    ArrivedBlocks arrived;  // what the processor has sent since the link opened
    HeldReadBack held;      // a read-back kept aside until the user chose (under linkLock)
    // Where both transports note every frame written and every frame received
    // (not owned; null: no trace). Set before a link opens; it outlives the link.
    FrameTrace* trace = nullptr;

    FrameRecord buildRecord = FrameRecord::Fresh();  // NextChange builds here; serial sends from it
    FrameRecord usbSendRecord = FrameRecord::Fresh();  // the frame the USB link is sending
    FrameRecord serialRxRecord;                        // replies assembled by ParseReply
    FrameRecord usbRxRecord;
};

}  // namespace orv
