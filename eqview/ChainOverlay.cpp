// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/ChainOverlay.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "dsp/Geometry.h"
#include "dsp/GridFrequencies.h"
#include "eqview/SessionMeasurements.h"
#include "eqview/ThickLine.h"
#include "image/ParameterImage.h"
#include "measure/MeasuredComplex.h"

namespace orv {
namespace {

// Points far outside the plot are kept within a range the rasteriser
// handles exactly; the plot clips them.
constexpr double kLimit = 1.0e5;
// The group delay scale is fitted to the curve between 20 Hz and 20 kHz.
constexpr std::size_t k20Hz = 36;
constexpr std::size_t k20kHz = 394;
// Must stay in ascending order: FitDelay takes the first step that fits, which is then the finest
// one.
constexpr std::array<double, 14> kDelaySteps = {0.1, 0.2, 0.5, 1,   2,   5,    10,
                                                20,  50,  100, 200, 500, 1000, 2000};

struct UiName {
    const char* chinese;
    const char* english;
};
// Indexed by output channel, so the order must match the bits of sumOutputs_ (bit 0 is the first
// entry).
constexpr std::array<UiName, ChainOverlay::kOutputs> kOutputNames = {{
    {"主左", "Main L"},
    {"主右", "Main R"},
    {"中置", "Center"},
    {"超低", "SUB"},
    {"后左", "Rear L"},
    {"后右", "Rear R"},
    {"环绕左", "Surround L"},
    {"环绕右", "Surround R"},
}};

QString Text(const UiName& name, bool chinese) {
    return chinese ? QString::fromUtf8(name.chinese) : QString::fromUtf8(name.english);
}

QFont LegendFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    return font;
}

// Logarithmic axis with 10 Hz at the left edge and 30 kHz at the right; 1 kHz lands at (3 - 1) /
// (4.477 - 1), about 57.5 % of the width.
double X(const Rect& plot, std::size_t k) {
    return (std::log10(kGridFreq[k]) - 1.0) * plot.Width() / (std::log10(30000.0) - 1.0) +
           plot.left;
}

// The plot's height spans 36 dB, from +12 at the top to -24 at the bottom, so 0 dB lies a third of
// the way down. Values beyond that range give points outside the plot, which the clip cuts off.
double DbY(const Rect& plot, double dB) {
    return plot.top + plot.Height() / 36.0 * (12.0 - dB);
}

// The group delay scale: bottom and step (four steps high).
struct DelayScale {
    double bottom;
    double step;
};

// Picks the finest step whose four divisions cover the curve. The range starts as 0 to 1 ms, so
// zero is part of it and a flat curve gets 0 to 2 ms rather than a magnified ripple. For a curve
// from -0.3 to 3.2 ms, step 1 reaches only from -1 to 3, so step 2 is taken, with the scale
// running from -2 to 6.
DelayScale FitDelay(const ChainResponse& r) {
    double lo = 0.0, hi = 1.0;
    for (std::size_t k = k20Hz; k <= k20kHz; ++k) {
        const double v = r.GroupDelayMs(k);
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (double step : kDelaySteps) {
        // Rounding down to a multiple of the step keeps the labels round and puts one of them at 0
        // ms.
        const double bottom = std::floor(lo / step) * step;
        if (bottom + 4 * step >= hi) return {bottom, step};
    }
    // Even the largest step is too small: the scale keeps the lowest values in view and the
    // highest run off the top.
    const double step = kDelaySteps.back();
    return {std::floor(lo / step) * step, step};
}

// One decimal is enough because the scale's values are multiples of at least 0.1. The tolerance
// absorbs rounding from the label arithmetic, so 2 reads "2 ms" and 1.5 reads "1.5 ms".
QString DelayText(double ms) {
    const bool whole = std::abs(ms - std::round(ms)) < 1e-9;
    return QString::number(ms, 'f', whole ? 0 : 1) + QStringLiteral(" ms");
}

}  // namespace

// Both callbacks are asked anew at each drawing, so a change of channel or language needs no call
// here. Either may be empty: DrawOver then uses channel 0 and English.
ChainOverlay::ChainOverlay(const ParameterImage& image, std::function<int()> channel,
                           std::function<bool()> chinese)
    : image_(image), channel_(std::move(channel)), chinese_(std::move(chinese)) {
    // A line has at most one point per display frequency, so DrawLine need not grow the buffer
    // while painting.
    line_.reserve(kGridPoints);
    legendText_.setTextFormat(Qt::PlainText);
}

// Switching the chain off also clears the input, because ComputeSum and the legend read from_
// without looking at chainOn_.
void ChainOverlay::SetChain(bool on, ChainInput from) {
    chainOn_ = on;
    from_ = on ? from : ChainInput::None;
}

// Bit n of sumOutputs_ stands for output n. A single output is no sum, so it leaves the ordinary
// view of the current channel in place.
bool ChainOverlay::SumShown() const {
    return std::popcount(sumOutputs_) >= 2;
}

// A plain magnitude view with neither chain nor sum leaves nothing to add, and DrawOver returns
// without painting.
bool ChainOverlay::Active() const {
    return SumShown() || chainOn_ || view_ != ResponseView::Magnitude;
}

QString ChainOverlay::OutputName(int channel, bool chinese) {
    if (channel < 0 || channel >= kOutputs) return {};
    return Text(kOutputNames[static_cast<std::size_t>(channel)], chinese);
}

QString ChainOverlay::InputName(ChainInput input, bool chinese) {
    switch (input) {
        case ChainInput::MusicA:
            return chinese ? QStringLiteral("音乐A") : QStringLiteral("Music A");
        case ChainInput::MusicB:
            return chinese ? QStringLiteral("音乐B") : QStringLiteral("Music B");
        case ChainInput::MicA:
            return chinese ? QStringLiteral("话筒A") : QStringLiteral("Mic A");
        case ChainInput::MicB:
            return chinese ? QStringLiteral("话筒B") : QStringLiteral("Mic B");
        case ChainInput::None:
            break;
    }
    return {};
}

// Fills shown_ for the channel, either with its chain or with its own filters alone. chain_ is a
// work buffer shared with ComputeSum and holds nothing between calls that a later one relies on.
// The legend reads shown_.silent, so this has to run before MakeLegend.
void ChainOverlay::ComputeShown(int channel) {
    if (chainOn_)
        ReadOutputChain(image_, channel, from_, chain_);
    else
        ReadOutputFilters(image_, channel, chain_);
    calculator_.Compute(chain_, shown_);
}

// Must be called when an output's measurements change, or ComputeSum goes on multiplying by the
// kept response. It only marks that response as stale; the next sum that includes the output
// rebuilds it. Kinds that are not outputs are ignored, as they take no part in the sum.
void ChainOverlay::MeasurementsChanged(CurveKind kind) {
    if (IsOutputKind(kind)) measuredKept_[static_cast<std::size_t>(OutputChannelOf(kind))] = false;
}

// Computes the chain of each chosen output, multiplies it by the output's measurement where there
// is one, and adds the results into sum_. It also notes which outputs were measured and which of
// those lack phase, for the legend.
void ChainOverlay::ComputeSum() {
    // Sized before the loop, since chains collects pointers to the elements and a later growth
    // would leave them dangling.
    summed_.resize(kOutputs);
    measuredOutputs_ = 0;
    withoutPhase_ = 0;
    std::array<const ChainResponse*, kOutputs> chains{};
    std::size_t n = 0;
    for (int ch = 0; ch < kOutputs; ++ch) {
        if (!(sumOutputs_ & (1u << ch))) continue;
        ReadOutputChain(image_, ch, from_, chain_);
        ChainResponse& r = summed_[static_cast<std::size_t>(ch)];
        calculator_.Compute(chain_, r);
        // A measurement loaded for the output: what it plays at the seat is
        // its speaker as measured times its chain.
        const CurveMeasurements* m = SessionMeasurements::Instance().For(OutputKind(ch));
        // The level needs no target: a curve whose target or alignment
        // failed still holds the measurement, unshifted.
        if (m && !m->list.empty() && m->list.front().curve.measuredDb.size() == kGridPoints) {
            // Only the first measurement in the output's list counts; the others do not enter the
            // sum.
            const LoadedMeasurement& first = m->list.front();
            const auto c = static_cast<std::size_t>(ch);
            // Kept until the output's measurements change: a long export
            // costs its unwrapping once, not at every drag step.
            if (!measuredKept_[c]) {
                // Sampled at the display frequencies, so that its points line up with those of the
                // chain response it multiplies.
                measured_[c] = MeasuredComplex(first.measurement, first.curve, kGridFreq);
                measuredKept_[c] = true;
            }
            MultiplyByMeasured(measured_[c], r);
            measuredOutputs_ = static_cast<std::uint8_t>(measuredOutputs_ | (1u << ch));
            if (!first.measurement.HasPhase())
                withoutPhase_ = static_cast<std::uint8_t>(withoutPhase_ | (1u << ch));
        }
        chains[n++] = &r;
    }
    // The pointers are packed at the front, in channel order whatever gaps the mask has; only
    // those n are passed, as the rest are null.
    SumChains(std::span(chains.data(), n), sum_);
}

// Describes what was computed last: it reads measuredOutputs_, withoutPhase_ and shown_.silent, so
// ComputeSum or ComputeShown must have run for the same state.
QString ChainOverlay::MakeLegend(int channel, bool chinese) const {
    const QString leftOut =
        chinese ? QStringLiteral("(不含动态EQ)") : QStringLiteral("(dynamic EQ left out)");
    const QString fromText =
        from_ == ChainInput::None
            ? QString()
            : (chinese ? QStringLiteral(" (从%1起)").arg(InputName(from_, true))
                       : QStringLiteral(" from %1").arg(InputName(from_, false)));
    if (SumShown()) {
        QStringList names;
        for (int ch = 0; ch < kOutputs; ++ch)
            if (sumOutputs_ & (1u << ch)) names << OutputName(ch, chinese);
        const QString joined = names.join(QStringLiteral(" + "));
        const auto namesOf = [&](std::uint8_t outputs) {
            QStringList list;
            for (int ch = 0; ch < kOutputs; ++ch)
                if (outputs & (1u << ch)) list << OutputName(ch, chinese);
            return list.join(QStringLiteral(", "));
        };
        QString measured;
        if (measuredOutputs_) {
            measured =
                chinese ? QStringLiteral(", 测量 × 链路: %1").arg(namesOf(measuredOutputs_))
                        : QStringLiteral(", measured x chain: %1").arg(namesOf(measuredOutputs_));
            if (withoutPhase_)
                measured += chinese
                                ? QStringLiteral(" (%1 无相位)").arg(namesOf(withoutPhase_))
                                : QStringLiteral(" (%1 without phase)").arg(namesOf(withoutPhase_));
        }
        // %4 stands before %3 so that the measured outputs come ahead of the closing note: "Main L
        // + SUB: sum at the seat (yellow), in phase (blue), measured x chain: SUB (dynamic EQ left
        // out)". Without measurements %4 is empty and brings no comma.
        return chinese ? QStringLiteral("%1%2: 座位处叠加 (黄), 同相叠加 (蓝)%4 %3")
                             .arg(joined, fromText, leftOut, measured)
                       : QStringLiteral("%1%2: sum at the seat (yellow), in phase (blue)%4 %3")
                             .arg(joined, fromText, leftOut, measured);
    }
    const QString out = OutputName(channel, chinese);
    QString what;
    if (chainOn_) {
        what = chinese ? QStringLiteral("%1%2 的链路").arg(out, fromText)
                       : QStringLiteral("Chain of %1%2").arg(out, fromText);
    } else {
        what =
            chinese ? QStringLiteral("%1 的曲线").arg(out) : QStringLiteral("Curve of %1").arg(out);
    }
    QString view;
    switch (view_) {
        case ResponseView::Phase:
            view = chinese ? QStringLiteral(": 相位") : QStringLiteral(": phase");
            break;
        case ResponseView::GroupDelay:
            view = chinese ? QStringLiteral(": 群延时") : QStringLiteral(": group delay");
            break;
        case ResponseView::Magnitude:
            break;
    }
    QString silent;
    if (shown_.silent)
        silent = chinese ? QStringLiteral(" — 无输出 (静音或电平为0)")
                         : QStringLiteral(" — plays nothing (muted or mix level 0)");
    // The dynamic EQ note belongs to the chain only. An example is "Chain of SUB from Mic A: phase
    // (dynamic EQ left out)".
    return what + view + QStringLiteral(" ") + (chainOn_ ? leftOut : QString()) + silent;
}

// Draws y(k), a height in painter coordinates, as one or more separate runs. Points gather in
// line_ until a value that is not finite, a phase wrap or the end of the grid flushes them, so
// gaps stay open instead of being bridged by a straight line.
void ChainOverlay::DrawLine(QPainter& painter, const Rect& plot,
                            const std::function<double(std::size_t)>& y, const QColor& colour,
                            bool thick, bool wrap) {
    line_.clear();
    // NaN means there is no previous point, which keeps the wrap test from comparing across a gap.
    double before = std::nan("");
    const auto flush = [&] {
        // A single point makes no line; it is dropped, but the buffer is still cleared for the
        // next run.
        if (line_.size() < 2) {
        } else if (thick) {
            FillThickLine(painter, line_, 2.0, colour, outline_);
        } else {
            // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
            painter.setPen(QPen(colour, 0));
            painter.drawPolyline(line_.data(), static_cast<int>(line_.size()));
        }
        line_.clear();
    };
    // In a plot 360 high, a step from +179 to -179 degrees moves from 1 to 359 below the top; 358
    // exceeds 180, so the run ends there.
    const double halfHeight = plot.Height() / 2.0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        const double v = y(k);
        if (!std::isfinite(v)) {
            flush();
            before = std::nan("");
            continue;
        }
        // A wrapped phase jumps a whole plot height: the line breaks there.
        if (wrap && std::isfinite(before) && std::abs(v - before) > halfHeight) flush();
        line_.emplace_back(X(plot, k), std::clamp(v, -kLimit, kLimit));
        // Kept unclamped, so the wrap test compares the true heights.
        before = v;
    }
    flush();
}

