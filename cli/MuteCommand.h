// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "mute [--port PORT]... music|mic|effect|out-N on|off": a master mute or an
// output channel's mute.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand MuteCommand();

}  // namespace orv::cli
