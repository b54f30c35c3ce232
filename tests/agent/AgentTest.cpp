// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli agent against a Mosquitto broker of the test's own: what a room
// publishes, how it answers commands, what it refuses, when it says offline.

#include <gtest/gtest.h>

#include <set>

#include "agent/AgentHarness.h"
#include "e2e/SimProgram.h"
#include "dsp/ByteArea.h"
#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "mqtt/Base64.h"

namespace orv::testing {
namespace {

using test::CountCode;

// What the processor holds for a parameter, read while its server pauses.
int ProcessorValue(test::ProcessorLine& line, const std::string& name) {
    // The name has to be one the parameter table knows, as the entry is used without a test.
    const ParameterRow* entry = FindParameter(name);
    // Stays -1 if the callback is never run, which then fails the comparison in the test.
    int raw = -1;
    line.WhilePaused([&](VirtualProcessor& p) {
        // A parameter lives either in the system block or in the current mode, and its table entry
        // says which.
        auto area = entry->area == ImageBlock::System ? p.SystemBlock() : p.CurrentMode();
        raw = ReadParameter(*entry, ByteArea(area.data(), area.size()), 1);
    });
    return raw;
}

// The frames that change the processor: anything but level polls and reads.
int ChangingFrames(test::ProcessorLine& line) {
    // Each comparison chain adds 0 or 1. A code that is not listed counts as a change, so a new
    // read command has to be added here or it will look like a write.
    int n = 0;
    for (const ReceivedFrame& f : line.Frames())
        n += f.code != CmdPollA && f.code != CmdPollB && f.code != CmdReadMode &&
             f.code != CmdReadSystem && f.code != CmdReadName && f.code != CmdHandshake;
    return n;
}

// Gives each test a broker, a room "r1" whose agent is on line, and a watcher on all of the room's
// topics. The broker starts first because the agent and the watcher need its URL. Waiting for
// "online" means a test body starts with a connected agent; a failed assertion here keeps the body
// from running.
struct AgentTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(broker.Start()) << broker.Log();
        ASSERT_TRUE(room.Line().Ok());
        ASSERT_TRUE(room.StartAgent(broker.Url()));
        // The pattern also matches orv/r1/cmd, so the watcher gets back the commands it publishes
        // itself.
        watcher = std::make_unique<TopicWatcher>(broker.Url(), std::vector<std::string>{"orv/r1/#"});
        ASSERT_TRUE(watcher->Connected());
        ASSERT_TRUE(watcher->WaitPayload("orv/r1/status", "online")) << room.Log();
    }
    // Members are destroyed in reverse order: the watcher goes first, then the room with its
    // agent, and the broker last.
    MosquittoBroker broker;
    Room room{"r1"};
    std::unique_ptr<TopicWatcher> watcher;
};

// Checks the retained states against the processor's own image, then sends one "set" twice under
// the same id to show that the second is answered from the first and not carried out.
TEST_F(AgentTest, PublishesEveryParameterAndCarriesOutACommandOncePerId) {
    // Every named parameter is retained as the processor holds it.
    const std::size_t names = ParameterTable().size();
    // LastPayloads has one entry per topic, so a state published twice still counts once. The
    // count has to match exactly.
    ASSERT_TRUE(watcher->WaitFor([&] {
        std::size_t states = 0;
        // rfind with position 0 compares only at the start of the topic, so it is a test for the
        // prefix.
        for (const auto& [topic, payload] : watcher->LastPayloads())
            states += topic.rfind("orv/r1/state/", 0) == 0;
        return states == names + 1;  // and the current mode
    }));
    EXPECT_EQ(watcher->Last("orv/r1/state/master.music")["raw"],
              ProcessorValue(room.Line(), "master.music"));
    EXPECT_TRUE(watcher->Last("orv/r1/state/mode")["value"].is_string());
    // A late subscriber gets the retained states too.
    TopicWatcher late(broker.Url(), {"orv/r1/state/mic-a.level"});
    ASSERT_TRUE(late.Connected());
    ASSERT_TRUE(late.WaitFor([&] { return late.Seen("orv/r1/state/mic-a.level"); }));

    // One value is a number and one a text; the reply has to give both back as numbers, "-2.0" as
    // -2.0.
    const Json reply = watcher->Command(
        "r1", {{"id", "s1"}, {"op", "set"}, {"values", {{"master.music", 33}, {"mic-a.level", "-2.0"}}}});
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(reply["id"], "s1");
    EXPECT_EQ(reply["values"]["master.music"]["value"], 33);
    EXPECT_EQ(reply["values"]["mic-a.level"]["value"], -2.0);
    EXPECT_EQ(ProcessorValue(room.Line(), "master.music"), 33);
    // The state is published on a topic of its own and may reach the watcher after the reply, so
    // it is waited for.
    ASSERT_TRUE(watcher->WaitTopic("orv/r1/state/master.music", [](const std::string& p) {
        return Json::parse(p)["raw"] == 33;
    }));

    // The same id again is answered as before and changes nothing.
    const int frames = CountCode(room.Line().Frames(), CmdMasterVolume);
    const Json again =
        watcher->Command("r1", {{"id", "s1"}, {"op", "set"}, {"values", {{"master.music", 10}}}});
    // The second command asked for 10, yet the reply must equal the first one, which says 33.
    EXPECT_EQ(again, reply);
    // A new id makes the agent really look, so 33 here shows that the 10 was not applied.
    const Json get = watcher->Command("r1", {{"id", "g1"}, {"op", "get"}, {"names", {"master.music"}}});
    EXPECT_EQ(get["values"]["master.music"]["raw"], 33);
    EXPECT_EQ(CountCode(room.Line().Frames(), CmdMasterVolume), frames);
}

