// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/HomeAssistantDiscovery.h"

#include <algorithm>
#include <charconv>

#include "cli/agent/LevelReport.h"
#include "image/ParameterNames.h"

namespace orv::cli {
namespace {

// Builds the retained MQTT discovery messages that make a room appear as one device with number,
// switch, select and sensor entities. DiscoveryMessages walks the name lists and the meters,
// starts each configuration from Entity, adds the fields of its component and files the result
// under the path Topic gives. Number ranges come from the parameter table through NumberOf, which
// formats a raw value as the GUI does and reads the number back. The topics and value templates
// have to match what the room agent publishes and subscribes to.
double NumberOf(const ParameterRow& entry, int raw) {
    const std::string text = FormatParameterValue(entry, raw);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// An object id may not hold dots, so system.gain.vod becomes system-gain-vod; the state and
// command topics keep the dotted name, which is the one the set command looks up.
std::string ObjectId(std::string name) {
    std::replace(name.begin(), name.end(), '.', '-');
    return name;
}

Json Device(const mqtt::RoomTopics& topics) {
    Json device = Json::object();
    // Each entity of a room repeats this identifier, and the server groups them into one device by
    // it.
    device["identifiers"] = Json::array({"orv-" + topics.room});
    device["name"] = "Orv " + topics.room;
    device["model"] = "Audio processor";
    return device;
}

Json Entity(const mqtt::RoomTopics& topics, const std::string& object, const std::string& name) {
    Json config = Json::object();
    config["name"] = name;
    // The server recognises an entity by its unique_id, so a change to this scheme would create
    // new entities beside the old ones.
    config["unique_id"] = "orv-" + topics.room + "-" + object;
    config["object_id"] = "orv_" + topics.room + "_" + object;
    config["availability_topic"] = topics.Status();
    config["payload_available"] = std::string(mqtt::kOnline);
    config["payload_not_available"] = std::string(mqtt::kOffline);
    config["device"] = Device(topics);
    return config;
}

// With prefix homeassistant and room hall, the master music slider lands on
// homeassistant/number/orv-hall/master-music/config.
std::string Topic(const std::string& prefix, const char* component, const mqtt::RoomTopics& topics,
                  const std::string& object) {
    return prefix + "/" + component + "/orv-" + topics.room + "/" + object + "/config";
}

std::string Dump(const Json& config) {
    // Bytes that are not UTF-8 become U+FFFD; the default handler would throw on them.
    return config.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

const std::vector<std::string>& DiscoveredNumbers() {
    static const std::vector<std::string> names = {
        "master.music",   "master.mic",      "master.effect",   "mic-a.level",
        "mic-b.level",    "echo-a.volume",   "echo-b.volume",   "reverb.volume",
        "system.gain.vod", "system.gain.bgm", "system.gain.coax", "system.gain.opti",
    };
    return names;
}

const std::vector<std::string>& DiscoveredSwitches() {
    static const std::vector<std::string> names = {
        "master.music.mute", "master.mic.mute", "master.effect.mute",
        "out-0.mute", "out-1.mute", "out-2.mute", "out-3.mute",
        "out-4.mute", "out-5.mute", "out-6.mute", "out-7.mute",
    };
    return names;
}

std::vector<DiscoveryMessage> DiscoveryMessages(const std::string& prefix,
                                                const mqtt::RoomTopics& topics,
                                                const std::vector<std::string>& modes) {
    std::vector<DiscoveryMessage> messages;
    for (const std::string& name : DiscoveredNumbers()) {
        const ParameterRow* entry = FindParameter(name);
        if (!entry) continue;
        const std::string object = ObjectId(name);
        Json config = Entity(topics, object, name);
        config["state_topic"] = topics.State(name);
        config["value_template"] = "{{ value_json.value }}";
        config["command_topic"] = topics.Base() + "/set/" + name;
        const double low = NumberOf(*entry, entry->rawMin);
        const double high = NumberOf(*entry, entry->rawMax);
        // low belongs to rawMin and is the larger value when the shown number falls as raw rises,
        // so the two are sorted here.
        config["min"] = std::min(low, high);
        config["max"] = std::max(low, high);
        // If rawMin shows -60.0 and rawMin + rawStep shows -59.5, the step is 0.5; abs covers a
        // falling scale.
        config["step"] = std::abs(NumberOf(*entry, entry->rawMin + entry->rawStep) - low);
        if (!entry->unit.empty()) config["unit_of_measurement"] = entry->unit;
        config["mode"] = "slider";
        messages.push_back({Topic(prefix, "number", topics, object), Dump(config)});
    }
    for (const std::string& name : DiscoveredSwitches()) {
        const std::string object = ObjectId(name);
        Json config = Entity(topics, object, name);
        config["state_topic"] = topics.State(name);
        config["value_template"] = "{{ value_json.value }}";
        config["command_topic"] = topics.Base() + "/set/" + name;
        config["payload_on"] = "ON";
        config["payload_off"] = "OFF";
        config["state_on"] = "ON";
        config["state_off"] = "OFF";
        config["icon"] = "mdi:volume-off";
        messages.push_back({Topic(prefix, "switch", topics, object), Dump(config)});
    }
    {
        Json config = Entity(topics, "mode", "mode");
        config["state_topic"] = topics.State("mode");
        config["value_template"] = "{{ value_json.value }}";
        config["command_topic"] = topics.Base() + "/set/mode";
        // A choice comes back as the option text, such as 3:Party, and ModeOf keeps the part
        // before the colon.
        config["options"] = modes;
        messages.push_back({Topic(prefix, "select", topics, "mode"), Dump(config)});
    }
    for (std::string_view meter : kMeterNames) {
        const std::string object = "level-" + std::string(meter);
        Json config = Entity(topics, object, "level " + std::string(meter));
        config["state_topic"] = topics.Levels();
        // The meters share one topic. Brackets are needed because value_json.music-l would read as
        // a subtraction.
        config["value_template"] = "{{ value_json['" + std::string(meter) + "'].level }}";
        config["state_class"] = "measurement";
        config["icon"] = "mdi:equalizer";
        messages.push_back({Topic(prefix, "sensor", topics, object), Dump(config)});
    }
    return messages;
}

}  // namespace orv::cli
