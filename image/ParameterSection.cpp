// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterSection.h"

#include <string>

namespace orv {
namespace {

// The order must be that of the section enum and of kParameterSections: SectionKey uses the enum
// value as an index here, and SectionNamed uses the index found here in kParameterSections. A key
// out of place would swap sections without any error.
constexpr std::array<std::string_view, kParameterSections.size()> kKeys = {
    "music-a", "music-b", "mic-a", "mic-b", "echo-a", "echo-b", "reverb",
    "deq-a",   "deq-b",   "out-0", "out-1", "out-2",  "out-3",  "out-4",
    "out-5",   "out-6",   "out-7", "mode",  "system",
};

}  // namespace

ParameterSection SectionOf(const ParameterRow& entry) {
    return entry.section;
}

std::string_view SectionKey(ParameterSection section) {
    return kKeys[static_cast<std::size_t>(section)];
}

// An unknown key, or one in another case, gives an empty result.
std::optional<ParameterSection> SectionNamed(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return kParameterSections[i];
    return std::nullopt;
}

std::string SectionList() {
    std::string out;
    for (std::string_view key : kKeys) {
        if (!out.empty()) out += ", ";
        out += key;
    }
    return out;
}

}  // namespace orv
