// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a measurement is tuned towards, as a level in dB at any frequency:
//
// - flat: 0 dB everywhere;
// - tilt: a straight line of tiltDbPerOctave through 0 dB at 1 kHz;
// - house curve: a bass shelf (bassDb below bassCornerHz, half of it at the
//   corner, fading out above) plus a tilt;
// - a curve read from a file in any measurement format (its level column);
// - the `target` column of the measurement's own CSV.
//
// Only the shape counts: measurement and target are level-aligned afterwards
// (LevelAlignment.h).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "measure/Measurement.h"

namespace orv {

struct Target {
    enum class Kind { Flat, Tilt, House, Curve, Column };

    Kind kind = Kind::Flat;
    double tiltDbPerOctave = 0.0;  // Tilt and House
    double bassDb = 6.0;           // House
    double bassCornerHz = 100.0;   // House
    Measurement curve;             // Curve: the file's frequencies and levels
    std::string column = "target"; // Column: the measurement's column of that name

    static Target Flat() { return {}; }
    static Target Tilt(double dbPerOctave);
    static Target House(double bassDb, double cornerHz, double tiltDbPerOctave);
    static Target FromCurve(Measurement curve);
    static Target FromColumn(std::string name = "target");

    // A short description for legends and reports: "flat", "tilt -0.5 dB/oct",
    // "house +6 dB below 100 Hz, tilt -0.4 dB/oct", "target.txt", "column 'target'".
    std::string Describe() const;
};

struct TargetLevels {
    std::vector<double> db;  // at the frequencies asked for; NaN where the target says nothing
    std::string error;       // non-empty when there is no such target (a missing column)
};

// The target's level at each frequency of `at`; `measurement` is the one the
// target is for (a Column target reads it).
TargetLevels TargetAt(const Target& target, const Measurement& measurement,
                      std::span<const double> at);

}  // namespace orv
