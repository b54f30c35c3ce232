// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ApplyCommand.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/ModeFileImage.h"
#include "cli/PresetInput.h"
#include "cli/PrintableText.h"
#include "cli/ProcessorSession.h"
#include "cli/TuningArgument.h"
#include "image/ParameterPattern.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Joins the formatted value and its unit for the report. The value stands alone when the parameter
// has no unit, when it reads OFF, or when it starts with "raw:"; rfind with position 0 can match
// only at the start, so it is a prefix test. With the unit "ms", for example, "12" becomes "12 ms"
// while "OFF" stays "OFF".
std::string Shown(const ParameterRow& entry, int raw) {
    const std::string value = FormatParameterValue(entry, raw);
    if (entry.unit.empty() || value == "OFF" || value.rfind("raw:", 0) == 0) return value;
    return value + " " + entry.unit;
}

// "name  before -> after" for every field that changed; a note on standard
// error for a field that could not take the source's value.
void Report(const std::vector<AppliedParameter>& applied, CliStreams& io) {
    // The width comes from the changed names only, the same ones the loop below pads, so the
    // subtraction there cannot wrap below zero. If the longest changed name has 12 characters, a
    // name of 7 gets 12 - 7 + 2 = 7 spaces.
    std::size_t width = 0;
    for (const AppliedParameter& p : applied)
        if (p.Changed()) width = std::max(width, p.entry->name.size());
    for (const AppliedParameter& p : applied) {
        if (p.Changed())
            io.out << p.entry->name << std::string(width - p.entry->name.size() + 2, ' ')
                   << Shown(*p.entry, p.before) << " -> " << Shown(*p.entry, p.after) << "\n";
        // Independent of the line above: a field can have changed and still miss the wanted value,
        // and then it gets both a result line and a note.
        if (p.after == p.wanted) continue;
        io.err << "orv-cli: " << p.entry->name;
        // A leader takes precedence over a limit: a field that has both is explained by its link
        // alone.
        if (p.followedBy)
            io.err << " follows its linked channel while " << p.followedBy->name
                   << " is ON; it holds " << Shown(*p.entry, p.after) << "\n";
        else if (!p.entry->limitedBy.empty())
            io.err << " is limited to " << p.entry->limitedBy << " (" << Shown(*p.entry, p.after)
                   << ")\n";
        else
            io.err << " holds " << Shown(*p.entry, p.after) << ", not " << Shown(*p.entry, p.wanted)
                   << "\n";
    }
    // Also true for an empty list, so the note appears then as well.
    if (std::none_of(applied.begin(), applied.end(),
                     [](const AppliedParameter& p) { return p.Changed(); }))
        io.err << "orv-cli: nothing to change: the target already holds these values\n";
}

bool AnyChanged(const std::vector<AppliedParameter>& applied) {
    return std::any_of(applied.begin(), applied.end(),
                       [](const AppliedParameter& p) { return p.Changed(); });
}

// `session` decides where the values come from: when set, the processor's image is the source;
// when null, the already read `source` is. The target is loaded into an image, edited there and
// saved only if a field changed.
int IntoFile(const std::string& into, TuningArgument& source,
             const std::vector<const ParameterRow*>& entries,
             std::unique_ptr<ProcessorSession>& session, CliStreams& io) {
    std::optional<PresetInput> target = PresetInput::Read(into, io);
    if (!target) return kExitFileError;
    ParameterImage image;
    LoadModeFileImage(image, target->bytes);
    std::vector<AppliedParameter> applied;
    if (session) {
        // Held for the whole copy, because the session's image is shared with the link; the target
        // image is local and needs no lock.
        std::lock_guard lock(session->Link().linkLock);
        applied = ApplyParameters(image, ParameterSource::Of(session->Image()), entries);
    } else {
        applied = ApplyParameters(image, source.Source(), entries);
    }
    // Nothing changed: the file is not even rewritten.
    if (AnyChanged(applied)) {
        int systemError = 0;
        if (const PresetError error =
                SaveModeFileImage(image, PresetPath::FromUtf8(into), target->trailing, &systemError);
            error != PresetError::None) {
            io.err << "orv-cli: " << PrintableText(into) << ": "
                   << MessageWithReason(error, false, systemError) << "\n";
            // Leaves before the report, so no "before -> after" line is printed for a change that
            // did not reach the file.
            return kExitFailure;
        }
    }
    Report(applied, io);
    return kExitOk;
}

// Needs an open session and a source that has been read; Run sees to both before calling.
int IntoProcessor(TuningArgument& source, const std::vector<const ParameterRow*>& entries,
                  ProcessorSession& session, CliStreams& io) {
    const std::optional<std::vector<AppliedParameter>> applied =
        ApplyOnSession(session, source.Source(), entries);
    // ApplyOnSession has already told the user why through the session's notices, so only the exit
    // code is left to give.
    if (!applied) return kExitFailure;
    Report(*applied, io);
    return kExitOk;
}

