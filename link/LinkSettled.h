// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When is the work handed to the link done? The link never rests (it polls the
// levels when nothing changed), so "done" is a state, not an event: nothing is
// queued, the change detection would find nothing to send but a level poll,
// and the frame in flight, if any, is such a poll, so every other frame was
// written and acknowledged, the pauses after it included. Tools that end
// when their work has reached the processor (orv-cli) wait for this instead
// of sleeping.

#include "link/Command.h"

namespace orv {

// True when CurrentMode or SystemBlock holds a difference to its sent copy
// that NextChange would turn into a frame (the same items, the same rules,
// the output set of EffectiveScene). Builds and changes nothing. Takes linkLock.
bool HasUnsentChange(Command& link);

// True when the open link has nothing left to send or to have acknowledged
// but level polls (see above). False on a closed link. Takes linkLock.
//
// A link that fails reports Notice::LinkFailed before it gives up its frame in
// flight, under the same lock, so a caller that sees true and then finds no
// such notice knows the work arrived.
bool LinkSettled(Command& link);

}  // namespace orv
