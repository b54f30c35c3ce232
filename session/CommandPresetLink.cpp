// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/CommandPresetLink.h"

#include "link/BulkTransfer.h"

namespace orv {

// Forwards to the link's free functions; the orv:: prefix is needed because the members hide those
// names.
void CommandPresetLink::SendCommand(std::uint8_t code, int argument) {
    orv::SendCommand(link_, code, argument, owner_);
}

void CommandPresetLink::ArmProgress() {
    orv::ArmProgress(link_);
}

}  // namespace orv
