// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet commands (orv-cli --broker URL --rooms GLOB COMMAND) over many rooms,
// each an agent on its own virtual processor: a tuning pushed to all of
// them, a broker that restarts half-way, a room whose processor falls
// silent, users and ACLs per room over TLS.

#include <gtest/gtest.h>

#include <thread>

#include "agent/AgentHarness.h"
#include "dsp/ByteArea.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "link/frame/CommandCode.h"

namespace orv::testing {
namespace {

using test::CountCode;

std::string RoomName(int i) {
    return std::string("room-") + (i < 10 ? "0" : "") + std::to_string(i);
}

// Lines "ROOM  rest" of a fleet command's output, by room.
std::map<std::string, std::string> LinesByRoom(const std::string& out) {
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t gap = line.find("  ");
        if (gap != std::string::npos) lines[line.substr(0, gap)] = line.substr(gap + 2);
    }
    return lines;
}

class Venue {
public:
    Venue(int rooms, const std::string& url, const std::vector<std::string>& extra = {}) {
        for (int i = 1; i <= rooms; ++i) rooms_.push_back(std::make_unique<Room>(RoomName(i)));
        for (auto& room : rooms_) started_ = started_ && room->Line().Ok() && room->StartAgent(url, extra);
    }
    bool Started() const { return started_; }
    std::vector<std::unique_ptr<Room>>& Rooms() { return rooms_; }
    // Until every room says online.
    bool AllOnline(TopicWatcher& watcher) {
        return watcher.WaitFor([&] {
            for (auto& room : rooms_) {
                const auto& last = watcher.LastPayloads();
                const auto it = last.find("orv/" + room->Name() + "/status");
                if (it == last.end() || it->second != "online") return false;
            }
            return true;
        });
    }

private:
    std::vector<std::unique_ptr<Room>> rooms_;
    bool started_ = true;
};

ProcessResult Fleet(const std::string& url, const std::vector<std::string>& args,
                    const std::vector<std::string>& more = {}) {
    std::vector<std::string> line = {"--broker", url};
    line.insert(line.end(), more.begin(), more.end());
    line.insert(line.end(), args.begin(), args.end());
    return RunCliWithin(std::chrono::milliseconds(180000), line);
}

TEST(FleetTest, PushesOneTuningToTwentyRoomsByteForByteAndKeepsEachRoomsDelays) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Venue venue(20, broker.Url());
    ASSERT_TRUE(venue.Started());
    TopicWatcher watcher(broker.Url(), {"orv/+/status"});
    ASSERT_TRUE(watcher.Connected());
    ASSERT_TRUE(venue.AllOnline(watcher));
    ScratchFolder scratch("orv-fleet-");

