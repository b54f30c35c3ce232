// SPDX-License-Identifier: GPL-3.0-or-later
// EqFilter's record binding, drawing geometry, captions and drag operations,
// on a 400 x 288 plotting rectangle (8 pixels per dB, 0 dB at y = 96).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/EqFilter.h"
#include "dsp/CrossoverSlope.h"
#include "dsp/GridFrequencies.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

constexpr int kW = 400;
constexpr int kH = 288;

// x of a frequency in the plot, computed here on its own.
int X(double hz) {
    return static_cast<int>((std::log10(hz) - 1.0) / (std::log10(30000.0) - 1.0) * kW);
}
int Y(double dB) {
    return static_cast<int>(kH / 36.0 * (12.0 - dB));
}

struct Recorder : DragNotify {
    std::vector<int> values;
    void FilterDragged(int value) override { values.push_back(value); }
};

// A band or crossover record on its own, with a filter laid out on it.
struct BandFixture {
    std::array<std::uint8_t, 5> bytes{};
    EqFilter filter;
    BandFixture(int freq, int gain, int q, int type) {
        bytes = {static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
                 static_cast<std::uint8_t>(gain), static_cast<std::uint8_t>(q),
                 static_cast<std::uint8_t>(type)};
        filter.AttachBand({bytes.data(), bytes.size()});
        filter.SetRect({35, 10, 35 + kW, 10 + kH});
    }
    int Freq() const { return bytes[0] | (bytes[1] << 8); }
};

struct CrossoverFixture {
    std::array<std::uint8_t, 4> bytes{};
    EqFilter filter;
    CrossoverFixture(int type, int freq, int slope) {
        bytes = {static_cast<std::uint8_t>(type == EQ_HIGHPASS ? 0 : 1),
                 static_cast<std::uint8_t>(freq & 0xFF), static_cast<std::uint8_t>(freq >> 8),
                 static_cast<std::uint8_t>(slope)};
        filter.SetType(type);
        filter.AttachCrossover({bytes.data(), bytes.size()});
        filter.SetRect({35, 10, 35 + kW, 10 + kH});
    }
    int Freq() const { return bytes[1] | (bytes[2] << 8); }
};

// ---- Binding and setters ---------------------------------------------------------

TEST(EqFilterRecord, AttachReadsAndSettersWriteTheRecord) {
    BandFixture b(204, 135, 10, EQ_PEAK);
    EXPECT_DOUBLE_EQ(b.filter.GetFreqHz(), 1000.0);
    EXPECT_DOUBLE_EQ(b.filter.GetGainDb(), 3.0);
    EXPECT_DOUBLE_EQ(b.filter.GetQValue(), 0.71);
    EXPECT_EQ(b.filter.GetType(), EQ_PEAK);

    b.filter.SetFreqIndex(300);
    EXPECT_EQ(b.bytes[0], 300 & 0xFF);
    EXPECT_EQ(b.bytes[1], 300 >> 8);
    EXPECT_DOUBLE_EQ(b.filter.GetFreqHz(), 6350.0);
    b.filter.SetGainRaw(60);
    EXPECT_EQ(b.bytes[2], 60);
    EXPECT_DOUBLE_EQ(b.filter.GetGainDb(), -12.0);
    b.filter.SetQIndex(150);
    EXPECT_EQ(b.bytes[3], 100);
    EXPECT_DOUBLE_EQ(b.filter.GetQValue(), 128.0);
    b.filter.SetQIndex(-3);
    EXPECT_EQ(b.bytes[3], 0);
    b.filter.SetType(EQ_HIGHSHELF);
    EXPECT_EQ(b.bytes[4], EQ_HIGHSHELF);
    EXPECT_LT(b.filter.ResponseDb()[419], -11.0);  // the high shelf cuts the top
    b.filter.SetType(EQ_HIGHPASS);                 // not a band kind: ignored
    EXPECT_EQ(b.bytes[4], EQ_HIGHSHELF);
    EXPECT_EQ(b.filter.GetType(), EQ_HIGHSHELF);
    b.filter.SetType(EQ_BYPASS);  // bypass flattens at once and keeps the rest
    for (double db : b.filter.ResponseDb()) ASSERT_EQ(db, 0.0);
    EXPECT_EQ(b.bytes[2], 60);
    EXPECT_EQ(b.Freq(), 300);

    CrossoverFixture x(EQ_LOWPASS, 100, 0);
    EXPECT_EQ(x.filter.GetName(), "L");
    x.filter.SetCrossoverFreqIndex(361);
    EXPECT_EQ(x.Freq(), 361);
    EXPECT_DOUBLE_EQ(x.filter.GetFreqHz(), 20600.0);
    x.filter.SetSlope(SLOPE_24DB_BUTTERWORTH);
    EXPECT_EQ(x.bytes[3], 8);
    EXPECT_EQ(x.filter.GetSlope(), 8);
}

