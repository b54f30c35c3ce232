// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurements loaded for the EQ curves during this run of the program,
// each kept with the curve it was loaded for (by CurveKind) and listed by its
// file name. They are the user's, not the processor's: nothing here goes into
// the parameter image or into .dia / .dat files, and they are gone when the
// program ends. Every curve has one set of settings (smoothing, target,
// alignment range) for all its measurements; each measurement is kept ready
// at the display frequencies, smoothed and aligned to its target.
//
// One instance serves the whole window (Instance()); graphs redraw when the
// measurements of the curve they show change. Window thread only.

#include <QObject>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dsp/CurveKind.h"
#include "measure/MeasuredCurve.h"
#include "measure/Measurement.h"

namespace orv {

struct LoadedMeasurement {
    Measurement measurement;
    MeasuredCurve curve;  // at kGridFreq, smoothed and aligned
};

struct CurveMeasurements {
    std::vector<LoadedMeasurement> list;
    MeasurementSettings settings;
};

class SessionMeasurements : public QObject {
    Q_OBJECT

public:
    static SessionMeasurements& Instance();

    // The curve's measurements; null when none was ever loaded for it.
    const CurveMeasurements* For(CurveKind kind) const;
    bool Any(CurveKind kind) const;
    // The settings of the curve (defaults when nothing was loaded).
    MeasurementSettings Settings(CurveKind kind) const;

    void Add(CurveKind kind, Measurement measurement);
    void Remove(CurveKind kind, std::size_t index);
    void SetSettings(CurveKind kind, MeasurementSettings settings);
    // Forgets every measurement (tests).
    void Clear();
    // Counts every change, so a drawing of the measurements can be kept
    // until the next one.
    std::uint64_t Revision() const { return revision_; }

signals:
    void changed(orv::CurveKind kind);

private:
    void Prepare(CurveMeasurements& curve);

    std::map<int, CurveMeasurements> curves_;
    std::uint64_t revision_ = 0;
};

}  // namespace orv
