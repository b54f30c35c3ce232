// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as EQ texts carry them, independent of the C locale (always a
// decimal point). A frequency is never written with three decimals: several
// programs read "1.500 Hz" as 1500 Hz, so frequencies get at most two.

#include <string>

namespace orv {

// value with at most maxDecimals decimals, trailing zeros (and a bare point)
// removed: 1000, 80.3, 28.55.
std::string TrimmedText(double value, int maxDecimals);
// A frequency in Hz with at most two decimals.
inline std::string FrequencyText(double hz) {
    return TrimmedText(hz, 2);
}

}  // namespace orv
