// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/OctaveSmoothing.h"

#include <cmath>

#include "measure/LogResample.h"

namespace orv {
namespace {

// Points per octave of the working grid: 8 within the narrowest window.
constexpr double kPointsPerOctave = 384.0;

}  // namespace

// Smooths in four steps: lay the levels on a log grid, sum their powers, average a window around
// each grid point, and read the result back at the original frequencies. Only the levels of the
// returned copy change.
Measurement SmoothedOctave(const Measurement& m, int fraction) {
    // A single point spans no octaves, and an empty measurement has no front or back to read.
    if (fraction <= 0 || m.Size() < 2) return m;
    const double octaves = std::log2(m.freqHz.back() / m.freqHz.front());
    // The extra point lets the grid reach the last frequency: 20 Hz to 20 kHz is 9.966 octaves,
    // 3826.9 steps, so 3828 points, the last one clamped.
    const auto count = static_cast<std::size_t>(std::ceil(octaves * kPointsPerOctave)) + 1;
    std::vector<double> grid(count);
    for (std::size_t i = 0; i < count; ++i)
        grid[i] = std::min(m.freqHz.back(),
                           m.freqHz.front() * std::exp2(static_cast<double>(i) / kPointsPerOctave));
    const std::vector<double> level = ResampleLog(m.freqHz, m.db, grid);

    // Running sums of power over the grid.
    std::vector<double> sum(count + 1, 0.0);
    // sum[i] is the power of the points before i, so one subtraction gives the power of a window
    // of any width.
    for (std::size_t i = 0; i < count; ++i) sum[i + 1] = sum[i] + std::pow(10.0, level[i] / 10.0);
    // For 1/48 octave this is 4 grid steps each way, 9 points in all; near the ends the window is
    // cut and divided by the points left.
    const double half = kPointsPerOctave / (2.0 * fraction);
    std::vector<double> smoothed(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto lo = static_cast<std::size_t>(std::max(0.0, std::ceil(static_cast<double>(i) - half)));
        const auto hi = std::min(count - 1, static_cast<std::size_t>(std::floor(static_cast<double>(i) + half)));
        smoothed[i] = 10.0 * std::log10((sum[hi + 1] - sum[lo]) / static_cast<double>(hi + 1 - lo));
    }
    Measurement out = m;
    out.db = ResampleLog(grid, smoothed, m.freqHz);
    return out;
}

}  // namespace orv