void ChainOverlay::DrawScale(QPainter& painter, const Rect& plot,
                             const std::vector<QString>& labels, const QColor& colour) {
    // labels[0] at the top, then one every quarter of the plot.
    painter.setFont(LegendFont());
    painter.setPen(colour);
    const QFontMetricsF metrics(painter.font());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Five labels therefore reach from the top edge to the bottom edge, at 0, 90, 180, 270 and
        // 360 in a plot 360 high.
        const double y = plot.top + plot.Height() * static_cast<double>(i) / 4.0;
        const double w = metrics.horizontalAdvance(labels[i]);
        // Centred on its height, but pushed inward at the ends so that the first and last labels
        // are not cut by the clip.
        const double top = std::clamp(y - metrics.height() / 2.0, double(plot.top + 1),
                                      double(plot.bottom - 1) - metrics.height());
        // On a dark backing: the curves pass under the scale.
        painter.fillRect(QRectF(plot.right - 7 - w, top, w + 5, metrics.height()), Qt::black);
        painter.drawText(QPointF(plot.right - 4 - w, top + metrics.ascent()), labels[i]);
    }
}

void ChainOverlay::DrawLegend(QPainter& painter, const Rect& plot) {
    // Laying out the text is repeated only when the legend changes, not at each repaint.
    if (legendText_.text() != legend_) {
        legendText_.setText(legend_);
        // The font must be the one painted with below: size() measures the layout prepared here,
        // and the backing is drawn to that size.
        legendText_.prepare(QTransform(), LegendFont());
    }
    painter.setFont(LegendFont());
    painter.setPen(QColor(0xD0D0D0));
    const QSizeF size = legendText_.size();
    painter.fillRect(
        QRectF(plot.left + 4, plot.bottom - 6 - size.height(), size.width() + 6, size.height() + 2),
        QColor(0, 0, 0, 170));
    painter.drawStaticText(QPointF(plot.left + 7, plot.bottom - 5 - size.height()), legendText_);
}

