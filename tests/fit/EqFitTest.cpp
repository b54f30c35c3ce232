// SPDX-License-Identifier: GPL-3.0-or-later
// The fit on the processor's steps: it finds a known EQ again, it keeps its
// constraints, and its band response is the processor's.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/EqFilter.h"
#include "dsp/RecordLayout.h"
#include "dsp/ValueTables.h"
#include "fit/CancellingPair.h"
#include "fit/EqFit.h"
#include "measure/MeasuredCurve.h"
#include "FitMeasurements.h"

namespace orv {
namespace {

using fittest::FlatChannel;
using fittest::KnownBands;
using fittest::MeasurementOf;

// Only the two curves are filled in; the bands, limits and range keep FitRequest's own defaults
// until a test sets them. The EXPECT does not return, so after a failed preparation the request is
// still handed back with whatever curves came out.
FitRequest RequestFor(const Measurement& m) {
    const MeasuredCurve c = PrepareMeasurement(m, MeasurementSettings{}, kGridFreq);
    EXPECT_TRUE(c.Ok()) << c.error;
    FitRequest r;
    r.measuredDb = c.measuredDb;
    r.targetDb = c.targetDb;
    return r;
}

// Each band is written as record bytes and read through EqFilter, so both responses start from the
// same steps. Raw gains follow (raw - 120) / 5 dB: 180 is +12 dB, 150 is +6 dB and 0 is -24 dB.
// The bypassed band repeats the second peak's numbers, so only its type sets it apart.
TEST(BandResponse, IsTheProcessorsResponseOnEveryBandType) {
    namespace eqb = layout::eqband;
    const std::vector<FitBand> bands = {
        {0, 0, 180, EQ_PEAK},       {204, 10, 150, EQ_PEAK},      {361, 100, 0, EQ_PEAK},
        {30, 47, 60, EQ_LOWSHELF},  {150, 5, 170, EQ_LOWSHELF},   {250, 16, 100, EQ_HIGHSHELF},
        {340, 30, 179, EQ_HIGHSHELF}, {204, 10, 150, EQ_BYPASS},  {100, 20, 120, EQ_PEAK}};
    for (const FitBand& b : bands) {
        // The area is a view of these bytes, so the record has to outlive it. A new zeroed record
        // for each band keeps the last band's bytes out.
        std::array<std::uint8_t, eqb::kSize> record{};
        ByteArea area(record.data(), record.size());
        area.SetU16(eqb::kFreq, static_cast<std::uint16_t>(b.freqIndex));
        area.Set(eqb::kGain, static_cast<std::uint8_t>(b.gainRaw));
        area.Set(eqb::kQ, static_cast<std::uint8_t>(b.qIndex));
        area.Set(eqb::kType, static_cast<std::uint8_t>(b.type));
        EqFilter f;
        f.AttachBand(area);
        const GridCurve mine = BandResponseDb(b);
        for (std::size_t k = 0; k < kGridPoints; ++k)
            ASSERT_NEAR(mine[k], f.ResponseDb()[k], 1e-6)
                << "type " << b.type << " freq " << b.freqIndex << " at " << kGridFreq[k] << " Hz";
    }
}

TEST(EqFit, FindsAKnownEqAgainOnTheSteps) {
    // 700 points with a 0.05 dB ripple the bands cannot follow.
    const Measurement m = MeasurementOf(KnownBands(), 700, 0.05);
    FitRequest request = RequestFor(m);
    // The known EQ holds a +8 dB band, so the cap must lie above that or the known answer would be
    // out of reach.
    request.maxBoostDb = 12.0;
    const FitResult fit = FitEq(FlatChannel(15), request);
    ASSERT_TRUE(fit.error.empty()) << fit.error;
    EXPECT_GT(fit.before.rmsDb, 2.0);
    // The ripple alone is a sine of 0.05 dB, about 0.035 dB RMS, so the bound leaves little room
    // for a shortfall of the fit itself.
    EXPECT_LT(fit.after.rmsDb, 0.1) << "worst " << fit.after.worstDb << " dB at "
                                     << fit.after.worstHz << " Hz";
    // A low RMS over a handful of points would prove little, so the number of points compared is
    // checked too.
    EXPECT_GT(fit.after.points, 300);

    // The fitted EQ is the known one, to within what the residual allows,
    // give or take the level the alignment chose.
    const GridCurve known = EqCurveDb(KnownBands(), GridCurve{});
    const GridCurve fitted = EqCurveDb(fit.bands, GridCurve{});
    std::vector<double> d;
    // Taking the mean away drops a constant level difference: if the fitted curve lay 0.3 dB above
    // the known one everywhere, each d would be 0.3, the mean 0.3 and the sum of squares 0. Only a
    // difference in shape counts against the limit.
    for (std::size_t k = 0; k < kGridPoints; ++k)
        if (kGridFreq[k] >= 20.0 && kGridFreq[k] <= 20000.0) d.push_back(fitted[k] - known[k]);
    double mean = 0.0, sq = 0.0;
    for (double v : d) mean += v / static_cast<double>(d.size());
    for (double v : d) sq += (v - mean) * (v - mean);
    EXPECT_LT(std::sqrt(sq / static_cast<double>(d.size())), 0.1);
}

struct ConstraintCase {
    const char* what;
    std::vector<int> bands;  // 0-based; empty = all
    double maxBoost;
    double qMax;
    FrequencyRange range;
};

TEST(EqFit, KeepsItsConstraints) {
    const Measurement m = MeasurementOf(KnownBands(), 700, 0.05);
    FitChannel channel = FlatChannel(15);
    // Band 15 stays as it is: a +2 dB peak at 1 kHz the fit must count and keep.
    channel.bands[14] = {204, 16, 130, EQ_PEAK};
    const std::vector<int> kFirst14 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (const ConstraintCase& c :
         {ConstraintCase{"defaults", kFirst14, 6.0, 6.0, {20.0, 20000.0}},
          ConstraintCase{"little boost, broad bands", kFirst14, 2.0, 1.5, {20.0, 20000.0}},
          ConstraintCase{"no boost at all", kFirst14, 0.0, 6.0, {20.0, 20000.0}},
          ConstraintCase{"five bands in a narrow range", {0, 2, 4, 6, 8}, 6.0, 10.0, {100.0, 2000.0}}}) {
        // Built anew for each case, so no limit carries over from the case before.
        FitRequest request = RequestFor(m);
        request.bands = c.bands;
        request.maxBoostDb = c.maxBoost;
        request.qMax = c.qMax;
        request.range = c.range;
        const FitResult fit = FitEq(channel, request);
        ASSERT_TRUE(fit.error.empty()) << c.what << ": " << fit.error;
        EXPECT_LT(fit.after.rmsDb, fit.before.rmsDb) << c.what;
        for (std::size_t i = 0; i < fit.bands.size(); ++i) {
            const FitBand& b = fit.bands[i];
            const bool chosen =
                std::find(c.bands.begin(), c.bands.end(), static_cast<int>(i)) != c.bands.end();
            // A band outside the list must come back equal in type and in every step, band 15
            // included.
            if (!chosen) {
                EXPECT_EQ(b, channel.bands[i]) << c.what << " band " << i + 1;
            }
            // The limits below are checked on sounding bands only. Band 15 passes through them as
            // well: its Q step 16 is Q 1.0, under the smallest qMax of 1.5.
            if (b.type == EQ_BYPASS) continue;
            EXPECT_LE(kQTable[static_cast<std::size_t>(b.qIndex)], c.qMax) << c.what;
            EXPECT_GE(b.gainRaw, 0);
            EXPECT_LE(b.gainRaw, 180);
            if (chosen) {
                // The range ends get 2 % of slack: for 100 to 2000 Hz a band may sit between 98
                // and 2040 Hz.
                EXPECT_GE(kFreqTable[static_cast<std::size_t>(b.freqIndex)], c.range.loHz * 0.98);
                EXPECT_LE(kFreqTable[static_cast<std::size_t>(b.freqIndex)], c.range.hiHz * 1.02);
            }
        }
        // The whole curve, band 15's +2 dB included, stays below the limit
        // (where band 15 alone is above it, the fit adds nothing there).
        const GridCurve eq = EqCurveDb(fit.bands, GridCurve{});
        // Band 15 alone can exceed the cap. With no boost allowed, the limit near 1 kHz is its own
        // +2 dB, and it sinks towards 0 dB as that peak falls away. The 1e-9 absorbs rounding.
        const GridCurve kept = BandResponseDb(channel.bands[14]);
        for (std::size_t k = 0; k < kGridPoints; ++k)
            ASSERT_LE(eq[k], std::max(c.maxBoost, kept[k]) + 1e-9)
                << c.what << " at " << kGridFreq[k] << " Hz";
        // Each pair is compared once, which makes 105 pairs for 15 bands, with band 15 and
        // bypassed bands among them.
        for (std::size_t i = 0; i < fit.bands.size(); ++i)
            for (std::size_t j = i + 1; j < fit.bands.size(); ++j)
                EXPECT_FALSE(CancellingPair(BandResponseDb(fit.bands[i]), BandResponseDb(fit.bands[j])))
                    << c.what << ": bands " << i + 1 << " and " << j + 1 << " cancel";
    }
}

TEST(EqFit, CancellingPairsAndRefusals) {
    // Same place, opposite signs: a pair that cancels; a narrow dip in a broad boost is not.
    EXPECT_TRUE(CancellingPair(BandResponseDb({204, 10, 170, EQ_PEAK}),
                               BandResponseDb({204, 10, 75, EQ_PEAK})));
    EXPECT_FALSE(CancellingPair(BandResponseDb({204, 0, 150, EQ_PEAK}),
                                BandResponseDb({204, 60, 90, EQ_PEAK})));
    // Two equal boosts have the same shape but add up, so likeness alone must not count as
    // cancelling.
    EXPECT_FALSE(CancellingPair(BandResponseDb({204, 10, 150, EQ_PEAK}),
                                BandResponseDb({204, 10, 150, EQ_PEAK})));

    const Measurement m = MeasurementOf(KnownBands(), 100, 0.0);
    FitRequest request = RequestFor(m);
    // Bands are 0-based here, so 15 is one past the end of a 15-band channel; the error text
    // counts from 1 and says band 16.
    request.bands = {15};
    EXPECT_NE(FitEq(FlatChannel(15), request).error.find("band 16"), std::string::npos);
    // An empty list means all bands, so the refusal that follows can only come from the range.
    request.bands = {};
    request.range = {25000.0, 30000.0};  // nothing measured there
    EXPECT_FALSE(FitEq(FlatChannel(15), request).error.empty());
}

}  // namespace
}  // namespace orv