// Sends commands that are each wrong in one way and checks where the refusal is published and what
// it says. Afterwards the count of changing frames and the music volume must be what they were
// before.
TEST_F(AgentTest, RefusesBadCommandsAndChangesNothing) {
    // A genuine mode file, so that the "apply" case below can fail only on its pattern "zzz*".
    const std::vector<std::uint8_t> diaFile = watcher->Pull("r1", "dia", "p1");
    ASSERT_EQ(diaFile.size(), 2778u);
    // An answer goes to orv/r1/reply/<id> when the id can be used, and to plain orv/r1/reply when
    // there is none. "a/#" cannot be used, since `/` and `#` have a meaning of their own in MQTT
    // topics.
    struct Case {
        const char* payload;
        const char* replyTopic;  // where the answer goes
        const char* error;       // a part of the error
    };
    // This text and applyBad must outlive the loop, because the table keeps only a pointer into
    // applyBad.
    const std::string dia = mqtt::EncodeBase64(diaFile);
    const std::string applyBad =
        R"({"id":"b12","op":"apply","file":")" + dia + R"(","only":["zzz*"]})";
    // Case b5 pairs a good value with a bad one: the good one must not be applied either. "AAAA"
    // is valid base64 and gets as far as the check of the file, unlike "!!!!". Mode 17 in b11 is
    // within the range for recall, 1..21, but outside the one for store, 1..16.
    const std::vector<Case> cases = {
        {"not json", "orv/r1/reply", "not JSON"},
        {"[1, 2]", "orv/r1/reply", "not a JSON object"},
        {R"({"op":"get","names":["master.music"]})", "orv/r1/reply", "\"id\""},
        {R"({"id":"a/#","op":"get","names":["master.music"]})", "orv/r1/reply", "\"id\""},
        {R"({"id":"b1","op":"explode"})", "orv/r1/reply/b1", "unknown op"},
        {R"({"id":"b2"})", "orv/r1/reply/b2", "unknown op"},
        {R"({"id":"b3","op":"set","values":{"master.nope":1}})", "orv/r1/reply/b3",
         "unknown parameter"},
        {R"({"id":"b4","op":"set","values":{"master.music":500}})", "orv/r1/reply/b4",
         "master.music"},
        {R"({"id":"b5","op":"set","values":{"master.music":10,"mic-a.level":"loud"}})",
         "orv/r1/reply/b5", "mic-a.level"},
        {R"({"id":"b6","op":"set","values":{"master.music":[1]}})", "orv/r1/reply/b6",
         "number or a text"},
        {R"({"id":"b7","op":"get","names":"master.music"})", "orv/r1/reply/b7", "list"},
        {R"({"id":"b8","op":"push","file":"!!!!"})", "orv/r1/reply/b8", "not base64"},
        {R"({"id":"b9","op":"push","file":"AAAA"})", "orv/r1/reply/b9", "neither a mode file"},
        {R"({"id":"b10","op":"recall","mode":99})", "orv/r1/reply/b10", "1..21"},
        {R"({"id":"b11","op":"store","mode":17,"name":"x"})", "orv/r1/reply/b11", "1..16"},
        {applyBad.c_str(), "orv/r1/reply/b12", "matches no parameter"},
        {R"({"id":"b13","op":"diff","file":"AAAA"})", "orv/r1/reply/b13", "not a mode file"},
        {R"({"id":"b14","op":"pull","kind":"zip"})", "orv/r1/reply/b14", "\"dia\" or \"dat\""},
    };
    // Taken after the pull, right before the first bad command, as the baseline for the comparison
    // at the end.
    const int before = ChangingFrames(room.Line());
    const int music = ProcessorValue(room.Line(), "master.music");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // Published directly and not through Command, which needs a JSON object with an id to know
        // its reply topic.
        watcher->Client().Publish("orv/r1/cmd", c.payload, 1, false);
        ASSERT_TRUE(watcher->WaitFor([&] { return watcher->Seen(c.replyTopic); }));
        const Json reply = watcher->Last(c.replyTopic);
        EXPECT_EQ(reply["ok"], false);
        // The expected text only has to occur somewhere in the error, so the wording around it may
        // change.
        EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos)
            << reply.dump();
        // The next case's answer on the same topic must be its own.
        watcher->Forget(c.replyTopic);
    }
    // A good command after them: everything before it has been handled.
    const Json get = watcher->Command("r1", {{"id", "g"}, {"op", "get"}, {"names", {"master.music"}}});
    EXPECT_EQ(get["values"]["master.music"]["raw"], music);
    EXPECT_EQ(ChangingFrames(room.Line()), before);
    EXPECT_EQ(ProcessorValue(room.Line(), "master.music"), music);
}

