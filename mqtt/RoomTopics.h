// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topics of one room on the broker, all under "orv/ROOM/":
//   status         "online" / "offline", retained (the will says offline)
//   state/NAME     one parameter, retained: {"value": ..., "raw": ...}
//   levels         the level meters, at most five times a second
//   cmd            commands to the room's agent: {"id": ..., "op": ...}
//   reply/ID       the answer to the command with that id
// A room name and a command id become parts of topic names (and of client
// ids, systemd instances and discovery ids), so both are kept to letters,
// digits, '-', '_' and '.', which no topic level, wildcard or path can
// misread.

#include <string>
#include <string_view>

namespace orv::mqtt {

inline constexpr std::string_view kTopicRoot = "orv";

// True for 1..64 characters of A-Z a-z 0-9 - _ . (and not "." or "..").
bool IsPlainName(std::string_view name);

struct RoomTopics {
    std::string room;

    std::string Base() const { return std::string(kTopicRoot) + "/" + room; }
    std::string Status() const { return Base() + "/status"; }
    std::string State(std::string_view name) const { return Base() + "/state/" + std::string(name); }
    std::string Levels() const { return Base() + "/levels"; }
    std::string Commands() const { return Base() + "/cmd"; }
    std::string Reply(std::string_view id) const { return Base() + "/reply/" + std::string(id); }
    // Where the answer goes to a command that names no usable id.
    std::string ReplyWithoutId() const { return Base() + "/reply"; }
};

// The room of a topic "orv/ROOM/...", or empty.
std::string RoomOfTopic(std::string_view topic);

inline constexpr std::string_view kOnline = "online";
inline constexpr std::string_view kOffline = "offline";

}  // namespace orv::mqtt
