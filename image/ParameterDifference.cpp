// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterDifference.h"

#include <algorithm>

#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"

namespace orv {
namespace {

std::size_t TableIndex(const ParameterEntry* entry) {
    return static_cast<std::size_t>(entry - ParameterTable().data());
}

// Link flags change what an edit of a channel does, and a maximum caps its
// master volume: both go before everything else.
int ApplyRank(const ParameterEntry& entry) {
    const std::string_view name = entry.name;
    return name.starts_with("link.") || name.starts_with("max.") ? 0 : 1;
}

}  // namespace

ParameterSource ParameterSource::Of(const ParameterImage& image) {
    return {image.CurrentMode(), image.SystemBlock(), image.EffectiveScene()};
}

ParameterSource ParameterSource::OfMode(const ByteArea& mode, const ByteArea& system,
                                        int rememberedScene) {
    int scene = rememberedScene;
    if (mode.valid()) {
        const int own = mode.Get(layout::mode::kOutputScene);
        if (own >= 1 && own <= static_cast<int>(layout::output::kSets)) scene = own;
    }
    return {mode, system, scene};
}

bool ParameterSource::Holds(const ParameterEntry& entry) const {
    return entry.area == ImageBlock::System ? system.valid() : mode.valid();
}

int ParameterSource::Read(const ParameterEntry& entry) const {
    return ReadParameter(entry, entry.area == ImageBlock::System ? system : mode,
                         effectiveScene);
}

std::vector<ParameterDifference> DifferencesBetween(const ParameterSource& a,
                                                    const ParameterSource& b) {
    std::vector<ParameterDifference> out;
    for (const ParameterEntry& e : ParameterTable()) {
        if (!a.Holds(e) || !b.Holds(e)) continue;
        // A follower of a link set on both sides plays its leader's values on
        // either: what each holds of its own is heard nowhere.
        if (const ParameterEntry* flag = FollowedBy(e); flag && a.Read(*flag) && b.Read(*flag))
            continue;
        const int rawA = a.Read(e), rawB = b.Read(e);
        if (rawA == rawB) continue;
        out.push_back({&e, SectionOf(e), rawA, rawB, FormatParameterValue(e, rawA),
                       FormatParameterValue(e, rawB)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ParameterDifference& x, const ParameterDifference& y) {
                         return x.section < y.section;
                     });
    return out;
}

std::vector<AppliedParameter> ApplyParameters(ParameterImage& target, const ParameterSource& source,
                                              const std::vector<const ParameterEntry*>& entries,
                                              std::recursive_mutex* lock) {
    std::vector<const ParameterEntry*> order;
    for (const ParameterEntry* e : entries)
        if (e && source.Holds(*e) && std::find(order.begin(), order.end(), e) == order.end())
            order.push_back(e);
    std::stable_sort(order.begin(), order.end(),
                     [](const ParameterEntry* x, const ParameterEntry* y) {
                         const int rx = ApplyRank(*x), ry = ApplyRank(*y);
                         return rx != ry ? rx < ry : TableIndex(x) < TableIndex(y);
                     });

    std::unique_lock<std::recursive_mutex> guard;
    if (lock) guard = std::unique_lock(*lock);
    // Every value before anything is written: an edit may move a later field
    // (a link copy, a lowered maximum).
    const ParameterSource start = ParameterSource::Of(target);
    std::vector<AppliedParameter> applied;
    for (const ParameterEntry* e : order) {
        AppliedParameter record;
        record.entry = e;
        record.wanted = source.Read(*e);
        record.before = start.Read(*e);
        applied.push_back(record);
    }
    for (AppliedParameter& record : applied) {
        const ParameterEntry* e = record.entry;
        const ParameterSource now = ParameterSource::Of(target);
        // A field that follows its linked channel would be overwritten by the
        // next copy: it takes its leader's value, as in the GUI.
        const ParameterEntry* flag = FollowedBy(*e);
        if (flag && now.Read(*flag) != 0) {
            record.followedBy = flag;
        } else {
            EditParameter(target, *e, record.wanted, lock);
        }
    }
    // A later entry may move an earlier one (a link copy, a lowered
    // maximum): each record says what its field holds at the end.
    const ParameterSource end = ParameterSource::Of(target);
    for (AppliedParameter& record : applied) record.after = end.Read(*record.entry);
    return applied;
}

std::vector<const ParameterEntry*> DifferingEntries(
    const std::vector<ParameterDifference>& differences) {
    std::vector<const ParameterEntry*> out;
    out.reserve(differences.size());
    for (const ParameterDifference& d : differences) out.push_back(d.entry);
    return out;
}

}  // namespace orv
