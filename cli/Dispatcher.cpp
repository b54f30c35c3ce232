// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Dispatcher.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "cli/ExitCode.h"
#include "cli/PrintableText.h"
#include "link/trace/FrameTrace.h"
#include "link/LinkError.h"

namespace orv::cli {

// Turns a command line into the run of one command and its exit code. Run takes out the link's own
// options, RunCommand answers version and help requests or finds the command and parses its
// arguments, and RunTraced calls it, with a trace open when one was asked for. Commands must be
// registered with Add beforehand; the overview lists them in that order. Mistakes on the line end
// with a message on the error stream and the usage code, in a form the commands share for their
// own checks.
int UsageError(const CliCommand& command, const std::string& message, CliStreams& io) {
    io.err << "orv-cli: " << PrintableText(message) << "\n"
           << "usage: orv-cli " << command.usage << "\n"
           << "Try 'orv-cli " << command.name << " --help'.\n";
    return kExitUsage;
}

Dispatcher::Dispatcher(std::string program, std::string version,
                       std::chrono::steady_clock::time_point started)
    : program_(std::move(program)), version_(std::move(version)), started_(started) {}

void Dispatcher::Add(CliCommand command) {
    commands_.push_back(std::move(command));
}

// The pointer leads into commands_, so it holds only until the next Add, which may move the
// elements. Of two commands with the same name the one added first is found.
const CliCommand* Dispatcher::Find(const std::string& name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(),
                           [&](const CliCommand& c) { return c.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

void Dispatcher::PrintOverview(std::ostream& out) const {
    out << "Usage: " << program_ << " COMMAND [ARGUMENTS]\n"
        << "       " << program_ << " --version | --help | COMMAND --help\n\n"
        << "The audio processor and its preset files from the command line: mode\n"
        << "files (.dia) and all-modes files (.dat), read and written by the same\n"
        << "rules as the GUI.\n\nCommands:\n";
    // Usages longer than the column get their summary on the next line.
    constexpr std::size_t kColumn = 34;
    // The column is as wide as the longest usage that still fits in 34. If that is 20, a usage of
    // 12 characters gets 10 spaces (20 - 12 + 2) and its summary starts after 24 characters; a
    // longer usage is followed by a new line and the same 24 spaces (20 + 4).
    std::size_t width = 0;
    for (const CliCommand& c : commands_)
        if (c.usage.size() <= kColumn) width = std::max(width, c.usage.size());
    for (const CliCommand& c : commands_) {
        out << "  " << c.usage;
        if (c.usage.size() > width)
            out << "\n" << std::string(width + 4, ' ');
        else
            out << std::string(width - c.usage.size() + 2, ' ');
        out << c.summary << "\n";
    }
    out << "\nExit codes: 0 success, 1 other failure, 2 no processor answered,\n"
        << "3 a preset file that is short, unreadable or of an unknown kind, 64 usage error,\n"
        << "128+N stopped by signal N (SIGINT 130, SIGTERM 143, SIGHUP 129) with the port\n"
        << "closed and its lock removed.\n"
        << "\nEnvironment: ORV_PACING_SCALE=N divides every delay of the link by N\n"
        << "(1..1000; for the virtual processor, never for a real one).\n"
        << "\nOptions of every command that connects, before or after it:\n"
        << "  --strict-pacing  wait out the full pause after every read request\n"
        << "                   (normally a read ends when its answer is in)\n"
        << "  --trace FILE     append one line per frame sent and received to FILE,\n"
        << "                   a trace for support; it never holds a password\n"
        << epilogue_;
}

void Dispatcher::PrintCommandHelp(const CliCommand& command, std::ostream& out) const {
    out << "Usage: " << program_ << " " << command.usage << "\n\n" << command.summary << "\n";
    // The details are written as they stand, so they have to bring their own closing newline.
    if (!command.details.empty()) out << "\n" << command.details;
}

int Dispatcher::Run(const std::vector<std::string>& args, CliStreams& io) const {
    // --strict-pacing and --trace are the link's, not a command's: taken out
    // wherever they stand before "--".
    std::vector<std::string> line;
    std::optional<std::string> tracePath;
    const auto traceMistake = [&](const std::string& message) {
        io.err << program_ << ": " << message << "\nTry '" << program_ << " --help'.\n";
        return kExitUsage;
    };
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--" itself stays in the line, because RunCommand and the argument parser still get to
        // see where the options end. Behind it, --trace and --strict-pacing are passed on like
        // other arguments.
        if (a == "--") optionsEnd = true;
        if (!optionsEnd && a == "--strict-pacing") {
            // Noted in the streams object that the command receives, since the option itself does
            // not go into `line`.
            io.strictPacing = true;
            continue;
        }
        // Takes "--trace FILE" and "--trace=FILE". Only the second form allows a name that begins
        // with a dash: "--trace=-x" gives "-x", while "--trace -x" is refused for want of a FILE.
        if (!optionsEnd && (a == "--trace" || a.rfind("--trace=", 0) == 0)) {
            std::string path;
            if (a == "--trace") {
                // A value that looks like an option is a forgotten FILE.
                if (i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0) path = args[++i];
            } else {
                path = a.substr(std::string_view("--trace=").size());
            }
            // Catches "--trace" as the last word, "--trace" before an option, and "--trace=" with
            // nothing behind it.
            if (path.empty()) return traceMistake("--trace needs a FILE");
            if (tracePath) return traceMistake("--trace given twice");
            tracePath = path;
            continue;
        }
        line.push_back(a);
    }
    return RunCommand(line, tracePath, io);
}

int Dispatcher::RunTraced(const CliCommand& command, const ArgumentList& args,
                          const std::optional<std::string>& tracePath, CliStreams& io) const {
    if (!tracePath) return command.run(command, args, io);
    FrameTrace trace(started_);
    // A trace that cannot be opened ends the run before the command has started. An error in
    // writing it later gives only a warning, and the command's own exit code stands.
    if (const int error = trace.Open(*tracePath)) {
        io.err << program_ << ": " << TraceOpenMessage(PrintableText(*tracePath), error).english
               << "\n";
        return kExitFailure;
    }
    // The trace is a local object, so the pointer is lent for the run only and cleared before the
    // object goes.
    io.trace = &trace;
    const int code = command.run(command, args, io);
    io.trace = nullptr;
    // Flushed before the error is asked for, so that a failure in writing the last lines can be
    // reported too.
    trace.Flush();
    if (const int error = trace.WriteError())
        io.err << program_ << ": warning: "
               << MessageFor(LinkError::TraceWriteFailed, PrintableText(*tracePath), error).english
               << "\n";
    return code;
}

int Dispatcher::RunCommand(const std::vector<std::string>& args,
                           const std::optional<std::string>& tracePath, CliStreams& io) const {
    if (args.empty()) {
        io.err << program_ << ": no command given\n";
        PrintOverview(io.err);
        return kExitUsage;
    }
    const std::string& first = args.front();
    if (first == "--version" && args.size() == 1) {
        io.out << program_ << " " << version_ << "\n";
        return kExitOk;
    }
    if ((first == "--help" || first == "-h" || first == "help") && args.size() == 1) {
        PrintOverview(io.out);
        return kExitOk;
    }
    // "help" is left out of this test because, unlike the other words, it may be followed by a
    // command's name.
    if ((first == "--version" || first == "--help" || first == "-h") && args.size() > 1) {
        io.err << program_ << ": '" << PrintableText(first) << "' takes no arguments\n";
        return kExitUsage;
    }
    if (first == "help" && args.size() == 2) {
        if (const CliCommand* c = Find(args[1])) {
            PrintCommandHelp(*c, io.out);
            return kExitOk;
        }
    }
    const CliCommand* command = Find(first);
    if (!command) {
        io.err << program_ << ": unknown " << (first.rfind('-', 0) == 0 ? "option" : "command")
               << " '" << PrintableText(first) << "'\n"
               << "Try '" << program_ << " --help'.\n";
        return kExitUsage;
    }
    // Help is looked for before the arguments are parsed, so "diff --help" works without A and B,
    // and an unknown option beside it does not matter.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // "COMMAND --help" wins over everything else on the line (before "--").
    for (const std::string& a : rest) {
        // Behind "--" the word --help is an ordinary argument and is left to the parser.
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            PrintCommandHelp(*command, io.out);
            return kExitOk;
        }
    }
    std::string error;
    std::optional<ArgumentList> parsed = ArgumentList::Parse(rest, command->options, error);
    // A parse error is shown with the usage of the command it concerns, as the errors from the
    // command's own checks are.
    if (!parsed) return UsageError(*command, error, io);
    return RunTraced(*command, *parsed, tracePath, io);
}

}  // namespace orv::cli
