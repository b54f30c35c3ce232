// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fleet commands: one command for every room of a venue, through the broker
// the rooms' agents are on.
//
//   orv-cli --broker URL --rooms GLOB [--user U --password-file F --ca FILE
//           --timeout S] COMMAND ARGS...
//
// COMMAND is get NAME..., set NAME=VALUE..., push FILE, pull OUT (one file
// per room: OUT with {room} replaced, or the room's name added before the
// extension), diff FILE.dia, or apply FILE.dia --only PATTERN... The rooms
// are those whose status topic the broker holds and whose name GLOB matches;
// each online room gets the command with one id for the whole run, sent
// again after a reconnect or when no answer came for a while (the agents
// carry an id out once). One line per room, in the rooms' order: "ROOM  ok
// ...", "ROOM  error  WHY", "ROOM  offline", "ROOM  no answer in S s". The
// exit code is the worst of the rooms': 0 all ok, 1 an error, 2 a room
// offline or silent, 64 usage.

#include <string>
#include <vector>

#include "cli/CliCommand.h"

namespace orv::cli {

// True when the command line starts with the fleet options (--broker ...).
bool IsFleetCommandLine(const std::vector<std::string>& args);
int RunFleetCommand(const std::vector<std::string>& args, CliStreams& io);
// The help text of the fleet options, for orv-cli --help.
std::string FleetHelp();

}  // namespace orv::cli
