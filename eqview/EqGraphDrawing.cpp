// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph draws: the kept layers, the plotting area, and the parts of
// it a drag step changed (PlotState, ChangedRegion).
#include <QFontMetricsF>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "controls/BitmapSlider.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphOverlay.h"
#include "eqview/SessionMeasurements.h"
#include "eqview/ThickLine.h"
#include "image/CurveModels.h"

namespace orv {
namespace {

// Frequency labels under the plotting area: the text starts `back` pixels
// left of the frequency's x.
struct FreqLabel {
    const char* text;
    double hz;
    int back;
};
constexpr FreqLabel kFreqLabels[] = {
    {"20", 20, 8},      {"50", 50, 8},      {"100", 100, 10},   {"200", 200, 10},
    {"500", 500, 10},   {"1K", 1000, 8},    {"2K", 2000, 8},    {"5K", 5000, 8},
    {"10K", 10000, 10}, {"20K", 20000, 15}, {"30K", 30000, 15},
};

constexpr int kBypassEm = 48;
constexpr int kGlowStrokes = 7;
// The curve is drawn in strips of this many columns, each from its own
// stretch of the outline: a repaint of a few columns draws only theirs, and
// a whole drawing of the curve is faster in strips than in one piece.
constexpr int kCurveStrip = 128;
// A drag step's changed area is found in bins of this many columns, each as
// high as the curves in it moved.
constexpr int kChangeBin = 64;
// and merged into at most this many rectangles.
constexpr std::size_t kChangeRects = 6;
constexpr double kCurveWidth = 2.0;
// Text and a 1-pixel pen may draw this far outside their rectangles.
constexpr int kTextMargin = 2;
// Curve points far outside the plot (a steep crossover reaches hundreds of dB
// down) are kept within a range the rasteriser handles exactly; the plot
// clips them anyway.
constexpr float kCurveLimit = 1.0e5f;

QColor Rgb(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

// A disabled graph reads as greyed, like the other disabled controls: its
// picture without colour and dimmed toward the black background, so the
// curve and the handles no longer look as if they could be dragged.
QImage Greyed(const QImage& picture) {
    QImage grey = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int v = 24 + qGray(line[x]) * 2 / 5;
            line[x] = qRgb(v, v, v);
        }
    }
    grey.setDevicePixelRatio(picture.devicePixelRatio());
    return grey;
}

// Equal to the last bit: Qt's own comparison of points is fuzzy.
bool Same(const QPointF& a, const QPointF& b) {
    return a.x() == b.x() && a.y() == b.y();
}

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// A rectangle outlined one pixel wide the way the classic rectangle call
// draws it: the outline covers left .. right-1 and top .. bottom-1, and the
// inside is filled when a fill colour is given. The edges are filled
// rectangles, so they cover whole logical pixels at any device-pixel ratio
// (a 1-pixel pen would straddle two of them on a dense screen).
void OutlineRect(QPainter& painter, const Rect& r, const QColor& edge,
                 std::optional<QColor> fill = std::nullopt) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (fill) painter.fillRect(ToQRect(r), *fill);
    painter.fillRect(r.left, r.top, r.Width(), 1, edge);
    painter.fillRect(r.left, r.bottom - 1, r.Width(), 1, edge);
    painter.fillRect(r.left, r.top, 1, r.Height(), edge);
    painter.fillRect(r.right - 1, r.top, 1, r.Height(), edge);
}

// Text whose top-left corner is at (x, y).
void TextAtTop(QPainter& painter, const QFontMetricsF& metrics, int x, int y, const QString& text) {
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

}  // namespace

// --- Drawing --------------------------------------------------------------

QFont EqGraph::GraphFont() const {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(12);
    return font;
}