// Draws the overlay in a fixed order: compute, curves with their scale, then the legend, which
// depends on the computed results. The sum takes precedence over the chain and the phase or delay
// view. Past the early return, save and restore bracket everything, so the clip, font and pen do
// not leak to the caller.
void ChainOverlay::DrawOver(QPainter& painter, const Rect& plot) {
    if (!Active() || plot.Width() <= 0 || plot.Height() <= 0) return;
    const int channel = channel_ ? channel_() : 0;
    const bool chinese = chinese_ && chinese_();
    painter.save();
    // Curves and wide values may reach far beyond the plot; the clip keeps them off the
    // surroundings.
    painter.setClipRect(QRect(plot.left, plot.top, plot.Width(), plot.Height()));
    painter.setRenderHint(QPainter::Antialiasing);
    if (SumShown()) {
        ComputeSum();
        // The thin in-phase line goes first, so that the thick sum lies on top where the two
        // coincide.
        DrawLine(
            painter, plot, [&](std::size_t k) { return DbY(plot, sum_.InPhaseDb(k)); },
            QColor(kInPhaseColour), false, false);
        DrawLine(
            painter, plot, [&](std::size_t k) { return DbY(plot, sum_.Db(k)); }, QColor(kSumColour),
            true, false);
    } else {
        ComputeShown(channel);
        switch (view_) {
            case ResponseView::Magnitude:
                DrawLine(
                    painter, plot, [&](std::size_t k) { return DbY(plot, shown_.Db(k)); },
                    QColor(kChainColour), true, false);
                break;
            case ResponseView::Phase: {
                // Maps +180 degrees to the top edge, 0 to the middle and -180 to the bottom,
                // matching the five labels below.
                const auto y = [&](std::size_t k) {
                    return plot.top + plot.Height() * (180.0 - shown_.PhaseDeg(k)) / 360.0;
                };
                DrawLine(painter, plot, y, QColor(kPhaseColour), false, true);
                DrawScale(painter, plot,
                          {QStringLiteral("+180°"), QStringLiteral("+90°"), QStringLiteral("0°"),
                           QStringLiteral("-90°"), QStringLiteral("-180°")},
                          QColor(kPhaseColour));
                break;
            }
            case ResponseView::GroupDelay: {
                const DelayScale scale = FitDelay(shown_);
                // With a bottom of -2 ms and a step of 2 the top is 6, and 0 ms falls three
                // quarters of the way down.
                const double top = scale.bottom + 4 * scale.step;
                const auto y = [&](std::size_t k) {
                    return plot.top +
                           plot.Height() * (top - shown_.GroupDelayMs(k)) / (4 * scale.step);
                };
                DrawLine(painter, plot, y, QColor(kPhaseColour), false, false);
                std::vector<QString> labels;
                // From the top downwards, as DrawScale expects: 6, 4, 2, 0 and -2 ms for that
                // scale.
                for (int i = 0; i <= 4; ++i) labels.push_back(DelayText(top - i * scale.step));
                DrawScale(painter, plot, labels, QColor(kPhaseColour));
                break;
            }
        }
    }
    // Built only now because the text depends on the results computed above for this drawing.
    legend_ = MakeLegend(channel, chinese);
    DrawLegend(painter, plot);
    painter.restore();
}

}  // namespace orv