// Alters the processor's image behind the agent's back and expects the new value on the state
// topic, then checks that the read-backs which find such changes are not sent too often.
TEST_F(AgentTest, FollowsAChangeMadeOnTheProcessorsPanelWhileIdle) {
    ASSERT_TRUE(watcher->WaitFor([&] { return watcher->Seen("orv/r1/state/mic-b.level"); }));
    const ParameterRow* entry = FindParameter("mic-b.level");
    const int now = watcher->Last("orv/r1/state/mic-b.level")["raw"].get<int>();
    // Always a different value: 8 if the level is 7 now, otherwise 7. Writing the same value would
    // publish nothing new to wait for.
    const int changed = now == 7 ? 8 : 7;
    // Written straight into the image without a frame, so the agent can learn of it only by
    // reading the mode again.
    room.Line().WhilePaused([&](VirtualProcessor& p) {
        WriteParameter(*entry, ByteArea(p.CurrentMode().data(), p.CurrentMode().size()), 1,
                       changed);
    });
    ASSERT_TRUE(watcher->WaitTopic("orv/r1/state/mic-b.level", [&](const std::string& p) {
        return Json::parse(p)["raw"] == changed;
    })) << room.Log();
    // The idle read-backs keep their distance: 30 s, divided as the link's
    // delays are (a busy machine only makes the gaps longer).
    ASSERT_TRUE(room.Line().WaitFrames(
        [](const std::vector<ReceivedFrame>& frames) { return CountCode(frames, CmdReadMode) >= 3; }, milliseconds(60000)));
    const std::vector<ReceivedFrame> frames = room.Line().Frames();
    std::vector<std::chrono::milliseconds> reads;
    for (const ReceivedFrame& f : frames)
        if (f.code == CmdReadMode) reads.push_back(f.at);
    // The first is the read-back on connect.
    for (std::size_t i = 2; i < reads.size(); ++i)
        EXPECT_GE((reads[i] - reads[i - 1]).count(), 30000 / 10 - 50);
}

// Pulls both kinds of file and pushes them back: the password bytes must arrive as zeros, and the
// processor must still hold the real ones after the push.
TEST_F(AgentTest, FilesThroughTheBrokerNeverCarryThePasswords) {
    std::array<std::uint8_t, 10> secret{};
    room.Line().WhilePaused([&](VirtualProcessor& p) {
        std::copy_n(p.SystemBlock().begin() + layout::sys::kPanelPassword, 10, secret.begin());
    });
    // With a password area of zeros the checks below would pass without showing anything.
    ASSERT_NE(secret, (std::array<std::uint8_t, 10>{}));
    for (const char* kind : {"dia", "dat"}) {
        SCOPED_TRACE(kind);
        // The id differs for each kind, since a repeated id would be answered with the earlier
        // reply.
        const std::vector<std::uint8_t> file = watcher->Pull("r1", kind, std::string("pw-") + kind);
        ASSERT_FALSE(file.empty());
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(file[layout::sys::kPanelPassword + i], 0);
        // Pushed back, the processor keeps its own passwords.
        const Json pushed = watcher->Command(
            "r1", {{"id", std::string("push-") + kind}, {"op", "push"},
                   {"file", mqtt::EncodeBase64(file)}});
        ASSERT_EQ(pushed["ok"], true) << pushed.dump();
        // The pushed file has zeros in this place, so equality shows that they were not written
        // over the passwords.
        room.Line().WhilePaused([&](VirtualProcessor& p) {
            EXPECT_TRUE(std::equal(secret.begin(), secret.end(),
                                   p.SystemBlock().begin() + layout::sys::kPanelPassword));
        });
    }
    // Nor does any message: no payload holds the system password's text.
    const std::string password(secret.begin() + 4, secret.end());
    // Looks through each message the watcher has taken, its own commands included. Files travel as
    // base64, where this search would not find the text; their bytes were checked in the loop
    // above.
    for (const mqtt::Message& m : watcher->Messages())
        EXPECT_EQ(m.payload.find(password), std::string::npos) << m.topic;
}

