// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/EditStepName.h"

#include <algorithm>

#include "image/ParameterCaptions.h"

namespace orv {
namespace {

// The field's bits in the range's before and after, or false when the range
// does not hold the whole field.
bool FieldDiffers(const ParameterRow& e, std::size_t offset, const EditRange& r) {
    if (offset < r.offset || offset + e.width > r.offset + r.before.size()) {
        // A field only partly inside the range: it changed if any of its bytes did.
        for (std::size_t b = offset; b < offset + e.width; ++b) {
            if (b < r.offset || b >= r.offset + r.before.size()) continue;
            if (r.before[b - r.offset] != r.after[b - r.offset]) return true;
        }
        return false;
    }
    const std::size_t at = offset - r.offset;
    unsigned before = r.before[at];
    unsigned after = r.after[at];
    if (e.width == 2) {
        before |= static_cast<unsigned>(r.before[at + 1]) << 8;
        after |= static_cast<unsigned>(r.after[at + 1]) << 8;
    }
    if (e.bitCount == 0) return before != after;
    const unsigned mask = ((1u << e.bitCount) - 1u) << e.bitShift;
    return (before & mask) != (after & mask);
}

bool Touches(const ParameterRow& e, const std::vector<EditRange>& ranges) {
    const int sets = e.inOutputSet ? static_cast<int>(layout::output::kSets) : 1;
    for (int scene = 1; scene <= sets; ++scene) {
        const std::size_t offset = ParameterOffset(e, scene);
        for (const EditRange& r : ranges) {
            if (r.area != e.area) continue;
            if (offset + e.width <= r.offset || offset >= r.offset + r.before.size()) continue;
            if (FieldDiffers(e, offset, r)) return true;
        }
    }
    return false;
}

// The dotted prefix every name shares ("music-a.eq.3" of its .freq and .gain).
std::string CommonPrefix(const std::vector<std::string>& names) {
    std::string prefix = names.front();
    for (const std::string& n : names) {
        std::size_t same = 0;
        while (same < prefix.size() && same < n.size() && prefix[same] == n[same]) ++same;
        prefix.resize(same);
    }
    // Cut back to a whole dotted part.
    bool whole = true;
    for (const std::string& n : names)
        if (n.size() > prefix.size() && n[prefix.size()] != '.') whole = false;
    if (!whole) {
        const std::size_t dot = prefix.rfind('.');
        prefix.resize(dot == std::string::npos ? 0 : dot);
    }
    return prefix;
}

std::string Parent(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

}  // namespace

std::vector<std::string> ChangedParameterNames(const std::vector<EditRange>& ranges) {
    std::vector<std::string> names;
    for (const ParameterRow& e : ParameterTable())
        if (Touches(e, ranges)) names.push_back(e.name);
    return names;
}

StepName EditStepName(const std::vector<EditRange>& ranges, const StepName& gesture) {
    const std::vector<std::string> names = ChangedParameterNames(ranges);
    if (names.empty()) return gesture;
    if (names.size() == 1) return ParameterCaption(names.front());
    // Fields of one record or band ("music-a.eq.3.freq" and ".gain"): the record.
    const std::string parent = Parent(names.front());
    const bool oneRecord = std::all_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return Parent(n) == parent; });
    if (oneRecord && !parent.empty()) return ParameterCaption(parent);
    const std::string shared = CommonPrefix(names);
    if (gesture.Empty()) {
        if (!shared.empty()) return ParameterCaption(shared);
        StepName first = ParameterCaption(names.front());
        const std::string more = " +" + std::to_string(names.size() - 1);
        first.chinese += more;
        first.english += more;
        return first;
    }
    // Many records: the gesture, and the channel they all belong to.
    const std::string channel = shared.substr(0, shared.find('.'));
    if (channel.empty()) return gesture;
    const StepName of = ParameterCaption(channel);
    return {gesture.chinese + " " + of.chinese, gesture.english + " " + of.english};
}

}  // namespace orv
