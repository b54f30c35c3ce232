// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bulk work: handshake, read-backs, whole-block writes, recall, store and the
// password changes travel as ready-made packets in the send queue, which the
// worker sends before any change frame.

#include <cstdint>

#include "link/Command.h"
#include "link/ReadBackBlocks.h"
#include "link/SendCommandOwner.h"
#include "link/frame/CommandCode.h"

namespace orv {

// Appends the packets of `code` (CmdHandshake .. CmdPanelPassword) with its
// argument to the send queue; a code without packets queues nothing. The
// password commands write the new characters into SystemBlock at once. Takes
// linkLock.
void BuildBulk(Command& link, std::uint8_t code, int argument);

// The way pages and file operations ask for bulk work. Link open: BuildBulk,
// then the mode number of a recall or store goes into SystemBlock byte 0, a
// read of all modes numbers its packets, and a write or recall in flight tells
// the progress window. Link closed: a recall takes the stored mode from the
// image and a read of all modes offers the all-modes save, both only when all
// modes are in the image; every other request is dropped. Returns false when
// nothing was queued or done.
bool SendCommand(Command& link, std::uint8_t code, int argument, SendCommandOwner& owner);

// Gives the queued packets progress steps 1, 2, ... in queue order and tells
// the progress window how many there are.
void ArmProgress(Command& link);

// The read-back once the processor has answered the handshake: of `blocks`,
// the names of all modes (22 packets), the system block and the current mode,
// in this order, are queued (through SendCommand) and the queue numbered for
// the progress display. A read-back of nothing queues and numbers nothing.
// Takes linkLock.
void QueueReadBack(Command& link, SendCommandOwner& owner, ReadBackBlocks blocks);
// The window's read-back: every block (24 packets from an empty queue).
void QueueReadEverything(Command& link, SendCommandOwner& owner);

}  // namespace orv
