// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fleet/FleetCommand.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "image/ParameterNames.h"
#include "mqtt/Base64.h"
#include "mqtt/MqttClient.h"
#include "mqtt/RoomTopics.h"
#include "mqtt/SecretFile.h"
#include "presets/AtomicFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a room may take before its command is sent again (the agent
// answers an id it has seen with its first answer).
constexpr milliseconds kResendAfter{2000};

// What one run was asked to do: the options before the command word, then the command and its own
// arguments. ParseOptions fills it and the rest of the run only reads it. An empty broker or user
// stands for "not given"; rooms can't show that, because its default "*" is itself a valid answer.
struct FleetOptions {
    std::string broker;
    std::string rooms = "*";
    std::string user;
    std::optional<std::string> passwordFile;
    std::optional<std::string> caFile;
    int timeoutSeconds = 10;
    std::string command;
    // The words after the command, untouched, so apply's --only ends up here and is taken apart in
    // BuildCommand.
    std::vector<std::string> args;
};

// Returns the exit code, so a caller can print and set its code in one statement. The message may
// quote words from the command line, hence PrintableText.
int Usage(const std::string& message, CliStreams& io) {
    io.err << "orv-cli: " << PrintableText(message) << "\n"
           << "usage: orv-cli --broker URL --rooms GLOB [--user USER --password-file FILE]\n"
           << "               [--ca FILE] [--timeout S] COMMAND ARGUMENTS\n"
           << "Try 'orv-cli --help'.\n";
    return kExitUsage;
}

// Each option listed here takes a value, which lets ParseOptions fetch the value before it looks
// at which option it has. A new option needs an entry here and an assignment in the loop: without
// the entry it is refused as unknown, without the assignment it is silently dropped.
const std::set<std::string> kValueOptions = {"--broker",        "--rooms", "--user",
                                             "--password-file", "--ca",    "--timeout"};

// On nullopt the usage message is already out and code holds the exit code; on success code is
// left as it was. An option given twice keeps its last value.
std::optional<FleetOptions> ParseOptions(const std::vector<std::string>& args, CliStreams& io,
                                         int& code) {
    FleetOptions o;
    std::size_t i = 0;
    bool rooms = false;
    // i outlives the loop: it stops at the first word without a leading "--", and that word is the
    // command.
    for (; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) != 0) break;
        // Only the first '=' splits, so a value may contain more of them: "--user=a=b" gives
        // "a=b". "--user=" counts as an empty value and does not swallow the next word.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (kValueOptions.count(name) == 0) {
            code = Usage("unknown option '" + name + "' before the fleet command", io);
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                code = Usage(name + " needs a value", io);
                return std::nullopt;
            }
            // The next word is the value whatever it looks like, even if it starts with "--".
            value = args[++i];
        }
        if (name == "--broker") o.broker = *value;
        if (name == "--rooms") {
            o.rooms = *value;
            rooms = true;
        }
        if (name == "--user") o.user = *value;
        if (name == "--password-file") o.passwordFile = *value;
        if (name == "--ca") o.caFile = *value;
        if (name == "--timeout") {
            int seconds = 0;
            // from_chars stops at the first character that is no digit, so "10s" parses as 10 with
            // ptr short of the end; comparing ptr refuses it. A number too large for int comes
            // back in ec.
            const auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), seconds);
            if (ec != std::errc() || ptr != value->data() + value->size() || seconds < 1 ||
                seconds > 3600) {
                code = Usage("--timeout takes whole seconds 1..3600", io);
                return std::nullopt;
            }
            o.timeoutSeconds = seconds;
        }
    }
    if (o.broker.empty()) {
        code = Usage("the fleet commands need --broker URL", io);
        return std::nullopt;
    }
    // The default "*" would reach every room, so the option must be typed out; the flag tells a
    // typed '*' from the default.
    if (!rooms) {
        code = Usage("the fleet commands need --rooms GLOB ('*' for every room)", io);
        return std::nullopt;
    }
    if (o.passwordFile && o.user.empty()) {
        code = Usage("--password-file goes with --user", io);
        return std::nullopt;
    }
    if (i >= args.size()) {
        code = Usage("which command? (get, set, push, pull, diff, apply)", io);
        return std::nullopt;
    }
    o.command = args[i];
    o.args.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    return o;
}

