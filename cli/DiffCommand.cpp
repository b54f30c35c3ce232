// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DiffCommand.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/ProcessorSession.h"
#include "cli/TuningArgument.h"

namespace orv::cli {
namespace {

// A value with its unit, as show prints it: units go with numbers, not with
// "OFF" nor with a raw value.
std::string WithUnit(const ParameterRow& entry, const std::string& value) {
    // Searching backwards from position 0 can match only at the start, so the last test is for a
    // prefix: "raw:12" stays as it is, while "3.0" with the unit "dB" becomes "3.0 dB".
    if (entry.unit.empty() || value == "OFF" || value.rfind("raw:", 0) == 0) return value;
    return value + " " + entry.unit;
}

// The first pass finds the widest name and the widest A value, measured with its unit as it is
// printed; the second pads to them. With a widest name of 10 characters, one of 4 gets 8 spaces
// (10 - 4 + 2). The subtractions cannot wrap, as both passes go over the same list. B comes last
// and needs no width. Without differences nothing is printed.
void PrintText(const std::vector<ParameterDifference>& differences, std::ostream& out) {
    std::size_t nameWidth = 0, valueWidth = 0;
    for (const ParameterDifference& d : differences) {
        nameWidth = std::max(nameWidth, d.entry->name.size());
        valueWidth = std::max(valueWidth, WithUnit(*d.entry, d.valueA).size());
    }
    for (const ParameterDifference& d : differences) {
        const std::string a = WithUnit(*d.entry, d.valueA);
        out << d.entry->name << std::string(nameWidth - d.entry->name.size() + 2, ' ') << a
            << std::string(valueWidth - a.size() + 2, ' ') << WithUnit(*d.entry, d.valueB) << "\n";
    }
}

Json SideJson(const ParameterRow& entry, const std::string& value, int raw) {
    Json side = Json::object();
    side["value"] = value;
    // Asks WithUnit instead of repeating its rule, so the unit key appears just where the text
    // output shows a unit: "OFF" gets none. The raw number is written either way.
    if (WithUnit(entry, value) != value) side["unit"] = entry.unit;
    side["raw"] = raw;
    return side;
}

// A document is written even without differences, then with "same" true and an empty array. Run
// filters by section first, so "same" speaks only of the sections asked for.
void PrintJson(const TuningArgument& a, const TuningArgument& b,
               const std::vector<ParameterDifference>& differences, std::ostream& out) {
    Json document = Json::object();
    document["a"] = a.label;
    document["b"] = b.label;
    document["same"] = differences.empty();
    Json& list = document["differences"] = Json::array();
    for (const ParameterDifference& d : differences) {
        Json entry = Json::object();
        entry["name"] = d.entry->name;
        entry["section"] = std::string(SectionKey(d.section));
        entry["a"] = SideJson(*d.entry, d.valueA, d.rawA);
        entry["b"] = SideJson(*d.entry, d.valueB, d.rawB);
        list.push_back(std::move(entry));
    }
    WriteJson(document, out);
}

// Goes from the cheap checks to the costly ones: options and both names first, then the files, and
// the processor last.
int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (args.Positional().size() != 2) return UsageError(self, "diff needs exactly A and B", io);
    std::vector<ParameterSection> sections;
    for (const std::string& key : args.Values("section")) {
        const std::optional<ParameterSection> s = SectionNamed(key);
        if (!s)
            return UsageError(self, "unknown section '" + key + "'; sections: " + SectionList(),
                              io);
        sections.push_back(*s);
    }
    std::optional<TuningArgument> a = TuningArgument::Parse(args.Positional()[0], io);
    if (!a) return kExitUsage;
    // B is parsed before A is read, so a mistake in the second name shows up before any file is
    // opened here.
    std::optional<TuningArgument> b = TuningArgument::Parse(args.Positional()[1], io);
    if (!b) return kExitUsage;
    if (a->IsDevice() && b->IsDevice())
        return UsageError(self, "only one side can be the device", io);
    if (args.Has("port") && !a->IsDevice() && !b->IsDevice())
        return UsageError(self, "--port goes with a side named device", io);
    // Both files are read whole before anything is connected.
    if (!a->Read(io) || !b->Read(io)) return kExitFileError;

