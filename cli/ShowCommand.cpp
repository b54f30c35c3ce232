#include "cli/ShowCommand.h"

#include <algorithm>
#include <ostream>

#include "cli/ExitCode.h"
#include "cli/JsonWriter.h"
#include "cli/PresetListing.h"
#include "cli/PrintableText.h"

namespace orv::cli {
namespace {

std::string_view Group(std::string_view name) {
    return name.substr(0, name.find('.'));
}

void PrintValues(const std::vector<ListedValue>& values, std::ostream& out) {
    std::size_t width = 0;
    for (const ListedValue& v : values) width = std::max(width, v.name.size());
    std::string_view group;
    for (const ListedValue& v : values) {
        if (!group.empty() && Group(v.name) != group) out << "\n";
        group = Group(v.name);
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
        out << "\n[mode" << (mode.label.empty() ? "" : " " + mode.label) << "] \""
            << PrintableText(mode.name) << "\" (outputs of scene " << mode.effectiveScene << ")\n";
        PrintValues(mode.values, out);
    }
}

void WriteValues(const std::vector<ListedValue>& values, JsonWriter& json) {
    json.BeginObject();
    for (const ListedValue& v : values) {
        json.Key(v.name);
        json.BeginObject();
        json.Key("value");
        json.String(v.value);
        if (!v.unit.empty()) {
            json.Key("unit");
            json.String(v.unit);
        }
        json.Key("raw");
        json.Number(v.raw);
        json.EndObject();
    }
    json.EndObject();
}

void WriteMode(const ListedMode& mode, JsonWriter& json) {
    json.BeginObject();
    if (mode.number != 0) {
        json.Key("number");
        json.Number(mode.number);
        json.Key("label");
        json.String(mode.label);
    }
    json.Key("name");
    json.String(mode.name);
    json.Key("effectiveScene");
    json.Number(mode.effectiveScene);
    json.Key("parameters");
    WriteValues(mode.values, json);
    json.EndObject();
}

void PrintJson(const PresetListing& listing, std::ostream& out) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("file");
    json.String(listing.path);
    json.Key("kind");
    json.String(listing.kind == PresetKind::Mode ? "mode" : "all-modes");
    if (listing.kind == PresetKind::AllModes) {
        json.Key("allModesValid");
        json.Bool(listing.allModesValid);
    }
    json.Key("modeNumber");
    json.Number(listing.currentModeNumber);
    json.Key("system");
    WriteValues(listing.system, json);
    if (listing.kind == PresetKind::Mode) {
        json.Key("mode");
        WriteMode(listing.modes.front(), json);
    } else {
        json.Key("modes");
        json.BeginArray();
        for (const ListedMode& mode : listing.modes) WriteMode(mode, json);
        json.EndArray();
    }
    json.EndObject();
    json.Finish();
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
        if (args.Has("json"))
            PrintJson(listing, io.out);
        else
            PrintText(listing, io.out);
        return kExitOk;
    };
    return command;
}

}  // namespace orv::cli
