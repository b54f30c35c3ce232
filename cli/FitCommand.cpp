// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FitCommand.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <ostream>
#include <set>

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/ParameterAssignment.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "dsp/DisplayKinds.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueTables.h"
#include "eqio/EqNumberText.h"
#include "fit/EqFit.h"
#include "fit/FitApply.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "measure/MeasuredCurve.h"
#include "measure/MeasurementReader.h"
#include "measure/SettingsText.h"
#include "presets/AtomicFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Fits a channel's EQ bands to a measured response and stores them in a mode file or on a
// processor. Run checks the options and reads the measurement, then hands over to IntoFile or
// OnProcessor. Both build curve models on a parameter image, let FitChannelOf compute the fit,
// turn it into raw values with AssignmentsOf, store those and call Print last. FitSettings carries
// the options through these steps, and its initial values are the defaults for options not given.
// FitChannelOf has to succeed first, because it fills the list of chosen bands that AssignmentsOf
// and Print walk.
struct FitSettings {
    MeasurementSettings measurement;
    FrequencyRange range{20.0, 20000.0};
    std::string bandsText;  // --bands as given, checked once the channel is known
    double maxBoostDb = 6.0;
    double qMax = 6.0;
    bool json = false;
};

// Accepts a finite number that takes up the whole text. std::from_chars does not take a leading
// plus, so one is stepped over: "+3.5" gives 3.5, while "", "3dB" and "inf" give nullopt.
std::optional<double> Number(const std::string& text) {
    double v = 0.0;
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "1,3,5-8" -> 0-based indices; empty with `error` set on a mistake.
std::vector<int> BandList(const std::string& text, int count, std::string& error) {
    // The set sorts the bands and drops repeats: "5-6,1,5" ends as 0, 4, 5.
    std::set<int> bands;
    std::size_t start = 0;
    // The test is <= so that a trailing comma still yields an item. For "1," start becomes 2,
    // equal to the size, and the empty item is refused. After the last item end is the size, so
    // start passes it and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        const std::size_t dash = item.find('-');
        int lo = 0, hi = 0;
        // The number must fill the item, so "2x" and "3 " fail, as does an empty side of a dash,
        // as in "-3" or "5-".
        const auto parse = [](const std::string& s, int& out) {
            const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
            return !s.empty() && ec == std::errc() && p == s.data() + s.size();
        };
        // A single number is a range of one: the comma expression copies lo to hi and yields true.
        const bool ok = dash == std::string::npos
                            ? parse(item, lo) && (hi = lo, true)
                            : parse(item.substr(0, dash), lo) && parse(item.substr(dash + 1), hi);
        // Checked before the loop below, so each index stored lies within 0 .. count - 1 and a
        // huge upper number cannot make the loop run long. With 10 bands, "8-11", "0" and "5-3"
        // are refused.
        if (!ok || lo < 1 || hi < lo || hi > count) {
            error = "--bands takes band numbers 1.." + std::to_string(count) +
                    " of the channel, as a list such as 1,3,5-8 (not '" + item + "')";
            return {};
        }
        for (int b = lo; b <= hi; ++b) bands.insert(b - 1);
        start = end + 1;
    }
    return {bands.begin(), bands.end()};
}

