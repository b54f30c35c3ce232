// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "agent --port PORT --broker URL --room NAME": one processor kept on line
// for one room of an MQTT broker (RoomAgent).

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand AgentCommand();

}  // namespace orv::cli
