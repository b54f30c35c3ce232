// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RecallCommand.h"

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/ModeNumber.h"
#include "cli/ProcessorSession.h"
#include "session/DeviceModeSequences.h"

namespace orv::cli {
namespace {

// Makes a stored device mode the current one and prints which mode is then current. Run checks the
// mode number, opens a ProcessorSession that reads nothing back, sends the recall through
// RecallDeviceMode and waits for the session to settle before it reads the image. RecallCommand
// describes the command and hands over Run.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "recall needs one mode N", io);
    const std::optional<int> mode = ParseModeNumber(args.Positional().front());
    // Refused before the session exists, so a mistyped number opens no port. F1 is another way to
    // write 17, and F5 another way to write 21.
    if (!mode)
        return UsageError(
            self, "'" + args.Positional().front() + "' is no device mode (1..21 or F1..F5)", io);
    // The processor answers the recall with the mode and the system block is
    // read after it: nothing before is of use.
    ProcessorSession session(io, args.Values("port"), ReadBackBlocks::Nothing());
    if (const int code = session.Open(); code != kExitOk) return code;
    session.Notices().SetActivity("Recalling mode " + args.Positional().front());
    // The session is passed along with its link, and false ends the command at once: waiting or
    // printing would make no sense for a recall that failed.
    if (!RecallDeviceMode(session.Link(), *mode, session)) return kExitFailure;
    // The image was not filled on opening, so it describes the processor only once the recall's
    // answers are in. Printing before this wait could show a mode that is not the recalled one.
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the recall was complete");
        return kExitFailure;
    }
    io.out << CurrentModeText(session.Image()) << "\n";
    return kExitOk;
}

}  // namespace

CliCommand RecallCommand() {
    CliCommand command;
    command.name = "recall";
    command.usage = "recall [--port PORT]... N";
    command.summary = "Make stored device mode N the processor's current mode.";
    command.details =
        "N is 1..21; the fixed modes 17..21 may also be given as F1..F5. As the\n"
        "system page does, the recall is sent and the system block read back; the\n"
        "processor answers with the recalled mode and pauses to settle. When it\n"
        "is complete the current mode is printed as the GUI's status shows it\n"
        "(\"3:Party\").\n\n"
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
