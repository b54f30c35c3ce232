// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt/MqttClient.h"

#include <mosquitto.h>

#include <mutex>

namespace orv::mqtt {
namespace {

void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

MqttClient::MqttClient(ClientOptions options) : options_(std::move(options)) {
    InitLibraryOnce();
}

MqttClient::~MqttClient() {
    Stop();
    if (handle_) mosquitto_destroy(handle_);
}

bool MqttClient::Start(std::string& error) {
    handle_ = mosquitto_new(options_.clientId.c_str(), !options_.keepSession, this);
    if (!handle_) {
        error = "cannot make an MQTT client";
        return false;
    }
    mosquitto_int_option(handle_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // A command and its answer are small packets each way: without this,
    // Nagle's algorithm and delayed acknowledgements hold each one back.
    mosquitto_int_option(handle_, MOSQ_OPT_TCP_NODELAY, 1);
    if (!options_.user.empty() &&
        mosquitto_username_pw_set(handle_, options_.user.c_str(),
                                  options_.password.empty() ? nullptr
                                                            : options_.password.c_str()) !=
            MOSQ_ERR_SUCCESS) {
        error = "the broker user is not accepted";
        return false;
    }
    if (options_.broker.tls) {
        const int rc = mosquitto_tls_set(handle_,
                                         options_.caFile.empty() ? nullptr : options_.caFile.c_str(),
                                         options_.caFile.empty() ? "/etc/ssl/certs" : nullptr,
                                         nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            error = "TLS cannot be set up with the CA file '" + options_.caFile +
                    "': " + mosquitto_strerror(rc);
            return false;
        }
        // The broker's name is checked against its certificate.
        mosquitto_tls_insecure_set(handle_, false);
    } else if (!options_.caFile.empty()) {
        error = "--ca goes with an mqtts:// broker";
        return false;
    }
    if (!options_.willTopic.empty() &&
        mosquitto_will_set(handle_, options_.willTopic.c_str(),
                           static_cast<int>(options_.willPayload.size()),
                           options_.willPayload.data(), 1, options_.willRetained) !=
            MOSQ_ERR_SUCCESS) {
        error = "the last will is not accepted";
        return false;
    }
    mosquitto_reconnect_delay_set(handle_, 1, options_.maxReconnectDelaySeconds, true);
    mosquitto_connect_callback_set(handle_, &MqttClient::OnConnect);
    mosquitto_disconnect_callback_set(handle_, &MqttClient::OnDisconnect);
    mosquitto_message_callback_set(handle_, &MqttClient::OnMessage);
    mosquitto_publish_callback_set(handle_, &MqttClient::OnPublish);
    // A broker that is not there yet is no error: the network thread keeps
    // trying.
    const int rc = mosquitto_connect_async(handle_, options_.broker.host.c_str(),
                                           options_.broker.port, options_.keepAliveSeconds);
    if (rc == MOSQ_ERR_INVAL) {
        error = "the broker address is not accepted";
        return false;
    }
    if (mosquitto_loop_start(handle_) != MOSQ_ERR_SUCCESS) {
        error = "cannot start the MQTT network thread";
        return false;
    }
    started_ = true;
    return true;
}

void MqttClient::Stop(const std::string& goodbyeTopic, const std::string& goodbyePayload) {
    if (!started_) return;
    started_ = false;
    const bool connected = Connected();
    if (!goodbyeTopic.empty() && connected) {
        // The goodbye may wait behind other QoS 1 messages in flight, and a
        // clean disconnect ahead of it would leave the last retained word
        // standing with no will sent: the disconnect waits for its
        // acknowledgement. Without one in time the connection is dropped
        // instead, and the broker sends the will, which says the same.
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        int mid = 0;
        const int rc =
            mosquitto_publish(handle_, &mid, goodbyeTopic.c_str(),
                              static_cast<int>(goodbyePayload.size()), goodbyePayload.data(), 1, true);
        std::unique_lock lock(mutex_);
        const bool acknowledged =
            rc == MOSQ_ERR_SUCCESS &&
            changed_.wait_for(lock, std::chrono::seconds(5), [&] { return acknowledged_.count(mid) != 0; });
        lock.unlock();
        if (!acknowledged) {
            mosquitto_loop_stop(handle_, true);
            return;
        }
    }
    mosquitto_disconnect(handle_);
    // Connected, the network thread sends what is queued, then ends;
    // otherwise it may sleep out a reconnect pause of up to
    // maxReconnectDelay, so it is cancelled.
    mosquitto_loop_stop(handle_, !connected);
}

bool MqttClient::Publish(const std::string& topic, const std::string& payload, int qos,
                         bool retain) {
    const int rc = mosquitto_publish(handle_, nullptr, topic.c_str(),
                                     static_cast<int>(payload.size()), payload.data(), qos, retain);
    return rc == MOSQ_ERR_SUCCESS || (rc == MOSQ_ERR_NO_CONN && qos > 0);
}

void MqttClient::Subscribe(const std::string& pattern, int qos) {
    bool now = false;
    {
        std::lock_guard lock(mutex_);
        subscriptions_.emplace_back(pattern, qos);
        now = connected_;
    }
    if (now) mosquitto_subscribe(handle_, nullptr, pattern.c_str(), qos);
}

std::optional<Message> MqttClient::Take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, wait, [&] { return !inbox_.empty(); })) return std::nullopt;
    Message message = std::move(inbox_.front());
    inbox_.pop_front();
    return message;
}

bool MqttClient::Connected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

std::uint64_t MqttClient::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool MqttClient::WaitConnected(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, wait, [&] { return connected_; });
}

std::string MqttClient::RefusalReason() const {
    std::lock_guard lock(mutex_);
    return refusal_;
}

void MqttClient::OnConnect(mosquitto* m, void* self, int rc) {
    auto* client = static_cast<MqttClient*>(self);
    std::vector<std::pair<std::string, int>> subscriptions;
    {
        std::lock_guard lock(client->mutex_);
        if (rc != 0) {
            client->refusal_ = mosquitto_connack_string(rc);
            return;
        }
        client->refusal_.clear();
        subscriptions = client->subscriptions_;
    }
    // Subscribed before anyone learns of the connection: a caller that
    // publishes a command once connected hears its reply.
    for (const auto& [pattern, qos] : subscriptions)
        mosquitto_subscribe(m, nullptr, pattern.c_str(), qos);
    {
        std::lock_guard lock(client->mutex_);
        client->connected_ = true;
        ++client->connections_;
    }
    client->changed_.notify_all();
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int) {
    auto* client = static_cast<MqttClient*>(self);
    std::lock_guard lock(client->mutex_);
    client->connected_ = false;
}

void MqttClient::OnPublish(mosquitto*, void* self, int mid) {
    auto* client = static_cast<MqttClient*>(self);
    {
        std::lock_guard lock(client->mutex_);
        // Only the goodbye's acknowledgement is waited for: ids are kept
        // from the moment the goodbye is about to go.
        if (client->stopping_) client->acknowledged_.insert(mid);
    }
    client->changed_.notify_all();
}

void MqttClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto* client = static_cast<MqttClient*>(self);
    Message m;
    m.topic = message->topic ? message->topic : "";
    if (message->payloadlen > 0)
        m.payload.assign(static_cast<const char*>(message->payload),
                         static_cast<std::size_t>(message->payloadlen));
    m.retained = message->retain;
    {
        std::lock_guard lock(client->mutex_);
        client->inbox_.push_back(std::move(m));
    }
    client->changed_.notify_all();
}

}  // namespace orv::mqtt
