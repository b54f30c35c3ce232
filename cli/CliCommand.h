// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One command of orv-cli: its name, its help and what it runs. The dispatcher
// parses the declared options before `run` is called, so a command only sees
// well-formed arguments; it still checks their number and meaning.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/ArgumentList.h"

namespace orv {
class FrameTrace;
}

namespace orv::cli {

struct CliStreams {
    std::ostream& out;  // results (what scripts read)
    std::ostream& err;  // messages and progress
    // --strict-pacing (before the command or among its arguments): every
    // read request waits out its full pause, as a write does.
    bool strictPacing = false;
    // --trace FILE: the open trace the link notes its frames in; null for none.
    FrameTrace* trace = nullptr;
};

struct CliCommand {
    std::string name;
    std::string usage;    // "show FILE [--json]", without the program name
    std::string summary;  // one line for the overview
    std::string details;  // the rest of "orv-cli COMMAND --help"
    std::vector<OptionSpec> options;
    // Runs the command; `self` is this command (for UsageError).
    std::function<int(const CliCommand& self, const ArgumentList&, CliStreams&)> run;
};

// A usage mistake inside a command: the message, the command's usage line and
// a hint, on standard error; returns kExitUsage.
int UsageError(const CliCommand& command, const std::string& message, CliStreams& io);

}  // namespace orv::cli
