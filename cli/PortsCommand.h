// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ports": the connect candidates in the order a connect tries them.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand PortsCommand();

}  // namespace orv::cli
