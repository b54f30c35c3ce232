// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "push [--port PORT]... IN": a mode file or an all-modes file loaded into the
// processor as the GUI loads a file while connected.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand PushCommand();

}  // namespace orv::cli
