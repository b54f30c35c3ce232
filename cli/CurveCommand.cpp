// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CurveCommand.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/OfflineMode.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "dsp/ChainCalculator.h"
#include "dsp/ChainResponse.h"
#include "dsp/ChainSum.h"
#include "dsp/DisplayKinds.h"
#include "dsp/GridFrequencies.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"
#include "image/OutputChain.h"

namespace orv::cli {
namespace {

// The shortest text that reads back as the same double: the display
// frequency as the table holds it (10.2, 94, 1000, 32000).
std::string FrequencyText(double hz) {
    std::array<char, 32> buffer{};
    // Without a format or precision, to_chars picks the shortest digits that round-trip, at most
    // 24 characters for a double (-2.2250738585072014e-308), so 32 bytes are enough and the error
    // code needs no test. It writes no terminating zero, which is why the string is built from the
    // two pointers.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), hz);
    return std::string(buffer.data(), result.ptr);
}

// Six decimals; "-inf" where nothing plays, "nan" for the phase and group
// delay of a chain that plays nothing.
std::string ValueText(double v) {
    // The values that are not finite leave here, so FixedText is handed finite numbers only.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    return FixedText(v, 6);
}

// The output channel an "out-N" name stands for, or -1.
int OutputChannelOfName(std::string_view name) {
    const EqChannelName* chosen = FindEqChannel(name);
    // An unknown name and a known channel that is no output both give -1, so Run answers them with
    // the same message.
    if (!chosen || !IsOutputKind(chosen->kind)) return -1;
    return OutputChannelOf(chosen->kind);
}

// Cuts at each comma and keeps empty items: "out-0,,out-1" gives three items, the middle one
// empty, and a comma at the end gives a last empty item. Run looks an empty item up like any other
// name.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last item `comma` is npos, and the huge count that results is cut by substr to
        // the end of the text.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// Loads the one FILE into `mode`; false (with the exit code) when it is not
// a mode file that loads.
bool LoadMode(const ArgumentList& args, CliStreams& io, OfflineMode& mode, int& exitCode) {
    // Set to the file error first, so that each early return below leaves the right code; only a
    // mode that has loaded changes it to success.
    exitCode = kExitFileError;
    std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
    if (!input) return false;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": curve needs a mode file (.dia)\n";
        return false;
    }
    if (!mode.Load(input->bytes)) return false;
    exitCode = kExitOk;
    return true;
}

// The filters work one after the other, so their gains multiply and their decibels add: curves of
// +3 dB and -1 dB at one frequency print as 2.000000. A model without curves gives 0 dB
// throughout.
int PrintModelCurve(CurveModel& model, CliStreams& io) {
    io.out << "hz,db\n";
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        double sum = 0.0;
        for (int i = 0; i < model.GetSize(); ++i) sum += model.GetAt(i)->ResponseDb()[k];
        io.out << FrequencyText(kGridFreq[k]) << ',' << FixedText(sum, 6) << '\n';
    }
    return kExitOk;
}

// The header and the rows test the same two flags in the same order, which keeps the columns
// matched: with groupDelay alone the header is "hz,db,group_delay_ms" and each row has three
// fields.
void PrintChain(const ChainResponse& r, bool phase, bool groupDelay, CliStreams& io) {
    io.out << "hz,db" << (phase ? ",phase_deg" : "") << (groupDelay ? ",group_delay_ms" : "")
           << '\n';
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        io.out << FrequencyText(kGridFreq[k]) << ',' << ValueText(r.Db(k));
        if (phase) io.out << ',' << ValueText(r.PhaseDeg(k));
        if (groupDelay) io.out << ',' << ValueText(r.GroupDelayMs(k));
        io.out << '\n';
    }
}

// No optional columns are needed here: with --sum, Run refuses --chain, and without --chain it
// refuses --phase and --group-delay.
void PrintSum(const SumResponse& s, CliStreams& io) {
    io.out << "hz,db,in_phase_db\n";
    for (std::size_t k = 0; k < kGridPoints; ++k)
        io.out << FrequencyText(kGridFreq[k]) << ',' << ValueText(s.Db(k)) << ','
               << ValueText(s.InPhaseDb(k)) << '\n';
}

