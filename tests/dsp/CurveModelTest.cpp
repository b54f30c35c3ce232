// SPDX-License-Identifier: GPL-3.0-or-later
// The curve model: element order, the combined curve, the dynamic-EQ build and
// rebinding after records were replaced behind the model's back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/CurveModel.h"
#include "dsp/EqBandType.h"
#include "dsp/RecordLayout.h"
#include "dsp/ValueConversion.h"

namespace orv {
namespace {

constexpr int kW = 400;
constexpr int kH = 288;
const Rect kPlot{35, 10, 35 + kW, 10 + kH};

float CurveY(double dB) {
    return static_cast<float>(kH / 36.0 * (12.0 - dB) + 10);
}

// A channel laid out like the music block: 15 bands, then a crossover pair.
struct Channel {
    static constexpr int kBands = 15;
    std::vector<std::uint8_t> bands = std::vector<std::uint8_t>(kBands * layout::eqband::kSize);
    std::array<std::uint8_t, 8> crossovers{0, 0, 0, 0, 1, 105, 1, 0};  // HP 0, LP 361, ByPass
    CurveModel model;

    Channel() {
        for (int i = 0; i < kBands; ++i) SetBand(i, 20 + 20 * i, 120, 10, EQ_BYPASS);
        model.Build(kBands, {bands.data(), bands.size()}, 3, {crossovers.data(), 4},
                    {crossovers.data() + 4, 4});
        model.SetRect(kPlot);
    }
    void SetBand(int i, int freq, int gain, int q, int type) {
        std::uint8_t* b = bands.data() + i * layout::eqband::kSize;
        b[0] = static_cast<std::uint8_t>(freq & 0xFF);
        b[1] = static_cast<std::uint8_t>(freq >> 8);
        b[2] = static_cast<std::uint8_t>(gain);
        b[3] = static_cast<std::uint8_t>(q);
        b[4] = static_cast<std::uint8_t>(type);
    }
};

TEST(CurveModel, ElementOrderIsBandsThenHighPassThenLowPass) {
    Channel ch;
    ASSERT_EQ(ch.model.GetSize(), 17);
    EXPECT_EQ(ch.model.BandCount(), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(ch.model.GetAt(i)->GetName(), std::to_string(i + 1));
        EXPECT_EQ(ch.model.GetAt(i)->GetFreqIndex(), 20 + 20 * i);
    }
    EXPECT_EQ(ch.model.HighPassIndex(), 15);
    EXPECT_EQ(ch.model.LowPassIndex(), 16);
    EXPECT_EQ(ch.model.GetHighPass(), ch.model.GetAt(15));
    EXPECT_EQ(ch.model.GetHighPass()->GetType(), EQ_HIGHPASS);
    EXPECT_EQ(ch.model.GetHighPass()->GetName(), "H");
    EXPECT_EQ(ch.model.GetLowPass()->GetType(), EQ_LOWPASS);
    EXPECT_EQ(ch.model.GetLowPass()->GetName(), "L");
    EXPECT_EQ(ch.model.GetLowPass()->GetFreqIndex(), 361);
    EXPECT_EQ(ch.model.GetAt(17), nullptr);
    EXPECT_EQ(ch.model.GetAt(-1), nullptr);
}

TEST(CurveModel, FreshModelCombinesToExactlyZeroDb) {
    Channel ch;
    ch.model.Combine();
    for (const PointF& p : ch.model.CurvePoints()) ASSERT_EQ(p.y, CurveY(0.0));
}

TEST(CurveModel, CurveXFollowsTheGridUnclamped) {
    Channel ch;
    const auto& pts = ch.model.CurvePoints();
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double x = (std::log10(kGridFreq[k]) - 1.0) / (std::log10(30000.0) - 1.0) * kW + 35;
        ASSERT_NEAR(pts[k].x, x, 1e-3) << k;
    }
    EXPECT_GT(pts[419].x, static_cast<float>(kW + 35));  // 32 kHz lies right of the plot
}

TEST(CurveModel, OneBandMovesOnlyThePointsAroundIt) {
    Channel ch;
    EqFilter* band = ch.model.GetAt(9);
    band->SetFreqIndex(204);  // 1000 Hz
    band->SetGainRaw(150);    // +6 dB
    band->SetType(EQ_PEAK);
    ch.model.Combine();
    const auto& pts = ch.model.CurvePoints();
    EXPECT_NEAR(pts[239].y, CurveY(6.0), 1e-4);
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        ASSERT_LE(pts[k].y, CurveY(0.0)) << k;  // nothing goes down
        if (k < 239) {
            ASSERT_GE(pts[k].y, pts[k + 1].y) << k;  // rising to the band
        }
        if (k > 239) {
            ASSERT_LE(pts[k - 1].y, pts[k].y) << k;  // and falling after it
        }
    }
    // Four octaves away the curve is back on the 0 dB line to within a pixel.
    EXPECT_NEAR(pts[239 - 144].y, CurveY(0.0), 1.0);
    EXPECT_NEAR(pts[239 + 144].y, CurveY(0.0), 1.0);
}

