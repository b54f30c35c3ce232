// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MQTT discovery for a home-automation server that reads
// PREFIX/COMPONENT/NODE/OBJECT/config: each room becomes one device with
//   numbers   the three master volumes, the mic levels, the echo and reverb
//             volumes and the music input gains;
//   switches  the master mutes and the output mutes;
//   a select  the device modes by number and name (a choice recalls it);
//   sensors   the twelve level meters;
// all available while orv/ROOM/status says online. Numbers, switches and the
// select send plain values to orv/ROOM/set/NAME (and orv/ROOM/set/mode),
// which the agent takes as a set (a recall) without a reply.

#include <string>
#include <vector>

#include "cli/JsonOutput.h"
#include "mqtt/RoomTopics.h"

namespace orv::cli {

struct DiscoveryMessage {
    std::string topic;
    std::string payload;  // retained
};

// The parameters a home-automation server gets as entities.
const std::vector<std::string>& DiscoveredNumbers();
const std::vector<std::string>& DiscoveredSwitches();

// Every configuration message of a room. `modes`: the 21 device modes as the
// select shows them ("3:Party").
std::vector<DiscoveryMessage> DiscoveryMessages(const std::string& prefix,
                                                const mqtt::RoomTopics& topics,
                                                const std::vector<std::string>& modes);

}  // namespace orv::cli
