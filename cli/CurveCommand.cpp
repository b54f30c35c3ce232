#include "cli/CurveCommand.h"

#include <array>
#include <charconv>
#include <ostream>
#include <string_view>

#include "cli/ExitCode.h"
#include "cli/OfflineMode.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "dsp/DisplayKinds.h"
#include "dsp/GridFrequencies.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"

namespace orv::cli {
namespace {

// The shortest text that reads back as the same double: the display
// frequency as the table holds it (10.2, 94, 1000, 32000).
std::string FrequencyText(double hz) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), hz);
    return std::string(buffer.data(), result.ptr);
}

int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "curve needs exactly one FILE", io);
    const std::optional<std::string> channel = args.Value("channel");
    if (!channel) return UsageError(self, "curve needs --channel NAME", io);
    const EqChannelName* chosen = FindEqChannel(*channel);
    if (!chosen)
        return UsageError(
            self, "unknown channel '" + *channel + "' (one of " + EqChannelList() + ")", io);

    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return kExitFileError;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": curve needs a mode file (.dia)\n";
        return kExitFileError;
    }

    // The curve the graph would draw for the file.
    OfflineMode mode;
    if (!mode.Load(input->bytes)) return kExitFileError;
    CurveModel* model = mode.Models().Model(chosen->kind);
    if (!model) return kExitFailure;

    io.out << "hz,db\n";
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        double sum = 0.0;
        for (int i = 0; i < model->GetSize(); ++i) sum += model->GetAt(i)->ResponseDb()[k];
        io.out << FrequencyText(kGridFreq[k]) << ',' << FixedText(sum, 6) << '\n';
    }
    return kExitOk;
}

}  // namespace

CliCommand CurveCommand() {
    CliCommand command;
    command.name = "curve";
    command.usage = "curve FILE --channel NAME";
    command.summary = "Print the combined EQ curve of one channel of a mode file as CSV.";
    command.details =
        "The curve is the sum of the channel's EQ bands and its high-pass and\n"
        "low-pass filters, as the GUI's EQ graph draws it (bypassed bands and the\n"
        "EQ bypass switch do not change it), at the 420 display frequencies from\n"
        "10 Hz to 32 kHz: a header line \"hz,db\", then one line per frequency with\n"
        "the level in dB to six decimals. The file is read as the GUI loads it,\n"
        "with its channel links applied.\n\n"
        "Channels: " +
        EqChannelList() +
        ".\n"
        "out-0 .. out-7 are the outputs of the mode's scene (Auto: scene 1);\n"
        "deq-a and deq-b are the dynamic EQ of music A and B.\n\n"
        "Exit codes: 0 success, 3 a file that is short, unreadable or not a mode\n"
        "file (.dia), 64 usage error.\n";
    command.options = {{"channel", true}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
