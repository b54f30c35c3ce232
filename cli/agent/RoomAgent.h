// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// orv-cli agent: one processor kept on line for one room of the broker.
//
// The agent holds the link to the processor open and, on the broker under
// orv/ROOM/ (mqtt/RoomTopics): publishes every named parameter retained
// after the read-back and whenever it changes (from a command or from what
// the processor sent back), the level meters at most five times a second,
// "online" on the status topic while the processor answers ("offline", the
// broker's last will, otherwise), and carries out the commands of the cmd
// topic (RoomCommands), each id at most once, answering on reply/ID. While
// nothing else happens it reads the current mode and the system block back
// at most every 30 s, so a change made on the processor's own panel reaches
// the broker too. A processor that goes away is tried again after 1 s,
// doubling to 30 s; the broker is tried again likewise by the MQTT client.
//
// ORV_PACING_SCALE divides the idle read-back's interval and the processor's
// back-off as it divides the link's delays (tests); the levels' five a second
// stay.

#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"

namespace orv::cli {

struct AgentOptions {
    std::vector<std::string> ports;
    std::string broker;  // mqtt://host:port or mqtts://host:port
    std::string room;
    std::string user;
    std::optional<std::string> passwordFile;
    std::optional<std::string> caFile;
    std::string discoveryPrefix = "homeassistant";
    bool discovery = true;
};

// Runs until SIGINT or SIGTERM (exit code 0), or returns at once for what no
// retry can mend (a bad URL, an unreadable password or CA file: kExitUsage
// or kExitFailure).
int RunRoomAgent(const AgentOptions& options, CliStreams& io);

}  // namespace orv::cli
