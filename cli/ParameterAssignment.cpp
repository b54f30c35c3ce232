// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ParameterAssignment.h"

#include <map>

#include "cli/PrintableText.h"
#include "image/ParameterEdit.h"

namespace orv::cli {

const ParameterRow* ParameterNamed(const std::string& name, CliStreams& io) {
    if (const ParameterRow* entry = FindParameter(name)) return entry;
    io.err << "orv-cli: unknown parameter '" << PrintableText(name) << "'";
    const std::vector<std::string> nearest = NearestParameterNames(name);
    if (!nearest.empty()) {
        io.err << "; did you mean";
        for (std::size_t i = 0; i < nearest.size(); ++i)
            io.err << (i == 0 ? " " : ", ") << nearest[i];
        io.err << "?";
    }
    io.err << "\n(orv-cli names lists every parameter.)\n";
    return nullptr;
}

std::optional<std::vector<const ParameterRow*>> ParameterNames(
    const std::vector<std::string>& names, CliStreams& io) {
    std::vector<const ParameterRow*> entries;
    for (const std::string& name : names) {
        const ParameterRow* entry = ParameterNamed(name, io);
        if (!entry) return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<int> ParseValueFor(const ParameterRow& entry, const std::string& text,
                                 CliStreams& io) {
    const ParameterParse parsed = ParseParameterValue(entry, text);
    if (!parsed.raw) {
        io.err << "orv-cli: " << PrintableText(parsed.error) << "\n";
        return std::nullopt;
    }
    return parsed.raw;
}

std::optional<std::vector<Assignment>> ParseAssignments(const std::vector<std::string>& words,
                                                        CliStreams& io) {
    std::vector<Assignment> out;
    for (const std::string& word : words) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            io.err << "orv-cli: expected NAME=VALUE, not '" << PrintableText(word) << "'\n";
            return std::nullopt;
        }
        const ParameterRow* entry = ParameterNamed(word.substr(0, eq), io);
        if (!entry) return std::nullopt;
        const std::optional<int> raw = ParseValueFor(*entry, word.substr(eq + 1), io);
        if (!raw) return std::nullopt;
        out.push_back({entry, *raw});
    }
    return out;
}

bool CheckLinkedSides(const ParameterImage& image, const std::vector<Assignment>& assignments,
                      CliStreams& io) {
    std::map<const ParameterRow*, int> flags;  // link flags set by earlier assignments
    const ByteArea mode = image.CurrentMode();
    for (const Assignment& a : assignments) {
        if (const ParameterRow* flag = FollowedBy(*a.entry)) {
            const auto set = flags.find(flag);
            const int on = set != flags.end() ? set->second : ReadParameter(*flag, mode, 1);
            if (on != 0) {
                io.err << "orv-cli: " << a.entry->name << " follows its linked channel while "
                       << flag->name << " is ON; change the channel it follows, or set "
                       << flag->name << "=OFF first\n";
                return false;
            }
        }
        flags[a.entry] = a.raw;
    }
    return true;
}

void ApplyAssignments(ParameterImage& image, const std::vector<Assignment>& assignments,
                      std::recursive_mutex* lock) {
    for (const Assignment& a : assignments) EditParameter(image, *a.entry, a.raw, lock);
}

std::vector<const ParameterRow*> EntriesOf(const std::vector<Assignment>& assignments) {
    std::vector<const ParameterRow*> entries;
    for (const Assignment& a : assignments) entries.push_back(a.entry);
    return entries;
}

void PrintValues(const ParameterImage& image, const std::vector<const ParameterRow*>& entries,
                 std::ostream& out) {
    const int scene = image.EffectiveScene();
    for (const ParameterRow* e : entries)
        out << e->name << "="
            << FormatParameterValue(*e, ReadParameter(*e, AreaOf(image, *e), scene)) << "\n";
}

ReadBackBlocks BlocksHolding(const std::vector<const ParameterRow*>& entries) {
    ReadBackBlocks blocks = ReadBackBlocks::Nothing();
    for (const ParameterRow* entry : entries) {
        if (entry->area == ImageBlock::System)
            blocks.system = true;
        else
            blocks.currentMode = true;
    }
    return blocks;
}

}  // namespace orv::cli
