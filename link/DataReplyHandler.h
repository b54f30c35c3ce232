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
// reply of its own code and length, for a name of its own index, for a mode
// of an index that names a mode of the same kind (the current one for index
// 0, a stored one for 1..21); a bare acknowledgement or anything else leaves
// it unanswered, so the exchange fails instead of taking the tool's own
// values for the processor's. Every other frame may be answered by anything.
bool AnswersRequest(const FrameRecord& reply, const FrameRecord& sent);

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