void EqGraph::EnsureLayers() {
    const qreal ratio = devicePixelRatioF();
    const QSize size(clientRect_.Width(), clientRect_.Height());
    if (size == layerSize_ && ratio == layerRatio_) return;
    layerSize_ = size;
    layerRatio_ = ratio;
    names_.clear();
    drawn_.valid = false;
    if (size.isEmpty()) {
        axes_ = bypass_ = plot_ = QImage();
        return;
    }
    axes_ = QImage(size * ratio, QImage::Format_RGB32);
    axes_.setDevicePixelRatio(ratio);
    DrawAxes(axes_);

    const QSize plotSize(std::max(0, plotRect_.Width()), std::max(0, plotRect_.Height()));
    if (plotSize.isEmpty()) {
        bypass_ = plot_ = QImage();
        return;
    }
    plot_ = QImage(plotSize * ratio, QImage::Format_RGB32);
    plot_.setDevicePixelRatio(ratio);
    // The sign is drawn when a bypassed channel first needs it.
    bypass_ = QImage();
    bypassDrawn_ = false;
}

void EqGraph::DrawAxes(QImage& target) const {
    QPainter painter(&target);
    OutlineRect(painter, clientRect_, Rgb(kAxis), Rgb(kBackground));
    painter.setPen(Rgb(kAxis));

    const QFont font = GraphFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const int w = std::max(0, plotRect_.Width());
    const int h = std::max(0, plotRect_.Height());
    const int step = h / 12;
    const int top = clientRect_.top;
    TextAtTop(painter, metrics, 6, top + 5, QStringLiteral("+12"));
    TextAtTop(painter, metrics, 6, 2 * step + 3, QStringLiteral("+6"));
    TextAtTop(painter, metrics, 6, 4 * step + 3, QStringLiteral("0"));
    TextAtTop(painter, metrics, 6, 6 * step + 5, QStringLiteral("-6dB"));
    TextAtTop(painter, metrics, 6, 8 * step + 9, QStringLiteral("-12"));
    TextAtTop(painter, metrics, 6, 10 * step + 9, QStringLiteral("-18"));
    TextAtTop(painter, metrics, 6, h, QStringLiteral("-24"));

    const int y = plotRect_.bottom;
    TextAtTop(painter, metrics, 30, y, QStringLiteral("10"));
    for (const FreqLabel& label : kFreqLabels)
        TextAtTop(painter, metrics, FreqToX(label.hz, w) + kLeftMargin - label.back, y,
                  QString::fromLatin1(label.text));

    OutlineRect(painter, plotRect_, Rgb(kPlotFrame));
}

void EqGraph::DrawBypassSign() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(kBypassEm);
    font.setWeight(QFont::Normal);
    const QString text = QStringLiteral("EQ BYPASS");
    const QFontMetricsF metrics(font);
    // Centred on x = W / 2 with the top of the line at y = H / 3.
    const qreal x = plotRect_.Width() / 2 - metrics.horizontalAdvance(text) / 2;
    const qreal baseline = plotRect_.Height() / 3 + metrics.ascent();
    QPainterPath path;
    path.addText(QPointF(x, baseline), font, text);

    // Only the sign's own rectangle is kept (with room for the widest glow
    // stroke), so that blitting it costs little on a dense screen.
    const QRect plot = ToQRect(plotRect_);
    const int reach = (kGlowStrokes + 1) / 2 + 1;
    const QRect bounds =
        path.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach) & plot;
    bypassAt_ = bounds.topLeft();
    if (bounds.isEmpty()) {
        bypass_ = QImage();
        return;
    }
    bypass_ = QImage(bounds.size() * layerRatio_, QImage::Format_ARGB32_Premultiplied);
    bypass_.setDevicePixelRatio(layerRatio_);
    bypass_.fill(Qt::transparent);
    QPainter painter(&bypass_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());
    QColor glow = Rgb(kBypassGlow);
    glow.setAlpha(kBypassGlowAlpha);
    for (int width = 1; width <= kGlowStrokes; ++width)
        painter.strokePath(path, QPen(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Rgb(kBypassFill));
}

