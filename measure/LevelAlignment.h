// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measurement's level is arbitrary (microphone gain, distance), so before
// it meets a target the two are aligned: the measurement is shifted by the
// mean of target - measurement over an alignment range (500 Hz .. 2 kHz
// unless the user says otherwise), over the points where both are known.

#include <optional>
#include <span>

namespace orv {

struct FrequencyRange {
    double loHz = 0.0;
    double hiHz = 0.0;

    bool Contains(double hz) const { return hz >= loHz && hz <= hiHz; }
    bool Valid() const { return loHz > 0.0 && hiHz > loHz; }
};

inline constexpr FrequencyRange kDefaultAlignRange{500.0, 2000.0};

// The shift in dB to add to `measured`; empty when no point in the range has
// both a measured and a target level.
std::optional<double> AlignmentOffset(std::span<const double> freqHz,
                                      std::span<const double> measured,
                                      std::span<const double> target, FrequencyRange range);

}  // namespace orv
