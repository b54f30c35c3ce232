// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EqFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "dsp/CrossoverSlope.h"
#include "dsp/RecordLayout.h"
#include "dsp/ResponseTerms.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"

namespace orv {
namespace {

namespace eqb = layout::eqband;
namespace xo = layout::crossover;

// Cast to signed int so that a negative index from a caller clamps to 0 instead of comparing as a
// huge unsigned number.
constexpr int kMaxFreqIndex = static_cast<int>(kFreqTable.size()) - 1;
constexpr int kMaxQIndex = static_cast<int>(kQTable.size()) - 1;
constexpr double kDbPerLn = 10.0 / std::numbers::ln10;  // 10 log10(x) = kDbPerLn ln(x)

// Raw gain runs in 0.2 dB steps from -24 dB: 0 is -24, 120 is 0 and 180 is +12.
double RawToDb(int raw) {
    return raw * 0.2 - 24.0;
}
// Inverse of RawToDb, rounded to the nearest step: 3.07 dB gives 135.35 + 0.5, cut to 135, which
// reads back as 3.0 dB. The cast cuts toward zero, so this rounds properly only from -24 dB up;
// DragBand clamps the gain before calling.
int DbToRaw(double dB) {
    return static_cast<int>((dB + 24.0) * 100.0 / 20.0 + 0.5);
}

using response::BandTerms;
using response::BandTermsOf;
using response::Design;
using response::DesignAt;
using response::Grid;
using response::GridTrig;

}  // namespace

EqFilter::EqFilter() = default;

// ---- Binding -------------------------------------------------------------------

void EqFilter::AttachBand(ByteArea band) {
    // A filter is bound to one record at most, so the other view is dropped first.
    crossover_ = {};
    band_ = (band.valid() && band.size() >= eqb::kSize) ? band : ByteArea{};
    if (!band_.valid()) {
        // Without a record the cached frequency, gain and Q keep their last values, but Recompute
        // finds nothing bound and makes the response flat.
        Recompute();
        return;
    }
    // Attaching only reads the record: a stray q byte (a corrupt file or reply)
    // is clamped for the math but stays in the image as it came, so loading it
    // never makes the change detector send a band nobody edited.
    freqHz_ = IndexToFreq(band_.GetU16(eqb::kFreq));
    qValue_ = IndexToQ(std::clamp<int>(band_.Get(eqb::kQ), 0, kMaxQIndex));
    gainDb_ = RawToDb(band_.Get(eqb::kGain));
    const int type = band_.Get(eqb::kType);
    type_ = IsBandType(type) ? type : EQ_BYPASS;
    Recompute();
}

// type_ is not set from the record here. Recompute gives a crossover response only when type_ is
// already a high-pass or low-pass, and a later SetType on a crossover does not recompute.
void EqFilter::AttachCrossover(ByteArea crossover) {
    band_ = {};
    crossover_ = (crossover.valid() && crossover.size() >= xo::kSize) ? crossover : ByteArea{};
    if (crossover_.valid()) {
        freqHz_ = IndexToFreq(crossover_.GetU16(xo::kFreq));
        slope_ = crossover_.Get(xo::kSlope);
    }
    Recompute();
}

// ---- Setters -------------------------------------------------------------------

void EqFilter::SetType(int type) {
    if (type == EQ_HIGHPASS) name_ = "H";
    if (type == EQ_LOWPASS) name_ = "L";
    if (band_.valid()) {
        // Checked before anything is stored, so the record's type byte never receives a crossover
        // kind.
        if (!IsBandType(type)) return;
        type_ = type;
        band_.Set(eqb::kType, static_cast<std::uint8_t>(type));
        Recompute();
        return;
    }
    // Only stored here; it takes effect at the next Recompute, for a crossover normally the one in
    // AttachCrossover.
    type_ = type;
}

void EqFilter::SetFreqIndex(int i) {
    // Clamped before both uses, so the cached frequency and the record name the same table step.
    i = std::clamp(i, 0, kMaxFreqIndex);
    freqHz_ = IndexToFreq(i);
    if (band_.valid()) band_.SetU16(eqb::kFreq, static_cast<std::uint16_t>(i));
    Recompute();
}

void EqFilter::SetCrossoverFreqIndex(int i) {
    i = std::clamp(i, 0, kMaxFreqIndex);
    freqHz_ = IndexToFreq(i);
    if (crossover_.valid()) crossover_.SetU16(xo::kFreq, static_cast<std::uint16_t>(i));
    Recompute();
}

void EqFilter::StoreGainRaw(int raw) {
    // The limit is the byte's range, not the +12 dB that dragging stops at. Without it the cast
    // would wrap: 260 would be stored as 4, a deep cut instead of a boost.
    raw = std::clamp(raw, 0, 255);
    gainDb_ = RawToDb(raw);
    if (band_.valid()) band_.Set(eqb::kGain, static_cast<std::uint8_t>(raw));
}

void EqFilter::SetGainRaw(int raw) {
    StoreGainRaw(raw);
    Recompute();
}

void EqFilter::StoreQIndex(int i) {
    i = std::clamp(i, 0, kMaxQIndex);
    qValue_ = IndexToQ(i);
    if (band_.valid()) band_.Set(eqb::kQ, static_cast<std::uint8_t>(i));
}

void EqFilter::SetQIndex(int i) {
    StoreQIndex(i);
    Recompute();
}

void EqFilter::SetSlope(int s) {
    // Limited to what the byte holds, not to the known slopes; Recompute decides whether the slope
    // can be drawn.
    s = std::clamp(s, 0, 255);
    slope_ = s;
    if (crossover_.valid()) crossover_.Set(xo::kSlope, static_cast<std::uint8_t>(s));
    Recompute();
}

void EqFilter::SetNumber(int n) {
    number_ = n;
    name_ = std::to_string(n);
}

void EqFilter::SetRect(const Rect& plot) {
    // The size must be in place before Recompute, because PlaceHandle and PlaceLabel work from it.
    // A rectangle with negative extent counts as empty.
    graphWidth_ = std::max(plot.Width(), 0);
    graphHeight_ = std::max(plot.Height(), 0);
    // The x coordinates depend on the plot size alone, so this is the one place that marks them
    // stale; Curve rebuilds them when next asked.
    curveXCurrent_ = false;
    Recompute();
}

// ---- Getters -------------------------------------------------------------------

int EqFilter::GetFreqIndex() const {
    if (band_.valid()) return band_.GetU16(eqb::kFreq);
    if (crossover_.valid()) return crossover_.GetU16(xo::kFreq);
    return 0;
}

int EqFilter::GetGainRaw() const {
    // The 0 for a filter without a band is also the raw value of -24 dB, so test IsBand where the
    // difference matters.
    return band_.valid() ? band_.Get(eqb::kGain) : 0;
}

int EqFilter::GetQIndex() const {
    return band_.valid() ? band_.Get(eqb::kQ) : 0;
}

bool EqFilter::IsHighPassSide() const {
    // A bound crossover answers from its record's side; type_ decides only while none is bound.
    return crossover_.valid() ? crossover_.Get(xo::kSide) == 0 : type_ == EQ_HIGHPASS;
}

// The returned reference is to label_, which the next call overwrites. The call also changes
// qValue_, so it is not a pure getter.
const std::string& EqFilter::GetLabel() {
    char text[96];
    if (IsCrossoverType(type_)) {
        qValue_ = 0.4;
        const char* format = GetFreqIndex() < 82 ? "%.1fHz " : "%.0fHz ";
        std::snprintf(text, sizeof text, format, freqHz_);
        label_ = text;
        return label_;
    }
    if (type_ != EQ_BYPASS && band_.valid()) qValue_ = IndexToQ(band_.Get(eqb::kQ));
    // data() may go to %s because these views cover whole string literals, which end in a null
    // character.
    const char* prefix = IsBandType(type_)
                             ? kEqBandCaptionText[static_cast<std::size_t>(type_)].data()
                             : kEqBandCaptionText[EQ_BYPASS].data();
    const char* freqFormat = freqHz_ >= 101.0 ? "%.0f" : "%.1f";
    const char* qFormat = (type_ == EQ_LOWSHELF || type_ == EQ_HIGHSHELF) ? "%.3f" : "%.2f";
    char freq[32];
    char q[32];
    std::snprintf(freq, sizeof freq, freqFormat, freqHz_);
    std::snprintf(q, sizeof q, qFormat, qValue_);
    // The gain comes from the record, not from gainDb_, so after a drag to 3.07 dB the caption
    // reads 3.0dB, the step actually stored.
    std::snprintf(text, sizeof text, "%s  %sHz %sQ %.1fdB", prefix, freq, q, RawToDb(GetGainRaw()));
    label_ = text;
    return label_;
}

// ---- Response ------------------------------------------------------------------

void EqFilter::Recompute() {
    // Starts out flat, so an unbound filter, a bypassed band and a bypass or unknown slope all
    // need no branch of their own.
    ResponseInputs in;
    in.type = type_;
    if (band_.valid() && (type_ == EQ_PEAK || type_ == EQ_LOWSHELF || type_ == EQ_HIGHSHELF)) {
        in.shape = Shape::Band;
        in.freqIndex = band_.GetU16(eqb::kFreq);
        in.gainRaw = band_.Get(eqb::kGain);
        in.qIndex = band_.Get(eqb::kQ);
    } else if (crossover_.valid() && IsCrossoverType(type_) && IsCrossoverSlope(slope_) &&
               slope_ != SLOPE_BYPASS) {
        in.shape = Shape::Crossover;
        in.freqIndex = crossover_.GetU16(xo::kFreq);
        in.slope = slope_;
        // The response follows the record's side while the handle and label follow type_, so the
        // two have to agree for the drawing to match.
        in.highPass = crossover_.Get(xo::kSide) == 0;
    }
    // The record's values are copied so that arrays computed later describe this moment, even if
    // the record's bytes have changed since. The caches must be dropped along with it, or they
    // would still describe the old inputs.
    inputs_ = in;
    Invalidate();
    // The handle goes first, since PlaceLabel positions the caption relative to handleRect_.
    PlaceHandle();
    PlaceLabel();
}

// Only the flags are cleared: the storage stays allocated, which keeps references handed out
// earlier valid. The curve's x coordinates are left alone because they do not depend on the
// record.
void EqFilter::Invalidate() {
    response_.current = false;
    responseDb_.current = false;
    curve_.current = false;
}

const std::array<std::complex<double>, kGridPoints>& EqFilter::Response() const {
    auto& response = response_.Storage();
    if (!response_.current) {
        if (inputs_.shape == Shape::Band)
            ComputeBandComplex(response);
        else
            response.fill({1.0, 0.0});
        response_.current = true;
    }
    return response;
}

const std::array<double, kGridPoints>& EqFilter::ResponseDb() const {
    auto& dB = responseDb_.Storage();
    if (!responseDb_.current) {
        if (inputs_.shape == Shape::Band)
            ComputeBandDb(dB);
        else if (inputs_.shape == Shape::Crossover)
            ComputeCrossoverDb(dB);
        else
            dB.fill(0.0);
        responseDb_.current = true;
    }
    return dB;
}

const std::array<Point, EqFilter::kCurvePoints>& EqFilter::Curve() const {
    auto& curve = curve_.Storage();
    // Two separate flags: a changed value redoes only the y coordinates, while a new plot size
    // redoes x and the end points as well.
    if (!curveXCurrent_) {
        UpdateCurveX(curve);
        curveXCurrent_ = true;
    }
    if (!curve_.current) {
        // Brings the dB array up to date first, so asking for the curve alone is enough.
        const auto& dB = ResponseDb();
        // Pixels per dB over the 36 dB from +12 to -24. With a height of 360 that is 10, so 0 dB
        // lands at 120 + 10 = 130.
        const double scale = graphHeight_ / 36.0;
        for (std::size_t k = 0; k < kGridPoints; ++k)
            curve[k + 1].y = Truncate(scale * (12.0 - dB[k])) + kPlotTop;
        curve_.current = true;
    }
    return curve;
}

// The band responses are written in the terms of dsp/ResponseTerms.h.
void EqFilter::ComputeBandDb(std::array<double, kGridPoints>& dB) const {
    const GridTrig& g = Grid();
    // These terms depend only on the band's settings, so they are worked out once and the loop is
    // left with plain arithmetic per grid point.
    const BandTerms t =
        BandTermsOf(inputs_.type, inputs_.freqIndex, inputs_.gainRaw, inputs_.qIndex);
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double u = t.sigma - g.phi[k];
        const double v = t.sigma + g.phi[k] * t.oneMinus2Sigma;
        const double nr = t.nu * u + t.nv * v;
        const double ni = t.nIm * g.sc[k];
        const double dr = t.du * u + t.dv * v;
        const double di = t.dIm * g.sc[k];
        // Squared magnitude of the denominator; with the numerator's below, the ratio is |H|^2,
        // hence 10 log10 rather than 20.
        const double den = dr * dr + di * di;
        // Divided, not multiplied by 1 / den: a flat band must give exactly 1.
        dB[k] = kDbPerLn * std::log((nr * nr + ni * ni) / den);
    }
}