void EqGraph::Redraw(int highlight, bool clearSelection) {
    highlight_ = highlight;
    if (clearSelection) DropSelection();
    // Drawn at the next paint: the moves of a drag that come before it cost
    // one drawing of the last position.
    plotStale_ = true;
    drawn_.valid = false;
    nextAsked_ = false;
    update(ToQRect(plotRect_));
    AnnounceSummary();
}

void EqGraph::RedrawMoved() {
    // A page's highlight gives way to the band the mouse moves: a new shown
    // filter, drawn whole.
    if (highlight_ != -1 || !drawn_.valid) {
        Redraw(-1, false);
        return;
    }
    plotStale_ = true;
    TakePlotState(next_);
    nextAsked_ = true;
    update(ChangedRegion(next_, drawn_));
    AnnounceSummary();
}

const QImage& EqGraph::PlotImage() {
    EnsureLayers();
    if (plotStale_) RenderPlot();
    return plot_;
}

void EqGraph::RenderPlot() {
    EnsureLayers();
    if (plot_.isNull()) return;
    QPainter painter(&plot_);
    painter.translate(-plotRect_.left, -plotRect_.top);
    TakePlotState(imageState_);
    DrawPlot(painter, imageState_, QRegion(ToQRect(plotRect_)));
    plotStale_ = false;
}

std::string EqGraph::NameOf(int element) const {
    const int type = model_->GetAt(element)->GetType();
    return type == EQ_HIGHPASS  ? std::string("H")
           : type == EQ_LOWPASS ? std::string("L")
                                : std::to_string(element + 1);
}

QRect EqGraph::TextBounds(KeptBounds& kept, const QRect& rect, int flags,
                          const QString& text) const {
    if (kept.rect != rect || kept.flags != flags || kept.text != text) {
        kept.rect = rect;
        kept.flags = flags;
        kept.text = text;
        kept.bounds = QFontMetrics(GraphFont()).boundingRect(rect, flags, text);
    }
    return kept.bounds;
}

