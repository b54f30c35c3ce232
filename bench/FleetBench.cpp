// SPDX-License-Identifier: GPL-3.0-or-later
//
// The room agents through one Mosquitto broker (started here, on loopback),
// each agent on its own virtual processor on a pseudo-terminal:
//
// - AgentCommands: commands a second through the broker, a get answered by
//   an agent, with `window` commands in flight over four rooms; beside it
//   BrokerEcho, the same traffic answered by a plain client in this process
//   (the broker's and the client library's own floor).
// - PushTwentyRooms/fleet: one fleet push of a mode file to twenty rooms;
//   PushTwentyRooms/one_after_the_other: twenty orv-cli push --port, one
//   after the other, on twenty processors without agents. Both with the
//   processor's real pacing (ORV_PACING_SCALE unset), one iteration each.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <fstream>

#include "agent/AgentHarness.h"

namespace orv::testing {
namespace {

void UseBuildFolder() {
    if (!std::getenv("ORV_BUILD_DIR")) ::setenv("ORV_BUILD_DIR", ORV_BINARY_DIR, 1);
}

// Keeps `window` commands in flight until `count` were answered.
void Pipelined(benchmark::State& state, TopicWatcher& client, const std::vector<std::string>& rooms,
               const std::string& commandSuffix, long count, int window) {
    static long serial = 0;
    for (auto _ : state) {
        long sent = 0, answered = 0;
        int inFlight = 0;
        while (answered < count) {
            while (inFlight < window && sent < count) {
                const std::string& room = rooms[static_cast<std::size_t>(sent) % rooms.size()];
                const std::string id = "b" + std::to_string(++serial);
                client.Client().Publish("orv/" + room + "/cmd",
                                        R"({"id":")" + id + R"(")" + commandSuffix, 1, false);
                ++sent;
                ++inFlight;
            }
            if (auto m = client.Client().Take(std::chrono::milliseconds(5000))) {
                if (m->topic.find("/reply/") != std::string::npos) {
                    ++answered;
                    --inFlight;
                }
            } else {
                state.SkipWithError("no answer within 5 s");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void AgentCommands(benchmark::State& state) {
    UseBuildFolder();
    MosquittoBroker broker;
    if (!broker.Start()) return state.SkipWithError("no broker");
    std::vector<std::unique_ptr<Room>> rooms;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back("bench-" + std::to_string(i));
        rooms.push_back(std::make_unique<Room>(names.back()));
        if (!rooms.back()->StartAgent(broker.Url())) return state.SkipWithError("no agent");
    }
    TopicWatcher client(broker.Url(), {"orv/+/reply/#", "orv/+/status"});
    if (!client.Connected()) return state.SkipWithError("no connection");
    for (const std::string& n : names)
        if (!client.WaitPayload("orv/" + n + "/status", "online"))
            return state.SkipWithError("a room stayed offline");
    Pipelined(state, client, names, R"(,"op":"get","names":["master.music"]})", 2000,
              static_cast<int>(state.range(0)));
    state.counters["rooms"] = 4;
    state.counters["window"] = static_cast<double>(state.range(0));
}

void BrokerEcho(benchmark::State& state) {
    MosquittoBroker broker;
    if (!broker.Start()) return state.SkipWithError("no broker");
    std::atomic<bool> stop{false};
    TopicWatcher echo(broker.Url(), {"orv/+/cmd"});
    if (!echo.Connected()) return state.SkipWithError("no connection");
    std::thread responder([&] {
        while (!stop) {
            if (auto m = echo.Client().Take(std::chrono::milliseconds(20))) {
                const std::string room = m->topic.substr(4, m->topic.find('/', 4) - 4);
                echo.Client().Publish("orv/" + room + "/reply/x", m->payload, 1, false);
            }
        }
    });
    TopicWatcher client(broker.Url(), {"orv/+/reply/#"});
    if (client.Connected())
        Pipelined(state, client, {"a", "b", "c", "d"}, R"(,"op":"get","names":["master.music"]})",
                  2000, static_cast<int>(state.range(0)));
    stop = true;
    responder.join();
    state.counters["window"] = static_cast<double>(state.range(0));
}

// Room-01's mode, pulled once through the fleet.
std::string TuningFile(const std::string& url, const ScratchFolder& scratch) {
    RunCliWithin(std::chrono::milliseconds(120000),
                 {"--broker", url, "--rooms", "room-01", "--timeout", "60", "pull",
                  (scratch / "tuning.dia").string()});
    return (scratch / "tuning-room-01.dia").string();
}

void PushTwentyRooms(benchmark::State& state) {
    UseBuildFolder();
    ::unsetenv("ORV_PACING_SCALE");
    const bool fleet = state.range(0) == 1;
    MosquittoBroker broker;
    if (!broker.Start()) return state.SkipWithError("no broker");
    ScratchFolder scratch("orv-bench-fleet-");
    std::vector<std::unique_ptr<Room>> rooms;
    for (int i = 1; i <= 20; ++i)
        rooms.push_back(std::make_unique<Room>(std::string("room-") + (i < 10 ? "0" : "") +
                                               std::to_string(i)));
    // The tuning comes from one room with an agent; for the reference that
    // agent is stopped again before the pushes.
    if (!rooms[0]->StartAgent(broker.Url(), {}, "ORV_PACING_SCALE=1"))
        return state.SkipWithError("no agent");
    if (fleet)
        for (std::size_t i = 1; i < rooms.size(); ++i)
            if (!rooms[i]->StartAgent(broker.Url(), {}, "ORV_PACING_SCALE=1"))
                return state.SkipWithError("no agent");
    TopicWatcher watcher(broker.Url(), {"orv/+/status"});
    if (!watcher.Connected()) return state.SkipWithError("no connection");
    for (std::size_t i = 0; i < (fleet ? rooms.size() : 1); ++i)
        if (!watcher.WaitPayload("orv/" + rooms[i]->Name() + "/status", "online",
                                 std::chrono::milliseconds(300000)))
            return state.SkipWithError("a room stayed offline");
    const std::string tuning = TuningFile(broker.Url(), scratch);
    if (!fleet) rooms[0]->Agent().Stop();
    for (auto _ : state) {
        if (fleet) {
            const ProcessResult r = RunCliWithin(
                std::chrono::milliseconds(600000),
                {"--broker", broker.Url(), "--rooms", "room-*", "--timeout", "600", "push", tuning});
            if (r.exitCode != 0) return state.SkipWithError(("fleet push failed: " + r.out).c_str());
        } else {
            for (auto& room : rooms) {
                const ProcessResult r = RunCliWithin(std::chrono::milliseconds(600000),
                                                     {"push", "--port", room->Line().Path(), tuning});
                if (r.exitCode != 0) return state.SkipWithError(("push failed: " + r.err).c_str());
            }
        }
    }
    state.counters["rooms"] = 20;
}

BENCHMARK(AgentCommands)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BrokerEcho)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(PushTwentyRooms)
    ->ArgName("fleet")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace orv::testing
