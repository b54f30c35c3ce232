// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program the test starts and keeps running in the background (the broker,
// an agent), its standard output and error in a log file of the test's own.
// It is stopped (SIGTERM, then SIGKILL when it does not end) when the object
// goes, so no test leaves a process behind.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/CliProcess.h"

namespace orv::testing {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // `environment`: NAME=VALUE entries added to this process's environment.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& log, const std::vector<std::string>& environment = {}) {
        Stop();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const std::string& extra : environment) {
            const std::string name = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(extra);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argStrings{program.string()};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 1, log.c_str(),
                                           O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const bool ok =
            ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        if (!ok) pid_ = -1;
        return ok;
    }

    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitStatus_ = status;
            return false;
        }
        return true;
    }

    // Sends `signal` and waits up to `limit` for the end; SIGKILL after that.
    // The wait status, or nullopt when nothing ran.
    std::optional<int> Stop(int signal = SIGTERM,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        if (pid_ <= 0) return exitStatus_;
        ::kill(pid_, signal);
        bool timedOut = false;
        exitStatus_ = WaitForExit(pid_, limit, timedOut);
        pid_ = -1;
        return exitStatus_;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

}  // namespace orv::testing