void EqGraph::TakePlotState(PlotState& state) {
    state.valid = true;
    state.model = model_;
    EqFilter* shown = ShownFilter();
    state.shown = shown;
    state.whole = std::any_of(overlays_.begin(), overlays_.end(),
                              [](const GraphOverlay* o) { return o->Draws(); }) ||
                  (model_ && kind_ && SessionMeasurements::Instance().Any(*kind_));
    state.curve.clear();
    state.polygon.clear();
    state.nameAt.clear();
    state.nameBounds.clear();
    state.shownBounds = QRect();
    state.shownName.clear();
    state.shownLabel.clear();
    if (!model_) return;

    model_->Combine();
    const auto& points = model_->CurvePoints();
    state.curve.resize(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const float y = std::isfinite(points[k].y)
                            ? std::clamp(points[k].y, -kCurveLimit, kCurveLimit)
                            : kCurveLimit;
        state.curve[k] = QPointF(points[k].x, y);
    }

    const int count = model_->GetSize();
    state.nameAt.resize(static_cast<std::size_t>(count));
    state.nameBounds.resize(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        const EqFilter* filter = model_->GetAt(i);
        const QSizeF size = NameText(i, NameOf(i)).size();
        const Rect& r = filter->HandleRect();
        qreal x;
        if (r.right == plotRect_.right) {
            x = r.left;
        } else if (filter->GetFreqIndex() <= 20) {
            x = r.right - size.width();
        } else {
            x = r.left + (r.Width() - size.width()) / 2;
        }
        const qreal y = r.top + (r.Height() - size.height()) / 2;
        const QPointF at(std::round(x), std::round(y));
        const auto index = static_cast<std::size_t>(i);
        state.nameAt[index] = at;
        state.nameBounds[index] =
            QRectF(at, size)
                .toAlignedRect()
                .united(ToQRect(r))
                .adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
    }

    if (!shown) return;
    const auto& curve = shown->Curve();
    state.polygon.resize(curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i)
        state.polygon[i] = QPoint(curve[i].x, curve[i].y);
    state.shownName = QString::fromStdString(shown->GetName());
    state.shownLabel = QString::fromStdString(shown->GetLabel());
    const QRect handle = ToQRect(shown->HandleRect());
    const QRect label = ToQRect(shown->LabelRect());
    state.shownBounds =
        handle
            .united(TextBounds(handleText_, handle, Qt::AlignCenter | Qt::TextSingleLine,
                               state.shownName))
            .united(label)
            .united(TextBounds(labelText_, label,
                               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                               state.shownLabel))
            .adjusted(-kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
}

bool EqGraph::SameState(const PlotState& a, const PlotState& b) {
    const auto same = [](const std::vector<QPointF>& p, const std::vector<QPointF>& q) {
        return std::equal(p.begin(), p.end(), q.begin(), q.end(), Same);
    };
    return a.valid == b.valid && a.model == b.model && a.shown == b.shown && a.whole == b.whole &&
           same(a.curve, b.curve) && a.polygon == b.polygon && same(a.nameAt, b.nameAt) &&
           a.nameBounds == b.nameBounds && a.shownBounds == b.shownBounds &&
           a.shownName == b.shownName && a.shownLabel == b.shownLabel;
}

QRegion EqGraph::ChangedRegion(const PlotState& now, const PlotState& before) const {
    const QRect plot = ToQRect(plotRect_);
    if (!before.valid || !now.valid || before.model != now.model || before.shown != now.shown ||
        before.whole || now.whole || before.curve.size() != now.curve.size() ||
        before.polygon.size() != now.polygon.size() || before.nameAt.size() != now.nameAt.size() ||
        (!now.polygon.empty() && (before.polygon.front() != now.polygon.front() ||
                                  before.polygon.back() != now.polygon.back())))
        return QRegion(plot);

    // Column bins along the plot, each with the rows the curves moved over.
    const int bins = (plot.width() + kChangeBin - 1) / kChangeBin;
    if (bins <= 0) return QRegion();
    std::vector<double> low(static_cast<std::size_t>(bins), HUGE_VAL);
    std::vector<double> high(static_cast<std::size_t>(bins), -HUGE_VAL);
    const auto mark = [&](double left, double right, double top, double bottom) {
        const int first =
            std::max(0, static_cast<int>(std::floor((left - plot.left()) / kChangeBin)));
        const int last =
            std::min(bins - 1, static_cast<int>(std::floor((right - plot.left()) / kChangeBin)));
        for (int b = first; b <= last; ++b) {
            low[static_cast<std::size_t>(b)] = std::min(low[static_cast<std::size_t>(b)], top);
            high[static_cast<std::size_t>(b)] = std::max(high[static_cast<std::size_t>(b)], bottom);
        }
    };
    // A point of the curve moves the outline of the segments up to two points
    // either side of it (each outline point follows its two segments).
    const double reach = ThickLineReach(kCurveWidth);
    const std::size_t n = now.curve.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (Same(now.curve[k], before.curve[k])) continue;
        const std::size_t from = k >= 2 ? k - 2 : 0;
        const std::size_t to = std::min(n - 1, k + 2);
        double top = HUGE_VAL, bottom = -HUGE_VAL;
        for (std::size_t j = from; j <= to; ++j) {
            top = std::min({top, now.curve[j].y(), before.curve[j].y()});
            bottom = std::max({bottom, now.curve[j].y(), before.curve[j].y()});
        }
        mark(std::min(now.curve[from].x(), before.curve[from].x()) - reach,
             std::max(now.curve[to].x(), before.curve[to].x()) + reach, top - reach,
             bottom + reach);
    }
    // A point of the shown filter's polygon moves its two edges; the fill of
    // a column lies between the edge and the 0 dB line, so it changes
    // between the old and the new edge.
    const std::size_t m = now.polygon.size();
    for (std::size_t k = 1; k + 1 < m; ++k) {
        if (now.polygon[k] == before.polygon[k]) continue;
        int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
        for (std::size_t j = k - 1; j <= k + 1; ++j) {
            for (const QPoint& p : {now.polygon[j], before.polygon[j]}) {
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                left = std::min(left, p.x());
                right = std::max(right, p.x());
            }
        }
        mark(left - kTextMargin, right + kTextMargin, top - kTextMargin, bottom + kTextMargin);
    }

    std::vector<QRect> columns;
    for (int b = 0; b < bins; ++b) {
        const auto at = static_cast<std::size_t>(b);
        if (low[at] > high[at]) continue;
        const int top = std::max(plot.top(), static_cast<int>(std::floor(low[at])));
        const int bottom = std::min(plot.bottom(), static_cast<int>(std::ceil(high[at])));
        const int left = plot.left() + b * kChangeBin;
        const int right = std::min(plot.right(), left + kChangeBin - 1);
        if (top <= bottom) columns.emplace_back(QPoint(left, top), QPoint(right, bottom));
    }
    // A few rectangles: each is a request of its own when the area is
    // flushed to the display server, and a region of column rectangles of
    // different heights is kept as many more. Neighbours merge where that
    // adds the least area.
    const auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    while (columns.size() > kChangeRects) {
        std::size_t best = 0;
        long long added = LLONG_MAX;
        for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
            const long long more =
                area(columns[i].united(columns[i + 1])) - area(columns[i]) - area(columns[i + 1]);
            if (more < added) {
                added = more;
                best = i;
            }
        }
        columns[best] = columns[best].united(columns[best + 1]);
        columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    QRegion region;
    for (const QRect& r : columns) region += r;
    for (std::size_t i = 0; i < now.nameAt.size(); ++i) {
        if (Same(now.nameAt[i], before.nameAt[i]) && now.nameBounds[i] == before.nameBounds[i])
            continue;
        region += now.nameBounds[i];
        region += before.nameBounds[i];
    }
    if (now.shownBounds != before.shownBounds || now.shownName != before.shownName ||
        now.shownLabel != before.shownLabel) {
        region += now.shownBounds;
        region += before.shownBounds;
    }
    return region.intersected(plot);
}