TEST(EqFilterRecord, BindingAgainCatchesUpWithTheRecord) {
    BandFixture b(204, 120, 10, EQ_PEAK);
    b.bytes = {100, 0, 150, 40, EQ_LOWSHELF};  // replaced behind the filter's back
    EXPECT_DOUBLE_EQ(b.filter.GetFreqHz(), 1000.0);
    b.filter.AttachBand({b.bytes.data(), b.bytes.size()});
    EXPECT_DOUBLE_EQ(b.filter.GetFreqHz(), 135.0);
    EXPECT_DOUBLE_EQ(b.filter.GetGainDb(), 6.0);
    EXPECT_DOUBLE_EQ(b.filter.GetQValue(), 4.0);
    EXPECT_EQ(b.filter.GetType(), EQ_LOWSHELF);
    EXPECT_NEAR(b.filter.ResponseDb()[0], 6.0, 0.1);
}

// The response and the curve are computed when asked for, but from the record
// as it was at the last Recompute: bytes written behind the filter's back (a
// read-back before its rebind) change nothing until the filter is bound again,
// and a filter edited between asks gives what one built on the final record gives.
TEST(EqFilterRecord, ResponseAskedLateIsThatOfTheLastRecompute) {
    struct Case {
        const char* what;
        std::array<std::uint8_t, 5> before;
        std::array<std::uint8_t, 5> after;
    };
    const Case cases[] = {
        {"peak gain", {204, 0, 150, 10, EQ_PEAK}, {204, 0, 90, 10, EQ_PEAK}},
        {"shelf to peak", {100, 0, 160, 30, EQ_LOWSHELF}, {250, 0, 160, 30, EQ_PEAK}},
        {"bypass to shelf", {204, 0, 150, 10, EQ_BYPASS}, {204, 0, 150, 10, EQ_HIGHSHELF}},
    };
    const auto expectSame = [](const EqFilter& got, const EqFilter& want, const char* what) {
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            ASSERT_EQ(got.ResponseDb()[k], want.ResponseDb()[k]) << what << " point " << k;
            ASSERT_EQ(got.Response()[k], want.Response()[k]) << what << " point " << k;
        }
        ASSERT_EQ(got.Curve(), want.Curve()) << what;
    };
    for (const Case& c : cases) {
        const auto freqOf = [](const std::array<std::uint8_t, 5>& r) { return r[0] | (r[1] << 8); };
        BandFixture late(freqOf(c.before), c.before[2], c.before[3], c.before[4]);
        BandFixture before(freqOf(c.before), c.before[2], c.before[3], c.before[4]);
        BandFixture after(freqOf(c.after), c.after[2], c.after[3], c.after[4]);
        late.bytes = c.after;  // behind the filter's back, nothing asked yet
        expectSame(late.filter, before.filter, c.what);
        late.filter.AttachBand({late.bytes.data(), late.bytes.size()});
        expectSame(late.filter, after.filter, c.what);
    }

    CrossoverFixture crossover(EQ_HIGHPASS, 60, SLOPE_36DB_BUTTERWORTH);
    CrossoverFixture sameCrossover(EQ_HIGHPASS, 60, SLOPE_36DB_BUTTERWORTH);
    CrossoverFixture movedCrossover(EQ_HIGHPASS, 150, SLOPE_36DB_BUTTERWORTH);
    crossover.bytes[1] = 150;
    expectSame(crossover.filter, sameCrossover.filter, "crossover");
    crossover.filter.AttachCrossover({crossover.bytes.data(), crossover.bytes.size()});
    expectSame(crossover.filter, movedCrossover.filter, "crossover");

    // Edited twice between asks, and laid out anew: the last state counts.
    BandFixture edited(204, 150, 10, EQ_PEAK);
    (void)edited.filter.Curve();
    edited.filter.SetGainRaw(60);
    edited.filter.SetQIndex(40);
    edited.filter.SetRect({35, 10, 35 + kW / 2, 10 + kH / 2});
    BandFixture fresh(204, 60, 40, EQ_PEAK);
    fresh.filter.SetRect({35, 10, 35 + kW / 2, 10 + kH / 2});
    expectSame(edited.filter, fresh.filter, "edited");
}