// Reads every option but the channel's bands; a usage message on a mistake.
std::optional<FitSettings> ReadSettings(const ArgumentList& args, std::string& usage,
                                        bool& fileError, CliStreams& io) {
    FitSettings s;
    s.json = args.Has("json");
    if (const auto v = args.Value("target")) {
        ParsedSetting<Target> t = ParseTarget(*v);
        if (!t.value) {
            // Two kinds of failure leave here. An unreadable target file is reported at once and
            // flagged in fileError; a mistake in the option itself goes back in usage, for Run to
            // print as a usage error.
            if (t.fileError) {
                io.err << "orv-cli: target " << PrintableText(t.error) << "\n";
                fileError = true;
            } else {
                usage = "--target: " + t.error;
            }
            return std::nullopt;
        }
        s.measurement.target = std::move(*t.value);
    }
    // Leaves the default in out when the option is absent. It returns false only with usage set,
    // so the caller can stop at once.
    const auto range = [&](const char* name, FrequencyRange& out) {
        if (const auto v = args.Value(name)) {
            const ParsedSetting<FrequencyRange> r = ParseRange(*v);
            if (!r.value) {
                usage = std::string("--") + name + ": " + r.error;
                return false;
            }
            out = *r.value;
        }
        return true;
    };
    // The || stops at the first mistake, so a bad --range is the one reported even if --align is
    // wrong too.
    if (!range("range", s.range) || !range("align", s.measurement.align)) return std::nullopt;
    if (const auto v = args.Value("smooth")) {
        const ParsedSetting<int> sm = ParseSmoothing(*v);
        if (!sm.value) {
            usage = "--smooth: " + sm.error;
            return std::nullopt;
        }
        s.measurement.smoothing = *sm.value;
    }
    if (const auto v = args.Value("max-boost")) {
        const std::optional<double> n = Number(*v);
        // Both ends are allowed: 0 permits no boost and 12 is the most. A text that is not a
        // number gets the same message.
        if (!n || *n < 0.0 || *n > 12.0) {
            usage = "--max-boost takes a number of dB within 0 .. 12";
            return std::nullopt;
        }
        s.maxBoostDb = *n;
    }
    if (const auto v = args.Value("q-max")) {
        const std::optional<double> n = Number(*v);
        // The limits are the ends of the processor's Q table, so the cap cannot lie outside the
        // values a band can take.
        if (!n || *n < kQTable.front() || *n > kQTable.back()) {
            usage = "--q-max takes a Q within 0.4 .. 128";
            return std::nullopt;
        }
        s.qMax = *n;
    }
    if (const auto v = args.Value("bands")) s.bandsText = *v;
    return s;
}

// Rounds the levels to three decimals, so 1.23456 becomes 1235 / 1000 = 1.235. The frequency is
// passed on unrounded.
Json ResidualJson(const Residual& r) {
    return Json{{"rmsDb", std::round(r.rmsDb * 1000.0) / 1000.0},
                {"worstDb", std::round(r.worstDb * 1000.0) / 1000.0},
                {"worstHz", r.worstHz}};
}

std::string ResidualText(const Residual& r) {
    return FixedText(r.rmsDb, 2) + " dB RMS, worst " + FixedText(r.worstDb, 2) + " dB at " +
           FrequencyText(r.worstHz) + " Hz";
}

// What FitChannelOf hands on. chosen holds 0-based band numbers of the channel, and fit.bands is
// indexed by those numbers, not by the position in chosen: with chosen = {2, 5} the results are
// fit.bands[2] and fit.bands[5].
struct FitOutcome {
    FitResult fit;
    std::vector<int> chosen;
    MeasuredCurve curve;
};

// The fit of the channel as the model holds it. Returns an exit code.
int FitChannelOf(const CurveModel& model, const Measurement& measurement, const FitSettings& s,
                 const CliCommand& self, FitOutcome& out, CliStreams& io) {
    std::string error;
    // The list can be checked only here, because the highest band number comes from the channel's
    // model. BandList is skipped for an empty text, which it would refuse.
    if (!s.bandsText.empty()) {
        out.chosen = BandList(s.bandsText, model.BandCount(), error);
        if (!error.empty()) return UsageError(self, error, io);
    }
    // Measurement and target are brought onto the grid kGridFreq, so that their values can be
    // compared point by point.
    out.curve = PrepareMeasurement(measurement, s.measurement, kGridFreq);
    if (!out.curve.Ok()) {
        io.err << "orv-cli: " << PrintableText(measurement.name) << ": "
               << PrintableText(out.curve.error) << "\n";
        return kExitFailure;
    }
    FitRequest request;
    request.measuredDb = out.curve.measuredDb;
    request.targetDb = out.curve.targetDb;
    // Still empty when --bands was not given; the fit then takes the whole channel.
    request.bands = out.chosen;
    request.range = s.range;
    request.maxBoostDb = s.maxBoostDb;
    request.qMax = s.qMax;
    // The model is const here: the fit reads the channel from it and puts its result in out.fit.
    // Print is the step that applies the bands to the model.
    out.fit = FitEq(FitChannel::Of(model), request);
    if (!out.fit.error.empty()) {
        io.err << "orv-cli: " << PrintableText(measurement.name) << ": "
               << PrintableText(out.fit.error) << "\n";
        return kExitFailure;
    }
    // Written out after the request was made, so that AssignmentsOf and Print can walk chosen
    // without a special case for "no list". A channel of 4 bands gets 0, 1, 2, 3.
    if (out.chosen.empty())
        for (int i = 0; i < model.BandCount(); ++i) out.chosen.push_back(i);
    return kExitOk;
}