// The command as the agents take it, without its id; nullopt after a usage
// message. Files are read whole here, before anything is sent.
std::optional<Json> BuildCommand(const FleetOptions& o, CliStreams& io, int& code) {
    Json command = Json::object();
    command["op"] = o.command;
    // Two failures with different codes: no argument is a usage error, a file that can't be read
    // is kExitFileError. The caller only has to pass the nullopt on.
    const auto needsFile = [&](const char* what) -> std::optional<PresetInput> {
        if (o.args.empty()) {
            code = Usage(o.command + " needs " + what, io);
            return std::nullopt;
        }
        std::optional<PresetInput> input = PresetInput::Read(o.args.front(), io);
        if (!input) code = kExitFileError;
        return input;
    };
    if (o.command == "get") {
        if (o.args.empty()) {
            code = Usage("get needs at least one NAME", io);
            return std::nullopt;
        }
        // A misspelt name ends the run here, before any connection, instead of coming back as an
        // error from each room.
        for (const std::string& name : o.args)
            if (!FindParameter(name)) {
                code = Usage("unknown parameter '" + name + "' (orv-cli names lists them)", io);
                return std::nullopt;
            }
        command["names"] = o.args;
    } else if (o.command == "set") {
        if (o.args.empty()) {
            code = Usage("set needs at least one NAME=VALUE", io);
            return std::nullopt;
        }
        command["values"] = Json::object();
        // Splits at the first '='. An empty name is refused, but "NAME=" passes with an empty text
        // as its value. Values stay text for the agent to interpret, and a name given twice keeps
        // the later value.
        for (const std::string& word : o.args) {
            const std::size_t eq = word.find('=');
            if (eq == std::string::npos || eq == 0) {
                code = Usage("'" + word + "' is not NAME=VALUE", io);
                return std::nullopt;
            }
            command["values"][word.substr(0, eq)] = word.substr(eq + 1);
        }
    } else if (o.command == "recall") {
        if (o.args.size() != 1) {
            code = Usage("recall needs one mode N (1..21 or F1..F5)", io);
            return std::nullopt;
        }
        // Goes out as typed; whether the mode exists is for the agent to judge.
        command["mode"] = o.args.front();
    } else if (o.command == "push") {
        if (o.args.size() != 1) {
            code = Usage("push needs exactly one FILE", io);
            return std::nullopt;
        }
        std::optional<PresetInput> input = needsFile("a FILE");
        if (!input) return std::nullopt;
        // Base64, because a JSON string can't carry arbitrary bytes.
        command["file"] = mqtt::EncodeBase64(input->bytes);
    } else if (o.command == "pull") {
        // The extension decides which kind the agents are asked for, and RoomFile later relies on
        // it to find the place for the room's name.
        if (o.args.size() != 1 || PresetPath::KindOf(o.args.front()) == PresetKind::Unknown) {
            code = Usage("pull needs one OUT ending in .dia or .dat", io);
            return std::nullopt;
        }
        command["kind"] = PresetPath::KindOf(o.args.front()) == PresetKind::Mode ? "dia" : "dat";
    } else if (o.command == "diff" || o.command == "apply") {
        // The words after FILE. Without arguments the range must start at begin() itself, as
        // begin() + 1 would lie past the end; the empty case is refused further down.
        std::vector<std::string> rest(o.args.begin() + (o.args.empty() ? 0 : 1), o.args.end());
        std::vector<std::string> only;
        if (o.command == "apply") {
            // For "a.dia --only P1 P2", rest is {--only, P1, P2}: only becomes {P1, P2} and rest
            // is left empty. The patterns are copied before the erase, which invalidates the
            // iterator. A bare --only with no pattern is refused.
            const auto at = std::find(rest.begin(), rest.end(), "--only");
            if (at == rest.end() || at + 1 == rest.end()) {
                code = Usage("apply needs FILE.dia --only PATTERN...", io);
                return std::nullopt;
            }
            only.assign(at + 1, rest.end());
            rest.erase(at, rest.end());
        }
        // Whatever is still in rest is a surplus word: anything after diff's FILE, or between
        // apply's FILE and --only. The empty test comes first so that front() is not reached
        // without arguments.
        if (o.args.empty() || !rest.empty() ||
            PresetPath::KindOf(o.args.front()) != PresetKind::Mode) {
            code = Usage(o.command + " needs one mode file FILE.dia", io);
            return std::nullopt;
        }
        std::optional<PresetInput> input = needsFile("a FILE.dia");
        if (!input) return std::nullopt;
        command["file"] = mqtt::EncodeBase64(input->bytes);
        if (o.command == "apply") command["only"] = only;
    } else {
        code = Usage("'" + o.command + "' is no fleet command (get, set, push, pull, diff, apply)",
                     io);
        return std::nullopt;
    }
    return command;
}

