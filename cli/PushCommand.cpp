// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PushCommand.h"

#include "cli/ExitCode.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv::cli {
namespace {

// Loads one preset file into the connected processor and turns the outcome into an exit code. Run
// reads the file named by the single argument, opens a ProcessorSession on the ports given, and
// has ModeFile or AllModesFile load the bytes into the session's image. Success is reported after
// the session has settled, not when the load returns. PushCommand supplies the name, the help and
// the options and hands over Run as the function to call.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "push needs exactly one IN", io);
    // The file is read whole before anything is connected: a bad file never
    // reaches the processor.
    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return kExitFileError;

    ProcessorSession session(io, args.Values("port"));
    if (const int code = session.Open(); code != kExitOk) return code;
    // A reference, not a copy: the load below has to change the image the session itself works
    // with, or there would be nothing for the session to send.
    ParameterImage& image = session.Image();
    session.Notices().SetActivity("Writing " + PrintableText(input->path));
    // Whatever is not PresetKind::Mode goes to AllModesFile, so this choice relies on Read
    // returning no input at all for a file of another kind.
    const PresetError loaded =
        input->kind == PresetKind::Mode
            ? ModeFile::LoadBytes(image, input->bytes, session.Presets())
            : AllModesFile::LoadBytes(image, input->bytes, session.Presets());
    // A refused load exits with the file error code, as a failed Read does, although the session
    // is already open by now.
    if (loaded != PresetError::None) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": " << MessageFor(loaded).english
               << "\n";
        return kExitFileError;
    }
    // A load without error says nothing yet about the processor. The success notice must stay
    // behind this wait, and whatever code other than kExitOk comes back is reported as
    // kExitFailure.
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the processor acknowledged every frame");
        return kExitFailure;
    }
    session.Notices().Say("the processor acknowledged " + PrintableText(input->path));
    return kExitOk;
}

}  // namespace

CliCommand PushCommand() {
    CliCommand command;
    command.name = "push";
    command.usage = "push [--port PORT]... IN";
    command.summary = "Load a mode file (.dia) or an all-modes file (.dat) into the processor.";
    command.details =
        "Connects as the GUI does, reads the processor back, then loads IN the way\n"
        "the GUI loads a file while connected:\n"
        "  IN.dia  the mode becomes the current mode (links applied, the system\n"
        "          settings kept) and is written to the processor in one transfer;\n"
        "  IN.dat  the 21 stored modes and the system block are written.\n"
        "The command ends when the processor has acknowledged every frame, its\n"
        "pauses after whole-block writes included. IN is read whole first: a\n"
        "file that is short or unreadable is never sent. Progress goes to\n"
        "standard error (a bar on a terminal).\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Exit codes: 0 every frame acknowledged, 1 the link broke, 2 no processor\n"
        "answered, 3 IN is short, unreadable or not named .dia / .dat, 64 usage\n"
        "error.\n";
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
