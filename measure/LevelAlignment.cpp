// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/LevelAlignment.h"

#include <algorithm>
#include <cmath>

namespace orv {

// Averages target - measured over the points inside the range where neither level is NaN, up to
// the shortest span. Measured 80 and 82 against a target of 85 differ by 5 and 3, giving 4.
std::optional<double> AlignmentOffset(std::span<const double> freqHz,
                                      std::span<const double> measured,
                                      std::span<const double> target, FrequencyRange range) {
    const std::size_t n = std::min({freqHz.size(), measured.size(), target.size()});
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!range.Contains(freqHz[i]) || std::isnan(measured[i]) || std::isnan(target[i]))
            continue;
        sum += target[i] - measured[i];
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

}  // namespace orv