void EqFilter::ComputeBandComplex(std::array<std::complex<double>, kGridPoints>& response) const {
    const GridTrig& g = Grid();
    const BandTerms t =
        BandTermsOf(inputs_.type, inputs_.freqIndex, inputs_.gainRaw, inputs_.qIndex);
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double u = t.sigma - g.phi[k];
        const double v = t.sigma + g.phi[k] * t.oneMinus2Sigma;
        const double nr = t.nu * u + t.nv * v;
        const double ni = t.nIm * g.sc[k];
        const double dr = t.du * u + t.dv * v;
        const double di = t.dIm * g.sc[k];
        // N / D is computed as N times the conjugate of D over |D|^2. The reciprocal serves both
        // parts.
        const double inv = 1.0 / (dr * dr + di * di);
        response[k] = {(nr * dr + ni * di) * inv, (ni * dr - nr * di) * inv};
    }
}

// Each second-order section (cookbook high-pass / low-pass, a = sin w0 / 2Q):
//   |H_hp|^2 = ((1 - sigma) phi)^2 / ((sigma - phi)^2 + a^2 psi)
//   |H_lp|^2 = (sigma (1 - phi))^2 / ((sigma - phi)^2 + a^2 psi)
// The pre-warped first-order section, t = tan(w0 / 2):
//   |H_hp|^2 = phi / (t^2 (1 - phi) + phi),  |H_lp|^2 = t^2 (1 - phi) / (t^2 (1 - phi) + phi)
// The sections multiply in |H|^2, so one logarithm per point gives their dB sum.
void EqFilter::ComputeCrossoverDb(std::array<double, kGridPoints>& dB) const {
    // The index needs no check here because Recompute selects Shape::Crossover only for slopes
    // that IsCrossoverSlope accepts.
    const CrossoverSections& sections = kSectionQ[static_cast<std::size_t>(inputs_.slope)];
    const GridTrig& g = Grid();
    const double f = IndexToFreq(inputs_.freqIndex);
    const bool highPass = inputs_.highPass;
    const Design d = DesignAt(f);
    const double sigma = d.sigma;
    // Holds one squared a per second-order section; there is room for three, so a slope with more
    // sections needs a larger array.
    std::array<double, 3> alpha2{};
    for (std::size_t i = 0; i < sections.count; ++i) {
        const double a = d.sinW0 / (2.0 * sections.q[i]);
        alpha2[i] = a * a;
    }
    // pi f / kSampleRate is half of w0, the angle the first-order formula takes the tangent of.
    const double t = std::tan(std::numbers::pi * f / kSampleRate);
    const double t2 = t * t;
    const std::size_t count = sections.count;
    const bool firstOrder = sections.firstOrder;
    const double oneMinusSigma = 1.0 - sigma;

    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double phi = g.phi[k];
        const double cphi = g.cphi[k];
        double num = 1.0;
        double den = 1.0;
        if (count > 0) {
            // The numerator is the same for each section, as they share one corner frequency; only
            // the Q, through alpha2, tells them apart.
            const double root = highPass ? oneMinusSigma * phi : sigma * cphi;
            const double n2 = root * root;
            const double u = sigma - phi;
            const double u2 = u * u;
            for (std::size_t i = 0; i < count; ++i) {
                num *= n2;
                den *= u2 + alpha2[i] * g.psi[k];
            }
        }
        if (firstOrder) {
            // At the corner phi equals sigma and low comes to the same value, so the ratio is 1/2,
            // or -3.01 dB, for either side.
            const double low = t2 * cphi;
            num *= highPass ? phi : low;
            den *= low + phi;
        }
        dB[k] = kDbPerLn * std::log(num / den);
    }
}

