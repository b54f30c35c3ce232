// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "volume [--port PORT]... music|mic|effect LEVEL": a master volume, as the
// master bar's slider sets it.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand VolumeCommand();

}  // namespace orv::cli
