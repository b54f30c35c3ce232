// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ParameterDifference.h"

#include <algorithm>

#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"

namespace orv {
namespace {

std::size_t TableIndex(const ParameterRow* entry) {
    return static_cast<std::size_t>(entry - ParameterTable().data());
}

// Link flags change what an edit of a channel does, and a maximum caps its
// master volume: both go before everything else.
int ApplyRank(const ParameterRow& entry) {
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

bool ParameterSource::Holds(const ParameterRow& entry) const {
    return entry.area == ImageBlock::System ? system.valid() : mode.valid();
}

int ParameterSource::Read(const ParameterRow& entry) const {
    return ReadAt(entry, 0);
}

int ParameterSource::ReadAt(const ParameterRow& entry, int scene) const {
    return ReadParameter(entry, entry.area == ImageBlock::System ? system : mode,
                         scene > 0 ? scene : effectiveScene);
}

std::vector<ParameterDifference> DifferencesBetween(const ParameterSource& a,
                                                    const ParameterSource& b, OutputSets sets) {
    std::vector<ParameterDifference> out;
    const int scenes = static_cast<int>(layout::output::kSets);
    for (const ParameterRow& e : ParameterTable()) {
        if (!a.Holds(e) || !b.Holds(e)) continue;
        // A follower of a link set on both sides plays its leader's values on
        // either: what each holds of its own is heard nowhere.
        if (const ParameterRow* flag = FollowedBy(e); flag && a.Read(*flag) && b.Read(*flag))
            continue;
        const bool eachSet = sets == OutputSets::All && e.inOutputSet;
        for (int scene = eachSet ? 1 : 0; scene <= (eachSet ? scenes : 0); ++scene) {
            const int rawA = a.ReadAt(e, scene), rawB = b.ReadAt(e, scene);
            if (rawA == rawB) continue;
            ParameterDifference d;
            d.entry = &e;
            d.section = SectionOf(e);
            d.rawA = rawA;
            d.rawB = rawB;
            d.valueA = FormatParameterValue(e, rawA);
            d.valueB = FormatParameterValue(e, rawB);
            d.scene = scene;
            d.shownA = ShownParameterValue(e, rawA);
            d.shownB = ShownParameterValue(e, rawB);
            out.push_back(std::move(d));
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ParameterDifference& x, const ParameterDifference& y) {
                         return x.scene != y.scene ? x.scene < y.scene : x.section < y.section;
                     });
    return out;
}

std::vector<AppliedParameter> ApplyParameters(ParameterImage& target, const ParameterSource& source,
                                              const std::vector<const ParameterRow*>& entries,
                                              std::recursive_mutex* lock) {
    std::vector<ParameterChoice> choices;
    choices.reserve(entries.size());
    for (const ParameterRow* e : entries) choices.push_back({e, 0});
    return ApplyChoices(target, source, choices, lock);
}

std::vector<AppliedParameter> ApplyChoices(ParameterImage& target, const ParameterSource& source,
                                           const std::vector<ParameterChoice>& choices,
                                           std::recursive_mutex* lock) {
    std::vector<ParameterChoice> order;
    for (ParameterChoice c : choices) {
        if (!c.entry || !source.Holds(*c.entry)) continue;
        if (!c.entry->inOutputSet) c.scene = 0;
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ParameterChoice& x, const ParameterChoice& y) {
                         const int rx = ApplyRank(*x.entry), ry = ApplyRank(*y.entry);
                         if (rx != ry) return rx < ry;
                         if (x.entry != y.entry) return TableIndex(x.entry) < TableIndex(y.entry);
                         return x.scene < y.scene;
                     });

    std::unique_lock<std::recursive_mutex> guard;
    if (lock) guard = std::unique_lock(*lock);
    // Every value before anything is written: an edit may move a later field
    // (a link copy, a lowered maximum).
    const ParameterSource start = ParameterSource::Of(target);
    std::vector<AppliedParameter> applied;
    for (const ParameterChoice& c : order) {
        AppliedParameter record;
        record.entry = c.entry;
        record.scene = c.scene;
        record.wanted = source.ReadAt(*c.entry, c.scene);
        record.before = start.ReadAt(*c.entry, c.scene);
        applied.push_back(record);
    }
    const ByteArea mode = target.CurrentMode();
    for (AppliedParameter& record : applied) {
        const ParameterRow* e = record.entry;
        const ParameterSource now = ParameterSource::Of(target);
        // A field that follows its linked channel would be overwritten by the
        // next copy: it takes its leader's value, as in the GUI.
        const ParameterRow* flag = FollowedBy(*e);
        if (flag && now.Read(*flag) != 0) {
            record.followedBy = flag;
        } else if (record.scene > 0) {
            // Edited as the output page edits it with that scene chosen; the
            // scene in use stays.
            const std::uint8_t inUse = mode.Get(layout::mode::kOutputScene);
            mode.Set(layout::mode::kOutputScene, static_cast<std::uint8_t>(record.scene));
            EditParameter(target, *e, record.wanted, lock);
            mode.Set(layout::mode::kOutputScene, inUse);
        } else {
            EditParameter(target, *e, record.wanted, lock);
        }
    }
    // A later entry may move an earlier one (a link copy, a lowered
    // maximum): each record says what its field holds at the end.
    const ParameterSource end = ParameterSource::Of(target);
    for (AppliedParameter& record : applied) record.after = end.ReadAt(*record.entry, record.scene);
    return applied;
}

std::vector<const ParameterRow*> DifferingEntries(
    const std::vector<ParameterDifference>& differences) {
    std::vector<const ParameterRow*> out;
    out.reserve(differences.size());
    for (const ParameterDifference& d : differences) out.push_back(d.entry);
    return out;
}

}  // namespace orv
