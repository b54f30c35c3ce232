// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the agent tests share: an agent process (orv-cli agent) on an
// in-process virtual processor, and a watcher that follows topics of the
// broker the way a dashboard does.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/ChildProcess.h"
#include "agent/MosquittoBroker.h"
#include "mqtt/Base64.h"
#include "mqtt/MqttClient.h"
#include "support/ProcessorLine.h"
#include "support/ScratchFolder.h"

namespace orv::testing {

using Json = nlohmann::json;
using std::chrono::milliseconds;

// The link's delays divided by this in the agents the tests start.
inline constexpr const char* kAgentPacing = "ORV_PACING_SCALE=10";

// One room: a virtual processor and the agent that keeps it on line.
class Room {
public:
    Room(std::string name, const FaultPlan& plan = {},
         const std::function<void(VirtualProcessor&)>& setup = {})
        : name_(std::move(name)), line_(std::make_unique<test::ProcessorLine>(plan, setup)) {}

    // `extra`: more agent options (--user, --password-file, --ca ...).
    // `pacing`: the ORV_PACING_SCALE entry the agent runs with.
    bool StartAgent(const std::string& url, const std::vector<std::string>& extra = {},
                    const std::string& pacing = kAgentPacing) {
        std::vector<std::string> args = {"agent", "--port", line_->Path(), "--broker", url,
                                         "--room", name_};
        args.insert(args.end(), extra.begin(), extra.end());
        return agent_.Start(CliPath(), args, scratch_ / "agent.log", {pacing});
    }
    const std::string& Name() const { return name_; }
    test::ProcessorLine& Line() { return *line_; }
    ChildProcess& Agent() { return agent_; }
    std::string Log() const { return Slurp(scratch_ / "agent.log"); }

private:
    std::string name_;
    ScratchFolder scratch_{"orv-room-"};
    std::unique_ptr<test::ProcessorLine> line_;
    ChildProcess agent_;
};

// A client of the broker that remembers the last payload of every topic it
// has seen and every message in order.
class TopicWatcher {
public:
    TopicWatcher(const std::string& url, const std::vector<std::string>& patterns,
                 const std::string& user = {}, const std::string& password = {},
                 const std::string& ca = {}) {
        std::string error;
        mqtt::ClientOptions options;
        const std::optional<mqtt::BrokerUrl> broker = mqtt::BrokerUrl::Parse(url, error);
        if (broker) options.broker = *broker;
        static int counter = 0;
        options.clientId = "orv-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        options.user = user;
        options.password = password;
        options.caFile = ca;
        options.maxReconnectDelaySeconds = 2;
        client_ = std::make_unique<mqtt::MqttClient>(options);
        for (const std::string& p : patterns) client_->Subscribe(p, 1);
        started_ = broker && client_->Start(error);
    }

    mqtt::MqttClient& Client() { return *client_; }
    bool Connected(milliseconds wait = milliseconds(20000)) {
        return started_ && client_->WaitConnected(wait);
    }

    // Takes messages until `done` holds for what was seen, at most `bound`
    // (far above any real wait: it only turns a hang into a failure).
    bool WaitFor(const std::function<bool()>& done, milliseconds bound = milliseconds(60000)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (auto m = client_->Take(milliseconds(50))) Note(*m);
        }
        return true;
    }
    // Until the topic's last payload satisfies `ok`.
    bool WaitTopic(const std::string& topic, const std::function<bool(const std::string&)>& ok,
                   milliseconds bound = milliseconds(60000)) {
        return WaitFor(
            [&] {
                const auto it = last_.find(topic);
                return it != last_.end() && ok(it->second);
            },
            bound);
    }
    bool WaitPayload(const std::string& topic, const std::string& payload,
                     milliseconds bound = milliseconds(60000)) {
        return WaitTopic(topic, [&](const std::string& p) { return p == payload; }, bound);
    }
    // The last JSON payload of a topic (null when none came).
    Json Last(const std::string& topic) const {
        const auto it = last_.find(topic);
        if (it == last_.end()) return Json();
        return Json::parse(it->second, nullptr, false);
    }
    bool Seen(const std::string& topic) const { return last_.count(topic) != 0; }
    void Forget(const std::string& topic) { last_.erase(topic); }
    const std::vector<mqtt::Message>& Messages() const { return messages_; }
    const std::map<std::string, std::string>& LastPayloads() const { return last_; }

    // Publishes a command and waits for its reply.
    Json Command(const std::string& room, Json command, milliseconds bound = milliseconds(60000)) {
        const std::string id = command["id"].get<std::string>();
        const std::string reply = "orv/" + room + "/reply/" + id;
        last_.erase(reply);
        client_->Publish("orv/" + room + "/cmd", command.dump(), 1, false);
        if (!WaitFor([&] { return Seen(reply); }, bound)) return Json();
        return Last(reply);
    }

    // The bytes of a file pulled through the agent ("dia" or "dat").
    std::vector<std::uint8_t> Pull(const std::string& room, const std::string& kind,
                                   const std::string& id) {
        const Json reply = Command(room, {{"id", id}, {"op", "pull"}, {"kind", kind}});
        if (reply["ok"] != true) return {};
        return mqtt::DecodeBase64(reply["file"].get<std::string>()).value_or(
            std::vector<std::uint8_t>());
    }

private:
    void Note(const mqtt::Message& m) {
        last_[m.topic] = m.payload;
        messages_.push_back(m);
    }

    std::unique_ptr<mqtt::MqttClient> client_;
    bool started_ = false;
    std::map<std::string, std::string> last_;
    std::vector<mqtt::Message> messages_;
};

}  // namespace orv::testing
