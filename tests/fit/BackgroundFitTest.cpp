// SPDX-License-Identifier: GPL-3.0-or-later
// A fit on its own thread gives what the same fit gives on the caller's, and
// a run cancelled or dropped while it fits ends with one result, cancelled or
// whole, never a lost or torn one. Under ThreadSanitizer these runs are also
// the check that the owner's reads, cancels and joins race with nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "FitMeasurements.h"
#include "fit/BackgroundFit.h"
#include "measure/MeasuredCurve.h"

namespace orv {
namespace {

FitRequest KnownRequest() {
    const Measurement m = fittest::MeasurementOf(fittest::KnownBands(), 700, 0.05);
    const MeasuredCurve c = PrepareMeasurement(m, MeasurementSettings{}, kGridFreq);
    EXPECT_TRUE(c.Ok()) << c.error;
    FitRequest r;
    r.measuredDb = c.measuredDb;
    r.targetDb = c.targetDb;
    r.maxBoostDb = 12.0;
    return r;
}

bool SameBands(const std::vector<FitBand>& a, const std::vector<FitBand>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].freqIndex != b[i].freqIndex || a[i].qIndex != b[i].qIndex ||
            a[i].gainRaw != b[i].gainRaw || a[i].type != b[i].type)
            return false;
    return true;
}

TEST(BackgroundFit, GivesTheResultOfTheSameFitMadeInPlace) {
    const FitChannel channel = fittest::FlatChannel(15);
    const FitResult inPlace = FitEq(channel, KnownRequest());
    FitResult got;
    int calls = 0;
    const BackgroundFit* reported = nullptr;
    BackgroundFit run(channel, KnownRequest(), [&](BackgroundFit& self, FitResult result) {
        ++calls;
        reported = &self;
        got = std::move(result);
    });
    run.Join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, &run);
    EXPECT_FALSE(got.cancelled);
    EXPECT_TRUE(SameBands(got.bands, inPlace.bands));
    EXPECT_DOUBLE_EQ(got.after.rmsDb, inPlace.after.rmsDb);
    EXPECT_DOUBLE_EQ(run.Progress(), 1.0);
}

// As the dialog does when settings change quickly: every new setting cancels
// the run under way and starts another; closing drops the ones still going.
TEST(BackgroundFit, RunsCancelledOrDroppedWhileFittingEachEndOnceWithAWholeOrCancelledResult) {
    const FitChannel channel = fittest::FlatChannel(15);
    const FitResult whole = FitEq(channel, KnownRequest());
    std::mutex mutex;
    std::vector<FitResult> results;
    std::atomic<int> calls{0};
    constexpr int kRuns = 12;
    {
        std::vector<std::unique_ptr<BackgroundFit>> runs;
        for (int i = 0; i < kRuns; ++i) {
            if (!runs.empty()) {
                runs.back()->Cancel();
                (void)runs.back()->Progress();
            }
            runs.push_back(std::make_unique<BackgroundFit>(channel, KnownRequest(),
                                                           [&](BackgroundFit&, FitResult result) {
                                                               ++calls;
                                                               std::lock_guard lock(mutex);
                                                               results.push_back(std::move(result));
                                                           }));
        }
    }  // the last ones are cancelled and joined here
    EXPECT_EQ(calls.load(), kRuns);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(kRuns));
    for (const FitResult& r : results) {
        if (r.cancelled) continue;
        EXPECT_TRUE(SameBands(r.bands, whole.bands));
        EXPECT_DOUBLE_EQ(r.after.rmsDb, whole.after.rmsDb);
    }
}

}  // namespace
}  // namespace orv