// Walks the status topic through offline, online and offline again. WaitPayload looks at the last
// payload seen, so each wait needs a new message: the value it asks for differs from the one
// before.
TEST_F(AgentTest, SaysOfflineWhenTheProcessorFallsSilentAndWhenTheAgentDies) {
    room.Line().FallSilent();
    ASSERT_TRUE(watcher->WaitPayload("orv/r1/status", "offline")) << room.Log();
    // A command meanwhile is answered, not carried out.
    const Json reply = watcher->Command("r1", {{"id", "late"}, {"op", "get"}, {"names", {"master.music"}}});
    // The agent itself is still connected to the broker and must refuse, so that the sender is not
    // left waiting.
    EXPECT_EQ(reply["ok"], false);
    // The processor answers again: the agent reconnects by itself.
    room.Line().WhilePaused([](VirtualProcessor&) {});
    ASSERT_TRUE(watcher->WaitPayload("orv/r1/status", "online")) << room.Log();
    // Killed without a goodbye, the broker's last will speaks for it.
    room.Agent().Stop(SIGKILL);
    ASSERT_TRUE(watcher->WaitPayload("orv/r1/status", "offline"));
}

// What a home-automation server reads from discovery, and the controls it
// gets working as it drives them.
TEST_F(AgentTest, AnnouncesItsControlsForHomeAutomationDiscovery) {
    // A second client is needed because the fixture's watcher follows only orv/r1/#.
    TopicWatcher home(broker.Url(), {"homeassistant/#"});
    ASSERT_TRUE(home.Connected());
    // The dots of a parameter name become dashes in these topics: master.music is announced as
    // master-music. The state and command topics inside the payload keep the dots.
    const std::string number = "homeassistant/number/orv-r1/master-music/config";
    const std::string mute = "homeassistant/switch/orv-r1/master-music-mute/config";
    const std::string select = "homeassistant/select/orv-r1/mode/config";
    const std::string sensor = "homeassistant/sensor/orv-r1/level-mic-a/config";
    // Numbers, switches, the select and the meters' sensors.
    ASSERT_TRUE(home.WaitFor([&] { return home.LastPayloads().size() == 12u + 11u + 1u + 12u; }));
    // The count alone would not show which controls were announced, so one of each kind is looked
    // up by name.
    ASSERT_TRUE(home.Seen(number) && home.Seen(mute) && home.Seen(select) && home.Seen(sensor));
    const Json volume = home.Last(number);
    EXPECT_EQ(volume["state_topic"], "orv/r1/state/master.music");
    EXPECT_EQ(volume["command_topic"], "orv/r1/set/master.music");
    EXPECT_EQ(volume["availability_topic"], "orv/r1/status");
    EXPECT_EQ(volume["min"], 0);
    EXPECT_EQ(volume["max"], 84);
    EXPECT_EQ(volume["device"]["identifiers"][0], "orv-r1");
    const Json modes = home.Last(select);
    ASSERT_EQ(modes["options"].size(), 21u);
    // Index 17 is the eighteenth option; only the start of its text is checked.
    EXPECT_EQ(modes["options"][17].get<std::string>().rfind("F2:", 0), 0u);
    EXPECT_EQ(home.Last(sensor)["state_topic"], "orv/r1/levels");

    // The server drives the controls with plain values.
    watcher->Client().Publish("orv/r1/set/master.music", "25", 1, false);
    watcher->Client().Publish("orv/r1/set/master.mic.mute", "ON", 1, false);
    // The option's text is sent back exactly as announced, which is how a select control reports a
    // choice, and the state must show the same text.
    const std::string second = modes["options"][1].get<std::string>();
    watcher->Client().Publish("orv/r1/set/mode", second, 1, false);
    ASSERT_TRUE(watcher->WaitTopic("orv/r1/state/master.music",
                                   [](const std::string& p) { return Json::parse(p)["value"] == 25; }));
    ASSERT_TRUE(watcher->WaitTopic("orv/r1/state/master.mic.mute",
                                   [](const std::string& p) { return Json::parse(p)["value"] == "ON"; }));
    ASSERT_TRUE(watcher->WaitTopic("orv/r1/state/mode", [&](const std::string& p) {
        return Json::parse(p)["value"] == second;
    }));
    EXPECT_EQ(ProcessorValue(room.Line(), "master.music"), 25);
    // The levels come, at most five times a second.
    ASSERT_TRUE(watcher->WaitFor([&] { return watcher->Seen("orv/r1/levels"); }));
    EXPECT_TRUE(watcher->Last("orv/r1/levels")["mic-a"]["level"].is_number());
}

