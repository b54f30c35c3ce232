#pragma once
// What a checked data reply (anything but an acknowledgement) changes in the
// parameter image, and the notice it posts.

#include "link/Command.h"

namespace orv {

// Applies the data reply in `reply` (a complete, checked frame) to the image;
// `sent` is the send record of the exchange (its index names the stored mode
// that was requested). Called by ParseReply on the worker thread under linkLock.
void HandleDataReply(Command& link, const FrameRecord& reply, const FrameRecord& sent);

}  // namespace orv
