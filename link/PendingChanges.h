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

// One parameter the processor has not acknowledged. `scene` is 0 for a field
// outside the output sets and for a field of the set in use (EffectiveScene);
// 1..3 for a field of another scene's set, which the change detection sends
// only once that scene is chosen (after its CmdOutputScene).
struct PendingParameter {
    const ParameterRow* entry = nullptr;
    int scene = 0;

    bool operator==(const PendingParameter&) const = default;
};

// The named parameters whose CurrentMode / SystemBlock value differs from
// the processor's acknowledged one: those outside the output sets and of the
// set in use in the order of the name table, then the output channels of the
// other scenes' sets, scene by scene. Edits of a scene not in use count as
// well, so that a reconnect asks about them rather than reading over them. A
// follower of a link that is set never counts: the processor copies its
// leader, which counts for both.
std::vector<PendingParameter> PendingParameters(const ParameterImage& image);

// How many of `pending` lie in the set of `scene` (1..3) not in use.
std::size_t PendingInScene(const std::vector<PendingParameter>& pending, int scene);

// The scene's name as the output page shows it: "Sing", "Disco", "Decode".
std::string OutputSceneName(int scene, bool chinese);

// "music-a.eq.3.gain, out-2.delay (scene Disco), ... and 12 more": the first
// `shown` names, each of a scene not in use with its scene, and, in the
// user's language, how many are left out. Names only: a value never appears.
std::string PendingNameList(const std::vector<PendingParameter>& pending, bool chinese,
                            std::size_t shown = 10);

// The message of a link that closed, followed by what had not reached the
// processor ("3 changes had not reached the processor: ...", the first ten
// names and how many more); the message alone when nothing was waiting.
LinkMessage WithChangesNotSent(LinkMessage message, const std::vector<PendingParameter>& pending);

}  // namespace orv