// Settles the command line completely before the file is read, so a wrong option is a usage error
// even when the file is missing too. Then it prints one of three tables: a channel's EQ curve, one
// output's chain, or the sum of several chains.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "curve needs exactly one FILE", io);
    const bool chain = args.Has("chain");
    const std::optional<std::string> sum = args.Value("sum");
    const std::optional<std::string> channel = args.Value("channel");
    const std::optional<std::string> fromName = args.Value("from");
    const bool phase = args.Has("phase");
    const bool groupDelay = args.Has("group-delay");

    if (sum && (channel || chain))
        return UsageError(self, "--sum takes the outputs itself; leave out --channel and --chain",
                          io);
    // Past this test a missing --sum means that --channel has a value, which the branch without
    // --sum below relies on when it dereferences `channel`.
    if (!sum && !channel) return UsageError(self, "curve needs --channel NAME", io);
    if (!chain && (phase || groupDelay))
        return UsageError(self, std::string(phase ? "--phase" : "--group-delay") + " needs --chain",
                          io);
    if (!chain && !sum && fromName) return UsageError(self, "--from needs --chain or --sum", io);

    ChainInput from = ChainInput::None;
    if (fromName) {
        const std::optional<ChainInput> found = FindChainInput(*fromName);
        if (!found)
            return UsageError(
                self, "unknown input '" + *fromName + "' (one of " + ChainInputList() + ")", io);
        from = *found;
    }

    std::vector<int> outputs;
    if (sum) {
        for (const std::string& name : SplitList(*sum)) {
            const int out = OutputChannelOfName(name);
            if (out < 0)
                return UsageError(self, "--sum takes outputs out-0 .. out-7, not '" + name + "'",
                                  io);
            // Compares channel numbers, not the names as typed. An output named twice would be
            // added to itself and come out about 6.02 dB too loud (20 log10 of 2).
            for (int seen : outputs)
                if (seen == out) return UsageError(self, "--sum names " + name + " twice", io);
            outputs.push_back(out);
        }
        // Repeats are refused above, so the size counts different outputs; "--sum out-3" alone
        // ends here.
        if (outputs.size() < 2) return UsageError(self, "--sum needs two or more outputs", io);
    } else {
        const EqChannelName* chosen = FindEqChannel(*channel);
        if (!chosen)
            return UsageError(
                self, "unknown channel '" + *channel + "' (one of " + EqChannelList() + ")", io);
        if (chain) {
            if (!IsOutputKind(chosen->kind))
                return UsageError(self, "--chain needs an output channel (out-0 .. out-7)", io);
            outputs.push_back(OutputChannelOf(chosen->kind));
        } else {
            // The plain curve is printed and returned from inside this branch. Only --chain and
            // --sum go on to the code below, both with `outputs` filled.
            OfflineMode mode;
            int exitCode = kExitOk;
            if (!LoadMode(args, io, mode, exitCode)) return exitCode;
            // The curve the graph would draw for the file.
            CurveModel* model = mode.Models().Model(chosen->kind);
            // LoadMode has set exitCode to success by now, so a channel without a model needs a
            // failure code of its own.
            if (!model) return kExitFailure;
            return PrintModelCurve(*model, io);
        }
    }

    OfflineMode mode;
    int exitCode = kExitOk;
    if (!LoadMode(args, io, mode, exitCode)) return exitCode;
    ChainCalculator calculator;
    std::vector<ChainResponse> responses(outputs.size());
    SignalChain signalChain;
    // One SignalChain and one calculator serve the outputs in turn, so each chain has to be
    // computed before the next one is read over it. responses[i] belongs to outputs[i].
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        ReadOutputChain(mode.Image(), outputs[i], from, signalChain);
        calculator.Compute(signalChain, responses[i]);
    }
    if (!sum) {
        // With --channel the list holds exactly one output, so the first response is the whole
        // result.
        PrintChain(responses.front(), phase, groupDelay, io);
        return kExitOk;
    }
    std::vector<const ChainResponse*> chains;
    // These pointers stay valid because `responses` got its full size before the loop and does not
    // grow afterwards.
    for (const ChainResponse& r : responses) chains.push_back(&r);
    SumResponse total;
    SumChains(chains, total);
    PrintSum(total, io);
    return kExitOk;
}

}  // namespace

CliCommand CurveCommand() {
    CliCommand command;
    command.name = "curve";
    // This usage is longer than the 34 columns the dispatcher's overview allows, so its summary
    // goes on a line of its own there.
    command.usage =
        "curve FILE {--channel NAME [--chain [--from INPUT] [--phase] [--group-delay]] | "
        "--sum out-N,out-M[,...] [--from INPUT]}";
    command.summary = "Print the EQ curve, or what an output plays, of a mode file as CSV.";
    // Put together at run time, because the input and channel names come from the same
    // ChainInputList() and EqChannelList() that Run quotes in its usage errors. Help and errors
    // thus name the same choices.
    command.details =
        "The curve is the sum of the channel's EQ bands and its high-pass and\n"
        "low-pass filters, as the GUI's EQ graph draws it (bypassed bands and the\n"
        "EQ bypass switch do not change it), at the 420 display frequencies from\n"
        "10 Hz to 32 kHz: a header line \"hz,db\", then one line per frequency with\n"
        "the level in dB to six decimals. The file is read as the GUI loads it,\n"
        "with its channel links applied.\n\n"
        "--chain (outputs only) prints what the output plays instead: its ten EQ\n"
        "bands (flat while its EQ bypass is on), its high-pass and low-pass, its\n"
        "delay and its mute; with --from INPUT that input's EQ and crossovers\n"
        "come first, scaled by the output's mix level for that source (inputs:\n" +
        ChainInputList() +
        "). The dynamic EQ depends on the signal's level and\n"
        "is left out. --phase adds a column phase_deg (wrapped to -180 .. 180),\n"
        "--group-delay a column group_delay_ms. A muted output prints -inf dB\n"
        "and nan for its phase and group delay.\n\n"
        "--sum out-N,out-M[,...] sums the chains of two or more outputs as they\n"
        "add up at one seat: \"hz,db,in_phase_db\", the level of their complex sum\n"
        "and the level they would give if they were all in phase. A muted output\n"
        "adds nothing.\n\n"
        "Channels: " +
        EqChannelList() +
        ".\n"
        "out-0 .. out-7 are the outputs of the mode's scene (Auto: scene 1);\n"
        "deq-a and deq-b are the dynamic EQ of music A and B.\n\n"
        "Exit codes: 0 success, 3 a file that is short, unreadable or not a mode\n"
        "file (.dia), 64 usage error.\n";
    // True marks an option that takes a value. Run asks for those with Value and for the others
    // with Has, so the names and flags here have to agree with the strings used there.
    command.options = {{"channel", true}, {"chain", false},       {"from", true},
                       {"phase", false},  {"group-delay", false}, {"sum", true}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