TEST(CurveModel, CrossoversCountInTheSum) {
    Channel ch;
    ch.model.GetHighPass()->SetCrossoverFreqIndex(204);
    ch.model.GetHighPass()->SetSlope(3);  // 12 dB Butterworth: -3.01 dB at 1000 Hz
    ch.model.GetLowPass()->SetCrossoverFreqIndex(204);
    ch.model.GetLowPass()->SetSlope(3);
    ch.model.Combine();
    EXPECT_NEAR(ch.model.CurvePoints()[239].y, CurveY(-6.0206), 1e-2);
}

TEST(CurveModel, DynamicModelHasThreeBandsWithTheTwelveDbLimit) {
    std::vector<std::uint8_t> records(3 * layout::dyneq::kSize);
    const int freqs[] = {20, 129, 279};
    for (int i = 0; i < 3; ++i) {
        std::uint8_t* r = records.data() + i * layout::dyneq::kSize;
        r[0] = static_cast<std::uint8_t>(freqs[i]);
        r[1] = static_cast<std::uint8_t>(freqs[i] >> 8);
        r[2] = 120;
        r[3] = 10;
        r[4] = EQ_PEAK;
        r[5] = 77;  // threshold: not part of the band
    }
    CurveModel model;
    model.BuildDynamic({records.data(), records.size()});
    model.SetRect(kPlot);
    ASSERT_EQ(model.GetSize(), 3);
    EXPECT_EQ(model.GetHighPass(), nullptr);
    EXPECT_EQ(model.GetLowPass(), nullptr);
    for (int i = 0; i < 3; ++i) {
        EqFilter* f = model.GetAt(i);
        EXPECT_TRUE(f->GainLimit12());
        EXPECT_EQ(f->GetFreqIndex(), freqs[i]);
        EXPECT_EQ(f->GetName(), std::to_string(i + 1));
    }
    // Dragging the band far down stops at -12 dB and leaves the compressor bytes alone.
    EqFilter* f = model.GetAt(1);
    f->BeginDrag(f->HandleRect().Centre());
    ASSERT_TRUE(f->DragBand({200, 5000}));
    EXPECT_EQ(records[layout::dyneq::kSize + 2], 60);
    EXPECT_EQ(records[layout::dyneq::kSize + 5], 77);
}

TEST(CurveModel, RebindReadsReplacedRecordsIntoTheSameFilters) {
    Channel ch;
    std::vector<EqFilter*> before;
    for (int i = 0; i < ch.model.GetSize(); ++i) before.push_back(ch.model.GetAt(i));
    ch.SetBand(0, 204, 180, 10, EQ_PEAK);         // as a file load would
    ch.crossovers = {0, 100, 0, 8, 1, 50, 1, 4};  // HP 100, LP 306, new slopes
    ch.model.Combine();
    EXPECT_EQ(ch.model.CurvePoints()[239].y, CurveY(0.0));  // stale until bound again
    ch.model.Rebind();
    for (int i = 0; i < ch.model.GetSize(); ++i)
        EXPECT_EQ(ch.model.GetAt(i), before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ch.model.GetAt(0)->GetType(), EQ_PEAK);
    EXPECT_EQ(ch.model.GetHighPass()->GetSlope(), 8);
    EXPECT_EQ(ch.model.GetLowPass()->GetFreqIndex(), 306);
    EXPECT_EQ(ch.model.GetLowPass()->GetSlope(), 4);
    ch.model.Combine();
    EXPECT_LT(ch.model.CurvePoints()[239].y, CurveY(11.0));
}

}  // namespace
}  // namespace orv
