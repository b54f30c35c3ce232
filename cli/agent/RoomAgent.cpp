// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/RoomAgent.h"


#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "cli/EndSignals.h"
#include "cli/ExitCode.h"
#include "cli/ModeNumber.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "cli/agent/HomeAssistantDiscovery.h"
#include "cli/agent/LevelReport.h"
#include "cli/agent/ParameterStates.h"
#include "cli/agent/ReplyMemory.h"
#include "cli/agent/RoomCommands.h"
#include "dsp/TextFields.h"
#include "link/BulkTransfer.h"
#include "session/DeviceModeSequences.h"
#include "image/ImageLayout.h"
#include "link/LinkSettled.h"
#include "mqtt/MqttClient.h"
#include "mqtt/RoomTopics.h"
#include "mqtt/SecretFile.h"

namespace orv::cli {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// SIGINT, SIGTERM and SIGHUP stop the agent (EndSignals: held for its whole
// run, so that it says offline and closes the port first).
bool StopAsked() {
    return EndSignals::Received() != 0;
}

constexpr milliseconds kLevelInterval{200};  // five a second at most
// This and the two retry times are divided by scale_ where they are used: a scale of 10 makes the
// read-back due after 3 s.
constexpr milliseconds kIdleReadBack{30000};
constexpr milliseconds kFirstRetry{1000};
constexpr milliseconds kLongestRetry{30000};

// ORV_PACING_SCALE as the link reads it; 1 for anything the session will
// refuse itself.
int PacingScale() {
    const char* text = std::getenv("ORV_PACING_SCALE");
    if (text == nullptr || *text == '\0') return 1;
    int scale = 1;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, scale);
    // The whole text must be a number in range: 10x stops at the x and gives 1, and so does 1001.
    if (ec != std::errc() || ptr != end || scale < 1 || scale > 1000) return 1;
    return scale;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The 21 device modes as the mode list shows them ("3:Party", "F2:Club").
std::vector<std::string> ModeTexts(const ParameterImage& image) {
    std::vector<std::string> texts;
    for (int k = kFirstDeviceMode; k <= kLastDeviceMode; ++k) {
        // Modes past the last storable one count from F1 again: with 16 storable modes, 18 becomes
        // F2.
        const std::string number = k <= kLastStorableMode
                                       ? std::to_string(k)
                                       : "F" + std::to_string(k - kLastStorableMode);
        texts.push_back(number + ":" +
                        PrintableText(FieldToText(image.StoredMode(k).Sub(
                            layout::mode::kName, layout::mode::kNameSize))));
    }
    return texts;
}

// Runs one processor from a single loop. The ...Sent_ members and states_ record what the broker
// was last given, so each pass of Run sends just the differences; a new broker connection clears
// them and everything goes out again.
class Agent {
public:
    // options, io and broker are held by reference and must outlive the agent; RunRoomAgent keeps
    // them alive around it.
    Agent(const AgentOptions& options, CliStreams& io, mqtt::MqttClient& broker)
        : options_(options), io_(io), broker_(broker), topics_{options.room},
          scale_(PacingScale()) {}

    int Run();

private:
    void Say(const std::string& line) { io_.err << "orv-cli agent: " << line << std::endl; }
    void ConnectProcessor();
    void PublishStatus();
    void PublishChanges();
    void PublishLevels();
    void PublishDiscovery();
    void Handle(const mqtt::Message& message);
    void HandleCommand(const mqtt::Message& message);
    void HandlePlainSet(const std::string& name, const std::string& payload);
    void Reply(const std::string& id, Json reply);
    void IdleReadBack();
    // A session whose link has closed still sits in session_ until ConnectProcessor drops it, so
    // both parts are tested.
    bool Online() const { return session_ && session_->LinkOpen(); }

