// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which edits the processor has not acknowledged yet. The image keeps a
// confirmed copy of the mode and the system block (ConfirmedMode,
// ConfirmedSystem): a read-back fills it with the processor's values, and the
// accepted reply to a change frame or to the write of the whole mode writes
// the bytes that frame carried. A refused or unanswered frame confirms
// nothing, so its parameter stays pending even though the change detection
// counts it as sent.

#include <cstddef>
#include <string>
#include <vector>

#include "link/frame/FrameRecord.h"
#include "link/LinkError.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv {

// Called with the send record when the processor accepted its frame (before
// the record is cleared), under linkLock.
void ConfirmAnswered(ParameterImage& image, const FrameRecord& sent);

// The named parameters whose CurrentMode / SystemBlock value differs from
// the processor's acknowledged one, in the order of the name table. Output
// channels are those of the effective scene. A follower of a link that is set
// never counts: the processor copies its leader, which counts for both.
std::vector<const ParameterEntry*> PendingParameters(const ParameterImage& image);

// "music-a.eq.3.gain, out-2.delay, ... and 12 more": the first `shown` names
// and, in the user's language, how many are left out. Names only: a value
// never appears.
std::string PendingNameList(const std::vector<const ParameterEntry*>& pending, bool chinese,
                            std::size_t shown = 10);

// The message of a link that closed, followed by what had not reached the
// processor ("3 changes had not reached the processor: ...", the first ten
// names and how many more); the message alone when nothing was waiting.
LinkMessage WithChangesNotSent(LinkMessage message,
                               const std::vector<const ParameterEntry*>& pending);

}  // namespace orv
