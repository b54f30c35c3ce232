// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VolumeCommand.h"

#include "cli/ExitCode.h"
#include "cli/LiveEdit.h"
#include "cli/ProcessorSession.h"

namespace orv::cli {
namespace {

// Sets one master volume by turning the channel into a parameter name and sending a single
// assignment through EditOnProcessor. The channel and the level are checked first, so a usage
// error never opens a port. VolumeCommand describes the command and hands over Run.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    const auto& words = args.Positional();
    if (words.size() != 2) return UsageError(self, "volume needs a CHANNEL and a LEVEL", io);
    // Keeps the command to these three channels: the word is appended to "master." below, so
    // without this test any other parameter of that group could be set from here.
    if (words[0] != "music" && words[0] != "mic" && words[0] != "effect")
        return UsageError(self, "unknown channel '" + words[0] + "' (music, mic or effect)", io);
    // "music" becomes "master.music", the same name that get and set use, so the value is checked
    // by that parameter's own rules.
    const ParameterRow* entry = FindParameter("master." + words[0]);
    if (!entry) return kExitFailure;
    const std::optional<int> raw = ParseValueFor(*entry, words[1], io);
    if (!raw) return kExitUsage;
    // A list of one assignment, holding the table row and the stored number rather than the typed
    // text. It takes the same path as set without a file, so both commands treat limits and
    // unmuting alike.
    return EditOnProcessor({{entry, *raw}}, args.Values("port"), io);
}

}  // namespace

CliCommand VolumeCommand() {
    CliCommand command;
    command.name = "volume";
    command.usage = "volume [--port PORT]... music|mic|effect LEVEL";
    command.summary = "Set a master volume on the processor.";
    command.details =
        "LEVEL is the number the master bar shows: 0..84 for music and mic,\n"
        "0..70 for effect (or raw:N). As with the master bar's slider, a level\n"
        "above the channel's maximum volume (max.music, max.mic, max.effect)\n"
        "becomes the maximum, and setting a level unmutes the channel. The\n"
        "command ends when the processor has acknowledged the change and prints\n"
        "master.CHANNEL=LEVEL as it now stands. The same as\n"
        "orv-cli set master.CHANNEL=LEVEL.\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Exit codes: 0 success, 1 the link broke, 2 no processor answered, 64\n"
        "usage error.\n";
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