    const AgentOptions& options_;
    CliStreams& io_;
    mqtt::MqttClient& broker_;
    mqtt::RoomTopics topics_;
    int scale_;
    std::unique_ptr<ProcessorSession> session_;
    ParameterStates states_;
    ReplyMemory replies_;
    std::optional<bool> statusSent_;  // what the status topic says now
    // Compared with the broker's own count, so even a connection that dropped and came back
    // between two passes is noticed.
    std::uint64_t connections_ = 0;   // of the broker, handled so far
    std::string modeSent_;
    std::vector<std::string> modesSent_;
    std::optional<std::array<std::uint8_t, 24>> levelsSent_;
    Clock::time_point levelsAt_{};
    // Starts at the clock's epoch, so the first attempt is not held back.
    Clock::time_point nextTry_{};
    milliseconds retry_{kFirstRetry};
    Clock::time_point readBackAt_{};
    std::string refusal_;
    // Set by ConnectProcessor when no retry can help; Run then returns it as the exit code.
    int fatal_ = kExitOk;
};

// Each pass mends the link, notices a new broker connection, publishes what changed and then takes
// at most one waiting message before it starts over. The order matters: the records are cleared
// before the Publish calls that compare against them.
int Agent::Run() {
    while (!StopAsked()) {
        if (!Online()) ConnectProcessor();
        if (fatal_ != kExitOk) return fatal_;
        // Asked again because a stop may have come in while the processor was being opened.
        if (StopAsked()) break;
        if (const std::uint64_t c = broker_.Connections(); c != connections_) {
            // A broker that restarted may have lost every retained message.
            connections_ = c;
            Say("connected to the broker " + options_.broker);
            statusSent_.reset();
            states_.Forget();
            modeSent_.clear();
            modesSent_.clear();
            levelsSent_.reset();
        }
        // Reported once per change of reason, not on every pass.
        if (const std::string r = broker_.RefusalReason(); r != refusal_) {
            refusal_ = r;
            if (!r.empty()) Say("the broker refused the connection: " + r);
        }
        PublishStatus();
        if (Online()) {
            PublishChanges();
            PublishLevels();
        }
        if (std::optional<mqtt::Message> message = broker_.Take(milliseconds(0))) {
            Handle(*message);
            // Goes round again without idling, so waiting commands are worked off one after
            // another, with changes published in between.
            continue;
        }
        // The link's notices are handled at least every 10 ms; a command
        // ends the wait at once.
        if (Online()) {
            session_->Idle(milliseconds(0));
            IdleReadBack();
        }
        if (std::optional<mqtt::Message> later = broker_.Take(milliseconds(10))) Handle(*later);
    }
    return kExitOk;
}

// Makes at most one attempt to open the processor and leaves session_ set only on success. After
// failures the waits are 1, 2, 4, 8, 16 and then 30 s, each divided by scale_.
void Agent::ConnectProcessor() {
    if (session_) {
        // Having a session here means that its link has closed, since Run calls this only while
        // Online is false.
        Say("the link to the processor broke");
        session_.reset();
        nextTry_ = Clock::now() + retry_ / scale_;
    }
    if (Clock::now() < nextTry_) return;
    // With no session this says offline, so the room's status is right before Open is tried.
    PublishStatus();
    auto session = std::make_unique<ProcessorSession>(io_, options_.ports);
    const int code = session->Open();
    if (code == kExitUsage) {
        // A bad ORV_PACING_SCALE: no retry mends it.
        fatal_ = code;
        return;
    }
    if (code == kExitOk) {
        // Kept only once it is open; a failed session is destroyed on return.
        session_ = std::move(session);
        retry_ = kFirstRetry;
        // Restarts the idle interval, so a read-back does not follow straight after opening.
        readBackAt_ = Clock::now();
        return;
    }
    nextTry_ = Clock::now() + retry_ / scale_;
    retry_ = std::min(retry_ * 2, kLongestRetry);
}

void Agent::PublishStatus() {
    const bool online = Online();
    // An empty statusSent_ equals neither true nor false, so after a reset the status goes out
    // whatever it is.
    if (statusSent_ == online || !broker_.Connected()) return;
    // The entities are announced before the status that makes them available.
    if (online) PublishDiscovery();
    // statusSent_ moves only when Publish succeeds; otherwise the next pass tries again.
    if (broker_.Publish(topics_.Status(), std::string(online ? mqtt::kOnline : mqtt::kOffline), 1,
                        true))
        statusSent_ = online;
}

// Needs a session, because the select's options are read from the image. Both callers reach it
// only while the processor is on line.
void Agent::PublishDiscovery() {
    if (!options_.discovery) return;
    std::vector<std::string> modes;
    {
        std::lock_guard lock(session_->Link().linkLock);
        modes = ModeTexts(session_->Image());
    }
    // The mode names are the one part that can differ between calls, so an unchanged list means
    // there is nothing new to announce.
    if (modes == modesSent_) return;
    modesSent_ = modes;
    for (const DiscoveryMessage& m : DiscoveryMessages(options_.discoveryPrefix, topics_, modes))
        broker_.Publish(m.topic, m.payload, 1, true);
}

void Agent::PublishChanges() {
    // Returns before asking states_, because Changes counts whatever it hands out as published.
    if (!broker_.Connected()) return;
    std::vector<ParameterStates::Change> changes;
    std::string mode;
    int modeNumber = 0;
    {
        // The lock covers just the snapshot of the image; formatting and publishing happen after
        // it is released.
        std::lock_guard lock(session_->Link().linkLock);
        changes = states_.Changes(session_->Image());
        mode = CurrentModeText(session_->Image());
        modeNumber = session_->Image().SystemBlock().Get(layout::sys::kLastMode);
    }
    for (const ParameterStates::Change& c : changes)
        broker_.Publish(topics_.State(c.entry->name), Dump(StateOf(*c.entry, c.raw)), 1, true);
    if (mode != modeSent_) {
        Json state = Json::object();
        state["value"] = mode;
        state["raw"] = modeNumber;
        broker_.Publish(topics_.State("mode"), Dump(state), 1, true);
        modeSent_ = mode;
        // A store may have renamed a mode: the select's options follow.
        PublishDiscovery();
    }
}

void Agent::PublishLevels() {
    const Clock::time_point now = Clock::now();
    // levelsAt_ moves only when something is sent, so after a quiet spell a changed level goes out
    // at once.
    if (now - levelsAt_ < kLevelInterval || !broker_.Connected()) return;
    const std::array<std::uint8_t, 24> levels = LevelBytes(session_->Image());
    if (levelsSent_ == levels) return;
    levelsAt_ = now;
    levelsSent_ = levels;
    // Neither retained nor acknowledged: a lost reading is replaced by the next one.
    broker_.Publish(topics_.Levels(), Dump(LevelReport(levels)), 0, false);
}

void Agent::Handle(const mqtt::Message& message) {
    if (message.topic == topics_.Commands()) {
        HandleCommand(message);
        return;
    }
    const std::string setPrefix = topics_.Base() + "/set/";
    // A retained value would be set again at each start of the agent, so it is ignored. From
    // orv/hall/set/master.mic the name master.mic is passed on.
    if (message.topic.rfind(setPrefix, 0) == 0 && !message.retained)
        HandlePlainSet(message.topic.substr(setPrefix.size()), message.payload);
}

// The order of the checks matters. The id comes first because the reply topic needs it, then the
// remembered replies, so a repeated command gets its old answer even while the processor is away.
void Agent::HandleCommand(const mqtt::Message& message) {
    // With exceptions off, a bad payload gives a discarded value, for which CommandId returns an
    // empty id.
    const Json command = Json::parse(message.payload, nullptr, false);
    const std::string id = CommandId(command);
    if (id.empty()) {
        Json reply = MalformedCommandReply(message.payload);
        broker_.Publish(topics_.ReplyWithoutId(), Dump(reply), 1, false);
        return;
    }
    if (const std::optional<std::string> earlier = replies_.Find(id)) {
        broker_.Publish(topics_.Reply(id), *earlier, 1, false);
        return;
    }
    // A retained command would be carried out again by every agent that
    // starts later: it is refused.
    if (message.retained) {
        Json reply = Json::object();
        reply["ok"] = false;
        reply["error"] = "a retained command is not carried out";
        Reply(id, std::move(reply));
        return;
    }
    if (!Online()) {
        // Nothing was done: the same id may be tried again once the
        // processor is back, so this answer is not remembered.
        Json reply = Json::object();
        reply["id"] = id;
        reply["ok"] = false;
        reply["error"] = "the processor does not answer";
        broker_.Publish(topics_.Reply(id), Dump(reply), 1, false);
        return;
    }
    Reply(id, RunRoomCommand(*session_, command));
    // The interval restarts after a command, which keeps the read-back to quiet times.
    readBackAt_ = Clock::now();
}

// Adds the id, remembers the finished text and only then sends it, so a redelivery is answered
// with exactly the same payload.
void Agent::Reply(const std::string& id, Json reply) {
    Json answer = Json::object();
    answer["id"] = id;
    for (auto& [key, value] : reply.items()) answer[key] = std::move(value);
    const std::string payload = Dump(answer);
    replies_.Remember(id, payload);
    broker_.Publish(topics_.Reply(id), payload, 1, false);
    // What the command changed is published before anyone asks again.
    if (Online()) PublishChanges();
}

void Agent::HandlePlainSet(const std::string& name, const std::string& payload) {
    if (!Online()) return;
    Json command = Json::object();
    if (name == "mode") {
        command["op"] = "recall";
        command["mode"] = payload;
    } else {
        command["op"] = "set";
        command["values"] = Json::object();
        command["values"][name] = payload;
    }
    const Json reply = RunRoomCommand(*session_, command);
    if (!reply.value("ok", false))
        Say("set/" + PrintableText(name) + ": " + reply.value("error", std::string("refused")));
    readBackAt_ = Clock::now();
}

void Agent::IdleReadBack() {
    const Clock::time_point now = Clock::now();
    if (now - readBackAt_ < kIdleReadBack / scale_) return;
    // Moved before the link is checked, so a busy link puts the read-back off by a whole interval
    // instead of being asked on every pass.
    readBackAt_ = now;
    Command& link = session_->Link();
    {
        std::lock_guard lock(link.linkLock);
        // Only while nothing is on its way: a read-back replaces the image.
        if (!LinkSettled(link)) return;
        // Both requests go out under the one lock, so they are queued before anything else can use
        // the link.
        SendCommand(link, CmdReadMode, 0, *session_);
        SendCommand(link, CmdReadSystem, 0, *session_);
    }
    // Waits with the lock released; the changes that arrive are published by the next pass of Run.
    session_->WaitSettled();
    readBackAt_ = Clock::now();
}

}  // namespace