// Checks go from cheap to costly: the arguments, then the files, then the connection. A mistake in
// the command line is thus reported before the processor is touched.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().empty()) return UsageError(self, "apply needs a SOURCE", io);
    if (!args.Has("only")) return UsageError(self, "apply needs --only PATTERN", io);
    // Words after the first --only pattern are patterns too.
    std::vector<std::string> patterns = args.Values("only");
    // --only takes a single value, so in "apply a.dia --only 'mic-*' 'out-*'" the last word
    // arrives as positional. The first positional is the source and is skipped; the check for an
    // empty list above makes begin() + 1 valid.
    patterns.insert(patterns.end(), args.Positional().begin() + 1, args.Positional().end());
    // Tested one at a time, since a pattern without a match would go unnoticed in the combined
    // list.
    for (const std::string& pattern : patterns)
        if (ParametersMatching({pattern}).empty())
            return UsageError(
                self,
                "'" + PrintableText(pattern) + "' matches no parameter (orv-cli names lists them)",
                io);
    const std::vector<const ParameterRow*> entries = ParametersMatching(patterns);

    std::optional<TuningArgument> source = TuningArgument::Parse(args.Positional().front(), io);
    if (!source) return kExitUsage;
    const std::optional<std::string> into = args.Value("into");
    if (into && PresetPath::KindOf(*into) != PresetKind::Mode)
        return UsageError(self, "--into takes a mode file (.dia)", io);
    // With --into, a port only makes sense when the processor is the source; from file to file
    // there is nothing to connect to.
    if (into && args.Has("port") && !source->IsDevice())
        return UsageError(self, "--into and --port do not go together", io);
    // Without --into the processor is the target, so it would be both ends of the copy.
    if (!into && source->IsDevice())
        return UsageError(self, "the device is the source: name the target with --into", io);
    // Every file is read whole before anything is connected or written.
    if (!source->Read(io)) return kExitFileError;

    // Stays null only when a file is applied to a file; IntoFile relies on that to pick its
    // source.
    std::unique_ptr<ProcessorSession> session;
    if (!into || source->IsDevice()) {
        session = std::make_unique<ProcessorSession>(io, args.Values("port"),
                                                     ReadBackBlocks::Tuning());
        // Only a check, its result dropped: a bad target ends the command before connecting.
        // IntoFile reads the file again once the session is open.
        if (into) {
            // The processor is the source: the target file must be sound first.
            if (!PresetInput::Read(*into, io)) return kExitFileError;
        }
        if (const int code = session->Open(); code != kExitOk) return code;
    }
    if (into) return IntoFile(*into, *source, entries, session, io);
    // Without --into the session was created above, so the dereference is valid.
    return IntoProcessor(*source, entries, *session, io);
}

}  // namespace

// Works in up to two rounds, each an edit of the session's image followed by a wait. The result
// lists the scene first, whatever its place in `entries`. After nullopt, edits already made to the
// image are not undone.
std::optional<std::vector<AppliedParameter>> ApplyOnSession(
    ProcessorSession& session, const ParameterSource& from,
    const std::vector<const ParameterRow*>& entries) {
    ParameterImage& image = session.Image();
    // Handed to ApplyParameters rather than locked here, so this function does not itself hold it
    // while waiting for the processor.
    std::recursive_mutex& lock = session.Link().linkLock;
    std::vector<AppliedParameter> applied;
    // An output frame goes to the set of the scene the processor is in, and
    // the change detection sends the scene last: a new scene is acknowledged
    // before the outputs it selects are written.
    const ParameterRow* scene = FindParameter("scene");
    std::vector<const ParameterRow*> rest = entries;
    // Rows are compared by address, so `entries` must point into the same table that FindParameter
    // searches.
    if (std::find(entries.begin(), entries.end(), scene) != entries.end()) {
        applied = ApplyParameters(image, from, {scene}, &lock);
        // Taken out of the second round, or the scene would be applied and reported twice.
        std::erase(rest, scene);
        // An unchanged scene skips this wait, as the outputs already go to the right set.
        if (AnyChanged(applied) && session.WaitSettled() != kExitOk) {
            session.Notices().Say("the link broke before the processor took the new scene");
            return std::nullopt;
        }
    }
    const std::vector<AppliedParameter> more = ApplyParameters(image, from, rest, &lock);
    applied.insert(applied.end(), more.begin(), more.end());
    // Waits even when this round changed nothing, so success also means that the link had settled.
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the processor acknowledged every change");
        return std::nullopt;
    }
    return applied;
}

CliCommand ApplyCommand() {
    CliCommand command;
    command.name = "apply";
    command.usage = "apply SOURCE --only PATTERN... [--into FILE.dia | --port PORT...]";
    command.summary = "Bring only the named parameters of a tuning into a file or the processor.";
    command.details =
        "SOURCE is a mode file (FILE.dia), one stored mode of an all-modes file\n"
        "(FILE.dat:N, N = 1..21 or F1..F5) or, with --into, the processor\n"
        "(device). PATTERN picks parameters by name as a shell picks files: *\n"
        "for any run of characters, ? for one ('mic-*', 'out-*.delay',\n"
        "'music-a.eq.*'); quote it, so the shell leaves it alone. Every pattern\n"
        "must match a name of orv-cli names.\n\n"
        "Each parameter is written as the GUI's control writes it: link flags and\n"
        "maximum volumes first, a master volume held at its maximum, an edit of\n"
        "music-a, mic-a, out-0, out-4 or out-6 copied to its linked side while\n"
        "the link is ON; a field that follows its linked channel keeps its\n"
        "leader's value (said on standard error). One line 'name  before ->\n"
        "after' is printed for each parameter that changed.\n\n"
        "  --into FILE.dia  the target is this mode file, replaced atomically with\n"
        "                   nothing else changed (not written when nothing changes)\n"
        "  --port PORT      the target is the processor (the default), tried on\n"
        "                   this serial port (repeatable); the edits go out as the\n"
        "                   GUI's do and the command ends when the processor has\n"
        "                   acknowledged them (a new scene before its outputs)\n\n"
        "Exit codes: 0 success, 1 the link broke or the file could not be written\n"
        "(it is then as it was), 2 no processor answered, 3 a file that is short,\n"
        "unreadable or of another kind, 64 usage error.\n";
    // The two flags are takesValue and repeatable: --only may be given several times, while a
    // second --into is refused by the argument parser before Run is called.
    command.options = {{"only", true, true}, {"into", true, false}, ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
