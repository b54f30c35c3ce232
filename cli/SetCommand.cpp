// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SetCommand.h"

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/GetCommand.h"
#include "cli/LiveEdit.h"
#include "cli/ModeFileImage.h"
#include "cli/ParameterAssignment.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Changes named parameters, either in a mode file or on the connected processor. Run chooses: when
// the arguments name a preset file InFile does the work, otherwise the assignments go to
// EditOnProcessor. On both paths the assignments are parsed before a file is read or a port is
// opened, so a bad one changes nothing. InFile then loads the file into a local image, edits that,
// saves it and prints the values as they now stand.
int InFile(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Has("port")) return UsageError(self, "--port and a FILE do not go together", io);
    // The first argument is the file, so the assignments start at index 1: "a.dia master.music=40"
    // leaves one word. Stepping past begin() needs at least one argument, which holds because Run
    // comes here only when NamesPresetFile has found a file.
    const std::vector<std::string> words(args.Positional().begin() + 1, args.Positional().end());
    if (words.empty()) return UsageError(self, "set needs at least one NAME=VALUE", io);
    const auto assignments = ParseAssignments(words, io);
    if (!assignments) return kExitUsage;
    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return kExitFileError;
    // Read accepts all-modes files too, so a .dat gets this far and has to be turned away here,
    // before its bytes are taken for a single mode.
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": set needs a mode file (.dia)\n";
        return kExitFileError;
    }
    ParameterImage image;
    LoadModeFileImage(image, input->bytes);
    // Whether a side is linked depends on the links stored in the file, so this check needs the
    // loaded image. It also has to come before the edits, which could change that image.
    if (!CheckLinkedSides(image, *assignments, io)) return kExitUsage;
    // The edits touch the local image only; the file on disk stays as it was until the save below.
    ApplyAssignments(image, *assignments, nullptr);
    int systemError = 0;
    // The trailing part found by Read is passed on to the save beside the image, so input has to
    // live until here. systemError starts at 0 and is filled in by the save, to give the message
    // its reason.
    if (const PresetError error =
            SaveModeFileImage(image, PresetPath::FromUtf8(input->path), input->trailing, &systemError);
        error != PresetError::None) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": "
               << MessageWithReason(error, false, systemError) << "\n";
        // A failed write exits with 1, while a file that could not be read exits with 3, so a
        // script can tell the two apart.
        return kExitFailure;
    }
    // Printed from the edited image, not from the words typed, so a value that was snapped or
    // limited shows as it was stored.
    PrintValues(image, EntriesOf(*assignments), io.out);
    return kExitOk;
}

int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    // Tested before the assignments are parsed, since a leading file name would otherwise be taken
    // for a malformed NAME=VALUE.
    if (NamesPresetFile(args)) return InFile(self, args, io);
    if (args.Positional().empty()) return UsageError(self, "set needs at least one NAME=VALUE", io);
    const auto assignments = ParseAssignments(args.Positional(), io);
    if (!assignments) return kExitUsage;
    return EditOnProcessor(*assignments, args.Values("port"), io);
}

}  // namespace

CliCommand SetCommand() {
    CliCommand command;
    command.name = "set";
    command.usage = "set [--port PORT]... NAME=VALUE... | set FILE NAME=VALUE...";
    command.summary = "Change parameters on the processor or in a mode file.";
    command.details =
        "VALUE is written as the GUI shows it and snapped to what the processor\n"
        "holds, as the GUI's controls do: dB, Hz, Q, ms and % as plain numbers\n"
        "(-3.0, 1000, 1.4, 150), list values by their text (4.0 for a ratio,\n"
        "Atk X8, 24dB Butuerworth, FB.EX2, HDMI1, ON, OFF), or raw:N for the\n"
        "stored number. orv-cli names lists what each NAME accepts. Every value\n"
        "is checked before anything changes; a value that is not accepted\n"
        "changes and sends nothing.\n\n"
        "On the processor (no FILE) orv-cli connects and reads the system block\n"
        "and the current mode first, then writes the values into its image; they go out as the\n"
        "GUI's edits do, one frame per changed item, and the command ends when\n"
        "the processor has acknowledged them. In a FILE (a mode file, .dia) the\n"
        "file is replaced atomically with nothing else changed.\n\n"
        "As in the GUI: a master volume above its maximum becomes the maximum\n"
        "and setting it unmutes; lowering a maximum lowers its master volume;\n"
        "an edit of music-a, mic-a, out-0, out-4 or out-6 while its link is ON\n"
        "is copied to music-b, mic-b, out-1, out-5 or out-7, and the linked\n"
        "side itself cannot be set then (mute and delay of an output excepted).\n"
        "Afterwards name=value is printed for each NAME as it now stands.\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Exit codes: 0 success, 1 the link broke or the file could not be\n"
        "written, 2 no processor answered, 3 a file that is short, unreadable or\n"
        "not a mode file, 64 usage error (an unknown NAME, with the nearest\n"
        "names, or a VALUE that is not accepted, with what is).\n";
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
