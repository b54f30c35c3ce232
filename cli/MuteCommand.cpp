// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MuteCommand.h"

#include "cli/ExitCode.h"
#include "cli/LiveEdit.h"
#include "cli/ProcessorSession.h"
#include "dsp/DisplayKinds.h"

namespace orv::cli {
namespace {

// "music" -> master.music.mute, "out-3" -> out-3.mute.
std::string MuteName(const std::string& target) {
    if (target == "music" || target == "mic" || target == "effect")
        return "master." + target + ".mute";
    if (target.size() == 5 && target.compare(0, 4, "out-") == 0 && target[4] >= '0' &&
        target[4] <= '7')
        return target + ".mute";
    return {};
}

int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    const auto& words = args.Positional();
    if (words.size() != 2) return UsageError(self, "mute needs a CHANNEL and on or off", io);
    const std::string name = MuteName(words[0]);
    const ParameterRow* entry = name.empty() ? nullptr : FindParameter(name);
    if (!entry)
        return UsageError(
            self, "unknown channel '" + words[0] + "' (music, mic, effect, out-0 .. out-7)", io);
    const bool on = EqualsIgnoringCase(words[1], "on");
    if (!on && !EqualsIgnoringCase(words[1], "off"))
        return UsageError(self, "'" + words[1] + "' is neither on nor off", io);
    return EditOnProcessor({{entry, on ? 1 : 0}}, args.Values("port"), io);
}

}  // namespace

CliCommand MuteCommand() {
    CliCommand command;
    command.name = "mute";
    command.usage = "mute [--port PORT]... music|mic|effect|out-N on|off";
    command.summary = "Mute or unmute a master channel or an output on the processor.";
    command.details =
        "music, mic and effect are the master bar's mute buttons (the level is\n"
        "kept); out-0 .. out-7 are the output channels of the current mode's\n"
        "scene. The command ends when the processor has acknowledged the change\n"
        "and prints the parameter as it now stands (master.music.mute=ON,\n"
        "out-3.mute=OFF). The same as orv-cli set NAME=ON|OFF.\n\n"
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
