// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/AgentCommand.h"

#include "cli/ExitCode.h"
#include "cli/ProcessorSession.h"
#include "cli/agent/RoomAgent.h"

namespace orv::cli {
namespace {

// Collects the command line into AgentOptions and hands them to RunRoomAgent, which does the
// actual work and whose result becomes the exit code. Run checks that the broker and the room are
// given and that a password file comes with a user. It neither connects nor opens a file itself.
// AgentCommand declares the options Run reads, so the names in the two functions have to match.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (!args.Positional().empty()) return UsageError(self, "agent takes no arguments", io);
    AgentOptions options;
    options.ports = args.Values("port");
    // Broker and room are tested here because their values are dereferenced right below, which
    // needs them to be present. They are the two options the agent cannot do without.
    if (!args.Has("broker")) return UsageError(self, "agent needs --broker URL", io);
    if (!args.Has("room")) return UsageError(self, "agent needs --room NAME", io);
    options.broker = *args.Value("broker");
    options.room = *args.Value("room");
    // Left empty when not given; the password file check below takes an empty user as no user.
    if (args.Has("user")) options.user = *args.Value("user");
    // Handed over as an optional, so that "not given" stays distinct from an empty path. Only the
    // path is stored here; the password itself is not read in this function.
    options.passwordFile = args.Value("password-file");
    // A password without a user is refused rather than ignored. An explicitly empty --user counts
    // as missing too.
    if (options.passwordFile && options.user.empty())
        return UsageError(self, "--password-file goes with --user", io);
    options.caFile = args.Value("ca");
    // Assigned only when given, so that the default held by AgentOptions stays in force otherwise.
    if (args.Has("discovery-prefix")) options.discoveryPrefix = *args.Value("discovery-prefix");
    // The option is a negative one, so its absence means true: without --no-discovery the
    // discovery messages are published.
    options.discovery = !args.Has("no-discovery");
    // The broker URL and the room name are passed on as typed, with no check of their form in Run.
    // The call lasts as long as the agent runs.
    return RunRoomAgent(options, io);
}

}  // namespace

CliCommand AgentCommand() {
    CliCommand command;
    command.name = "agent";
    command.usage = "agent [--port PORT]... --broker URL --room NAME";
    command.summary = "Keep the processor on line for one room of an MQTT broker.";
    command.details =
        "Connects to the processor as the GUI does and to the broker at URL\n"
        "(mqtt://host:port, or mqtts://host:port for TLS), and runs until it is\n"
        "stopped (SIGTERM, SIGINT, SIGHUP). Under orv/NAME/ on the broker:\n"
        "  status         online / offline (retained; the last will says offline)\n"
        "  state/PARAM    every parameter of orv-cli names, retained, as\n"
        "                 {\"value\": ..., \"raw\": N}, after the read-back and on\n"
        "                 every change; state/mode the current device mode\n"
        "  levels         the twelve level meters, at most five times a second\n"
        "  cmd            commands: {\"id\": ID, \"op\": OP, ...} with OP one of\n"
        "                 get, set, recall, store, push, pull, diff, apply\n"
        "  reply/ID       the answer: {\"id\": ID, \"ok\": true, ...} or\n"
        "                 {\"id\": ID, \"ok\": false, \"error\": \"...\"}\n"
        "  set/PARAM      a plain value to set (set/mode: a mode to recall),\n"
        "                 as home-automation controls send them; no answer\n"
        "A command is carried out at most once per ID; the same ID again gets\n"
        "the same answer. Preset files travel as base64; the processor's\n"
        "passwords never leave the agent. While idle the agent reads the\n"
        "current mode and the system block back every 30 s, so changes made\n"
        "on the processor's panel are published too. A processor or broker\n"
        "that goes away is tried again, 1 s doubling to 30 s apart.\n\n"
        "Options:\n"
        "  --port PORT             the processor's serial port (repeatable)\n"
        "  --broker URL            mqtt://host:port or mqtts://host:port\n"
        "  --room NAME             the room: letters, digits, '-', '_', '.'\n"
        "  --user USER             the broker user\n"
        "  --password-file FILE    the broker password, on the first line of FILE\n"
        "                          (never on the command line)\n"
        "  --ca FILE               for mqtts://: the CA certificate the broker's\n"
        "                          certificate is checked against (default: the\n"
        "                          system's CAs)\n"
        "  --discovery-prefix P    home-automation discovery under P (default\n"
        "                          homeassistant)\n"
        "  --no-discovery          publish no discovery messages\n\n"
        "Exit codes: 0 stopped by a signal, 1 an unreadable password or CA file,\n"
        "64 usage error (a bad URL or room name).\n";
    // The first flag is true for the options Run reads with Value() and false for no-discovery,
    // which it only tests with Has(). A new option needs an entry here as well as a line in Run
    // that copies it into AgentOptions.
    command.options = {ProcessorSession::PortOption(),
                       {"broker", true, false},
                       {"room", true, false},
                       {"user", true, false},
                       {"password-file", true, false},
                       {"ca", true, false},
                       {"discovery-prefix", true, false},
                       {"no-discovery", false, false}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