// Runs two agents on one broker, one announcing under its own prefix and one not at all, and
// checks the topics of both together.
TEST(AgentOptionsTest, DiscoveryUnderAPrefixOfItsOwnOrNone) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Room house("house"), flat("flat");
    ASSERT_TRUE(house.StartAgent(broker.Url(), {"--discovery-prefix", "automation"}));
    ASSERT_TRUE(flat.StartAgent(broker.Url(), {"--no-discovery"}));
    // "#" matches every topic except those that begin with `$`, so announcements under a wrong
    // prefix would be seen too.
    TopicWatcher watcher(broker.Url(), {"#"});
    ASSERT_TRUE(watcher.Connected());
    ASSERT_TRUE(watcher.WaitPayload("orv/house/status", "online"));
    ASSERT_TRUE(watcher.WaitPayload("orv/flat/status", "online"));
    // Waits until one announcement of the first agent is in, so the loop below does not run over a
    // list without any.
    ASSERT_TRUE(watcher.WaitFor([&] {
        return watcher.Seen("automation/select/orv-house/mode/config");
    }));
    for (const auto& [topic, payload] : watcher.LastPayloads()) {
        // Announcements carry the device as "orv-flat" with a dash. The flat's ordinary topics
        // read "orv/flat/..." and do not match.
        EXPECT_EQ(topic.find("orv-flat"), std::string::npos) << topic;
        EXPECT_NE(topic.rfind("homeassistant/", 0), 0u) << topic;
    }
    // Stopped as a service is, the agent says goodbye itself and ends well.
    const std::optional<int> status = house.Agent().Stop(SIGTERM);
    // WIFEXITED holds only if the process ended by itself; one killed by the signal fails here
    // before its exit code is looked at.
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    ASSERT_TRUE(watcher.WaitPayload("orv/house/status", "offline"));
}

// Runs the agent with settings that stay wrong however often it tries, and expects it to end with
// a message instead of retrying. The code is 64 where an argument or the environment is wrong, and
// 1 where a named file is missing or unusable.
TEST(AgentOptionsTest, RefusesWhatNoRetryCanMend) {
    ScratchFolder scratch("orv-agent-options-");
    // Opening and closing the stream creates a file with nothing in it, for the password and
    // certificate cases.
    std::ofstream(scratch / "empty").close();
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--broker", "http://x", "--room", "r"}, 64, "mqtt://"},
        {{"--broker", "mqtt://user:pw@x:1883", "--room", "r"}, 64, "--password-file"},
        {{"--broker", "mqtt://x:70000", "--room", "r"}, 64, "1..65535"},
        {{"--broker", "mqtt://x", "--room", "a/b"}, 64, "room"},
        {{"--broker", "mqtt://x", "--room", "#"}, 64, "room"},
        {{"--room", "r"}, 64, "--broker"},
        {{"--broker", "mqtt://x", "--room", "r", "--password-file", "p"}, 64, "--user"},
        {{"--broker", "mqtt://x", "--room", "r", "--user", "u", "--password-file",
          (scratch / "missing").string()}, 1, "missing"},
        {{"--broker", "mqtt://x", "--room", "r", "--user", "u", "--password-file",
          (scratch / "empty").string()}, 1, "empty"},
        {{"--broker", "mqtt://x", "--room", "r", "--ca", (scratch / "empty").string()}, 1, "--ca"},
        {{"--broker", "mqtt://127.0.0.1:1", "--room", "r", "--port", "/dev/null"}, 64,
         "ORV_PACING_SCALE"},
    };
    // A pacing scale no retry mends ends the agent too.
    ScopedEnvironment pacing{"ORV_PACING_SCALE", "0"};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"agent"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The case without a broker has just three arguments, so the fifth may be read only when
        // it is there.
        SCOPED_TRACE(args[1] + " " + args[2] + " " + (args.size() > 4 ? args[4] : ""));
        // The time limit turns an agent that keeps retrying into a failed case and not a hanging
        // test.
        const ProcessResult r = RunCliWithin(std::chrono::milliseconds(60000), args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace orv::testing