// ---- Geometry ------------------------------------------------------------------

int EqFilter::Truncate(double v) {
    // Responses reach a few hundred dB down; only a broken value could leave
    // int's range, and that must not become undefined behaviour.
    if (!(v == v)) return 0;
    // The bound stays well inside int, leaving room for the plot offsets callers add. NaN has to
    // be caught before this, because std::clamp would let it through.
    return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

int EqFilter::PlotX(double hz) const {
    return FreqToX(hz, graphWidth_);
}

double EqFilter::PlotY(double dB) const {
    return GainToY(dB, graphHeight_);
}

void EqFilter::UpdateCurveX(std::array<Point, kCurvePoints>& curve) const {
    // The polygon starts and ends on the 0 dB line, so its fill lies between that line and the
    // response. This y depends on the height, which is why the end points are redone together with
    // x.
    const int zeroY = Truncate(PlotY(0.0)) + kPlotTop;
    const int rightX = graphWidth_ + kPlotLeft;
    curve[0] = {kPlotLeft, zeroY};
    curve[kCurvePoints - 1] = {rightX, zeroY};
    for (std::size_t k = 0; k < kGridPoints; ++k)
        curve[k + 1].x = std::min(FreqToX(kGridFreq[k], graphWidth_) + kPlotLeft, rightX);
}

void EqFilter::PlaceHandle() {
    const int w = graphWidth_;
    const int h = graphHeight_;
    // Half the handle may hang over the left edge, so its centre can reach the edge itself.
    int hx = std::max(PlotX(freqHz_) - kHandleSize / 2, -kHandleSize / 2);
    int hy = 0;
    if (IsCrossoverType(type_)) {
        if (hx + kHandleSize > w + kHandleSize / 2) hx = w - kHandleSize / 2;
        // This is the handle's top, not its centre: it hangs from the +2 dB line for a high-pass
        // and from the 0 dB line for a low-pass.
        hy = Truncate(PlotY(type_ == EQ_HIGHPASS ? 2.0 : 0.0));
    } else {
        // Unlike a crossover's handle, a band's stays wholly inside the right edge.
        if (hx + kHandleSize > w) hx = w - kHandleSize;
        // Uses the unquantised gainDb_, so the handle follows the pointer between 0.2 dB steps. At
        // a height of 360, +12 dB would put the top at -8 and is held at 0; -24 dB would give 352
        // and is held at 344.
        hy = std::max(Truncate(PlotY(gainDb_)) - kHandleSize / 2, 0);
        if (hy + kHandleSize >= h) hy = h - kHandleSize;
    }
    handleRect_ = {hx + kPlotLeft, hy + kPlotTop, hx + kPlotLeft + kHandleSize,
                   hy + kPlotTop + kHandleSize};
}

void EqFilter::PlaceLabel() {
    const Rect& hr = handleRect_;
    const int rightEdge = graphWidth_ + kPlotLeft;
    Rect r;
    if (IsCrossoverType(type_)) {
        const bool hp = type_ == EQ_HIGHPASS;
        r.top = hp ? hr.top + 15 : hr.top - 15;
        r.bottom = hr.bottom + (hp ? 25 : 20);
        r.left = hr.left;
        r.right = hr.right + 50;
        if (r.right > rightEdge) {
            // Together with the right edge at W + 35 this keeps the width of 66 that the label has
            // elsewhere (16 + 50).
            r.left = graphWidth_ - 31;
            r.right = rightEdge;
        }
    } else {
        r.left = hr.left - 100;
        r.right = hr.right + 100;
        if (r.right > rightEdge) {
            // At either edge the label is 200 wide, against 216 in the open.
            r.left = graphWidth_ - 165;
            r.right = rightEdge;
        } else if (r.left < kPlotLeft) {
            r.left = kPlotLeft;
            r.right = kPlotLeft + 200;
        }
        // Raw 120 is 0 dB: boosts, flat bands and bypassed ones get the caption below the handle,
        // cuts get it above, on the side away from the curve.
        if (type_ == EQ_BYPASS || GetGainRaw() >= 120) {
            r.top = hr.top + 35;
            r.bottom = hr.bottom + 85;
        } else {
            r.top = hr.top - 50;
            r.bottom = hr.top + 50;
        }
    }
    labelRect_ = r;
}

// ---- Drag operations -------------------------------------------------------------

void EqFilter::BeginDrag(Point p) {
    // Keeping this offset stops the handle from jumping under the pointer: grabbing at (203, 98) a
    // handle centred on (200, 100) stores (3, -2), which later moves subtract.
    dragOffset_ = p - handleRect_.Centre();
}

void EqFilter::SaveQForDrag() {
    qAtDragStart_ = GetQIndex();
}

bool EqFilter::DragBand(Point p) {
    if (!band_.valid() || !IsBandType(type_)) return false;
    if (graphWidth_ <= 0 || graphHeight_ <= 0) return false;
    // The pointer has not left the grab point. Converting the pixel back would round the frequency
    // and gain to what that pixel stands for, so a mere click would alter the band.
    if (p == handleRect_.Centre() + dragOffset_) return true;
    const Point t = p - dragOffset_;
    int px = t.x - kPlotLeft;
    int py = t.y - kPlotTop;
    if (px < 1) px = 0;
    if (px >= graphWidth_) px = graphWidth_;
    if (py < 1) py = 0;
    if (py >= graphHeight_) py = graphHeight_;

    double freq = XToFreq(px, graphWidth_);
    double gain = YToGain(py, graphHeight_);
    const double lowest = gainLimit12_ ? -12.0 : -24.0;
    // Keeps the raw value within 0..180, which DbToRaw and the byte below rely on.
    gain = std::clamp(gain, lowest, 12.0);
    freq = std::clamp(freq, kMinFreq, kMaxFreq);

    const int index = FreqToIndex(freq);
    band_.SetU16(eqb::kFreq, static_cast<std::uint16_t>(index));
    freqHz_ = IndexToFreq(index);
    gainDb_ = gain;
    const int raw = DbToRaw(gain);
    band_.Set(eqb::kGain, static_cast<std::uint8_t>(raw));
    // The record already holds the new values here, but the handle, label and response inputs are
    // still the previous ones until Recompute runs.
    if (notifyControl_) notifyControl_->FilterDragged(raw);
    Recompute();
    return true;
}

bool EqFilter::DragQ(Point p) {
    if (!band_.valid() || !IsBandType(type_)) return false;
    // Counted from the Q saved by SaveQForDrag, not from the last move, so steps do not pile up.
    // From index 30, 47 pixels right gives 34 and 47 left gives 26; less than 10 either way
    // changes nothing. The handle's x does not depend on Q, so the reference stays put.
    const int index = qAtDragStart_ + (p.x - handleRect_.Centre().x) / 10;
    SetQIndex(std::clamp(index, 0, kMaxQIndex));
    return true;
}

bool EqFilter::DragCrossover(Point p) {
    if (!crossover_.valid() || !IsCrossoverType(type_)) return false;
    if (graphWidth_ <= 0) return false;
    const Point t = p - dragOffset_;
    int px = t.x - kPlotLeft;
    if (px <= 0 && type_ == EQ_HIGHPASS) {
        // Pulled to the left edge: the high-pass goes to its lowest step and is
        // drawn flat until something recomputes it.
        crossover_.SetU16(xo::kFreq, 0);
        freqHz_ = IndexToFreq(0);
        // Set directly because Recompute would derive the crossover shape from the slope again;
        // the caches, handle and label therefore have to be refreshed by hand.
        inputs_.shape = Shape::Flat;
        Invalidate();
        PlaceHandle();
        PlaceLabel();
    } else {
        px = std::clamp(px, 0, graphWidth_);
        // The plot spans 10 Hz to 30 kHz, wider than the frequency table, so clamping the pixel is
        // not enough.
        const double f = std::clamp(XToFreq(px, graphWidth_), IndexToFreq(minFreqIndex_),
                                    IndexToFreq(maxFreqIndex_));
        const int index = FreqToIndex(f);
        crossover_.SetU16(xo::kFreq, static_cast<std::uint16_t>(index));
        freqHz_ = IndexToFreq(index);
        Recompute();
    }
    // Read back from the record, so both branches report the index they stored.
    if (notifyControl_) notifyControl_->FilterDragged(GetFreqIndex());
    return true;
}

}  // namespace orv
