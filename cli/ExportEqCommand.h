// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "export-eq FILE.dia --channel NAME [--format apo|autoeq|rew]": the EQ of one
// channel of a mode file as parametric-EQ text on standard output.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand ExportEqCommand();

}  // namespace orv::cli
