// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GetCommand.h"

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/ModeFileImage.h"
#include "cli/ParameterAssignment.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Prints parameter values by name, from a mode file or from a connected processor. Run picks the
// source with NamesPresetFile, which looks at the first positional argument. Both paths resolve
// the names with ParameterNames before a file is read or a link opened, so an unknown name fails
// early and prints no values. Each then gets a filled ParameterImage and passes it to PrintValues.
int FromFile(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Has("port")) return UsageError(self, "--port and a FILE do not go together", io);
    const std::vector<std::string> names(args.Positional().begin() + 1, args.Positional().end());
    if (names.empty()) return UsageError(self, "get needs at least one NAME", io);
    const auto entries = ParameterNames(names, io);
    if (!entries) return kExitUsage;
    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return kExitFileError;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": get needs a mode file (.dia)\n";
        return kExitFileError;
    }
    ParameterImage image;
    LoadModeFileImage(image, input->bytes);
    PrintValues(image, *entries, io.out);
    return kExitOk;
}

int FromProcessor(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().empty()) return UsageError(self, "get needs at least one NAME", io);
    const auto entries = ParameterNames(args.Positional(), io);
    if (!entries) return kExitUsage;
    // Passing the blocks that hold the names keeps the first read to what PrintValues needs.
    ProcessorSession session(io, args.Values("port"), BlocksHolding(*entries));
    if (const int code = session.Open(); code != kExitOk) return code;
    PrintValues(session.Image(), *entries, io.out);
    return kExitOk;
}

// NamesPresetFile is true only with at least one positional argument, which is what lets FromFile
// take the first as the file and start its names at begin() + 1.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    return NamesPresetFile(args) ? FromFile(self, args, io) : FromProcessor(self, args, io);
}

}  // namespace

// Any known preset kind counts, not just mode files. A preset of another kind therefore reaches
// the file path and is refused there with a fitting message, instead of being looked up as a
// parameter name. With no arguments the result is false.
bool NamesPresetFile(const ArgumentList& args) {
    return !args.Positional().empty() &&
           PresetPath::KindOf(args.Positional().front()) != PresetKind::Unknown;
}

CliCommand GetCommand() {
    CliCommand command;
    command.name = "get";
    command.usage = "get [--port PORT]... NAME... | get FILE NAME...";
    command.summary = "Print parameter values from the processor or from a mode file.";
    command.details =
        "One line name=value per NAME, in the order given, the value as the GUI\n"
        "shows it without its unit (raw:N for a stored value no control can\n"
        "produce). NAME is one of the names orv-cli names lists.\n\n"
        "Without FILE orv-cli connects as the GUI does and reads the blocks that\n"
        "hold the NAMEs (the system block, the current mode or both) first. With\n"
        "FILE (a mode file, .dia) nothing is connected. out-0 .. out-7 are the outputs of the\n"
        "mode's scene.\n\n"
        "Options:\n"
        "  --port PORT   try this serial port (repeatable); the named ports are\n"
        "                then the only candidates\n\n"
        "Exit codes: 0 success, 1 the link broke, 2 no processor answered, 3 a\n"
        "file that is short, unreadable or not a mode file, 64 usage error (also\n"
        "an unknown NAME, with the nearest names).\n";
    command.options = {ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