    // Each room has a delay of its own.
    const ParameterRow* delay = FindParameter("out-2.delay");
    for (int i = 0; i < 20; ++i) {
        const ProcessResult set = Fleet(broker.Url(), {"--rooms", RoomName(i + 1), "set",
                                                       "out-2.delay=raw:" + std::to_string(10 * (i + 1))});
        ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
    }
    // The tuning: room-01's mode with a few changes, made in the file.
    // (A pulled file is named after its room.)
    ProcessResult r =
        Fleet(broker.Url(), {"--rooms", "room-01", "pull", (scratch / "tuning.dia").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string tuning = (scratch / "tuning-room-01.dia").string();
    r = RunCli({"set", tuning, "music-a.eq.3.gain=-4.5", "mic-a.level=2.0", "out-2.delay=raw:777",
                "reverb.time=1500"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Before: every room's own mode; then one push to all.
    r = Fleet(broker.Url(), {"--rooms", "room-*", "pull", (scratch / "before-{room}.dia").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    r = Fleet(broker.Url(), {"--rooms", "room-*", "push", tuning});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto lines = LinesByRoom(r.out);
    ASSERT_EQ(lines.size(), 20u) << r.out;
    for (const auto& [room, line] : lines) EXPECT_EQ(line.rfind("ok", 0), 0u) << room << ": " << line;

    const std::string file = Slurp(tuning);
    ASSERT_EQ(file.size(), 2778u);
    for (auto& room : venue.Rooms()) {
        room->Line().WhilePaused([&](VirtualProcessor& p) {
            // The last byte is the byte sum the loader writes in.
            const auto* mode = reinterpret_cast<const std::uint8_t*>(file.data()) + 66;
            unsigned sum = 0;
            for (std::size_t i = 0; i < layout::mode::kSum; ++i) sum += mode[i];
            EXPECT_EQ(p.CurrentMode()[layout::mode::kSum], sum & 0xFF);
            std::string differs;
            for (std::size_t i = 0; i < layout::mode::kSum; ++i)
                if (p.CurrentMode()[i] != static_cast<std::uint8_t>(file[66 + i]))
                    differs += " " + std::to_string(i) + ":" + std::to_string(p.CurrentMode()[i]) +
                               "/" + std::to_string(static_cast<std::uint8_t>(file[66 + i]));
            EXPECT_EQ(differs, "") << room->Name();
        });
    }
    // Every room's delay back from its own file.
    for (int i = 0; i < 20; ++i) {
        r = Fleet(broker.Url(), {"--rooms", RoomName(i + 1), "apply",
                                 (scratch / ("before-" + RoomName(i + 1) + ".dia")).string(),
                                 "--only", "out-*.delay"});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    for (int i = 0; i < 20; ++i) {
        venue.Rooms()[i]->Line().WhilePaused([&](VirtualProcessor& p) {
            const ByteArea mode(p.CurrentMode().data(), p.CurrentMode().size());
            EXPECT_EQ(ReadParameter(*delay, mode, 1), 10 * (i + 1));
            EXPECT_EQ(ReadParameter(*FindParameter("mic-a.level"), mode, 1), 24);
        });
    }
}

TEST(FleetTest, ABrokerRestartedHalfWayLosesNoCommandAndRepeatsNone) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Venue venue(20, broker.Url());
    ASSERT_TRUE(venue.Started());
    {
        TopicWatcher watcher(broker.Url(), {"orv/+/status"});
        ASSERT_TRUE(watcher.Connected());
        ASSERT_TRUE(venue.AllOnline(watcher));
    }
    // A recall is sent to the processor each time it is carried out.
    ProcessResult result;
    std::thread fleet([&] {
        result = Fleet(broker.Url(), {"--rooms", "room-*", "--timeout", "120", "recall", "2"});
    });
    ASSERT_TRUE(venue.Rooms()[0]->Line().WaitFrame(CmdRecallMode, std::chrono::milliseconds(60000)));
    broker.Stop();
    ASSERT_TRUE(broker.Start()) << broker.Log();
    fleet.join();
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(LinesByRoom(result.out).size(), 20u) << result.out;
    for (auto& room : venue.Rooms())
        EXPECT_EQ(CountCode(room->Line().Frames(), CmdRecallMode), 1) << room->Name();
}

TEST(FleetTest, NamesASilentRoomOfflineAndTheOthersGoOn) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Venue venue(4, broker.Url());
    ASSERT_TRUE(venue.Started());
    TopicWatcher watcher(broker.Url(), {"orv/+/status"});
    ASSERT_TRUE(watcher.Connected());
    ASSERT_TRUE(venue.AllOnline(watcher));
    venue.Rooms()[2]->Line().FallSilent();
    ASSERT_TRUE(watcher.WaitPayload("orv/room-03/status", "offline"));

    const ProcessResult r = Fleet(broker.Url(), {"--rooms", "room-0*", "set", "master.mic=20"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    const auto lines = LinesByRoom(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines.at("room-03"), "offline");
    for (const char* room : {"room-01", "room-02", "room-04"})
        EXPECT_EQ(lines.at(room), "ok  master.mic=20") << room;

    // No room matches: said so, exit 2; a bad command line: 64.
    EXPECT_EQ(Fleet(broker.Url(), {"--rooms", "hall-*", "get", "master.mic"}).exitCode, 2);
    EXPECT_EQ(Fleet(broker.Url(), {"--rooms", "*", "get", "master.nope"}).exitCode, 64);
    EXPECT_EQ(Fleet(broker.Url(), {"get", "master.mic"}).exitCode, 64);
}

TEST(FleetTest, OneUserPerRoomOverTls) {
    MosquittoBroker::Options options;
    options.tls = true;
    options.users = {{"fleet", "fleet-secret"}, {"room-01", "secret-1"}, {"room-02", "secret-2"}};
    // The README's ACL: each room's user to its own room.
    options.acl =
        "user fleet\ntopic readwrite orv/#\ntopic readwrite orv-fleet/#\n"
        "topic read homeassistant/#\n"
        "pattern readwrite orv/%u/#\npattern write homeassistant/+/orv-%u/#\n";
    MosquittoBroker broker(options);
    ASSERT_TRUE(broker.Start()) << broker.Log();
    ScratchFolder scratch("orv-secrets-");
    for (const auto& [user, password] : options.users)
        std::ofstream(scratch / user) << password << "\n";
    const std::string ca = broker.CaFile().string();
    std::vector<std::unique_ptr<Room>> rooms;
    for (const char* name : {"room-01", "room-02"}) {
        rooms.push_back(std::make_unique<Room>(name));
        ASSERT_TRUE(rooms.back()->StartAgent(
            broker.Url(), {"--user", name, "--password-file", (scratch / name).string(), "--ca", ca}));
    }
    TopicWatcher watcher(broker.Url(), {"orv/+/status"}, "fleet", "fleet-secret", ca);
    ASSERT_TRUE(watcher.Connected());
    ASSERT_TRUE(watcher.WaitPayload("orv/room-01/status", "online")) << rooms[0]->Log();
    ASSERT_TRUE(watcher.WaitPayload("orv/room-02/status", "online")) << rooms[1]->Log();

    const std::vector<std::string> login = {"--user", "fleet", "--password-file",
                                            (scratch / "fleet").string(), "--ca", ca};
    ProcessResult r = Fleet(broker.Url(), {"--rooms", "*", "set", "master.effect=12"}, login);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(LinesByRoom(r.out).size(), 2u) << r.out;

    // Room 1's user cannot command room 2: the broker drops what it sends
    // there, and room 2 goes on with its last value.
    TopicWatcher intruder(broker.Url(), {"orv/room-02/reply/#"}, "room-01", "secret-1", ca);
    ASSERT_TRUE(intruder.Connected());
    intruder.Client().Publish("orv/room-02/cmd",
                              R"({"id":"x1","op":"set","values":{"master.effect":3}})", 1, false);
    r = Fleet(broker.Url(), {"--rooms", "room-02", "get", "master.effect"}, login);
    EXPECT_EQ(r.out, "room-02  ok  master.effect=12\n") << r.err;
    EXPECT_FALSE(intruder.Seen("orv/room-02/reply/x1"));

    // Without the CA the broker's certificate is not trusted; with a wrong
    // password the broker refuses: no answer either way.
    r = Fleet(broker.Url(), {"--rooms", "*", "--timeout", "2", "get", "master.mic"},
              {"--user", "fleet", "--password-file", (scratch / "room-01").string(), "--ca", ca});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("no connection"), std::string::npos) << r.err;
    // No password of anyone's in any log.
    for (auto& room : rooms)
        for (const auto& [user, password] : options.users)
            EXPECT_EQ(room->Log().find(password), std::string::npos);
}

}  // namespace
}  // namespace orv::testing
