// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/NamesCommand.h"

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/PrintableText.h"
#include "image/ParameterNames.h"

namespace orv::cli {
namespace {

int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() > 1) return UsageError(self, "names takes at most one PREFIX", io);
    const std::string prefix = args.Positional().empty() ? "" : args.Positional().front();
    bool any = false;
    for (const ParameterRow& e : ParameterTable()) {
        if (e.name.compare(0, prefix.size(), prefix) != 0) continue;
        any = true;
        io.out << e.name << "\t" << AcceptedValues(e) << "\traw:" << e.rawMin << ".." << e.rawMax;
        if (!e.limitedBy.empty()) io.out << "\tat most " << e.limitedBy;
        io.out << "\n";
    }
    if (!any) {
        io.err << "orv-cli: no parameter name starts with '" << PrintableText(prefix) << "'\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace

CliCommand NamesCommand() {
    CliCommand command;
    command.name = "names";
    command.usage = "names [PREFIX]";
    command.summary = "List every parameter name with the values it accepts.";
    command.details =
        "One line per parameter, tab-separated: the name, the values it accepts\n"
        "as the GUI shows them (a range with its unit, or the list texts), the\n"
        "stored range as raw:MIN..MAX, and for a master volume the maximum that\n"
        "caps it. With PREFIX only the names that start with it (\"music-a.eq.\").\n"
        "These names are the keys of show --json and the names get and set take.\n\n"
        "Names are lower-case and dot-separated, channel first: master.*, max.*,\n"
        "system.*, scene, link.*, music-a/-b, mic-a/-b, echo-a/-b, reverb and\n"
        "out-0 .. out-7 (the output channels of the mode's scene). Band numbers\n"
        "count from 1, as the GUI shows them.\n\n"
        "Exit codes: 0 success, 64 usage error (also: no name has PREFIX).\n";
    command.run = Run;
    return command;
}

}  // namespace orv::cli
