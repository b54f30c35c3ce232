// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli ended by a signal while it holds the processor's port: it stops
// cleanly, whatever the signal (Ctrl+C, a service manager, a closed terminal):
// no file written, the port closed and its lock file gone, so the next
// program gets the port at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "SimProgram.h"
#include "link/serial/SerialPortLock.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Only a guard against a hang; a stop takes a fraction of a second.
constexpr std::chrono::milliseconds kMustEndWithin{60000};

TEST(CliEndSignal, AStoppedCommandClosesThePortAndRemovesItsLock) {
    TestFolder folder{"end-signal"};
    SimProgram sim({});
    ASSERT_FALSE(sim.Path().empty());
    const auto lockFile = SerialPortLock().LockFileFor(sim.Path());
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case c : {Case{SIGINT, "SIGINT"}, Case{SIGTERM, "SIGTERM"}, Case{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        const auto out = folder / "all.dat";
        const auto err = folder / "err.txt";
        // At the real pacing, waiting out every pause after a read: the pull
        // takes over twenty seconds, so it is still reading when the signal
        // comes, however slowly a busy machine runs it.
        std::vector<std::string> args{CliPath().string(), "pull", "--strict-pacing", "--port",
                                      sim.Path(), out.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                           0600);
        pid_t pid = 0;
        {
            ScopedEnvironment real{"ORV_PACING_SCALE", nullptr};
            ASSERT_EQ(::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        }
        ::posix_spawn_file_actions_destroy(&files);
        // It holds the port once its lock file names it. Looked at every
        // millisecond, leaving the cores to the programs waited for.
        int status = 0;
        bool ended = false;
        while (!ended && Slurp(lockFile).find(std::to_string(pid)) == std::string::npos) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(ended) << "the pull ended before it locked the port: " << Slurp(err);
        ASSERT_EQ(::kill(pid, c.signal), 0);
        bool timedOut = false;
        status = WaitForExit(pid, kMustEndWithin, timedOut);
        ASSERT_FALSE(timedOut);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without cleaning up";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_THAT(Slurp(err), HasSubstr(std::string("orv-cli: stopped by ") + c.name +
                                          "; the port is closed"));
        EXPECT_THAT(Slurp(err), Not(HasSubstr("the link broke")));
        EXPECT_FALSE(std::filesystem::exists(lockFile));
        EXPECT_FALSE(std::filesystem::exists(out));

        // The port is free for the next program at once.
        ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
        const auto next = RunCliWithin(kMustEndWithin, {"get", "--port", sim.Path(), "system.input"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
    }
}

}  // namespace
}  // namespace orv
