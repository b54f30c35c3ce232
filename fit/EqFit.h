// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fits a channel's EQ bands to a measurement's target on the processor's own
// steps: frequencies from the frequency table, Qs from the Q table, gains in
// 0.2 dB steps within the channel's range, band types the channel has.
//
// The fit minimises the residual target - (measurement + EQ) over the chosen
// range (least squares over the display frequencies, which lie evenly on a
// log axis, so every octave counts the same) with:
// - only the chosen bands changed; the others and the crossovers stay as
//   they are and count in the EQ;
// - no point of the whole EQ curve (all 420 display frequencies) above
//   maxBoostDb, unless the bands that stay already go above it, in which case
//   the fitted bands add no boost beyond that;
// - no band's Q above qMax;
// - never two bands of opposite sign that cancel (CancellingPair.h).
// Chosen bands the fit does not need are bypassed at 0 dB.
//
// How: greedy placement of one band at a time from a coarse table of
// candidate shapes (every third frequency and Q step, per type, with the best
// gain of each solved in closed form), each placement refined on every step
// around it with exact responses, then passes of local coordinate search
// over all placed bands until nothing improves.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "fit/BandResponse.h"
#include "measure/LevelAlignment.h"

namespace orv {

class CurveModel;

struct FitChannel {
    std::vector<FitBand> bands;  // the channel's bands as they are now
    int gainRawMin = 0;          // -24 dB (dynamic EQ: 60, -12 dB)
    int gainRawMax = 180;        // +12 dB
    std::vector<int> types;      // band types a fitted band may take
    GridCurve crossoverDb{};     // the crossovers' response, which the fit keeps

    // The bands, gain range, types and crossovers of a curve model.
    static FitChannel Of(const CurveModel& model);
};

struct FitRequest {
    std::vector<double> measuredDb;  // at kGridFreq, aligned to the target; NaN = not measured
    std::vector<double> targetDb;    // at kGridFreq; NaN = no target there
    std::vector<int> bands;          // 0-based band indices the fit may use; empty = all
    FrequencyRange range{20.0, 20000.0};
    double maxBoostDb = 6.0;
    double qMax = 6.0;
    // Exhaustive search over every step for every placement, without the
    // coarse candidate table: the plain reference the benchmark compares with.
    bool exhaustive = false;
    // Called now and then with the share done (0..1), from the fitting thread.
    std::function<void(double)> progress;
    // Set from another thread to stop early; the result is then `cancelled`.
    const std::atomic<bool>* cancel = nullptr;
};

struct Residual {
    double rmsDb = 0.0;
    double worstDb = 0.0;  // largest |residual|
    double worstHz = 0.0;
    int points = 0;  // display frequencies in the range with a measurement and a target
};

struct FitResult {
    std::vector<FitBand> bands;  // every band of the channel after the fit
    Residual before;             // with the bands as they were
    Residual after;
    std::string error;  // non-empty when nothing could be fitted (no points, no bands)
    bool cancelled = false;
};

FitResult FitEq(const FitChannel& channel, const FitRequest& request);

// The whole EQ curve of the bands plus the crossovers.
GridCurve EqCurveDb(const std::vector<FitBand>& bands, const GridCurve& crossoverDb);
// target - (measured + eq) over the range.
Residual ResidualOver(const std::vector<double>& measuredDb, const std::vector<double>& targetDb,
                      const GridCurve& eqDb, FrequencyRange range);
// The largest Q-table index whose Q is at most q (0 when even the first is above).
int MaxQIndex(double q);

}  // namespace orv
