// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measured frequency response as a measurement program exports it: rising
// frequencies in Hz with the level in dB at each, and the phase in degrees
// when the file has one. Columns a CSV names beyond those (a `target` column,
// a smoothed copy ...) are kept by their lower-case names, one value per
// point, so a target can be taken from them.

#include <map>
#include <string>
#include <vector>

namespace orv {

struct Measurement {
    std::string name;              // the file name it was read from, for lists and legends
    std::vector<double> freqHz;    // rising, no repeats, 1 Hz .. 100 kHz
    std::vector<double> db;        // level at each frequency
    std::vector<double> phaseDeg;  // empty when the file has no phase
    std::map<std::string, std::vector<double>> columns;  // further CSV columns by name

    std::size_t Size() const { return freqHz.size(); }
    bool HasPhase() const { return !phaseDeg.empty(); }
    // A further column by name, or null.
    const std::vector<double>* Column(const std::string& name) const;
};

}  // namespace orv
