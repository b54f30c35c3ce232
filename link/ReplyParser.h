// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte-wise receive side of the link: assembles a reply in the receive
// record of the transport kind, checks it, settles acknowledgements and hands
// data replies to HandleDataReply.

#include <cstdint>
#include <span>

#include "link/Command.h"

namespace orv {

// The receive and send records that belong to a transport kind (serial:
// serial receive record and build record; USB: USB receive and send record).
// Null for LinkKind::None.
FrameRecord* ReceiveRecord(Command& link, LinkKind kind);
FrameRecord* SendRecord(Command& link, LinkKind kind);

// Takes in a chunk of received bytes for transport `kind`. Returns true when a
// complete, valid reply was taken in and handled; the receive record is then
// cleared, and so is the send record from byte 4 on (frame and attributes). A
// partial frame is kept for the next chunk; a corrupt (checksum) or refused
// (status 1..3) reply, or one that cannot answer the request in the send
// record (AnswersRequest), sets replyError and stays in the record, which
// takes no further bytes until it is cleared. Input of a kind other than the open
// link's is ignored. Takes linkLock.
bool ParseReply(Command& link, LinkKind kind, std::span<const std::uint8_t> chunk);

}  // namespace orv
