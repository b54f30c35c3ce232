#pragma once
// Finds the command named on the command line and runs it; answers
// "--version", "--help" and "COMMAND --help" itself.

#include <string>
#include <vector>

#include "cli/CliCommand.h"

namespace orv::cli {

class Dispatcher {
public:
    Dispatcher(std::string program, std::string version);

    void Add(CliCommand command);
    // args: the command line without the program name. Returns the exit code.
    int Run(const std::vector<std::string>& args, CliStreams& io) const;

private:
    // The command line with the link's own options taken out.
    int RunCommand(const std::vector<std::string>& args, CliStreams& io) const;
    const CliCommand* Find(const std::string& name) const;
    void PrintOverview(std::ostream& out) const;
    void PrintCommandHelp(const CliCommand& command, std::ostream& out) const;

    std::string program_;
    std::string version_;
    std::vector<CliCommand> commands_;
};

}  // namespace orv::cli
