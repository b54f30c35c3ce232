// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli against a processor that misbehaves (orv-sim's faults on a
// pseudo-terminal): every command ends by itself, with exit code 1 when the
// processor never answered properly, and a reply that is merely slow is taken
// once instead of being asked for again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "ScriptedProcessor.h"
#include "SimProgram.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPortLock.h"
#include "link/serial/TermiosBackend.h"
#include "support/FrameBytes.h"
#include "support/PtyPair.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Only a guard: a command that hangs is killed and reported instead of
// holding the test run. Every case below ends long before it.
constexpr std::chrono::milliseconds kMustEndWithin{60000};

// A mode read answered with another index.
ScriptedProcessor::Twist ModeIndex(std::function<int(int requested)> index) {
    return [index](const Bytes& request, Bytes answer) {
        if (request[4] != CmdReadMode) return answer;
        return FrameBytes(CmdReadMode, std::uint8_t(index(request[5])),
                          Bytes(answer.begin() + 6, answer.end() - 1));
    };
}

class CliHostileProcessor : public ::testing::Test {
protected:
    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
};

TEST_F(CliHostileProcessor, AnswersThatNeverMakeAFrameEndTheCommandWithExit1) {
    struct Case {
        std::string name;
        std::vector<std::string> sim;
    };
    const Case cases[] = {
        // Longer than any frame buffer, from the third frame (the current
        // mode's read, after the handshake and the system block's) on.
        {"overlong answers", {"--fault", "overlong", "--fault-after", "2"}},
        // In 3-byte chunks 1 ms apart: the current mode takes about a second
        // to arrive whole, far past the (scaled) reply time-out.
        {"answers split into small chunks", {"--fault", "split"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProgram sim(c.sim);
        ASSERT_FALSE(sim.Path().empty());
        const auto r =
            RunCliWithin(kMustEndWithin, {"set", "--port", sim.Path(), "music-a.eq.3.gain=-3"});
        EXPECT_FALSE(r.timedOut) << "orv-cli kept resending";
        EXPECT_EQ(r.exitCode, 1) << r.err;
    }
}

// Whatever the processor does wrong, from the first frame or only once the
// stored modes are read, the command ends by itself; a pull that fails
// leaves no file.
TEST_F(CliHostileProcessor, NoCommandWaitsForever) {
    for (const char* fault :
         {"no-reply", "bad-checksum", "refuse", "split", "double", "noise", "delay", "overlong",
          "close", "ack-read", "wrong-code", "short-read"}) {
        for (const char* after : {"0", "30"}) {
            SCOPED_TRACE(std::string(fault) + " after " + after);
            // The processor is reached through a link in the test's folder:
            // after a "close" its terminal number is free for another test's
            // processor, and the link goes with the line.
            const std::string port = (folder / "processor").string();
            SimProgram sim({"--fault", fault, "--fault-after", after, "--link", port});
            ASSERT_FALSE(sim.Path().empty());
            const auto set =
                RunCliWithin(kMustEndWithin, {"set", "--port", port, "music-a.eq.3.gain=-3"});
            EXPECT_FALSE(set.timedOut);
            EXPECT_GE(set.exitCode, 0);
            const auto out = folder / "all.dat";
            const auto pull =
                RunCliWithin(kMustEndWithin, {"pull", "--port", port, out.string()});
            EXPECT_FALSE(pull.timedOut);
            EXPECT_GE(pull.exitCode, 0);
            if (pull.exitCode != 0) {
                EXPECT_FALSE(std::filesystem::exists(out));
            }
            std::filesystem::remove(out);
        }
    }
}

TEST_F(CliHostileProcessor, RepliesStillArrivingAreWaitedForAndNotAskedAgain) {
    // The real pacing, whose reply time-out these answers stay inside.
    ScopedEnvironment real{"ORV_PACING_SCALE", nullptr};
    struct Case {
        std::string name;
        std::vector<std::string> sim;
        std::vector<std::string> command;  // its --port follows the command word
        std::size_t reads;                 // the blocks it reads
    };
    const std::string all = (folder / "all.dat").string();
    const Case cases[] = {
        // Every answer in 3-byte chunks: the current mode takes about a second.
        {"answers split into small chunks",
         {"--fault", "split"},
         {"get", "music-a.eq.3.gain", "master.music"},
         2},
        // The first name reply one byte every 40 ms, over a second in all:
        // a pull of all modes reads every name, the system block, the current
        // mode and the 21 stored modes.
        {"a name reply trickling in",
         {"--fault", "split", "--fault-code", std::to_string(CmdReadName), "--fault-times", "1",
          "--chunk-size", "1", "--chunk-gap-ms", "40"},
         {"pull", all},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.sim;
        args.insert(args.end(), {"--frames", (folder / "frames.log").string()});
        SimProgram sim(args);
        ASSERT_FALSE(sim.Path().empty());
        std::vector<std::string> command = c.command;
        command.insert(command.begin() + 1, {"--port", sim.Path()});
        const auto r = RunCliWithin(kMustEndWithin, command);
        EXPECT_FALSE(r.timedOut) << "orv-cli kept resending";
        EXPECT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(sim.Stop(), 0);
        // Each block is asked for exactly once.
        std::map<std::pair<int, int>, int> reads;
        for (const LoggedFrame& f : ReadFrameLog(folder / "frames.log"))
            if (f.code == CmdReadName || f.code == CmdReadSystem || f.code == CmdReadMode)
                ++reads[{f.code, f.index}];
        EXPECT_EQ(reads.size(), c.reads);
        for (const auto& [read, times] : reads)
            EXPECT_EQ(times, 1) << "code " << read.first << " index " << read.second;
    }
}

// A read answered with anything but its own data is no answer: pull exits 1
// and leaves no file, instead of saving the tool's defaults as the
// processor's modes.
TEST_F(CliHostileProcessor, APullSavesNothingThatNeverArrived) {
    struct Case {
        std::string name;
        std::vector<std::string> sim;  // orv-sim's fault options
        std::string out;
    };
    // 25 frames make the read-back (handshake, 22 names, system block, current
    // mode); after them come the stored modes of a .dat pull.
    std::vector<Case> cases;
    for (const char* fault : {"ack-read", "wrong-code", "short-read"}) {
        for (const char* out : {"out.dia", "out.dat"})
            cases.push_back({fault, {"--fault", fault}, out});
        cases.push_back({std::string(fault) + " of a stored mode",
                         {"--fault", fault, "--fault-after", "25"},
                         "out.dat"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.out);
        SimProgram sim(c.sim);
        ASSERT_FALSE(sim.Path().empty());
        const auto r =
            RunCliWithin(kMustEndWithin, {"pull", "--port", sim.Path(), (folder / c.out).string()});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr("nothing was written"));
        EXPECT_FALSE(std::filesystem::exists(folder / c.out));
    }

    struct Scripted {
        std::string name;
        ScriptedProcessor::Twist twist;
        std::string out;
    };
    const Scripted scripted[] = {
        {"the current mode under number 22", ModeIndex([](int) { return 22; }), "out.dia"},
        {"the current mode as stored mode 4", ModeIndex([](int k) { return k == 0 ? 4 : k; }),
         "out.dia"},
        {"stored modes under numbers past 21", ModeIndex([](int k) { return k == 0 ? 0 : 21 + k; }),
         "out.dat"},
        {"stored mode 9 as the current mode", ModeIndex([](int k) { return k == 9 ? 0 : k; }),
         "out.dat"},
    };
    for (const Scripted& c : scripted) {
        SCOPED_TRACE(c.name);
        ScriptedProcessor processor(c.twist);
        const auto r = RunCliWithin(
            kMustEndWithin, {"pull", "--port", processor.Path(), (folder / c.out).string()});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder / c.out));
    }

    // The same processor answering properly is pulled whole.
    ScriptedProcessor proper([](const Bytes&, Bytes answer) { return answer; });
    const auto r = RunCliWithin(kMustEndWithin,
                                {"pull", "--port", proper.Path(), (folder / "all.dat").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Bytes all = ReadBytes(folder / "all.dat");
    ASSERT_EQ(all.size(), 57019u);
    for (std::size_t k = 1; k <= 21; ++k) EXPECT_EQ(all[66 + (k - 1) * 2712 + 100], k);
}

// A processor slower than the tool's wait sends a read's answer while the next
// read is in flight. That answer is the earlier read's: the pull keeps each
// mode under its own number (or fails and writes nothing), never one mode's
// values as another's.
TEST_F(CliHostileProcessor, LateModeAnswersAreNeverStoredUnderAnotherNumber) {
    // Each stored mode after the first answered first with the previous one's
    // answer, as a late answer arrives.
    ScriptedProcessor late([](const Bytes& request, Bytes answer) {
        if (request[4] != CmdReadMode || request[5] < 2) return answer;
        Bytes both = ScriptedProcessor::ProperAnswer(
            FrameBytes(CmdReadMode, std::uint8_t(request[5] - 1)));
        both.insert(both.end(), answer.begin(), answer.end());
        return both;
    });
    const auto scripted = RunCliWithin(
        kMustEndWithin, {"pull", "--port", late.Path(), (folder / "late.dat").string()});
    ASSERT_EQ(scripted.exitCode, 0) << scripted.err;
    EXPECT_THAT(scripted.err, Not(HasSubstr("orv-cli: 11")));
    const Bytes all = ReadBytes(folder / "late.dat");
    ASSERT_EQ(all.size(), 57019u);
    for (std::size_t k = 1; k <= 21; ++k) EXPECT_EQ(all[66 + (k - 1) * 2712 + 100], k) << k;

    // The virtual processor answering every mode read later than the tool's
    // wait after a read, at the real ratio of the two: whatever the timing
    // makes of it, a file that is written is the processor's own.
    for (const char* delay : {"150"}) {
        SCOPED_TRACE(std::string("answers ") + delay + " ms late");
        const auto dump = folder / "dump.dat";
        const auto out = folder / "slow.dat";
        SimProgram sim({"--fault", "delay", "--delay-ms", delay, "--fault-code",
                        std::to_string(CmdReadMode), "--dump-dat", dump.string()});
        ASSERT_FALSE(sim.Path().empty());
        const auto r = RunCliWithin(kMustEndWithin, {"pull", "--port", sim.Path(), out.string()});
        EXPECT_FALSE(r.timedOut);
        ASSERT_EQ(sim.Stop(), 0);
        if (r.exitCode == 0) {
            EXPECT_EQ(ReadBytes(out), ReadBytes(dump));
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
        std::filesystem::remove(out);
    }
}

// A second user of a port that another holds is refused at once, saying so,
// root included (the driver's exclusive mode does not bind root); the first
// one's transfer is not disturbed.
TEST_F(CliHostileProcessor, APortInUseIsRefusedAndTheHolderIsNamed) {
    SimProgram sim({"--dump-dat", (folder / "dump.dat").string()});
    ASSERT_FALSE(sim.Path().empty());
    {
        TermiosBackend holder;
        ASSERT_TRUE(holder.Open(sim.Path()));
        const auto r = RunCliWithin(kMustEndWithin,
                                    {"pull", "--port", sim.Path(), (folder / "a.dia").string()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_THAT(r.err, HasSubstr("in use by process " + std::to_string(::getpid())));
        EXPECT_THAT(r.err, Not(HasSubstr("Unable to Open Device!"))) << "said once";
        EXPECT_FALSE(std::filesystem::exists(folder / "a.dia"));
    }
    // Released: the port is free again.
    const SerialPortLock names;
    EXPECT_FALSE(std::filesystem::exists(names.LockFileFor(sim.Path())));

    // Two orv-cli at once: the second is refused while the first reads on.
    // The first runs at the real pacing and waits out the full pause after
    // every read (over twenty seconds in all), so it still holds the port when
    // the second starts, however slowly a busy machine starts that one.
    const std::vector<std::string> first{orv::testing::CliPath().string(), "pull",
                                         "--strict-pacing", "--port", sim.Path(),
                                         (folder / "all.dat").string()};
    std::vector<char*> argv;
    std::vector<std::string> args = first;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    {
        ScopedEnvironment real{"ORV_PACING_SCALE", nullptr};
        ASSERT_EQ(::posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    }
    ::posix_spawn_file_actions_destroy(&quiet);
    // It holds the port once its lock file names it (or it has ended). The
    // file is looked at every millisecond, leaving the machine's cores to the
    // programs waited for.
    const auto lockFile = names.LockFileFor(sim.Path());
    int status = 0;
    bool ended = false;
    while (!ended && Slurp(lockFile).find(std::to_string(pid)) == std::string::npos) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(ended) << "the first pull ended before it locked the port";
    const auto second =
        RunCliWithin(kMustEndWithin, {"pull", "--port", sim.Path(), (folder / "b.dia").string()});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_THAT(second.err, HasSubstr("in use by process " + std::to_string(pid)));
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Looked at while the virtual processor still holds its terminal: once
    // it has stopped, a test running beside this one may be given the same
    // terminal and lock it.
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    ASSERT_EQ(sim.Stop(), 0);
    EXPECT_TRUE(ReadBytes(folder / "all.dat") == ReadBytes(folder / "dump.dat"));
}

}  // namespace
}  // namespace orv