void EqGraph::DrawPlot(QPainter& painter, const PlotState& state, const QRegion& area) {
    // Background and frame: fills and four one-pixel edges are cheaper than
    // copying a kept picture of them.
    const QColor background = Rgb(kBackground);
    for (const QRect& piece : area) painter.fillRect(piece, background);
    OutlineRect(painter, plotRect_, Rgb(kPlotFrame));

    EqFilter* shown = ShownFilter();
    if (shown) DrawFilterPolygon(painter, state);
    DrawGrid(painter, area);
    if (model_ && kind_ && SessionMeasurements::Instance().Any(*kind_)) DrawMeasurements(painter);
    if (model_) DrawCurve(painter, state, area);
    for (GraphOverlay* overlay : overlays_) overlay->DrawOver(painter, plotRect_);
    if (kind_ && models_.EqBypassed(*kind_)) {
        if (!bypassDrawn_) {
            DrawBypassSign();
            bypassDrawn_ = true;
        }
        if (!bypass_.isNull()) painter.drawImage(bypassAt_, bypass_);
    }
    if (model_) DrawNames(painter, state, area.boundingRect());
    if (shown) DrawShownHandle(painter, *shown);
}

void EqGraph::DrawFilterPolygon(QPainter& painter, const PlotState& state) {
    if (state.polygon.empty()) return;
    painter.save();
    // Inside the frame, which stays whole.
    painter.setClipRect(QRect(plotRect_.left + 1, plotRect_.top + 1, plotRect_.Width() - 2,
                              plotRect_.Height() - 2));
    painter.setPen(QPen(Rgb(kShownFilter), 1));
    painter.setBrush(Rgb(kShownFilter));
    painter.drawPolygon(state.polygon.data(), static_cast<int>(state.polygon.size()));
    painter.restore();
}

