// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "set [--port PORT]... NAME=VALUE..." and "set FILE NAME=VALUE...": values
// written into the processor like a GUI edit, or into a mode file.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand SetCommand();

}  // namespace orv::cli
