// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "diff A B": the parameters in which two tunings differ (mode files, stored
// modes of all-modes files, the processor), by name, with both values as the
// GUI shows them; exit code 0 when they are the same and 1 when they differ.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand DiffCommand();

}  // namespace orv::cli