TEST(EqFilterRecord, NamesFollowNumberAndKind) {
    EqFilter f;
    f.SetNumber(7);
    EXPECT_EQ(f.GetName(), "7");
    f.SetType(EQ_HIGHPASS);
    EXPECT_EQ(f.GetName(), "H");
    EXPECT_EQ(f.GetNumber(), 7);
}

// ---- Geometry ------------------------------------------------------------------

TEST(EqFilterGeometry, CurveIsClosedAlongTheZeroLineAndClampedOnTheRight) {
    BandFixture b(204, 180, 10, EQ_PEAK);
    const auto& c = b.filter.Curve();
    EXPECT_EQ(c[0], (Point{35, 96 + 10}));
    EXPECT_EQ(c[421], (Point{kW + 35, 96 + 10}));
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const int x = std::min(X(kGridFreq[k]) + 35, kW + 35);
        ASSERT_EQ(c[k + 1].x, x) << k;
        ASSERT_EQ(c[k + 1].y, static_cast<int>(kH / 36.0 * (12.0 - b.filter.ResponseDb()[k])) + 10);
    }
    EXPECT_LT(c[416].x, kW + 35);  // 29.6 kHz
    EXPECT_EQ(c[417].x, kW + 35);  // 30.2 kHz lies right of the plot
    EXPECT_EQ(c[240].y, 10);       // +12 dB at 1000 Hz is the top line

    BandFixture flat(204, 180, 10, EQ_BYPASS);
    for (const Point& p : flat.filter.Curve()) ASSERT_EQ(p.y, 106);
}

TEST(EqFilterGeometry, BandHandleAndCaptionPlacement) {
    struct Case {
        int freq, gain;
        Rect handle;
        Rect label;
    };
    const int x1000 = X(1000.0) - 8 + 35;  // handle left of a 1000 Hz band
    const int x10k = X(10100.0) - 8 + 35;
    const int x197 = X(19.7) - 8 + 35;
    const Case cases[] = {
        // 0 dB: caption below the handle.
        {204, 120, {x1000, 98, x1000 + 16, 114}, {x1000 - 100, 133, x1000 + 116, 199}},
        // +3 dB, still below.
        {204, 135, {x1000, 74, x1000 + 16, 90}, {x1000 - 100, 109, x1000 + 116, 175}},
        // -4 dB: caption above.
        {204, 100, {x1000, 130, x1000 + 16, 146}, {x1000 - 100, 80, x1000 + 116, 180}},
        // +12 dB: the handle stops at the top of the plot.
        {204, 180, {x1000, 10, x1000 + 16, 26}, {x1000 - 100, 45, x1000 + 116, 111}},
        // -24 dB: and at the bottom, caption above.
        {204,
         0,
         {x1000, 10 + kH - 16, x1000 + 16, 10 + kH},
         {x1000 - 100, 10 + kH - 66, x1000 + 116, 10 + kH + 34}},
        // High bands move the caption inside the right edge, low ones inside the left.
        {324, 120, {x10k, 98, x10k + 16, 114}, {kW - 165, 133, kW + 35, 199}},
        {0, 120, {x197, 98, x197 + 16, 114}, {35, 133, 235, 199}},
    };
    for (const Case& c : cases) {
        BandFixture b(c.freq, c.gain, 10, EQ_PEAK);
        EXPECT_EQ(b.filter.HandleRect(), c.handle) << c.freq << "/" << c.gain;
        EXPECT_EQ(b.filter.LabelRect(), c.label) << c.freq << "/" << c.gain;
    }
}