void EqGraph::DrawGrid(QPainter& painter, const QRegion& area) const {
    // One-pixel lines as filled rectangles: the same pixels as a 1-pixel pen,
    // at a fraction of the cost. Only their pieces in the area's rectangles:
    // a fill outside a paint's area still costs its clipping row by row.
    const QColor colour = Rgb(kGrid);
    const QRect inside(QPoint(plotRect_.left + 1, plotRect_.top + 1),
                       QPoint(plotRect_.right - 2, plotRect_.bottom - 2));
    const double step = plotRect_.Height() / 12.0;
    for (const QRect& piece : area) {
        const QRect r = piece & inside;
        if (r.isEmpty()) continue;
        // 20 Hz .. 20 kHz.
        for (int i = 1; i <= 28; ++i) {
            const int x = gridX_[static_cast<std::size_t>(i)];
            if (x >= r.left() && x <= r.right())
                painter.fillRect(x, r.top(), 1, r.height(), colour);
        }
        // One line per 3 dB.
        for (int j = 1; j <= 12; ++j) {
            const int y = plotRect_.top + static_cast<int>(step * j);
            if (y >= r.top() && y <= r.bottom())
                painter.fillRect(r.left(), y, r.width(), 1, colour);
        }
    }
}

std::vector<std::vector<QPointF>> EqGraph::LevelRuns(const std::vector<double>& db) const {
    const auto& points = model_->CurvePoints();
    const double h = plotRect_.Height();
    std::vector<std::vector<QPointF>> runs(1);
    for (std::size_t k = 0; k < kGridPoints && k < db.size(); ++k) {
        if (!std::isfinite(db[k])) {
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        const double y = plotRect_.top + h / 36.0 * (12.0 - std::clamp(db[k], -60.0, 40.0));
        runs.back().emplace_back(points[k].x, y);
    }
    std::erase_if(runs, [](const auto& r) { return r.size() < 2; });
    return runs;
}

void EqGraph::DrawMeasurementLayer() {
    const CurveMeasurements* set = SessionMeasurements::Instance().For(*kind_);
    measurementLayer_ = QImage(plot_.size(), QImage::Format_ARGB32_Premultiplied);
    measurementLayer_.setDevicePixelRatio(plot_.devicePixelRatio());
    measurementLayer_.fill(Qt::transparent);
    QPainter painter(&measurementLayer_);
    painter.translate(-plotRect_.left, -plotRect_.top);
    painter.setClipRect(QRect(plotRect_.left + 1, plotRect_.top + 1, plotRect_.Width() - 2,
                              plotRect_.Height() - 2));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](const std::vector<double>& db, const QPen& pen) {
        painter.setPen(pen);
        for (const auto& run : LevelRuns(db))
            painter.drawPolyline(run.data(), static_cast<int>(run.size()));
    };
    stroke(set->list.front().curve.targetDb, QPen(Rgb(kTarget), 1.5, Qt::DashLine));
    for (std::size_t i = set->list.size(); i-- > 0;) {
        QColor measured = Rgb(kMeasurement);
        measured.setAlpha(i == 0 ? 255 : 150);  // the first in full, the others fainter
        stroke(set->list[i].curve.measuredDb, QPen(measured, 1.5));
    }
    painter.end();

    // Legend: what each line is, top right.
    const bool chinese = uiChinese_ && uiChinese_();
    const QString names[] = {QString::fromStdString(set->list.front().measurement.name),
                             QString::fromUtf8(chinese ? "目标 " : "target ") +
                                 QString::fromStdString(set->settings.target.Describe()),
                             QString::fromUtf8(chinese ? "预测结果" : "predicted result")};
    const QRgb colours[] = {kMeasurement, kTarget, kPredicted};
    const QFont font = GraphFont();
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& n : names) widest = std::max(widest, metrics.horizontalAdvance(n));
    const int line = metrics.height();
    const QSize size(widest + 38, 3 * line + 6);
    legendAt_ = QPoint(plotRect_.right - 12 - widest - 32, plotRect_.top + 3);
    legend_ = QImage(size * plot_.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    legend_.setDevicePixelRatio(plot_.devicePixelRatio());
    legend_.fill(QColor(0, 0, 0, 200));
    QPainter text(&legend_);
    text.setFont(font);
    text.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const double mid = 3 + line * i + line / 2.0;
        text.setPen(QPen(Rgb(colours[i]), 1.5, i == 1 ? Qt::DashLine : Qt::SolidLine));
        text.drawLine(QPointF(6, mid), QPointF(26, mid));
        text.setPen(QColor(Rgb(kText)));
        text.drawText(QRect(32, 3 + line * i, widest + 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                      names[i]);
    }
}

