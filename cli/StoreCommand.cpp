// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StoreCommand.h"

#include <algorithm>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/ModeNumber.h"
#include "cli/ProcessorSession.h"
#include "session/DeviceModeSequences.h"
#include "image/ImageLayout.h"

namespace orv::cli {
namespace {

// The system page's name edit takes single-byte characters only, 20 at most.
bool PlainName(const std::string& name) {
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below
    // 0x20, as positive ones above 0x7E. So multi-byte UTF-8 letters are refused, as are control
    // characters and DEL. An empty name passes, since all_of is true for an empty range.
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Works through its refusals from cheap to costly: first what the arguments alone show, then, with
// the session open, whether the processor grants the store right, and only then does it send the
// store. Keep this order, so that a usage error never opens a port and a missing right never
// starts a store.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 2)
        return UsageError(self, "store needs a mode N and a NAME", io);
    const std::string& number = args.Positional()[0];
    const std::string& name = args.Positional()[1];
    const std::optional<int> mode = ParseModeNumber(number);
    // ParseModeNumber also accepts the fixed modes, so the upper limit needs its own test: "F1"
    // parses as a mode but lies above 16. The test for no value comes first because an empty
    // optional must not be dereferenced.
    if (!mode || *mode > kLastStorableMode)
        return UsageError(self,
                          "modes can be stored as 1..16 only ('" + number +
                              "' is not; 17..21 / F1..F5 are the processor's fixed modes)",
                          io);
    // PlainName has to hold for the size to mean anything to the user: it makes every character
    // one byte, so size() counts characters.
    if (!PlainName(name) || name.size() > layout::mode::kNameSize)
        return UsageError(self,
                          "a mode NAME is at most 20 plain characters (letters, digits, "
                          "punctuation, blanks)",
                          io);
    // The system block holds the password that unlocks storing; the
    // processor stores the mode it plays, which the tool need not read.
    ProcessorSession session(io, args.Values("port"), ReadBackBlocks::SystemOnly());
    if (const int code = session.Open(); code != kExitOk) return code;
    // Asked after Open because the right comes from the processor's handshake, and before
    // StoreDeviceMode so that a refusal leaves the stored modes alone.
    if (!session.StoreRight()) {
        session.Notices().Say(
            "refused: the processor does not allow storing modes (No Store Allow); "
            "nothing was sent");
        return kExitFailure;
    }
    session.Notices().SetActivity("Storing mode " + number);
    if (!StoreDeviceMode(session.Link(), *mode, name, session)) return kExitFailure;
    // StoreDeviceMode returning true is not yet the processor's acknowledgement; without this wait
    // a link that breaks now would still be reported as a successful store.
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the store was acknowledged");
        return kExitFailure;
    }
    // The mode goes to standard output by itself, while refusals and link trouble go through the
    // session's notices, so a script can read the result directly.
    io.out << CurrentModeText(session.Image()) << "\n";
    return kExitOk;
}

}  // namespace

CliCommand StoreCommand() {
    CliCommand command;
    command.name = "store";
    command.usage = "store [--port PORT]... N NAME";
    command.summary = "Store the processor's current mode as device mode N (1..16) named NAME.";
    command.details =
        "As the system page does: the processor's system password is sent to\n"
        "unlock storing, the name is set and the store is sent. Only modes 1..16\n"
        "can be stored, and only when the processor grants the store right in\n"
        "its handshake (\"Store Allow\"); otherwise the command refuses and sends\n"
        "nothing. NAME is at most 20 plain characters. Prints the current mode\n"
        "as the GUI's status shows it (\"3:Party\").\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Exit codes: 0 success, 1 refused (no store right) or the link broke, 2\n"
        "no processor answered, 64 usage error (N not 1..16, NAME too long).\n";
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