TEST(EqFilterGeometry, CrossoverHandleAndCaptionPlacement) {
    const int x1000 = X(1000.0) - 8 + 35;
    CrossoverFixture hp(EQ_HIGHPASS, 204, 3);
    EXPECT_EQ(hp.filter.HandleRect(), (Rect{x1000, Y(2) + 10, x1000 + 16, Y(2) + 26}));
    EXPECT_EQ(hp.filter.LabelRect(), (Rect{x1000, Y(2) + 25, x1000 + 66, Y(2) + 51}));
    CrossoverFixture lp(EQ_LOWPASS, 204, 3);
    EXPECT_EQ(lp.filter.HandleRect(), (Rect{x1000, Y(0) + 10, x1000 + 16, Y(0) + 26}));
    EXPECT_EQ(lp.filter.LabelRect(), (Rect{x1000, Y(0) - 5, x1000 + 66, Y(0) + 46}));
    CrossoverFixture top(EQ_LOWPASS, 361, 3);  // caption kept inside the right edge
    EXPECT_EQ(top.filter.LabelRect().left, kW - 31);
    EXPECT_EQ(top.filter.LabelRect().right, kW + 35);
}

// ---- Captions ------------------------------------------------------------------

TEST(EqFilterCaption, Texts) {
    struct Case {
        int kind, freq, q, gain;
        const char* text;
    };
    const Case cases[] = {
        {EQ_PEAK, 204, 10, 135, "PEQ  1000Hz 0.71Q 3.0dB"},
        {EQ_BYPASS, 204, 10, 120, "BY  1000Hz 0.71Q 0.0dB"},
        {EQ_LOWSHELF, 204, 10, 105, "LS  1000Hz 0.710Q -3.0dB"},
        {EQ_HIGHSHELF, 361, 100, 180, "HS  20600Hz 128.000Q 12.0dB"},
        {EQ_PEAK, 0, 0, 0, "PEQ  19.7Hz 0.40Q -24.0dB"},
        {EQ_PEAK, 82, 10, 120, "PEQ  95.0Hz 0.71Q 0.0dB"},  // below 101 Hz: one decimal
        {EQ_PEAK, 84, 10, 120, "PEQ  99.0Hz 0.71Q 0.0dB"},
        {EQ_PEAK, 85, 10, 121, "PEQ  101Hz 0.71Q 0.2dB"},
        {EQ_HIGHPASS, 82, 0, 0, "95Hz "},  // crossovers switch at index 82
        {EQ_LOWPASS, 81, 0, 0, "94.0Hz "},
        {EQ_HIGHPASS, 0, 0, 0, "19.7Hz "},
        {EQ_LOWPASS, 361, 0, 0, "20600Hz "},
    };
    for (const Case& c : cases) {
        if (c.kind >= EQ_HIGHPASS) {
            CrossoverFixture x(c.kind, c.freq, 3);
            EXPECT_EQ(x.filter.GetLabel(), c.text);
            EXPECT_DOUBLE_EQ(x.filter.GetQValue(), 0.4);
        } else {
            BandFixture b(c.freq, c.gain, c.q, c.kind);
            EXPECT_EQ(b.filter.GetLabel(), c.text);
        }
    }
}

TEST(EqFilterCaption, QAndGainComeFromTheRecordExceptBypassQ) {
    BandFixture peak(204, 120, 10, EQ_PEAK);
    peak.bytes[3] = 50;   // 7.1, written behind the filter's back
    peak.bytes[2] = 130;  // +2 dB
    EXPECT_EQ(peak.filter.GetLabel(), "PEQ  1000Hz 7.10Q 2.0dB");
    EXPECT_DOUBLE_EQ(peak.filter.GetQValue(), 7.1);

    BandFixture bypass(204, 120, 10, EQ_BYPASS);
    bypass.bytes[3] = 50;
    EXPECT_EQ(bypass.filter.GetLabel(), "BY  1000Hz 0.71Q 0.0dB");
}

