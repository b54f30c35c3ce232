// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/Target.h"

#include <cmath>
#include <sstream>

#include "measure/LogResample.h"

namespace orv {
namespace {

// Builds the kinds of target and works out their levels. The factories set the kind and the fields
// that kind uses, leaving the others at their defaults, and both Describe and TargetAt choose by
// kind. TargetAt computes flat, tilt and house levels by formula, while a curve or a column is
// resampled from stored points to the frequencies asked for. A new kind therefore needs a case in
// both switches.
std::string Signed(double v) {
    std::ostringstream s;
    s.precision(3);
    if (v > 0) s << '+';
    s << v;
    return s.str();
}

}  // namespace

Target Target::Tilt(double dbPerOctave) {
    Target t;
    t.kind = Kind::Tilt;
    t.tiltDbPerOctave = dbPerOctave;
    return t;
}

Target Target::House(double bassDb, double cornerHz, double tiltDbPerOctave) {
    Target t;
    t.kind = Kind::House;
    t.bassDb = bassDb;
    t.bassCornerHz = cornerHz;
    t.tiltDbPerOctave = tiltDbPerOctave;
    return t;
}

Target Target::FromCurve(Measurement curve) {
    Target t;
    t.kind = Kind::Curve;
    t.curve = std::move(curve);
    return t;
}

Target Target::FromColumn(std::string name) {
    Target t;
    t.kind = Kind::Column;
    t.column = std::move(name);
    return t;
}

std::string Target::Describe() const {
    switch (kind) {
        case Kind::Flat:
            return "flat";
        case Kind::Tilt:
            return "tilt " + Signed(tiltDbPerOctave) + " dB/oct";
        case Kind::House:
            // A corner above zero is written with a plus sign, which substr(1) takes off again;
            // this relies on the corner being positive.
            return "house " + Signed(bassDb) + " dB below " + Signed(bassCornerHz).substr(1) +
                   " Hz, tilt " + Signed(tiltDbPerOctave) + " dB/oct";
        case Kind::Curve:
            return curve.name.empty() ? "target curve" : curve.name;
        case Kind::Column:
            return "column '" + column + "'";
    }
    return {};
}

TargetLevels TargetAt(const Target& target, const Measurement& measurement,
                      std::span<const double> at) {
    TargetLevels out;
    // The zero fill is already the whole answer for a flat target.
    out.db.resize(at.size(), 0.0);
    switch (target.kind) {
        case Target::Kind::Flat:
            break;
        case Target::Kind::Tilt:
        case Target::Kind::House:
            for (std::size_t i = 0; i < at.size(); ++i) {
                // The logarithm needs frequencies above zero. A tilt of -0.4 gives -0.8 dB at 4
                // kHz, two octaves above 1 kHz, and +0.4 dB at 500 Hz.
                double level = target.tiltDbPerOctave * std::log2(at[i] / 1000.0);
                if (target.kind == Target::Kind::House) {
                    const double r = at[i] / target.bassCornerHz;
                    // With 6 dB of bass and a 100 Hz corner the shelf adds 3 dB at 100 Hz (r = 1),
                    // 1.2 dB at 200 Hz (r = 2) and about 0.06 dB at 1 kHz.
                    level += target.bassDb / (1.0 + r * r);
                }
                out.db[i] = level;
            }
            break;
        case Target::Kind::Curve:
            out.db = ResampleLog(target.curve.freqHz, target.curve.db, at);
            break;
        case Target::Kind::Column: {
            const std::vector<double>* column = measurement.Column(target.column);
            if (!column) {
                out.error = "the measurement has no '" + target.column + "' column";
                // The zeros are removed so that a missing column cannot be mistaken for a flat
                // target.
                out.db.clear();
                break;
            }
            // A column has no frequencies of its own: its values belong to the measurement's
            // frequency points.
            out.db = ResampleLog(measurement.freqHz, *column, at);
            break;
        }
    }
    return out;
}

}  // namespace orv