// OUT for one room: {room} replaced, or "-ROOM" before the extension.
std::string RoomFile(const std::string& out, const std::string& room) {
    // For room "hall", both "eq-{room}.dia" and "eq.dia" give "eq-hall.dia". Only the first {room}
    // is replaced.
    const std::string mark = "{room}";
    if (const std::size_t at = out.find(mark); at != std::string::npos)
        return out.substr(0, at) + room + out.substr(at + mark.size());
    const std::size_t dot = out.rfind('.');
    return out.substr(0, dot) + "-" + room + out.substr(dot);
}

// Texts are shown without the quotes dump() would add; numbers keep their JSON form.
std::string ValueText(const Json& state) {
    const Json& value = state["value"];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// What follows "ok" on a room's line; a pull writes its file here.
std::string Details(const FleetOptions& o, const std::string& room, const Json& reply, int& code) {
    std::ostringstream line;
    if (o.command == "get" || o.command == "set") {
        const Json values = reply.contains("values") ? reply["values"] : Json::object();
        for (const auto& [name, state] : values.items())
            line << "  " << name << "=" << ValueText(state);
    } else if (o.command == "pull") {
        const std::string path = RoomFile(o.args.front(), room);
        const std::optional<std::vector<std::uint8_t>> bytes =
            mqtt::DecodeBase64(reply.value("file", std::string()));
        // The order matters: if the decoding fails, the path is never opened, and Commit comes
        // only after the whole content has been written.
        AtomicFile file(path);
        if (!bytes || !file.Open() || !file.Write(*bytes) || !file.Commit()) {
            code = kExitFailure;
            return "  cannot write " + PrintableText(path);
        }
        line << "  " << PrintableText(path);
    } else if (o.command == "diff") {
        const Json differences = reply.contains("differences") ? reply["differences"] : Json::array();
        if (differences.empty()) line << "  same";
        for (const Json& d : differences)
            line << "  " << d["name"].get<std::string>() << "=" << ValueText(d["device"]) << "->"
                 << ValueText(d["file"]);
        // A difference is no failure of the command, yet it raises the room's code to at least 1,
        // so a script can tell "same" from "differs" by the exit code.
        if (!differences.empty()) code = std::max(code, 1);
    } else if (o.command == "recall") {
        line << "  " << PrintableText(reply.value("mode", std::string()));
    } else if (o.command == "apply") {
        const Json changed = reply.contains("changed") ? reply["changed"] : Json::object();
        line << "  " << changed.size() << " changed";
    }
    return line.str();
}

// One id serves the whole run: it names the reply topic and the sync topic, is part of the client
// id, and is what replies are matched against.
std::string RandomId() {
    std::random_device device;
    std::mt19937_64 random(device());
    static const char* hex = "0123456789abcdef";
    std::string id = "fleet-";
    for (int i = 0; i < 16; ++i) id += hex[random() % 16];
    return id;
}

}  // namespace

// Looks only at the leading words that start with "--", so a --broker behind a command word, as in
// "get --broker X", does not make a fleet command.
bool IsFleetCommandLine(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a.rfind("--", 0) != 0) return false;
        if (a == "--broker" || a.rfind("--broker=", 0) == 0) return true;
    }
    return false;
}

