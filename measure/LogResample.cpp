// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/LogResample.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

// Finds the two curve points around each wanted frequency by binary search, so freqHz must rise,
// and interpolates between them.
std::vector<double> ResampleLog(std::span<const double> freqHz, std::span<const double> values,
                                std::span<const double> at) {
    std::vector<double> out(at.size(), std::numeric_limits<double>::quiet_NaN());
    const std::size_t n = std::min(freqHz.size(), values.size());
    if (n == 0) return out;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double f = at[i];
        // Written as a negation so that a NaN frequency is skipped too.
        if (!(f >= freqHz[0] && f <= freqHz[n - 1])) continue;
        const auto it = std::lower_bound(freqHz.begin(), freqHz.begin() + static_cast<long>(n), f);
        const auto hi = static_cast<std::size_t>(it - freqHz.begin());
        if (freqHz[hi] == f || hi == 0) {
            out[i] = values[hi];
            continue;
        }
        const std::size_t lo = hi - 1;
        // Between 100 Hz and 1000 Hz, f = 316.2 gives t = 0.5, the middle of the two values.
        const double t = std::log(f / freqHz[lo]) / std::log(freqHz[hi] / freqHz[lo]);
        out[i] = values[lo] + t * (values[hi] - values[lo]);
    }
    return out;
}

}  // namespace orv
