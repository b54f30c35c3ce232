// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/SessionMeasurements.h"

#include "dsp/GridFrequencies.h"

namespace orv {

// Keeps the loaded measurements in a map keyed by curve kind, each with a version prepared for the
// display grid. Add, Remove and SetSettings update the map first, then raise the revision and emit
// changed, so a slot that reads back already sees the new state.
SessionMeasurements& SessionMeasurements::Instance() {
    static SessionMeasurements session;
    return session;
}

const CurveMeasurements* SessionMeasurements::For(CurveKind kind) const {
    const auto it = curves_.find(KindIndex(kind));
    return it == curves_.end() ? nullptr : &it->second;
}

bool SessionMeasurements::Any(CurveKind kind) const {
    // Remove leaves an entry with an empty list behind and SetSettings can create one, so an entry
    // alone does not mean a measurement is loaded.
    const CurveMeasurements* c = For(kind);
    return c && !c->list.empty();
}

MeasurementSettings SessionMeasurements::Settings(CurveKind kind) const {
    const CurveMeasurements* c = For(kind);
    return c ? c->settings : MeasurementSettings{};
}

void SessionMeasurements::Prepare(CurveMeasurements& curve) {
    for (LoadedMeasurement& m : curve.list)
        m.curve = PrepareMeasurement(m.measurement, curve.settings, kGridFreq);
}

void SessionMeasurements::Add(CurveKind kind, Measurement measurement) {
    CurveMeasurements& c = curves_[KindIndex(kind)];
    c.list.push_back({std::move(measurement), {}});
    c.list.back().curve = PrepareMeasurement(c.list.back().measurement, c.settings, kGridFreq);
    ++revision_;
    emit changed(kind);
}

void SessionMeasurements::Remove(CurveKind kind, std::size_t index) {
    const auto it = curves_.find(KindIndex(kind));
    if (it == curves_.end() || index >= it->second.list.size()) return;
    it->second.list.erase(it->second.list.begin() + static_cast<long>(index));
    ++revision_;
    emit changed(kind);
}

void SessionMeasurements::SetSettings(CurveKind kind, MeasurementSettings settings) {
    CurveMeasurements& c = curves_[KindIndex(kind)];
    c.settings = std::move(settings);
    Prepare(c);
    ++revision_;
    emit changed(kind);
}

void SessionMeasurements::Clear() {
    std::map<int, CurveMeasurements> old;
    // Emptied before the signals go out, so slots find nothing loaded, and anything they add does
    // not disturb the loop over the old entries.
    old.swap(curves_);
    ++revision_;
    for (const auto& [kind, c] : old) emit changed(static_cast<CurveKind>(kind));
}

}  // namespace orv
