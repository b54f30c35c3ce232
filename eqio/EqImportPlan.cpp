// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqImportPlan.h"

#include <string>

#include "dsp/EqBandType.h"
#include "image/ParameterNames.h"

namespace orv {

// Carries out a finished import plan on one of two targets: the filters of a curve model, or the
// named parameters of a mode block. Both paths walk the channel's bands, give the planned ones
// their four values, set the rest to bypass, and then write the crossovers the plan holds. ApplyTo
// writes as it goes, while WriteTo first collects every write and performs them only once all
// names are resolved.
void EqImportPlan::ApplyTo(CurveModel& model) const {
    for (int i = 0; i < model.BandCount(); ++i) {
        EqFilter* f = model.GetAt(i);
        if (static_cast<std::size_t>(i) >= bands.size()) {
            f->SetType(EQ_BYPASS);
            continue;
        }
        const EqBandValues& b = bands[static_cast<std::size_t>(i)];
        f->SetFreqIndex(b.freqIndex);
        f->SetGainRaw(b.gainRaw);
        f->SetQIndex(b.qIndex);
        f->SetType(b.type);
    }
    const auto crossover = [](EqFilter* f, const std::optional<EqCrossoverValues>& values) {
        if (!f || !values) return;
        f->SetCrossoverFreqIndex(values->freqIndex);
        f->SetSlope(values->slope);
        f->Recompute();
    };
    crossover(model.GetHighPass(), highPass);
    crossover(model.GetLowPass(), lowPass);
}

bool EqImportPlan::WriteTo(const ByteArea& mode, int effectiveScene,
                           const EqChannelName& channel) const {
    struct Field {
        const ParameterRow* entry;
        int raw;
    };
    std::vector<Field> fields;
    bool complete = true;
    const auto add = [&](const std::string& name, int raw) {
        const ParameterRow* e = FindParameter(name);
        if (!e) complete = false;
        // A null entry may be stored here, but it is not dereferenced: complete is false by then
        // and the function returns before the write loop.
        fields.push_back({e, raw});
    };
    for (int i = 0; i < bandCount; ++i) {
        // Parameter names count bands from 1, so index 0 becomes band 1.
        const std::string band = std::string(channel.bands) + "." + std::to_string(i + 1);
        if (static_cast<std::size_t>(i) >= bands.size()) {
            add(band + ".type", EQ_BYPASS);
            continue;
        }
        const EqBandValues& b = bands[static_cast<std::size_t>(i)];
        add(band + ".freq", b.freqIndex);
        add(band + ".gain", b.gainRaw);
        add(band + ".q", b.qIndex);
        add(band + ".type", b.type);
    }
    const auto crossover = [&](const char* side, const std::optional<EqCrossoverValues>& values) {
        if (!values) return;
        // A planned crossover on a channel without crossover names fails the whole write instead
        // of being dropped silently.
        if (channel.crossovers.empty()) {
            complete = false;
            return;
        }
        const std::string prefix = std::string(channel.crossovers) + "." + side;
        add(prefix + ".freq", values->freqIndex);
        add(prefix + ".slope", values->slope);
    };
    crossover("hpf", highPass);
    crossover("lpf", lowPass);
    // The loop above stops at bandCount, so surplus planned bands would go unnoticed without the
    // second test.
    if (!complete || static_cast<std::size_t>(bandCount) < bands.size()) return false;
    for (const Field& f : fields) WriteParameter(*f.entry, mode, effectiveScene, f.raw);
    return true;
}

}  // namespace orv
