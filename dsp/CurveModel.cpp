// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/CurveModel.h"

#include <algorithm>
#include <cmath>

#include "dsp/EqBandType.h"
#include "dsp/RecordLayout.h"

namespace orv {

// Builds a channel's filters over its parameter records and adds their dB responses into the
// screen points of the overall curve. Build and BuildDynamic start with Clear, which destroys the
// earlier EqFilter objects, so pointers from GetAt end there, while Rebind keeps the objects. The
// plot size outlives Clear and is handed to the new filters. SetRect sets the x of the points and
// the height Combine scales y by, so Combine has to run after it, and again whenever a response
// changes.
void CurveModel::Clear() {
    filters_.clear();
    bandCount_ = 0;
    highPassIndex_ = -1;
    lowPassIndex_ = -1;
}

void CurveModel::Build(int n, ByteArea bands, int number, ByteArea highPass, ByteArea lowPass) {
    Clear();
    // Only whole records count, so a view too short for n bands yields fewer filters instead of
    // reading past its end.
    const std::size_t available = bands.valid() ? bands.size() / layout::eqband::kSize : 0;
    // The sign is tested before the cast, since -1 as a size_t would be a huge count.
    const std::size_t count = n > 0 ? std::min(static_cast<std::size_t>(n), available) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto filter = std::make_unique<EqFilter>();
        filter->SetNumber(static_cast<int>(i) + 1);
        filter->AttachBand(bands.Sub(i * layout::eqband::kSize, layout::eqband::kSize));
        filters_.push_back(std::move(filter));
    }
    bandCount_ = static_cast<int>(count);
    // Appends one crossover filter and returns its index. With 10 bands the high-pass lands at 10
    // and the low-pass at 11; without a high-pass the low-pass moves up to 10, so use the stored
    // indexes rather than n + 1.
    const auto addCrossover = [&](ByteArea record, int type) {
        auto filter = std::make_unique<EqFilter>();
        filter->SetNumber(number);
        filter->SetType(type);
        filter->AttachCrossover(record);
        filters_.push_back(std::move(filter));
        return GetSize() - 1;
    };
    if (highPass.valid()) highPassIndex_ = addCrossover(highPass, EQ_HIGHPASS);
    if (lowPass.valid()) lowPassIndex_ = addCrossover(lowPass, EQ_LOWPASS);
    if (graphWidth_ > 0 || graphHeight_ > 0)
        for (auto& f : filters_) f->SetRect({0, 0, graphWidth_, graphHeight_});
}

void CurveModel::BuildDynamic(ByteArea records) {
    Clear();
    const std::size_t available = records.valid() ? records.size() / layout::dyneq::kSize : 0;
    const std::size_t count = std::min(kDynamicBands, available);
    for (std::size_t i = 0; i < count; ++i) {
        auto filter = std::make_unique<EqFilter>();
        filter->SetNumber(static_cast<int>(i) + 1);
        filter->SetGainLimit12(true);
        // The step is a whole dynamic-EQ record, but the view covers only its band part, so the
        // filter can't reach the rest.
        filter->AttachBand(
            records.Sub(i * layout::dyneq::kSize + layout::dyneq::kBand, layout::eqband::kSize));
        filters_.push_back(std::move(filter));
    }
    bandCount_ = static_cast<int>(count);
    if (graphWidth_ > 0 || graphHeight_ > 0)
        for (auto& f : filters_) f->SetRect({0, 0, graphWidth_, graphHeight_});
}

void CurveModel::Rebind() {
    for (auto& f : filters_) {
        if (f->IsBand())
            f->AttachBand(f->BandRecord());
        else if (f->IsCrossover())
            f->AttachCrossover(f->CrossoverRecord());
    }
}

void CurveModel::SetRect(const Rect& plot) {
    graphWidth_ = std::max(plot.Width(), 0);
    graphHeight_ = std::max(plot.Height(), 0);
    // The x axis is logarithmic from 10 Hz (log10 = 1) to 30 kHz, about 3.477 decades. At a width
    // of 1000, 1 kHz falls at 2 / 3.477 * 1000, about 575, before the left margin.
    const double decades = std::log10(30000.0) - 1.0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double x = (std::log10(kGridFreq[k]) - 1.0) / decades * graphWidth_;
        curvePoints_[k].x = static_cast<float>(x + EqFilter::kPlotLeft);
    }
    for (auto& f : filters_) f->SetRect(plot);
}

void CurveModel::Combine() {
    // Four filters per pass over the sum: the adds vectorise and the sum is
    // loaded and stored a quarter as often.
    std::array<double, kGridPoints> sum{};
    const std::size_t n = filters_.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const double* a = filters_[i]->ResponseDb().data();
        const double* b = filters_[i + 1]->ResponseDb().data();
        const double* c = filters_[i + 2]->ResponseDb().data();
        const double* d = filters_[i + 3]->ResponseDb().data();
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += (a[k] + b[k]) + (c[k] + d[k]);
    }
    for (; i < n; ++i) {
        const double* a = filters_[i]->ResponseDb().data();
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += a[k];
    }
    // The height spans 36 dB, from +12 at the top to -24 at the bottom. At a height of 360 a dB is
    // 10 pixels, and a sum of 0 dB lies 120 below the top margin.
    const double scale = graphHeight_ / 36.0;
    for (std::size_t k = 0; k < kGridPoints; ++k)
        curvePoints_[k].y = static_cast<float>(scale * (12.0 - sum[k]) + EqFilter::kPlotTop);
}

EqFilter* CurveModel::GetAt(int i) const {
    // An absent crossover has index -1, which this test turns into null for GetHighPass and
    // GetLowPass.
    if (i < 0 || i >= GetSize()) return nullptr;
    return filters_[static_cast<std::size_t>(i)].get();
}

EqFilter* CurveModel::GetHighPass() const {
    return GetAt(highPassIndex_);
}

EqFilter* CurveModel::GetLowPass() const {
    return GetAt(lowPassIndex_);
}

}  // namespace orv
