// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt/RoomTopics.h"

#include <algorithm>

namespace orv::mqtt {

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

std::string RoomOfTopic(std::string_view topic) {
    const std::string root = std::string(kTopicRoot) + "/";
    if (topic.substr(0, root.size()) != root) return {};
    topic.remove_prefix(root.size());
    const std::size_t slash = topic.find('/');
    return std::string(topic.substr(0, slash));
}

}  // namespace orv::mqtt