void EqGraph::DrawMeasurements(QPainter& painter) {
    const SessionMeasurements& session = SessionMeasurements::Instance();
    const bool chinese = uiChinese_ && uiChinese_();
    if (measurementRevision_ != session.Revision() || measurementKind_ != kind_ ||
        measurementChinese_ != chinese || measurementLayer_.size() != plot_.size() ||
        measurementLayer_.devicePixelRatio() != plot_.devicePixelRatio()) {
        DrawMeasurementLayer();
        measurementRevision_ = session.Revision();
        measurementKind_ = kind_;
        measurementChinese_ = chinese;
    }
    painter.drawImage(QPoint(plotRect_.left, plotRect_.top), measurementLayer_);

    // The predicted results follow the bands: drawn on every drawing.
    const CurveMeasurements* set = session.For(*kind_);
    std::vector<double> eq(kGridPoints, 0.0);
    for (int i = 0; i < model_->GetSize(); ++i) {
        const auto& r = model_->GetAt(i)->ResponseDb();
        for (std::size_t k = 0; k < kGridPoints; ++k) eq[k] += r[k];
    }
    painter.save();
    painter.setClipRect(QRect(plotRect_.left + 1, plotRect_.top + 1, plotRect_.Width() - 2,
                              plotRect_.Height() - 2));
    painter.setRenderHint(QPainter::Antialiasing);
    levels_.resize(kGridPoints);
    for (std::size_t i = set->list.size(); i-- > 0;) {
        const MeasuredCurve& c = set->list[i].curve;
        for (std::size_t k = 0; k < kGridPoints; ++k) levels_[k] = c.measuredDb[k] + eq[k];
        QColor predicted = Rgb(kPredicted);
        predicted.setAlpha(i == 0 ? 255 : 150);
        for (const auto& run : LevelRuns(levels_))
            FillThickLine(painter, run, 1.5, predicted, thickScratch_);
    }
    painter.restore();
    painter.drawImage(legendAt_, legend_);
}

void EqGraph::DrawCurve(QPainter& painter, const PlotState& state, const QRegion& area) {
    const std::vector<QPointF>& line = state.curve;
    const std::size_t n = line.size();
    if (n < 2) return;
    painter.save();
    // An overlay whose curve is the one to read leaves this one behind it,
    // thin and dark: a one-pixel line costs a drag step a fraction of what
    // the antialiased band costs, so the overlay's own curve can have it.
    if (std::any_of(overlays_.begin(), overlays_.end(),
                    [](const GraphOverlay* o) { return o->DimsCurve(); })) {
        painter.setClipRect(ToQRect(plotRect_));
        painter.setPen(QPen(Rgb(kDimmedCurve), 0));
        painter.drawPolyline(line.data(), static_cast<int>(n));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        // The strips lie inside the plotting rectangle; each is the clip of
        // its stretch (a paint's own area still applies).
        painter.setClipping(false);
        FillThickLineInStrips(
            painter, line, kCurveWidth, Rgb(kCurve), ToQRect(plotRect_), kCurveStrip,
            [&area](const QRect& strip) { return area.intersects(strip); }, outline_, stretch_);
    }
    painter.restore();
}