// All that can be checked without the broker (options, arguments, files, the URL, the password
// file) is checked before connecting. After that come three stages: learn the rooms from their
// statuses, send and collect until nobody is waited for or the deadline passes, then print one
// line per room.
int RunFleetCommand(const std::vector<std::string>& args, CliStreams& io) {
    int code = kExitOk;
    const std::optional<FleetOptions> o = ParseOptions(args, io, code);
    if (!o) return code;
    std::optional<Json> command = BuildCommand(*o, io, code);
    if (!command) return code;
    std::string error;
    const std::optional<mqtt::BrokerUrl> url = mqtt::BrokerUrl::Parse(o->broker, error);
    if (!url) return Usage(error, io);

    const std::string id = RandomId();
    (*command)["id"] = id;
    mqtt::ClientOptions client;
    client.broker = *url;
    // A broker drops an existing connection when another arrives with the same client id, so runs
    // side by side need different ones.
    client.clientId = "orv-cli-" + id;
    client.user = o->user;
    // Kept short against the default timeout of 10 s, so that a lost link can come back within the
    // run.
    client.maxReconnectDelaySeconds = 2;
    if (o->passwordFile) {
        const std::optional<std::string> password = mqtt::ReadSecretFile(*o->passwordFile, error);
        if (!password) {
            io.err << "orv-cli: " << PrintableText(error) << "\n";
            return kExitFailure;
        }
        client.password = *password;
    }
    if (o->caFile) client.caFile = *o->caFile;
    mqtt::MqttClient broker(client);
    const std::string sync = "orv-fleet/" + id;
    // All three subscriptions are registered before the first command goes out, so an early reply
    // is not missed. '+' stands for exactly one topic level, the room's name.
    broker.Subscribe(std::string(mqtt::kTopicRoot) + "/+/status", 1);
    broker.Subscribe(std::string(mqtt::kTopicRoot) + "/+/reply/" + id, 1);
    broker.Subscribe(sync, 1);
    if (!broker.Start(error)) {
        io.err << "orv-cli: " << PrintableText(error) << "\n";
        return kExitFailure;
    }
    // One deadline for connecting and answering together: if the connection takes 3 of 10 s, the
    // rooms have 7 left.
    const auto deadline = Clock::now() + std::chrono::seconds(o->timeoutSeconds);
    if (!broker.WaitConnected(std::chrono::seconds(o->timeoutSeconds))) {
        const std::string why = broker.RefusalReason();
        io.err << "orv-cli: no connection to the broker " << url->Text()
               << (why.empty() ? "" : ": " + why) << "\n";
        return kExitFailure;
    }
    // The broker sends the retained statuses on subscribing, before a message
    // we publish afterwards: once ours is back, every room is known.
    broker.Publish(sync, "sync", 1, false);
    // The latest status of each room, including rooms the glob does not match. The map's sorting
    // gives the order of the output lines.
    std::map<std::string, std::string> status;
    bool synced = false;
    std::map<std::string, Json> replies;
    // Has an entry only for rooms the command was sent to; the loop uses that to tell a room that
    // went away from one that was never online.
    std::map<std::string, Clock::time_point> sentAt;
    std::uint64_t connections = broker.Connections();
    // Arguments may hold bytes that are not valid UTF-8, on which dump() would throw by default;
    // replace substitutes them. The text is built once, so a resend is identical to the first
    // sending.
    const std::string payload = command->dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto send = [&](const std::string& room) {
        // Not retained: the broker would otherwise hand the command to an agent that subscribes
        // after this run is over.
        broker.Publish(mqtt::RoomTopics{room}.Commands(), payload, 1, false);
        sentAt[room] = Clock::now();
    };
    const auto wanted = [&](const std::string& room) {
        return ::fnmatch(o->rooms.c_str(), room.c_str(), 0) == 0;
    };
    // Each turn sends what is due, leaves if no room is waited for, then takes at most one
    // message. Resends and the deadline are therefore looked at between messages too.
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now > deadline) break;
        // Until the sync message is back the list of rooms may be incomplete; an empty list would
        // look like "nobody to wait for" and end the run too early.
        if (synced) {
            bool waiting = false;
            for (const auto& [room, s] : status) {
                if (!wanted(room) || replies.count(room)) continue;
                const auto at = sentAt.find(room);
                // A room that had the command and went away (its link, the
                // broker) is waited for until the deadline; one that was
                // offline from the start is named so at once.
                if (s != mqtt::kOnline) {
                    waiting = waiting || at != sentAt.end();
                    continue;
                }
                waiting = true;
                // Sent for the first time, again once more than 2 s have passed without a reply,
                // or at once after a reconnect. The end() test must come first, since the next one
                // dereferences at.
                if (at == sentAt.end() || now - at->second > kResendAfter ||
                    broker.Connections() != connections)
                    send(room);
            }
            // Updated only after the loop over the rooms, so that one reconnect triggers a resend
            // to all the waiting rooms and not just the first.
            connections = broker.Connections();
            if (!waiting) break;
        }
        // The short wait keeps the loop from spinning while still noticing the deadline soon after
        // it passes.
        std::optional<mqtt::Message> m = broker.Take(milliseconds(20));
        if (!m) continue;
        if (m->topic == sync) {
            synced = true;
            continue;
        }
        const std::string room = mqtt::RoomOfTopic(m->topic);
        if (room.empty()) continue;
        // Statuses keep being followed after the sync, so a room that drops out or returns in
        // mid-run is treated by its current state.
        if (m->topic == mqtt::RoomTopics{room}.Status()) {
            status[room] = m->payload;
        } else if (!replies.count(room)) {
            // Parsing without exceptions: a malformed payload yields a value that is no object and
            // is ignored, as is a reply with another id. The room then stays waited for. Only the
            // first valid reply counts, since a resend may bring a second one.
            const Json reply = Json::parse(m->payload, nullptr, false);
            if (reply.is_object() && reply.value("id", std::string()) == id) replies[room] = reply;
        }
    }
    broker.Stop();

    int worst = kExitOk;
    bool any = false;
    for (const auto& [room, s] : status) {
        if (!wanted(room)) continue;
        any = true;
        int roomCode = kExitOk;
        std::string line;
        // The reply is looked up before the status: a room that answered and then went offline is
        // still reported by its answer.
        if (const auto it = replies.find(room); it != replies.end()) {
            // A reply without "ok" counts as refused.
            if (it->second.value("ok", false)) {
                line = "ok" + Details(*o, room, it->second, roomCode);
            } else {
                roomCode = kExitFailure;
                line = "error  " + PrintableText(it->second.value("error", std::string("refused")));
            }
        } else if (s != mqtt::kOnline) {
            roomCode = kExitNoDevice;
            line = "offline";
        } else {
            roomCode = kExitNoDevice;
            line = "no answer in " + std::to_string(o->timeoutSeconds) + " s";
        }
        io.out << room << "  " << line << "\n";
        // The worst is the numerically greatest code: rooms with 0, 1 and 2 make the run end with
        // 2.
        worst = std::max(worst, roomCode);
    }
    // Reached as well when no status arrived before the deadline, not only when the glob matches
    // nothing.
    if (!any) {
        io.err << "orv-cli: no room on the broker matches '" << PrintableText(o->rooms) << "'\n";
        return kExitNoDevice;
    }
    return worst;
}

// main hangs this under the dispatcher's help as its epilogue. The 10 s repeats the default of
// timeoutSeconds in FleetOptions, and the two must be changed together.
std::string FleetHelp() {
    return "\nFleet commands, through an MQTT broker the rooms' agents are on\n"
           "(orv-cli agent):\n"
           "  orv-cli --broker URL --rooms GLOB [--user USER] [--password-file FILE]\n"
           "          [--ca FILE] [--timeout S] COMMAND ARGUMENTS\n"
           "  COMMAND: get NAME..., set NAME=VALUE..., recall N, push FILE, pull OUT (one file\n"
           "  per room: {room} in OUT, or -ROOM before its extension), diff FILE.dia,\n"
           "  apply FILE.dia --only PATTERN...; one line per room, the exit code the\n"
           "  worst of the rooms' (2 for a room offline or silent past --timeout,\n"
           "  default 10 s).\n";
}

}  // namespace orv::cli
