// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "names [PREFIX]": every parameter name with the values it accepts.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand NamesCommand();

}  // namespace orv::cli