// The parameter assignments of the chosen bands.
std::vector<Assignment> AssignmentsOf(const FitOutcome& o, const EqChannelName& channel) {
    std::vector<Assignment> out;
    for (int i : o.chosen) {
        const FitBand& b = o.fit.bands[static_cast<std::size_t>(i)];
        // Parameter names count bands from 1, the fit from 0: index 2 gives a prefix ending in
        // ".3.", to which freq, gain, q and type are added.
        const std::string prefix = std::string(channel.bands) + "." + std::to_string(i + 1) + ".";
        // These are the raw values the processor stores, table indices for frequency and Q, not Hz
        // or dB.
        for (const auto& [field, raw] : {std::pair{"freq", b.freqIndex}, std::pair{"gain", b.gainRaw},
                                         std::pair{"q", b.qIndex}, std::pair{"type", b.type}})
            if (const ParameterRow* e = FindParameter(prefix + field)) out.push_back({e, raw});
    }
    return out;
}

void Print(const FitOutcome& o, CurveModel& model, const Measurement& m, const FitSettings& s,
           const EqChannelName& channel, CliStreams& io) {
    // Comes before any output because the text form takes its labels from the model's filters. The
    // JSON form reads the fit's own bands.
    ApplyFitBands(model, o.fit.bands);
    if (s.json) {
        Json bands = Json::array();
        for (int i : o.chosen) {
            const FitBand& b = o.fit.bands[static_cast<std::size_t>(i)];
            Json band{{"band", i + 1},
                      {"type", std::string(kEqBandTypeText[static_cast<std::size_t>(b.type)])}};
            // A bypassed band is listed with its number and type alone, so a reader of the JSON
            // must not expect freqHz, q or gainDb there.
            if (b.type != EQ_BYPASS) {
                band["freqHz"] = kFreqTable[static_cast<std::size_t>(b.freqIndex)];
                band["q"] = kQTable[static_cast<std::size_t>(b.qIndex)];
                // One decimal is enough for 0.2 dB steps and removes binary noise, so 2.4000001 is
                // written as 2.4.
                band["gainDb"] = std::round(b.GainDb() * 10.0) / 10.0;
            }
            bands.push_back(band);
        }
        Json doc{{"measurement", m.name},
                 {"points", m.Size()},
                 {"channel", std::string(channel.name)},
                 {"target", s.measurement.target.Describe()},
                 {"smoothing", s.measurement.smoothing ? "1/" + std::to_string(s.measurement.smoothing)
                                                       : std::string("none")},
                 {"align", Json{{"loHz", s.measurement.align.loHz},
                                {"hiHz", s.measurement.align.hiHz},
                                {"shiftDb", std::round(o.curve.offsetDb * 1000.0) / 1000.0}}},
                 {"range", Json{{"loHz", s.range.loHz}, {"hiHz", s.range.hiHz}}},
                 {"maxBoostDb", s.maxBoostDb},
                 {"qMax", s.qMax},
                 {"bands", bands},
                 {"residual", Json{{"before", ResidualJson(o.fit.before)},
                                   {"after", ResidualJson(o.fit.after)}}}};
        WriteJson(doc, io.out);
        return;
    }
    for (int i : o.chosen) {
        EqFilter* f = model.GetAt(i);
        io.out << "band " << i + 1 << ": "
               << (f->GetType() == EQ_BYPASS ? std::string("bypass") : f->GetLabel()) << "\n";
    }
    io.out << "residual over " << FrequencyText(s.range.loHz) << " .. " << FrequencyText(s.range.hiHz)
           << " Hz: before " << ResidualText(o.fit.before) << "\n";
    io.out << "residual over " << FrequencyText(s.range.loHz) << " .. " << FrequencyText(s.range.hiHz)
           << " Hz: after " << ResidualText(o.fit.after) << "\n";
}

