// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The EQ curve model of one channel: its band filters, then its high-pass and
// low-pass crossover filters, in a fixed order (bands 0..n-1 with numbers
// 1..n, the high-pass at index n, the low-pass at n + 1). The model owns its
// EqFilter objects; the filters point into the parameter image. It sums the
// filters' responses into the channel's overall curve and turns the sum into
// the points the EQ graph draws as a line.
//
// A model never reallocates its filters once built: when the records change
// behind its back (file load, read-back, channel copy) Rebind() binds every
// filter again to the same records, so EqFilter pointers held by the view and
// the band strips stay valid.
//
// Used by the window thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/EqFilter.h"
#include "dsp/Geometry.h"
#include "dsp/GridFrequencies.h"

namespace orv {

class CurveModel {
public:
    static constexpr std::size_t kDynamicBands = 3;

    CurveModel() = default;
    CurveModel(const CurveModel&) = delete;
    CurveModel& operator=(const CurveModel&) = delete;

    // Creates n band filters bound to the n consecutive 5-byte EqBand records of
    // `bands` (numbered 1..n), then a high-pass filter (type 4, name "H") bound
    // to `highPass` and a low-pass filter (type 5, name "L") bound to `lowPass`;
    // an invalid crossover view means that filter is absent. `number` is only
    // the crossover filters' number and is never shown. Replaces any earlier build.
    void Build(int n, ByteArea bands, int number, ByteArea highPass, ByteArea lowPass);
    // Three band filters bound to the first five bytes of each of the three
    // consecutive 10-byte dynamic-EQ records, with the -12..+12 dB drag limit;
    // no crossovers.
    void BuildDynamic(ByteArea records);
    // Binds every filter again to its own record (AttachBand / AttachCrossover).
    void Rebind();

    // Stores W and H of the plotting rectangle, computes the x of every curve
    // point, x(kGridFreq[k]) + 35 unclamped (the view clips the line), and hands
    // the rectangle to every filter.
    void SetRect(const Rect& plot);
    // curvePoints[k].y = y(sum of every filter's responseDb[k]) + 10, unclamped.
    // Bypassed bands count (they are 0 dB). Allocates nothing.
    void Combine();

    // The crossover filters; null when the model has none (dynamic EQ).
    EqFilter* GetHighPass() const;
    EqFilter* GetLowPass() const;

    // Elements in order: bands, then high-pass, then low-pass.
    int GetSize() const { return static_cast<int>(filters_.size()); }
    // Element i, or null when i is outside 0..GetSize()-1.
    EqFilter* GetAt(int i) const;
    int BandCount() const { return bandCount_; }
    int HighPassIndex() const { return highPassIndex_; }  // -1 when absent
    int LowPassIndex() const { return lowPassIndex_; }    // -1 when absent

    const std::array<PointF, kGridPoints>& CurvePoints() const { return curvePoints_; }
    int GraphWidth() const { return graphWidth_; }
    int GraphHeight() const { return graphHeight_; }

private:
    void Clear();

    std::vector<std::unique_ptr<EqFilter>> filters_;
    std::array<PointF, kGridPoints> curvePoints_{};
    int graphHeight_ = 0;
    int graphWidth_ = 0;
    int bandCount_ = 0;
    int highPassIndex_ = -1;
    int lowPassIndex_ = -1;
};

}  // namespace orv
