// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replies of the commands an agent carried out, by command id, so that a
// command the broker delivers again (QoS 1 redelivers after a lost
// acknowledgement; a fleet client sends again after a reconnect) is answered
// again but never carried out twice. The oldest replies are forgotten past
// `capacity`.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace orv::cli {

class ReplyMemory {
public:
    explicit ReplyMemory(std::size_t capacity = 4096) : capacity_(capacity) {}

    std::optional<std::string> Find(const std::string& id) const {
        const auto it = replies_.find(id);
        if (it == replies_.end()) return std::nullopt;
        return it->second;
    }
    void Remember(const std::string& id, std::string reply) {
        if (replies_.emplace(id, std::move(reply)).second) order_.push_back(id);
        while (order_.size() > capacity_) {
            replies_.erase(order_.front());
            order_.pop_front();
        }
    }

private:
    std::size_t capacity_;
    std::unordered_map<std::string, std::string> replies_;
    std::deque<std::string> order_;
};

}  // namespace orv::cli
