#pragma once
// What a checked data reply (anything but an acknowledgement) changes in the
// parameter image, and the notice it posts.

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

}  // namespace orv
