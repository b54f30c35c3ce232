// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "store [--port PORT]... N NAME": the system page's store of the current
// mode as device mode N.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand StoreCommand();

}  // namespace orv::cli
