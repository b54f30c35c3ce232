// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "pull [--port PORT]... OUT": the processor's current mode (OUT.dia) or all
// its stored modes (OUT.dat) saved as the GUI saves them.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand PullCommand();

}  // namespace orv::cli