const QStaticText& EqGraph::NameText(int element, const std::string& name) {
    const auto index = static_cast<std::size_t>(element);
    if (names_.size() <= index) names_.resize(index + 1);
    QStaticText& text = names_[index];
    const QString wanted = QString::fromStdString(name);
    if (text.text() != wanted) {
        text.setText(wanted);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), GraphFont());
    }
    return text;
}

void EqGraph::DrawNames(QPainter& painter, const PlotState& state, const QRect& area) {
    painter.setFont(GraphFont());
    painter.setPen(Rgb(kText));
    const int count = std::min(model_->GetSize(), static_cast<int>(state.nameAt.size()));
    for (int i = count - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        if (!state.nameBounds[index].intersects(area)) continue;
        painter.drawStaticText(state.nameAt[index], NameText(i, NameOf(i)));
    }
}

void EqGraph::DrawShownHandle(QPainter& painter, EqFilter& filter) {
    const Rect& r = filter.HandleRect();
    OutlineRect(painter, r, Rgb(kHandleFrame), Rgb(kShownFilter));
    painter.setPen(Rgb(kText));
    painter.setFont(GraphFont());
    painter.drawText(ToQRect(r), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromStdString(filter.GetName()));
    const Rect& label = filter.LabelRect();
    painter.drawText(ToQRect(label), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(filter.GetLabel()));
}

void EqGraph::paintEvent(QPaintEvent* event) {
    EnsureLayers();
    QPainter painter(this);
    // Last, whichever way the painting below ends.
    const auto focusFrame = qScopeGuard([&] { DrawFocusFrame(painter); });
    const QRect plot = plot_.isNull() ? QRect() : ToQRect(plotRect_);
    const bool greyed = !isEnabled();
    // The axes only where the plotting area does not cover them: a redraw of
    // the plotting area copies just that area.
    const QRegion outside = event->region().subtracted(plot);
    if (!axes_.isNull() && !outside.isEmpty()) {
        painter.setClipRegion(outside);
        painter.drawImage(QPoint(0, 0), greyed ? Greyed(axes_) : axes_);
        painter.setClipping(false);
    }
    if (plot.isEmpty() || !event->region().intersects(plot)) return;
    if (greyed) {
        drawn_.valid = false;
        RenderPlot();
        painter.drawImage(plot.topLeft(), Greyed(plot_));
        return;
    }
    // Drawn straight into the window's backing store, itself off-screen and
    // flushed in one step: a kept copy would cost a fill and a copy of the
    // whole area on every drag step.
    const QRegion area = event->region().intersected(plot);
    TakePlotState(painted_);
    // A change that asked for no repaint of its own and lies outside this
    // one (the model edited with no Redraw after it) is drawn by the next.
    // What the last drag step asked for is in this paint's area.
    const bool asked = nextAsked_ && SameState(painted_, next_);
    nextAsked_ = false;
    const bool missed = !asked && !ChangedRegion(painted_, drawn_).subtracted(area).isEmpty();
    painter.setClipRect(plot);
    DrawPlot(painter, painted_, area);
    std::swap(drawn_, painted_);
    drawn_.valid = !missed;
    // Asked for after this paint: an update from within a paint is lost.
    if (missed)
        QMetaObject::invokeMethod(
            this, [this, plot] { update(plot); }, Qt::QueuedConnection);
    plotStale_ = true;  // plot_ was not drawn
}

static_assert(EqGraph::kFocusFrame == BitmapSlider::kFocusMark, "one focus colour");

void EqGraph::DrawFocusFrame(QPainter& painter) const {
    if (!hasFocus()) return;
    // Over the client area's edge, outside the plotting area, so that a
    // redraw of the plot never has to repaint it.
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor accent = QColor::fromRgb(kFocusFrame);
    const int w = width(), h = height(), t = kFocusFrameWidth;
    painter.fillRect(0, 0, w, t, accent);
    painter.fillRect(0, h - t, w, t, accent);
    painter.fillRect(0, 0, t, h, accent);
    painter.fillRect(w - t, 0, t, h, accent);
}

}  // namespace orv