// Changes the mode in memory and saves it as a whole. The file is not opened for writing until the
// fit has succeeded, and the result is printed after Commit, so the output describes a file that
// was saved.
int IntoFile(const CliCommand& self, const std::string& path, const Measurement& m,
             const FitSettings& s, const EqChannelName& channel, CliStreams& io) {
    std::optional<PresetInput> input = PresetInput::Read(path, io);
    if (!input) return kExitFileError;
    if (input->kind != PresetKind::Mode) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": fit needs a mode file (.dia)\n";
        return kExitFileError;
    }
    // The file's mode exactly as stored: only the chosen bands' fields change.
    const ByteArea mode(input->bytes.data() + ModeFile::kModeOffset, layout::mode::kSize);
    // A working copy for the curve models: defaults first, then the file's mode over the current
    // one. The fit reads from this image, while the new values are written to mode, which refers
    // to the bytes in input.
    ParameterImage image;
    image.LoadDefaults();
    image.CurrentMode().CopyFrom(mode);
    CurveModels models(image);
    CurveModel* model = models.Model(channel.kind);
    if (!model) return kExitFailure;
    FitOutcome o;
    if (const int code = FitChannelOf(*model, m, s, self, o, io); code != kExitOk) return code;
    // Writes through mode into input->bytes, which are saved below. Bytes outside the chosen
    // bands' fields stay as they were read.
    for (const Assignment& a : AssignmentsOf(o, channel))
        WriteParameter(*a.entry, mode, image.EffectiveScene(), a.raw);
    AtomicFile file(PresetPath::FromUtf8(input->path));
    // The first step that fails ends the chain, so Commit runs only after both writes succeeded.
    // trailing holds what followed the main bytes in the file and is written back behind them.
    if (!file.Open() || !file.Write(input->bytes) || !file.Write(input->trailing) ||
        !file.Commit()) {
        io.err << "orv-cli: " << PrintableText(input->path) << ": "
               << MessageWithReason(PresetError::WriteFailed, false, file.Error()) << "\n";
        return kExitFailure;
    }
    Print(o, *model, m, s, channel, io);
    return kExitOk;
}

// Fits against the values the processor holds now, so the session must be open before a model is
// built. Print runs after the changes are acknowledged, so a broken link ends without a result on
// standard output.
int OnProcessor(const CliCommand& self, std::vector<std::string> ports, const Measurement& m,
                const FitSettings& s, const EqChannelName& channel, CliStreams& io) {
    ProcessorSession session(io, std::move(ports));
    if (const int code = session.Open(); code != kExitOk) return code;
    ParameterImage& image = session.Image();
    // Optional because the models must be built while the lock is held, yet outlive that block for
    // Print.
    std::optional<CurveModels> models;
    FitOutcome o;
    std::vector<Assignment> assignments;
    {
        // Held from building the models to applying the assignments, so that the values fitted are
        // still the ones in the image when the changes go in. The closing brace releases it before
        // WaitSettled waits for the processor.
        std::lock_guard lock(session.Link().linkLock);
        models.emplace(image);
        CurveModel* model = models->Model(channel.kind);
        if (!model) return kExitFailure;
        if (const int code = FitChannelOf(*model, m, s, self, o, io); code != kExitOk) return code;
        assignments = AssignmentsOf(o, channel);
        // Tested before anything is applied: a refusal leaves the image as it was and sends
        // nothing.
        if (!CheckLinkedSides(image, assignments, io)) return kExitUsage;
        ApplyAssignments(image, assignments, &session.Link().linkLock);
    }
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the processor acknowledged every change");
        return kExitFailure;
    }
    std::lock_guard lock(session.Link().linkLock);
    // The lock was free during the wait and the image may have changed, so the model is bound
    // again before Print uses it.
    models->Model(channel.kind)->Rebind();
    Print(o, *models->Model(channel.kind), m, s, channel, io);
    return kExitOk;
}

