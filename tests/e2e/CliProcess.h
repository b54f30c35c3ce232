// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real programs (orv-cli, orv) as separate processes, the way a user
// or a script does, and collects their exit code, standard output and standard
// error. The build folder comes from ORV_BUILD_DIR, which CTest sets.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace orv::testing {

struct ProcessResult {
    int exitCode = -1;      // -1: did not exit normally
    bool timedOut = false;  // killed for running past its limit
    std::string out;
    std::string err;
};

inline std::filesystem::path BuildDir() {
    const char* dir = std::getenv("ORV_BUILD_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::filesystem::path CliPath() {
    return BuildDir() / "cli" / "orv-cli";
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for `pid` to end, at most `limit` (none: for ever); a program still
// running then is killed, so a test of a command that must end reports the
// hang as a failure instead of hanging itself. Its wait status; timedOut set
// when it was killed.
inline int WaitForExit(pid_t pid, std::optional<std::chrono::milliseconds> limit, bool& timedOut) {
    timedOut = false;
    int status = 0;
    if (limit) {
        const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (pidFd >= 0) {
            pollfd p{pidFd, POLLIN, 0};
            int ready;
            do ready = ::poll(&p, 1, static_cast<int>(limit->count()));
            while (ready < 0 && errno == EINTR);
            ::close(pidFd);
            if (ready == 0) {
                timedOut = true;
                ::kill(pid, SIGKILL);
            }
        }
    }
    ::waitpid(pid, &status, 0);
    return status;
}

// Runs `program` with args and the given environment (by default this
// process's); standard input is /dev/null. With a `limit` the program is
// killed when it runs longer (exitCode -1, timedOut set).
inline ProcessResult RunProgram(const std::filesystem::path& program,
                                const std::vector<std::string>& args,
                                char* const* environment = environ,
                                std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    char outName[] = "/tmp/orv-run-out-XXXXXX";
    char errName[] = "/tmp/orv-run-err-XXXXXX";
    const int outFd = ::mkstemp(outName);
    const int errFd = ::mkstemp(errName);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    ::posix_spawn_file_actions_adddup2(&actions, errFd, 2);

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment) == 0) {
        const int status = WaitForExit(pid, limit, result.timedOut);
        if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    result.out = Slurp(outName);
    result.err = Slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return result;
}

// Runs orv-cli with args; standard input is /dev/null.
inline ProcessResult RunCli(const std::vector<std::string>& args) {
    return RunProgram(CliPath(), args);
}

// The same for a command that must end by itself within `limit`.
inline ProcessResult RunCliWithin(std::chrono::milliseconds limit,
                                  const std::vector<std::string>& args) {
    return RunProgram(CliPath(), args, environ, limit);
}

}  // namespace orv::testing
