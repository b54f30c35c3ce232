// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/agent/RoomCommands.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <sstream>

#include "cli/ApplyCommand.h"
#include "cli/ExitCode.h"
#include "cli/LiveEdit.h"
#include "cli/ModeNumber.h"
#include "cli/ParameterAssignment.h"
#include "cli/ProcessorSession.h"
#include "cli/agent/ParameterStates.h"
#include "session/DeviceModeSequences.h"
#include "image/ImageLayout.h"
#include "image/ParameterDifference.h"
#include "image/ParameterEdit.h"
#include "image/ParameterPattern.h"
#include "image/ParameterSection.h"
#include "mqtt/Base64.h"
#include "mqtt/RoomTopics.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "presets/PresetPath.h"

namespace orv::cli {
namespace {

// Carries out one JSON command on an open processor session and builds the JSON reply.
// RunRoomCommand picks a handler by op; the handlers check their fields before they send anything,
// then work through the session and wait for the link to settle. A reply has ok true and the
// results, or ok false and an error text made by Failure. The id is not handled here beyond
// CommandId: the caller adds it to the reply. Files travel as base64, and the password bytes of
// the system block are kept out of what is sent to the broker.
Json Failure(const std::string& error) {
    Json reply = Json::object();
    reply["ok"] = false;
    reply["error"] = error;
    return reply;
}

Json Success() {
    Json reply = Json::object();
    reply["ok"] = true;
    return reply;
}

// What orv-cli would have printed on standard error, as one line.
std::string OneLine(const std::ostringstream& err) {
    std::string text = err.str();
    const std::string prefix = "orv-cli: ";
    std::string line;
    std::istringstream lines(text);
    std::string part;
    while (std::getline(lines, part)) {
        if (part.rfind(prefix, 0) == 0) part = part.substr(prefix.size());
        // Empty lines and those that open with a parenthesis are dropped. The lines "orv-cli: a",
        // "(hint)" and "orv-cli: b" give "a; b".
        if (part.empty() || part.front() == '(') continue;
        if (!line.empty()) line += "; ";
        line += part;
    }
    // A reply has to say something even when nothing was printed.
    return line.empty() ? "refused" : line;
}

// The caller holds linkLock, so the scene and all the values belong to one state of the image. A
// name listed twice gives one key.
Json ValuesOf(const ParameterImage& image, const std::vector<const ParameterRow*>& entries) {
    Json values = Json::object();
    const int scene = image.EffectiveScene();
    for (const ParameterRow* entry : entries)
        values[entry->name] = StateOf(*entry, ReadParameter(*entry, AreaOf(image, *entry), scene));
    return values;
}

// A JSON value as the text orv-cli set takes.
std::optional<std::string> ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // dump writes the number as JSON does, so -3.5 becomes the text -3.5.
    if (value.is_number()) return value.dump();
    if (value.is_boolean()) return value.get<bool>() ? "ON" : "OFF";
    // null, arrays and objects have no text form, and Set refuses them.
    return std::nullopt;
}

// A whole preset file from the "file" field.
std::optional<std::vector<std::uint8_t>> FileOf(const Json& command, std::string& error) {
    const auto it = command.find("file");
    if (it == command.end() || !it->is_string()) {
        error = "\"file\" must hold the file as base64";
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = mqtt::DecodeBase64(it->get<std::string>());
    if (!bytes) error = "\"file\" is not base64";
    return bytes;
}

// The kind of a file from its size: exactly a mode file or an all-modes file.
PresetKind KindOfBytes(std::size_t size) {
    // Only an exact size counts: 2778 bytes is a mode file, 57019 an all-modes file, and one byte
    // more or less is Unknown.
    if (size == ModeFile::kSize) return PresetKind::Mode;
    if (size == AllModesFile::kSize) return PresetKind::AllModes;
    return PresetKind::Unknown;
}

// The password bytes of a system block at `at` in a file, cleared or taken
// from `from`.
void ClearPasswords(std::vector<std::uint8_t>& file, std::size_t at) {
    // The offsets are relative to the system block, so at is where that block starts:
    // kSystemOffset in a mode file, 0 in an all-modes file.
    std::fill_n(file.begin() + static_cast<long>(at + layout::sys::kPanelPassword),
                layout::sys::kPanelPasswordSize, 0);
    std::fill_n(file.begin() + static_cast<long>(at + layout::sys::kSystemPassword),
                layout::sys::kSystemPasswordSize, 0);
}

// Puts the processor's present passwords into an all-modes file, whose system block starts at byte
// 0. Pull blanks those bytes, so a pulled file pushed back would otherwise carry zeros in their
// place. The caller holds linkLock and has checked the size.
void KeepPasswords(std::vector<std::uint8_t>& file, const ByteArea& system) {
    for (std::size_t i = 0; i < layout::sys::kPanelPasswordSize; ++i)
        file[layout::sys::kPanelPassword + i] = system.Get(layout::sys::kPanelPassword + i);
    for (std::size_t i = 0; i < layout::sys::kSystemPasswordSize; ++i)
        file[layout::sys::kSystemPassword + i] = system.Get(layout::sys::kSystemPassword + i);
}

// Takes 3, "3", "F2" or "3:Party". A fraction such as 3.0 is not a JSON integer and is refused, as
// is 22.
std::optional<int> ModeOf(const Json& value) {
    if (value.is_number_integer()) {
        const int n = value.get<int>();
        if (n >= kFirstDeviceMode && n <= kLastDeviceMode) return n;
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // "3:Party", as the mode list shows a mode.
    if (const std::size_t colon = text.find(':'); colon != std::string::npos)
        text = text.substr(0, colon);
    return ParseModeNumber(text);
}

// All or nothing: one unknown name fails the whole command, with no partial list of values.
Json Get(ProcessorSession& session, const Json& command) {
    const auto it = command.find("names");
    if (it == command.end() || !it->is_array() || it->empty())
        return Failure("get needs \"names\": a list of parameter names");
    std::vector<const ParameterRow*> entries;
    for (const Json& name : *it) {
        const ParameterRow* entry = name.is_string() ? FindParameter(name.get<std::string>())
                                                       : nullptr;
        if (!entry)
            return Failure("unknown parameter " + name.dump(-1, ' ', false,
                                                            Json::error_handler_t::replace));
        entries.push_back(entry);
    }
    Json reply = Success();
    std::lock_guard lock(session.Link().linkLock);
    reply["values"] = ValuesOf(session.Image(), entries);
    return reply;
}

// Rewrites the values as the NAME=VALUE words of the command line, so the same parser and checks
// apply. The reply holds the values as the image has them afterwards, which need not be the text
// that was sent.
Json Set(ProcessorSession& session, const Json& command) {
    const auto it = command.find("values");
    if (it == command.end() || !it->is_object() || it->empty())
        return Failure("set needs \"values\": an object of NAME: VALUE");
    std::vector<std::string> words;
    for (const auto& [name, value] : it->items()) {
        const std::optional<std::string> text = ValueText(value);
        if (!text) return Failure("the value of " + name + " must be a number or a text");
        // {"master.mic.mute": true} becomes master.mic.mute=ON.
        words.push_back(name + "=" + *text);
    }
    std::ostringstream out, err;
    // Collects what the shared command-line code prints, so its messages can go into the reply.
    CliStreams quiet{out, err};
    const auto assignments = ParseAssignments(words, quiet);
    if (!assignments) return Failure(OneLine(err));
    {
        std::lock_guard lock(session.Link().linkLock);
        // Checked for the whole set before the first edit, so a refusal here leaves the processor
        // as it was.
        if (!CheckLinkedSides(session.Image(), *assignments, quiet)) return Failure(OneLine(err));
    }
    // Runs after the lock's scope has ended. A failure here can come after some of the changes
    // were made.
    if (EditOnSession(session, *assignments, quiet) != kExitOk)
        return Failure("the link broke before the processor acknowledged every change");
    Json reply = Success();
    std::lock_guard lock(session.Link().linkLock);
    reply["values"] = ValuesOf(session.Image(), EntriesOf(*assignments));
    return reply;
}

// The reply names the mode the image reports after the recall, not the number that was asked for.
Json Recall(ProcessorSession& session, const Json& command) {
    const auto it = command.find("mode");
    const std::optional<int> mode = it == command.end() ? std::nullopt : ModeOf(*it);
    if (!mode) return Failure("recall needs \"mode\": 1..21 or F1..F5");
    // The wait is reached only if the recall could be started; either failure gives the same
    // error.
    if (!RecallDeviceMode(session.Link(), *mode, session) || session.WaitSettled() != kExitOk)
        return Failure("the link broke before the recall was complete");
    Json reply = Success();
    reply["mode"] = CurrentModeText(session.Image());
    return reply;
}

Json Store(ProcessorSession& session, const Json& command) {
    const auto it = command.find("mode");
    const std::optional<int> mode = it == command.end() ? std::nullopt : ModeOf(*it);
    // The modes F1 to F5 can be recalled but not stored, so 17 and above are refused.
    if (!mode || *mode > kLastStorableMode) return Failure("store needs \"mode\": 1..16");
    const auto name = command.find("name");
    if (name == command.end() || !name->is_string())
        return Failure("store needs \"name\": the mode's name");
    const std::string text = name->get<std::string>();
    // Plain means 0x20 to 0x7E. A byte of 0x80 or more fails whether char is signed or not: it is
    // either negative or too large. An empty name passes.
    if (text.size() > layout::mode::kNameSize ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return Failure("a mode name is at most 20 plain characters");
    // Asked before anything is sent, so the sender gets the reason at once and not a missing
    // acknowledgement.
    if (!session.StoreRight())
        return Failure("the processor does not allow storing modes (No Store Allow)");
    if (!StoreDeviceMode(session.Link(), *mode, text, session) || session.WaitSettled() != kExitOk)
        return Failure("the link broke before the store was acknowledged");
    Json reply = Success();
    reply["mode"] = CurrentModeText(session.Image());
    return reply;
}

// Loads a whole file into the image and on to the processor. The size alone decides between the
// two kinds, and ok is given only after the link has settled.
Json Push(ProcessorSession& session, const Json& command) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> file = FileOf(command, error);
    if (!file) return Failure(error);
    const PresetKind kind = KindOfBytes(file->size());
    if (kind == PresetKind::Unknown)
        return Failure("\"file\" is neither a mode file (2778 bytes) nor an all-modes file (57019 "
                       "bytes)");
    ParameterImage& image = session.Image();
    PresetError loaded;
    if (kind == PresetKind::Mode) {
        loaded = ModeFile::LoadBytes(image, *file, session.Presets());
    } else {
        {
            // The passwords are copied under the lock, which is released before the file is
            // loaded.
            std::lock_guard lock(session.Link().linkLock);
            KeepPasswords(*file, image.SystemBlock());
        }
        loaded = AllModesFile::LoadBytes(image, *file, session.Presets());
    }
    // A file the loader refuses is answered with the loader's own English message, without waiting
    // for the link.
    if (loaded != PresetError::None) return Failure(std::string(MessageFor(loaded).english));
    if (session.WaitSettled() != kExitOk)
        return Failure("the link broke before the processor acknowledged every frame");
    Json reply = Success();
    reply["bytes"] = file->size();
    return reply;
}

// Captures the image as a mode file (dia) or an all-modes file (dat). Both ways check first that
// the needed blocks arrived, then apply the links, capture and blank the passwords, in that order.
Json Pull(ProcessorSession& session, const Json& command) {
    const auto it = command.find("kind");
    const std::string kind = it != command.end() && it->is_string() ? it->get<std::string>() : "";
    ParameterImage& image = session.Image();
    std::vector<std::uint8_t> bytes;
    if (kind == "dia") {
        // Without this check a block that was never received would go into the file as whatever
        // the image holds there.
        if (const auto missing = session.Link().arrived.MissingForModeFile())
            return Failure(*missing + " never arrived from the processor");
        std::lock_guard lock(session.Link().linkLock);
        image.ApplyModeLinks();
        const ModeFile::Bytes captured = ModeFile::Capture(image);
        bytes.assign(captured.begin(), captured.end());
        // Done on the captured copy, so the image keeps its passwords.
        ClearPasswords(bytes, ModeFile::kSystemOffset);
    } else if (kind == "dat") {
        // The stored modes have to be read from the processor first. The three conditions run in
        // order: the export starts, the notice says all modes are in, and the link comes to rest.
        if (AllModesFile::StartExport(image, session.Presets()) !=
                AllModesFile::ExportStart::ReadingModes ||
            !session.WaitForNotice(Notice::AllModesReceived) || session.WaitSettled() != kExitOk)
            return Failure("the link broke while the stored modes were read");
        if (const auto missing = session.Link().arrived.MissingForAllModesFile())
            return Failure(*missing + " never arrived from the processor");
        // Ends the export that StartExport began, before the image is captured.
        AllModesFile::AllModesReceived(image, session.Presets());
        std::lock_guard lock(session.Link().linkLock);
        image.ApplyStoredModeLinks();
        bytes = AllModesFile::Capture(image);
        ClearPasswords(bytes, 0);
    } else {
        return Failure("pull needs \"kind\": \"dia\" or \"dat\"");
    }
    Json reply = Success();
    reply["kind"] = kind;
    reply["file"] = mqtt::EncodeBase64(bytes);
    return reply;
}

// The mode file of a diff or apply, as a tuning.
std::optional<std::vector<std::uint8_t>> ModeFileOf(const Json& command, std::string& error) {
    std::optional<std::vector<std::uint8_t>> file = FileOf(command, error);
    // When FileOf already failed, file is empty and its own error text is kept.
    if (file && file->size() != ModeFile::kSize) {
        error = "\"file\" is not a mode file (2778 bytes)";
        return std::nullopt;
    }
    return file;
}

ParameterSource SourceOf(const std::vector<std::uint8_t>& file) {
    // The const_cast is there for ByteArea's constructor, which wants a writable pointer. Diff and
    // Apply both keep the file's bytes alive until they are done with the source.
    const ByteArea bytes(const_cast<std::uint8_t*>(file.data()), file.size());
    return ParameterSource::OfMode(bytes.Sub(ModeFile::kModeOffset, layout::mode::kSize),
                                   bytes.Sub(ModeFile::kSystemOffset, layout::sys::kSize));
}

Json Diff(ProcessorSession& session, const Json& command) {
    std::string error;
    const std::optional<std::vector<std::uint8_t>> file = ModeFileOf(command, error);
    if (!file) return Failure(error);
    std::vector<ParameterDifference> differences;
    {
        std::lock_guard lock(session.Link().linkLock);
        // The processor is side A and the file side B, so rawA is reported as device and rawB as
        // file below. Swapping the arguments would swap the two in the reply.
        differences = DifferencesBetween(ParameterSource::Of(session.Image()), SourceOf(*file));
    }
    Json reply = Success();
    reply["same"] = differences.empty();
    Json& list = reply["differences"] = Json::array();
    for (const ParameterDifference& d : differences) {
        Json entry = Json::object();
        entry["name"] = d.entry->name;
        entry["section"] = std::string(SectionKey(d.section));
        entry["device"] = StateOf(*d.entry, d.rawA);
        entry["file"] = StateOf(*d.entry, d.rawB);
        list.push_back(std::move(entry));
    }
    return reply;
}

// Takes only the chosen parameters from a mode file. Patterns and file are both checked before the
// first change goes out.
Json Apply(ProcessorSession& session, const Json& command) {
    const auto only = command.find("only");
    if (only == command.end() || !only->is_array() || only->empty())
        return Failure("apply needs \"only\": a list of parameter patterns");
    std::vector<std::string> patterns;
    for (const Json& p : *only) {
        // Each pattern is tried alone, so a mistyped one is reported even when the others match
        // something.
        if (!p.is_string() || ParametersMatching({p.get<std::string>()}).empty())
            return Failure("the pattern " + p.dump(-1, ' ', false, Json::error_handler_t::replace) +
                           " matches no parameter");
        patterns.push_back(p.get<std::string>());
    }
    std::string error;
    const std::optional<std::vector<std::uint8_t>> file = ModeFileOf(command, error);
    if (!file) return Failure(error);
    const std::optional<std::vector<AppliedParameter>> applied =
        ApplyOnSession(session, SourceOf(*file), ParametersMatching(patterns));
    if (!applied) return Failure("the link broke before the processor acknowledged every change");
    Json reply = Success();
    Json& changed = reply["changed"] = Json::object();
    // Parameters that already had the file's value are left out, so changed may be an empty object
    // in a successful reply.
    for (const AppliedParameter& p : *applied)
        if (p.Changed()) changed[p.entry->name] = StateOf(*p.entry, p.after);
    return reply;
}

}  // namespace

// An empty result stands for every unusable id: no object, no id, not a string, or not a plain
// name. The id becomes part of the reply topic, where characters such as / or + would have a
// meaning of their own.
std::string CommandId(const Json& command) {
    if (!command.is_object()) return {};
    const auto it = command.find("id");
    if (it == command.end() || !it->is_string()) return {};
    const std::string id = it->get<std::string>();
    return mqtt::IsPlainName(id) ? id : std::string();
}

// A missing op, or one that is not a string, becomes an empty name and falls through to the last
// line. The names are compared exactly, so GET is unknown. The caller makes sure that the session
// is on line.
Json RunRoomCommand(ProcessorSession& session, const Json& command) {
    const auto op = command.find("op");
    const std::string name = op != command.end() && op->is_string() ? op->get<std::string>() : "";
    if (name == "get") return Get(session, command);
    if (name == "set") return Set(session, command);
    if (name == "recall") return Recall(session, command);
    if (name == "store") return Store(session, command);
    if (name == "push") return Push(session, command);
    if (name == "pull") return Pull(session, command);
    if (name == "diff") return Diff(session, command);
    if (name == "apply") return Apply(session, command);
    return Failure("unknown op; one of get, set, recall, store, push, pull, diff, apply");
}

// Called once CommandId has found no usable id, and parses the payload again to tell the cases
// apart. What is neither bad JSON nor a non-object must have a missing or unusable id, hence the
// last message.
Json MalformedCommandReply(const std::string& payload) {
    const Json parsed = Json::parse(payload, nullptr, false);
    if (parsed.is_discarded()) return Failure("the command is not JSON");
    if (!parsed.is_object()) return Failure("the command is not a JSON object");
    return Failure("the command needs an \"id\" of 1..64 letters, digits, '-', '_' or '.'");
}

}  // namespace orv::cli