// Goes from cheap checks to costly ones: the command line, then the settings, then the measurement
// file, and last the mode file or the processor. A missing channel or destination is thus reported
// before a file is read or a port opened.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 1) return UsageError(self, "fit needs one MEASUREMENT file", io);
    const std::optional<std::string> channelName = args.Value("channel");
    if (!channelName) return UsageError(self, "fit needs --channel CH", io);
    const EqChannelName* channel = FindEqChannel(*channelName);
    if (!channel)
        return UsageError(
            self, "unknown channel '" + *channelName + "' (one of " + EqChannelList() + ")", io);
    const std::optional<std::string> into = args.Value("into");
    const std::vector<std::string> ports = args.Values("port");
    // Exactly one destination is required. The two sides are equal when both are given (true,
    // true) and when neither is (false, false), and both cases are refused.
    if (into.has_value() == !ports.empty())
        return UsageError(self, "fit needs either --into FILE.dia or --port PORT", io);

    std::string usage;
    bool fileError = false;
    const std::optional<FitSettings> settings = ReadSettings(args, usage, fileError, io);
    // ReadSettings has already printed a file error, so only the code is returned; a usage message
    // is still waiting to be printed.
    if (!settings) return fileError ? kExitFileError : UsageError(self, usage, io);

    const MeasurementRead read = MeasurementReader::ReadFile(args.Positional()[0]);
    if (!read.measurement) {
        io.err << "orv-cli: " << PrintableText(args.Positional()[0]) << ": "
               << PrintableText(read.error.Text()) << "\n";
        return kExitFileError;
    }
    if (into) return IntoFile(self, *into, *read.measurement, *settings, *channel, io);
    return OnProcessor(self, ports, *read.measurement, *settings, *channel, io);
}

}  // namespace

CliCommand FitCommand() {
    CliCommand command;
    command.name = "fit";
    command.usage =
        "fit MEASUREMENT --channel CH --into FILE.dia [--target flat|tilt:DB_PER_OCT|column|FILE] "
        "[--range LO-HI] [--bands LIST] [--max-boost DB] [--q-max Q] [--align LO-HI] "
        "[--smooth 1/N] [--json]";
    command.summary = "Fit a channel's EQ bands to a measurement's target on the processor's steps.";
    command.details =
        "Reads MEASUREMENT (a room-measurement text export, FRD, CSV with named\n"
        "columns, or two or three plain columns: frequency, dB, phase), aligns its\n"
        "level to the target over --align (default 500-2000 Hz) and places the\n"
        "channel's bands on the processor's own frequency and Q tables and 0.2 dB\n"
        "gain steps so that target - (measurement + EQ) is smallest over --range\n"
        "(default 20-20000 Hz). Bands not in --bands (default: all) stay as they\n"
        "are, as do the high- and low-pass filters; chosen bands the fit does not\n"
        "need are bypassed. No point of the whole EQ curve goes above --max-boost\n"
        "(default 6 dB), no band's Q above --q-max (default 6), and no two bands of\n"
        "opposite sign cancel each other.\n\n"
        "Targets: flat (default), tilt:DB_PER_OCT (through 0 dB at 1 kHz),\n"
        "house[:BASS_DB[:CORNER_HZ[:TILT]]] (a bass shelf plus a tilt; default\n"
        "6 dB below 100 Hz, -0.4 dB per octave), column (the measurement CSV's\n"
        "'target' column) or a FILE in any measurement format. --smooth 1/N\n"
        "(48, 24, 12, 6 or 3) smooths the measurement first.\n\n"
        "--into FILE.dia rewrites the mode file as a whole, changing only the\n"
        "chosen bands; --port PORT fits the processor's current values and sends\n"
        "the bands. Standard output gets the bands set and the residual (RMS and\n"
        "worst point, in dB, over the range) before and after; --json as a document.\n\n"
        "Channels: " +
        EqChannelList() +
        ".\n\n"
        "Exit codes: 0 success, 1 nothing to fit (no measured point in the range\n"
        "or the alignment range) or the file could not be written, 2 no processor\n"
        "answered, 3 a measurement, target or mode file that cannot be read,\n"
        "64 usage error.\n";
    // The flag tells whether an option takes a value. json is false because its presence is the
    // whole message, read with args.Has.
    command.options = {{"channel", true},  {"into", true},     ProcessorSession::PortOption(),
                       {"target", true},   {"range", true},    {"bands", true},
                       {"max-boost", true}, {"q-max", true},   {"align", true},
                       {"smooth", true},   {"json", false}};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
