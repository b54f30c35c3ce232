// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to the broker, over libmosquitto and its network thread.
// The connection is made and kept in the background: a broker that is not
// there yet or goes away is tried again with a growing pause (1 s doubling to
// `maxReconnectDelay`), every subscription is renewed on each connect, and
// messages that arrive wait in a queue until the owner's thread takes them.
// Publish and Subscribe may be called from any thread, connected or not.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "mqtt/BrokerUrl.h"

struct mosquitto;
struct mosquitto_message;

namespace orv::mqtt {

struct Message {
    std::string topic;
    std::string payload;
    bool retained = false;
};

struct ClientOptions {
    BrokerUrl broker;
    std::string clientId;
    // A session the broker keeps across disconnects (the subscriptions and
    // QoS 1 messages queued for it), or a fresh one on every connect.
    bool keepSession = false;
    std::string user;      // empty: none
    std::string password;  // only with a user
    std::string caFile;    // for mqtts://: the CA that signed the broker's certificate
    // The last will: published by the broker when the connection is lost
    // without a goodbye. Empty topic: none.
    std::string willTopic;
    std::string willPayload;
    bool willRetained = true;
    int keepAliveSeconds = 15;
    unsigned maxReconnectDelaySeconds = 30;
};

class MqttClient {
public:
    explicit MqttClient(ClientOptions options);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Starts connecting in the background. False (with `error`) only for
    // what no retry can mend: bad options, an unreadable CA file.
    bool Start(std::string& error);
    // Publishes the goodbye (if any) and disconnects cleanly, so the will is
    // not sent; waits for the network thread to end.
    void Stop(const std::string& goodbyeTopic = {}, const std::string& goodbyePayload = {});

    // QoS 0 or 1. False when the library refused the message outright (it
    // keeps QoS 1 messages it could not send yet and sends them on reconnect).
    bool Publish(const std::string& topic, const std::string& payload, int qos, bool retain);
    // Remembered and renewed on every connect.
    void Subscribe(const std::string& pattern, int qos);

    // The oldest message not taken yet, waiting up to `wait` for one.
    std::optional<Message> Take(std::chrono::milliseconds wait);
    bool Connected() const;
    // Counts the connections made so far: a change means a (re)connect.
    std::uint64_t Connections() const;
    // Waits until connected, at most `wait`.
    bool WaitConnected(std::chrono::milliseconds wait);
    // Why the broker refused the last connect (a wrong password ...), or
    // empty.
    std::string RefusalReason() const;

private:
    static void OnConnect(mosquitto* m, void* self, int rc);
    static void OnDisconnect(mosquitto* m, void* self, int rc);
    static void OnMessage(mosquitto* m, void* self, const mosquitto_message* message);
    static void OnPublish(mosquitto* m, void* self, int mid);

    ClientOptions options_;
    mosquitto* handle_ = nullptr;
    bool started_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Message> inbox_;
    std::vector<std::pair<std::string, int>> subscriptions_;
    bool connected_ = false;
    std::uint64_t connections_ = 0;
    std::string refusal_;
    bool stopping_ = false;                 // Stop is sending the goodbye
    std::unordered_set<int> acknowledged_;  // message ids acknowledged since
};

}  // namespace orv::mqtt
