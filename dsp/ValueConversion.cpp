// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ValueConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "dsp/ValueTables.h"

namespace orv {
namespace {

// The first index whose entry is at least x; then the nearer of it and its lower
// neighbour, a tie going to the upper one.
template <std::size_t N>
int NearestIndex(const std::array<double, N>& table, double x) {
    if (std::isnan(x)) return 0;
    const auto it = std::lower_bound(table.begin(), table.end(), x);
    if (it == table.end()) return static_cast<int>(N - 1);
    const auto i = static_cast<int>(it - table.begin());
    if (i == 0) return 0;
    const double below = x - table[static_cast<std::size_t>(i - 1)];
    const double above = table[static_cast<std::size_t>(i)] - x;
    return below < above ? i - 1 : i;
}

// log10(30000) - 1: the span of the graph's frequency axis in decades.
double FreqAxisDecades() { return std::log10(30000.0) - 1.0; }

}  // namespace

double IndexToFreq(int index) { return kFreqTable[ClampIndex(index, kFreqTable.size())]; }

int FreqToIndex(double hz) { return NearestIndex(kFreqTable, hz); }

double IndexToQ(int index) { return kQTable[ClampIndex(index, kQTable.size())]; }

int QToIndex(double q) { return NearestIndex(kQTable, q); }

int FreqToX(double hz, int width) {
    // The fraction of the axis first, then the width: dividing (a x width) by a
    // can land one ulp below a whole number and truncate 30 kHz to width - 1.
    const double x = (std::log10(hz) - 1.0) / FreqAxisDecades() * width;
    // A frequency of 0 or below (log10 gives -inf or NaN) must not reach the
    // integer conversion, which is undefined outside int's range.
    if (std::isnan(x)) return 0;
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(x, -kLimit, kLimit));
}

double XToFreq(double x, int width) {
    return std::pow(10.0, FreqAxisDecades() * x / width + 1.0);
}

double GainToY(double dB, int height) { return height / 36.0 * (12.0 - dB); }

double YToGain(double y, int height) {
    const double g = 12.0 - y * 36.0 / height;
    return g > 0 ? g + 0.5 : g - 0.5;
}

}  // namespace orv
