// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the command named on the command line and runs it; answers
// "--version", "--help" and "COMMAND --help" itself, and takes the link's own
// options (--strict-pacing, --trace FILE) wherever they stand.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommand.h"

namespace orv::cli {

class Dispatcher {
public:
    // `started`: the start of the program, where the times of a trace begin.
    Dispatcher(std::string program, std::string version,
               std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

    void Add(CliCommand command);
    // Text at the end of the overview (ways to run orv-cli besides COMMAND).
    void SetEpilogue(std::string text) { epilogue_ = std::move(text); }
    // args: the command line without the program name. Returns the exit code.
    int Run(const std::vector<std::string>& args, CliStreams& io) const;

private:
    // The command line with the link's own options taken out; `tracePath`
    // the value of --trace.
    int RunCommand(const std::vector<std::string>& args,
                   const std::optional<std::string>& tracePath, CliStreams& io) const;
    // Runs a command whose arguments were parsed, with the trace open when
    // one was asked for.
    int RunTraced(const CliCommand& command, const ArgumentList& args,
                  const std::optional<std::string>& tracePath, CliStreams& io) const;
    const CliCommand* Find(const std::string& name) const;
    void PrintOverview(std::ostream& out) const;
    void PrintCommandHelp(const CliCommand& command, std::ostream& out) const;

    std::string program_;
    std::string version_;
    std::chrono::steady_clock::time_point started_;
    std::vector<CliCommand> commands_;
    std::string epilogue_;
};

}  // namespace orv::cli
