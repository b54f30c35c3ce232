// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reconnecting without losing work. When a link opens while the tool holds
// changes the processor has not acknowledged, the read-back is held
// (HeldReadBack) and the user chooses whose values count:
//
// - SendMine: the tool's values win. The image takes the processor's values
//   as after any read-back, then the tool's tuning is switched in through a
//   TuningSwitch, so only the differing frames are sent, the links and the
//   scene ahead of the channels. Each frame the processor acknowledges
//   confirms its bytes; until then its parameter is pending.
// - UseProcessor: the tool takes the read-back, exactly as if it had not been
//   held; nothing is pending afterwards.
//
// Bytes the change detection never sends (the mode's name, the mode number
// in SystemBlock, the passwords, reserved bytes) are the processor's after
// either choice: the tool could not make the processor take its own.
//
// Window thread (or whoever drives the connect flow); every function takes
// linkLock itself.

#include <optional>
#include <vector>

#include "image/ParameterDifference.h"
#include "link/Command.h"
#include "link/PendingChanges.h"
#include "session/TuningSwitch.h"

namespace orv {

enum class ReconnectChoice { SendMine, UseProcessor };

// Arms the hold when the image has changes the processor has not
// acknowledged; true when it did. Called before the read-back is queued.
bool HoldReadBackIfUnsent(Command& link);

struct ReconnectQuestion {
    // The tool's changes the processor had not acknowledged, by name, those
    // of a scene not in use with their scene.
    std::vector<PendingParameter> unsent;
    // Every parameter the tool (A) and the processor (B) disagree on, the
    // output channels of all three output scenes among them.
    std::vector<ParameterDifference> differences;
    // The output scene whose set the tool shows and sends (1..3).
    int sceneInUse = 1;
};

// What to ask once the held read-back is complete; nothing when no complete
// read-back is held (the link closed in between, or it was never armed).
std::optional<ReconnectQuestion> HeldQuestion(Command& link);

// Carries out the choice on a complete held read-back and ends the hold;
// false (and nothing changed) when none is held. SendMine starts
// `switcher`; UseProcessor posts SystemReceived and RefreshAll as a read-back
// does and forgets a tuning `switcher` was interrupted in.
bool ResolveHeldReadBack(Command& link, ReconnectChoice choice, TuningSwitch& switcher);

}  // namespace orv
