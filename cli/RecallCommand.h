// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "recall [--port PORT]... N": the system page's recall of a device mode.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand RecallCommand();

}  // namespace orv::cli
