// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportEqCommand.h"

#include <array>
#include <charconv>
#include <ostream>
#include <string_view>

#include "cli/EqTextFile.h"
#include "cli/ExitCode.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "dsp/DisplayKinds.h"
#include "eqio/EqChannelShape.h"
#include "eqio/EqNumberText.h"
#include "eqio/EqSnapper.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "presets/AtomicFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Channels that follow another while a link flag of the mode is set: loading
// the file copies the leader over them, so an import into them would not last.
struct Follower {
    std::string_view channel;
    std::string_view leader;
    std::size_t flag;  // offset in the ModeBlock
};
// One flag can tie several pairs: kMusicLink covers both music-b and deq-b. A channel that is not
// in the first column gets no warning from Run.
constexpr std::array<Follower, 6> kFollowers = {{
    {"music-b", "music-a", layout::mode::kMusicLink},
    {"deq-b", "deq-a", layout::mode::kMusicLink},
    {"mic-b", "mic-a", layout::mode::kMicLink},
    {"out-1", "out-0", layout::mode::kLinkFront},
    {"out-5", "out-4", layout::mode::kLinkRear},
    {"out-7", "out-6", layout::mode::kLinkSurround},
}};

// Reads the mode file and the text, snaps the text's filters to what the channel can hold, writes
// the resulting plan into the mode bytes in memory and saves the file. Saving starts only once a
// plan exists and has been written, so each earlier return leaves FILE untouched. The link
// warnings come last and do not change the exit code.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 2)
        return UsageError(self, "import-eq needs a FILE and a TEXT file", io);
    const std::optional<std::string> channelName = args.Value("channel");
    if (!channelName) return UsageError(self, "import-eq needs --channel NAME", io);
    const EqChannelName* channel = FindEqChannel(*channelName);
    if (!channel)
        return UsageError(
            self, "unknown channel '" + *channelName + "' (one of " + EqChannelList() + ")", io);

    EqSnapOptions options = EqSnapOptions::Matching();
    // Matching the response is the normal way; --nearest turns it off and leaves each band on its
    // nearest steps.
    options.matchResponse = !args.Has("nearest");
    if (const std::optional<std::string> rate = args.Value("rate")) {
        double hz = 0.0;
        const auto [end, ec] = std::from_chars(rate->data(), rate->data() + rate->size(), hz);
        // The range test is a negated "inside" test so that NaN, which std::from_chars accepts as
        // "nan", is refused: its comparisons are false. "48000Hz" fails because the parse stops
        // before the end of the text.
        if (rate->empty() || ec != std::errc() || end != rate->data() + rate->size() ||
            !(hz >= 8000.0 && hz <= 384000.0))
            return UsageError(self, "--rate takes the text's sample rate in Hz, 8000 .. 384000", io);
        options.textRateHz = hz;
    }

    std::optional<PresetInput> input = PresetInput::Read(args.Positional()[0], io);
    if (!input) return kExitFileError;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path)
               << ": import-eq needs a mode file (.dia)\n";
        return kExitFileError;
    }
    const std::optional<std::string> text = EqTextFile::Read(args.Positional()[1], io);
    if (!text) return kExitFileError;

    // The file's mode exactly as stored (no links applied): the import writes
    // the channel's fields into these bytes and nothing else.
    const ByteArea mode(input->bytes.data() + ModeFile::kModeOffset, layout::mode::kSize);
    // A copy for the curve models to read, with defaults under the file's mode. The plan is
    // written to mode instead, which refers to the bytes in input, so defaults from this image do
    // not end up in the file.
    ParameterImage image;
    image.LoadDefaults();
    image.CurrentMode().CopyFrom(mode);
    CurveModels models(image);
    const CurveModel* model = models.Model(channel->kind);
    if (!model) return kExitFailure;

    // The parsed lines meet the channel's shape, taken from the model as the file stores it. The
    // result carries a report and, on success, a plan.
    const EqSnapResult result =
        EqSnapper::Snap(EqTextParser::Parse(*text), EqChannelShape::Of(*model), options);
    // Printed before the plan is checked, so that a text that does not fit still shows what became
    // of its lines.
    io.out << PrintableLines(result.report.Format());
    if (!result.plan) {
        io.err << "orv-cli: " << PrintableText(*channelName) << ": " << PrintableText(result.error)
               << "\n";
        return kExitFailure;
    }
    // Puts the plan into the bytes that are saved below; on failure the function returns before
    // the file on disk is opened for writing.
    if (!result.plan->WriteTo(mode, image.EffectiveScene(), *channel)) return kExitFailure;

    AtomicFile file(PresetPath::FromUtf8(input->path));
    // Commit is reached only after both writes succeed. The trailing bytes go back behind the main
    // ones, so the file keeps its full contents.
    if (!file.Open() || !file.Write(input->bytes) || !file.Write(input->trailing) ||
        !file.Commit()) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": "
               << MessageWithReason(PresetError::WriteFailed, false, file.Error()) << "\n";
        return kExitFailure;
    }
    // Below half a hundredth of a dB the place of the largest difference is noise.
    io.out << "worst-case difference: " << FixedText(result.plan->worstCaseDb, 2) << " dB";
    // The limit agrees with the two decimals printed: 0.004 shows as 0.00 dB with no frequency,
    // 0.006 as 0.01 dB with one.
    if (result.plan->worstCaseDb >= 0.005)
        io.out << " at " << FrequencyText(result.plan->worstCaseHz) << " Hz";
    io.out << " (against the text's response at " << FrequencyText(options.textRateHz)
           << " Hz)\n";
    // The link flag is read from the file's own mode bytes. An import into out-5 with kLinkRear
    // set is saved as asked, but the user learns that loading the file copies out-4 over it.
    for (const Follower& f : kFollowers)
        if (f.channel == channel->name && mode.Get(f.flag) != 0)
            io.err << "orv-cli: warning: " << f.channel << " follows " << f.leader
                   << " while their link is on: loading the file copies " << f.leader
                   << " over it\n";
    return kExitOk;
}

}  // namespace