    // Stays null when both sides are files; the lock below depends on that.
    std::unique_ptr<ProcessorSession> session;
    if (a->IsDevice() || b->IsDevice()) {
        session = std::make_unique<ProcessorSession>(io, args.Values("port"),
                                                     ReadBackBlocks::Tuning());
        // A link that broke is trouble, as no answer is: 1 means "differ".
        if (const int code = session->Open(); code != kExitOk)
            return code == kExitFailure ? kExitNoDevice : code;
    }
    // The session is dereferenced only for a device side, and for such a side the block above has
    // created it and opened it successfully.
    auto sourceOf = [&](TuningArgument& t) {
        return t.IsDevice() ? ParameterSource::Of(session->Image()) : t.Source();
    };
    std::vector<ParameterDifference> differences;
    {
        // Starts out owning nothing and takes the link's lock only when there is a session, so
        // that code taking the same lock cannot run in the middle of the comparison. The enclosing
        // block gives it back before anything is printed.
        std::unique_lock<std::recursive_mutex> lock;
        if (session) lock = std::unique_lock(session->Link().linkLock);
        differences = DifferencesBetween(sourceOf(*a), sourceOf(*b));
    }
    // An empty list means that no --section was given, and keeps everything. The filter has to run
    // before the output and the exit code: two tunings that differ only in sections not asked for
    // count as the same and give 0.
    if (!sections.empty())
        std::erase_if(differences, [&](const ParameterDifference& d) {
            return std::find(sections.begin(), sections.end(), d.section) == sections.end();
        });
    if (args.Has("json"))
        PrintJson(*a, *b, differences, io.out);
    else
        PrintText(differences, io.out);
    return differences.empty() ? kExitOk : kExitFailure;
}

}  // namespace

CliCommand DiffCommand() {
    CliCommand command;
    command.name = "diff";
    command.usage = "diff A B [--section NAME]... [--json] [--port PORT]...";
    command.summary = "List the parameters in which two tunings differ.";
    // The section names come from SectionList(), as in Run's error for an unknown section, so the
    // two lists agree.
    command.details =
        "A and B are each a mode file (FILE.dia), one stored mode of an all-modes\n"
        "file (FILE.dat:N, N = 1..21 or F1..F5, with the file's system settings)\n"
        "or the processor (device; a file named device is ./device). One line per\n"
        "differing parameter: its name (as orv-cli names lists them), the value in\n"
        "A and the value in B, as the GUI shows them, music A and B first, then\n"
        "mic, echo, reverb, dynamic EQ, the outputs, the scene and links, and the\n"
        "system settings. Output channels are those of each side's scene (Auto:\n"
        "scene 1 in a file, the remembered scene on the processor). The mode name\n"
        "and the bytes no control edits are not compared.\n\n"
        "Options:\n"
        "  --section NAME  only this section (repeatable): " +
        SectionList() +
        "\n"
        "  --json          one JSON document: each difference with its section and\n"
        "                  both values, units and stored raw numbers\n"
        "  --port PORT     for device: try this serial port (repeatable)\n\n"
        "Exit codes, as diff's: 0 the same, 1 they differ, 2 no processor answered\n"
        "or the link broke, 3 a file that is short, unreadable or of another kind,\n"
        "64 usage error.\n";
    // The first flag says that --section takes a value, the second that it may be repeated; Run
    // collects its values with Values. --json has neither and is only asked for with Has.
    command.options = {{"json"}, {"section", true, true}, ProcessorSession::PortOption()};
    command.run = Run;
    return command;
}

}  // namespace orv::cli