int RunRoomAgent(const AgentOptions& options, CliStreams& io) {
    if (!mqtt::IsPlainName(options.room)) {
        io.err << "orv-cli: a room is named by 1..64 letters, digits, '-', '_' or '.'\n";
        return kExitUsage;
    }
    std::string error;
    const std::optional<mqtt::BrokerUrl> url = mqtt::BrokerUrl::Parse(options.broker, error);
    if (!url) {
        io.err << "orv-cli: " << PrintableText(error) << "\n";
        return kExitUsage;
    }
    mqtt::ClientOptions client;
    client.broker = *url;
    // The id is fixed per room and the session is kept, so the broker can hold QoS 1 commands
    // while the agent is away. A second client with the same id would push the first one off the
    // broker.
    client.clientId = "orv-agent-" + options.room;
    client.keepSession = true;
    client.user = options.user;
    if (options.passwordFile) {
        const std::optional<std::string> password = mqtt::ReadSecretFile(*options.passwordFile, error);
        if (!password) {
            io.err << "orv-cli: " << PrintableText(error) << "\n";
            return kExitFailure;
        }
        client.password = *password;
    }
    if (options.caFile) client.caFile = *options.caFile;
    const mqtt::RoomTopics topics{options.room};
    // The broker sends the will itself if the connection dies without a proper goodbye.
    client.willTopic = topics.Status();
    client.willPayload = std::string(mqtt::kOffline);
    mqtt::MqttClient broker(client);
    // Both subscriptions are registered before Start.
    broker.Subscribe(topics.Commands(), 1);
    broker.Subscribe(topics.Base() + "/set/+", 1);
    if (!broker.Start(error)) {
        io.err << "orv-cli: " << PrintableText(error) << "\n";
        return kExitFailure;
    }
    // Lives until this function returns, so a signal is still held while the port is closed and
    // offline is sent.
    const EndSignals::Held stopsHeld;
    int code;
    {
        // The inner scope destroys the agent, and its session with it, before the broker is told
        // that the room is offline.
        Agent agent(options, io, broker);
        code = agent.Run();
    }
    // An orderly disconnect does not trigger the will, so offline is sent explicitly.
    broker.Stop(topics.Status(), std::string(mqtt::kOffline));
    return code;
}

}  // namespace orv::cli