CliCommand ImportEqCommand() {
    CliCommand command;
    command.name = "import-eq";
    command.usage = "import-eq FILE --channel NAME TEXT [--rate HZ] [--nearest]";
    command.summary =
        "Import parametric-EQ text (APO, AutoEq, REW) into one channel of a mode file.";
    command.details =
        "Reads TEXT as Equalizer APO, AutoEq ParametricEQ.txt or REW filter\n"
        "settings and writes its filters into the channel's EQ of FILE (.dia):\n"
        "peaks and shelves become bands 1, 2, ... in the order of the text, on the\n"
        "processor's frequency and Q steps and 0.2 dB gain steps within the\n"
        "channel's range; the other bands are bypassed. The text's filters were\n"
        "designed at its own sample rate (--rate HZ, default 48000) and the\n"
        "processor runs its filters at 192000 Hz, so each band starts on its\n"
        "nearest steps and is then moved over the steps until the processor's\n"
        "curve matches the one the text describes at its rate; --nearest keeps\n"
        "every band on its nearest steps. A text written by export-eq holds the\n"
        "processor's own filters: import it with --rate 192000. High- and low-pass\n"
        "filters go onto the channel's crossovers with the nearest slope the\n"
        "processor has; crossovers the text does not name are kept.\n\n"
        "Standard output gets what became of every line (used, converted,\n"
        "clamped or skipped, and where it landed) and the largest difference,\n"
        "over 20 Hz .. 20 kHz, between the curve the text describes at its rate\n"
        "and the one the processor plays.\n"
        "The file is replaced as a whole and keeps every other byte. A text with\n"
        "more filters than the channel can hold changes nothing.\n\n"
        "Channels: " +
        EqChannelList() +
        ".\n\n"
        "Exit codes: 0 success, 1 the text does not fit the channel or FILE\n"
        "could not be written, 3 a file\n"
        "that is short, unreadable or not a mode file (.dia), or a TEXT that\n"
        "cannot be read, 64 usage error.\n";
    // channel and rate take a value; nearest is a bare switch that Run tests with args.Has.
    command.options = {{"channel", true}, {"rate", true}, {"nearest", false}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
