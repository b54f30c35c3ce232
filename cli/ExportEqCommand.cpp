// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportEqCommand.h"

#include <ostream>

#include "cli/ExitCode.h"
#include "cli/OfflineMode.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "eqio/EqChannelFilters.h"
#include "eqio/EqTextWriter.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"

namespace orv::cli {
namespace {

// Prints the EQ of one channel of a mode file as parametric-EQ text on standard output, with
// warnings on standard error so that redirected output holds the text alone. Run settles the
// command line before it touches the file, loads the bytes through OfflineMode, turns the
// channel's curve model into a filter list and passes that to EqTextWriter. ExportEqCommand ties
// Run to its name, help text and options. Warnings leave the exit code at success.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1)
        return UsageError(self, "export-eq needs exactly one FILE", io);
    const std::optional<std::string> channelName = args.Value("channel");
    if (!channelName) return UsageError(self, "export-eq needs --channel NAME", io);
    const EqChannelName* channel = FindEqChannel(*channelName);
    if (!channel)
        return UsageError(
            self, "unknown channel '" + *channelName + "' (one of " + EqChannelList() + ")", io);
    // Without --format the name becomes apo and takes the same lookup as a name the user typed.
    const std::string formatName = args.Value("format").value_or("apo");
    const std::optional<EqTextFormat> format = EqTextFormatFromName(formatName);
    if (!format)
        return UsageError(self, "unknown format '" + formatName + "' (one of apo, autoeq, rew)",
                          io);

    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return kExitFileError;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path)
               << ": export-eq needs a mode file (.dia)\n";
        return kExitFileError;
    }

    // The text is the EQ the graph would show for the file.
    OfflineMode mode;
    if (!mode.Load(input->bytes)) return kExitFileError;
    const CurveModel* model = mode.Models().Model(channel->kind);
    if (!model) return kExitFailure;

    const std::vector<ParametricFilter> filters = EqChannelFilters(*model);
    EqTextOptions options;
    options.title = std::string(channel->name);
    // Pass filters sit in the same list but take no band slot, so they are left out of the count.
    // With a BandCount of 10 and a list of 7 bands and 2 pass filters, bands is 7 and unusedSlots
    // is 3.
    int bands = 0;
    for (const ParametricFilter& f : filters) bands += IsPassKind(f.kind) ? 0 : 1;
    options.unusedSlots = model->BandCount() - bands;
    const EqTextOutput text = EqTextWriter::Write(filters, *format, options);
    io.out << text.text;
    for (const std::string& w : text.warnings)
        io.err << "orv-cli: warning: " << PrintableText(w) << "\n";
    // The bypass does not change the text: the filters are written as they are set, and the user
    // is told that the processor does not apply them now.
    if (mode.Models().EqBypassed(channel->kind))
        io.err << "orv-cli: warning: the EQ bypass of " << channel->name
               << " is on: the processor plays the channel flat\n";
    return kExitOk;
}

}  // namespace

CliCommand ExportEqCommand() {
    CliCommand command;
    command.name = "export-eq";
    command.usage = "export-eq FILE --channel NAME [--format apo|autoeq|rew]";
    command.summary = "Print one channel's EQ of a mode file as parametric-EQ text.";
    command.details =
        "Writes the channel's bands that are not bypassed and its high- and\n"
        "low-pass crossovers to standard output as Equalizer APO lines (apo, the\n"
        "default), AutoEq ParametricEQ.txt (autoeq: bands only, the format has\n"
        "no pass filters) or REW filter settings text (rew). Shelves are the\n"
        "processor's centre-frequency shelves by Q (LSC / HSC, REW LSQ / HSQ); a\n"
        "crossover is written as its sections at its frequency (HPQ / LPQ by Q,\n"
        "HP1 / LP1 for a first-order section). The APO and AutoEq texts start\n"
        "with the preamp that keeps the channel's highest boost at 0 dB.\n"
        "The file is read as the GUI loads it, with its channel links applied.\n\n"
        "Channels: " +
        EqChannelList() +
        ".\n\n"
        "Exit codes: 0 success, 3 a file that is short, unreadable or not a mode\n"
        "file (.dia), 64 usage error.\n";
    // The flag beside each name says that the option takes a value. The names must match the
    // strings Run passes to args.Value.
    command.options = {{"channel", true}, {"format", true}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