TEST(EqFilterCaption, SlopeTextsInListOrder) {
    const std::array<const char*, 13> expected = {
        "ByPass",      "6dB/ct",           "12dB Bessel",   "12dB Butuerworth", "12dBLink-Riley",
        "18dB Bessel", "18dB Butuerworth", "24dB Bessel",   "24dB Butuerworth", "24dBLink-Riley",
        "36dB Bessel", "36dB Butuerworth", "36dBLink-Riley"};
    ASSERT_EQ(kCrossoverSlopeText.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(kCrossoverSlopeText[i], expected[i]);
}

// ---- Dragging ------------------------------------------------------------------

TEST(EqFilterDrag, BandKeepsTheGrabOffset) {
    BandFixture a(204, 120, 10, EQ_PEAK);
    BandFixture b(204, 120, 10, EQ_PEAK);
    const Point centre = a.filter.HandleRect().Centre();
    const Point offset{5, 3};
    a.filter.BeginDrag(centre + offset);
    EXPECT_EQ(a.filter.DragOffset(), offset);
    b.filter.BeginDrag(centre);
    const Point target{335, 60};
    ASSERT_TRUE(a.filter.DragBand(target));
    ASSERT_TRUE(b.filter.DragBand(target - offset));
    EXPECT_EQ(a.bytes, b.bytes);
    // The handle centre went to pointer minus offset: px 295, py 47.
    EXPECT_EQ(a.Freq(), FreqToIndex(XToFreq(295, kW)));
    const double g = 12.0 - 47.0 * 36.0 / kH + 0.5;  // 6.625
    EXPECT_DOUBLE_EQ(a.filter.GetGainDb(), g);       // kept unquantised
    EXPECT_EQ(a.bytes[2], static_cast<int>((g + 24.0) * 5.0 + 0.5));
}

TEST(EqFilterDrag, PointerStillAtTheGrabChangesNothing) {
    BandFixture b(204, 123, 10, EQ_PEAK);
    const auto before = b.bytes;
    const Point grab = b.filter.HandleRect().Centre() + Point{2, -1};
    b.filter.BeginDrag(grab);
    EXPECT_TRUE(b.filter.DragBand(grab));
    EXPECT_EQ(b.bytes, before);
    EXPECT_DOUBLE_EQ(b.filter.GetGainDb(), 123 * 0.2 - 24);
}

TEST(EqFilterDrag, BandIsPinnedToTheEdges) {
    struct Case {
        Point to;
        bool limit12;
        int freq, raw;
        double gainDb;
    };
    const Case cases[] = {
        {{-1000, -1000}, false, 0, 180, 12.0},  // 10 Hz -> 19.7 Hz, above +12 dB
        {{5000, 5000}, false, 361, 0, -24.0},   // 30 kHz -> 20600 Hz, below -24 dB
        {{5000, 5000}, true, 361, 60, -12.0},   // dynamic EQ stops at -12 dB
        {{-1000, -1000}, true, 0, 180, 12.0},
    };
    for (const Case& c : cases) {
        BandFixture b(204, 120, 10, EQ_PEAK);
        Recorder slider;
        b.filter.SetNotifyControl(&slider);
        b.filter.SetGainLimit12(c.limit12);
        b.filter.BeginDrag(b.filter.HandleRect().Centre());
        ASSERT_TRUE(b.filter.DragBand(c.to));
        EXPECT_EQ(b.Freq(), c.freq);
        EXPECT_EQ(b.bytes[2], c.raw);
        EXPECT_DOUBLE_EQ(b.filter.GetGainDb(), c.gainDb);
        EXPECT_DOUBLE_EQ(b.filter.GetFreqHz(), kFreqTable[static_cast<std::size_t>(c.freq)]);
        EXPECT_EQ(slider.values, std::vector<int>{c.raw});
    }
}

TEST(EqFilterDrag, QStepsEveryTenPixels) {
    struct Case {
        int dx, q;
    };
    const Case cases[] = {{35, 13}, {-35, 7}, {9, 10}, {-9, 10}, {10, 11}, {5000, 100}, {-5000, 0}};
    for (const Case& c : cases) {
        BandFixture b(204, 120, 10, EQ_PEAK);
        const Point centre = b.filter.HandleRect().Centre();
        b.filter.SaveQForDrag();
        b.filter.BeginDrag(centre);
        ASSERT_TRUE(b.filter.DragQ({centre.x + c.dx, centre.y + 40}));
        EXPECT_EQ(b.bytes[3], c.q) << c.dx;
        EXPECT_EQ(b.filter.HandleRect().Centre(), centre);  // Q does not move the handle
    }
}

TEST(EqFilterDrag, OperationsOfTheOtherKindRefuse) {
    BandFixture b(204, 120, 10, EQ_PEAK);
    EXPECT_FALSE(b.filter.DragCrossover({100, 100}));
    CrossoverFixture x(EQ_HIGHPASS, 204, 3);
    EXPECT_FALSE(x.filter.DragBand({100, 100}));
    EXPECT_FALSE(x.filter.DragQ({100, 100}));
    EXPECT_EQ(x.Freq(), 204);
}

TEST(EqFilterDrag, HighPassAtTheLeftEdgeGoesFlat) {
    CrossoverFixture hp(EQ_HIGHPASS, 204, SLOPE_24DB_BUTTERWORTH);
    Recorder notify;
    hp.filter.SetNotifyControl(&notify);
    hp.filter.BeginDrag(hp.filter.HandleRect().Centre());
    ASSERT_TRUE(hp.filter.DragCrossover({20, 200}));
    EXPECT_EQ(hp.Freq(), 0);
    EXPECT_EQ(hp.bytes[3], SLOPE_24DB_BUTTERWORTH);  // slope kept
    for (double db : hp.filter.ResponseDb()) ASSERT_EQ(db, 0.0);
    for (const Point& p : hp.filter.Curve()) ASSERT_EQ(p.y, Y(0) + 10);
    EXPECT_EQ(hp.filter.HandleRect().left, X(19.7) - 8 + 35);
    EXPECT_EQ(notify.values, std::vector<int>{0});
    hp.filter.Recompute();  // until the next recompute
    EXPECT_LT(hp.filter.ResponseDb()[0], -20.0);
}

TEST(EqFilterDrag, CrossoverFollowsThePointerWithinTheTable) {
    CrossoverFixture lp(EQ_LOWPASS, 204, SLOPE_12DB_BUTTERWORTH);
    Recorder notify;
    lp.filter.SetNotifyControl(&notify);
    const Point centre = lp.filter.HandleRect().Centre();
    lp.filter.BeginDrag(centre + Point{4, 0});
    ASSERT_TRUE(lp.filter.DragCrossover({-50, 0}));  // a low-pass just takes the lowest step
    EXPECT_EQ(lp.Freq(), 0);
    EXPECT_LT(lp.filter.ResponseDb()[239], -40.0);
    ASSERT_TRUE(lp.filter.DragCrossover({5000, 0}));
    EXPECT_EQ(lp.Freq(), 361);
    ASSERT_TRUE(lp.filter.DragCrossover({200 + 4, 0}));  // px = 165 after the offset
    EXPECT_EQ(lp.Freq(), FreqToIndex(XToFreq(165, kW)));
    EXPECT_DOUBLE_EQ(lp.filter.GetFreqHz(), kFreqTable[static_cast<std::size_t>(lp.Freq())]);
    EXPECT_EQ(notify.values, (std::vector<int>{0, 361, lp.Freq()}));
}

TEST(EqFilterDrag, WithoutAPlotNothingMoves) {
    std::array<std::uint8_t, 5> bytes{204, 0, 120, 10, EQ_PEAK};
    EqFilter f;
    f.AttachBand({bytes.data(), bytes.size()});
    f.BeginDrag({0, 0});
    EXPECT_FALSE(f.DragBand({100, 100}));
    EXPECT_EQ(bytes[0], 204);
    EXPECT_EQ(bytes[2], 120);
}

}  // namespace
}  // namespace orv
