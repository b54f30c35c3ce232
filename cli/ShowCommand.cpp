// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShowCommand.h"

#include <algorithm>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "cli/PresetListing.h"
#include "cli/PrintableText.h"

namespace orv::cli {
namespace {

// Prints the contents of a preset file as aligned text or as one JSON document, without connecting
// to a processor. The function set up in ShowCommand reads the file, turns it into a PresetListing
// and hands that to PrintText or PrintJson. Both walk the same listing, the system values first
// and then the modes, and each has its own helper for a list of values: PrintValues for text,
// ValuesJson for JSON.
std::string_view Group(std::string_view name) {
    // The part before the first dot: "master.music" gives "master". Without a dot find returns
    // npos and the whole name is its own group. The result is a view into the name, which must
    // outlive it.
    return name.substr(0, name.find('.'));
}

// Takes two passes, since the column width has to be known before the first line is printed.
void PrintValues(const std::vector<ListedValue>& values, std::ostream& out) {
    std::size_t width = 0;
    for (const ListedValue& v : values) width = std::max(width, v.name.size());
    std::string_view group;
    for (const ListedValue& v : values) {
        // The group is still empty at the first value, which keeps a blank line from appearing
        // above the list; later a blank line marks each change of group.
        if (!group.empty() && Group(v.name) != group) out << "\n";
        group = Group(v.name);
        // The longest name gets two blanks and shorter ones are filled up to the same column: with
        // a width of 12, "max.mic" (7) gets 12 - 7 + 2 = 7 blanks. The unsigned subtraction cannot
        // wrap, as width is the largest size in this same list.
        out << "  " << v.name << std::string(width - v.name.size() + 2, ' ') << v.value;
        if (!v.unit.empty()) out << " " << v.unit;
        out << "\n";
    }
}

void PrintText(const PresetListing& listing, std::ostream& out) {
    const bool modeFile = listing.kind == PresetKind::Mode;
    out << (modeFile ? "Mode file " : "All-modes file ") << PrintableText(listing.path) << "\n";
    if (!modeFile) out << "All modes valid: " << (listing.allModesValid ? "yes" : "no") << "\n";
    out << "Mode number: " << listing.currentModeNumber << "\n\n[system]\n";
    PrintValues(listing.system, out);
    for (const ListedMode& mode : listing.modes) {
        // A mode without a label prints as "[mode]"; with the label "3" it prints as "[mode 3]".
        out << "\n[mode" << (mode.label.empty() ? "" : " " + mode.label) << "] \""
            << PrintableText(mode.name) << "\" (outputs of scene " << mode.effectiveScene << ")\n";
        PrintValues(mode.values, out);
    }
}

// Keyed by parameter name, so a name occurring twice would leave one entry with the later value.
// The unit is left out when there is none, so readers of the JSON must treat it as optional; value
// and raw are always there.
Json ValuesJson(const std::vector<ListedValue>& values) {
    Json object = Json::object();
    for (const ListedValue& v : values) {
        Json& entry = object[v.name];
        entry["value"] = v.value;
        if (!v.unit.empty()) entry["unit"] = v.unit;
        entry["raw"] = v.raw;
    }
    return object;
}

Json ModeJson(const ListedMode& mode) {
    Json object = Json::object();
    // Number 0 stands for a mode without a device number; both number and label are then left out
    // rather than written as 0 and an empty text.
    if (mode.number != 0) {
        object["number"] = mode.number;
        object["label"] = mode.label;
    }
    object["name"] = mode.name;
    object["effectiveScene"] = mode.effectiveScene;
    object["parameters"] = ValuesJson(mode.values);
    return object;
}

void PrintJson(const PresetListing& listing, std::ostream& out) {
    Json document = Json::object();
    document["file"] = listing.path;
    document["kind"] = listing.kind == PresetKind::Mode ? "mode" : "all-modes";
    if (listing.kind == PresetKind::AllModes) document["allModesValid"] = listing.allModesValid;
    document["modeNumber"] = listing.currentModeNumber;
    document["system"] = ValuesJson(listing.system);
    if (listing.kind == PresetKind::Mode) {
        // A listing of a mode file must hold its one mode: front() on an empty list is undefined.
        document["mode"] = ModeJson(listing.modes.front());
    } else {
        // The empty array is stored before the loop, so a listing without modes still has the
        // "modes" key. The reference points into document, so add no other keys while it is in
        // use.
        Json& modes = document["modes"] = Json::array();
        for (const ListedMode& mode : listing.modes) modes.push_back(ModeJson(mode));
    }
    WriteJson(document, out);
}

}  // namespace

CliCommand ShowCommand() {
    CliCommand command;
    command.name = "show";
    command.usage = "show FILE [--json]";
    command.summary = "Print what a mode file (.dia) or an all-modes file (.dat) holds.";
    command.details =
        "Lists the system settings (master and maximum volumes, input settings)\n"
        "and, for each mode in the file, its name and every parameter: EQ bands\n"
        "(type, frequency, gain, Q), crossovers with their slopes, limiters, noise\n"
        "gates, exciters, levels, delays, mutes, the scene and the links. Values\n"
        "read as the GUI shows them; a value no control can produce shows as\n"
        "raw:N. Output channels are those of the mode's scene (Auto: scene 1).\n"
        "Passwords are never shown.\n\n"
        "Options:\n"
        "  --json   one JSON document instead: for each parameter its value, unit\n"
        "           and stored raw number\n\n"
        "Exit codes: 0 success, 3 a file that is short, unreadable or not named\n"
        "*.dia / *.dat, 64 usage error.\n";
    command.options = {{"json"}};
    command.run = [](const CliCommand& self, const ArgumentList& args, CliStreams& io) {
        if (args.Positional().size() != 1)
            return UsageError(self, "show needs exactly one FILE", io);
        std::optional<PresetInput> input = PresetInput::Read(args.Positional().front(), io);
        if (!input) return kExitFileError;
        const PresetListing listing = PresetListing::Of(*input);
        // Both forms go to io.out and end with the same exit code, so --json changes the format
        // only.
        if (args.Has("json"))
            PrintJson(listing, io.out);
        else
            PrintText(listing, io.out);
        return kExitOk;
    };
    return command;
}

}  // namespace orv::cli
