// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "show FILE [--json]": the content of a mode file or an all-modes file, for
// people or as one JSON document.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand ShowCommand();

}  // namespace orv::cli
