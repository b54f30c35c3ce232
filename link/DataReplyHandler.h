// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a checked data reply (anything but an acknowledgement) changes in the
// parameter image, and the notice it posts.

#include <cstdint>
#include <span>

#include "link/Command.h"

namespace orv {

// Applies the data reply in `reply` (a complete, checked frame) to the image;
// `sent` is the send record of the exchange (its index names the stored mode
// that was requested). Called by ParseReply on the worker thread under linkLock.
void HandleDataReply(Command& link, const FrameRecord& reply, const FrameRecord& sent);

// Whether `reply` (a complete, checked frame) can be the answer to `sent`. A
// read request (a name, the system block, a mode) is answered only by a data
// reply of its own code, length and index; a bare acknowledgement or anything
// else leaves it unanswered, so the exchange fails instead of taking the tool's
// own values for the processor's, or one mode's values for another's. Every
// other frame may be answered by anything.
bool AnswersRequest(const FrameRecord& reply, const FrameRecord& sent);

// Whether `reply` is a late answer to an earlier read of the same kind: the
// code and length of the read in `sent`, another name's or mode's index. A
// processor that answers slower than the tool waits sends it while the next
// read is in flight; it is that earlier read's answer, so the parser drops it
// and goes on waiting for the answer to the read in flight.
bool AnswersEarlierRead(const FrameRecord& reply, const FrameRecord& sent);

// What a read-back of the system block (66 bytes) or of the current mode
// (2712 bytes) does to the image: the block, its sent and confirmed copies
// become the processor's, and the notice that shows it is posted. The reply
// handler runs them as the blocks arrive, or the reconnect choice with a
// read-back that was held. Under linkLock.
void TakeSystemBlock(Command& link, std::span<const std::uint8_t> system);
void TakeCurrentMode(Command& link, std::span<const std::uint8_t> mode);

// The system page's view of the system password in SystemBlock: its first
// four characters shown, the new-password field cleared.
void ShowSystemPassword(ParameterImage& image);

}  // namespace orv
