// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/EqGraph.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScopeGuard>
#include <QToolTip>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"
#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"
#include "eqview/GraphAccessible.h"
#include "eqview/SessionMeasurements.h"
#include "eqview/GraphOverlay.h"
#include "eqview/ThickLine.h"
#include "image/CurveModels.h"

namespace orv {
namespace {

constexpr std::array<double, EqGraph::kGridLines> kGridLineHz = {
    10,  20,  30,  40,   50,   60,   70,   80,   90,   100,  200,  300,  400,   500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000,
};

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

EqGraph::EqGraph(CurveModels& models, QWidget* parent) : QWidget(parent), models_(models) {
    GraphAccessible::Install();
    // Every pixel is painted from the kept images.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    outline_.resize(2 * kGridPoints);
    Setup();
    connect(&SessionMeasurements::Instance(), &SessionMeasurements::changed, this,
            [this](CurveKind kind) {
                if (kind_ == kind) Redraw(highlight_, false);
            });
}

// --- Layout ---------------------------------------------------------------

void EqGraph::Setup() {
    clientRect_ = Rect{0, 0, width(), height()};
    plotRect_ = Rect{clientRect_.left + kLeftMargin, clientRect_.top + kTopMargin,
                     clientRect_.right - kRightMargin, clientRect_.bottom - kBottomMargin};
    const int w = std::max(0, plotRect_.Width());
    for (int i = 0; i < kGridLines; ++i)
        gridX_[static_cast<std::size_t>(i)] =
            FreqToX(kGridLineHz[static_cast<std::size_t>(i)], w) + kLeftMargin;
    // The kept drawings follow the new size at the next drawing.
    layerSize_ = QSize();
    drawn_.valid = false;
}

void EqGraph::LayoutCurves(GraphGroup group) {
    if (GroupIndex(group) < 0 || GroupIndex(group) >= kGraphGroupCount) return;
    group_ = group;
    models_.SetGroupRect(group, plotRect_);
}

void EqGraph::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Setup();
    if (group_) models_.SetGroupRect(*group_, plotRect_);
    Redraw(highlight_, false);
}

void EqGraph::SelectCurve(CurveKind kind) {
    kind_ = kind;
    DropSelection();
    if (CurveModel* model = models_.Model(kind)) model_ = model;
    // With the keyboard here (a page shows its curve again after an undo or
    // a read-back) the element picked stays picked, so that the arrows go on
    // moving it and the summary says what it now holds.
    if (hasFocus() && model_ && model_->GetSize() > 0 && !OutputKindWithoutSet()) {
        selectedIndex_ = std::clamp(selectedIndex_, 0, model_->GetSize() - 1);
        selected_ = model_->GetAt(selectedIndex_);
    }
    Redraw(-1, false);
}

void EqGraph::DropSelection() {
    // A filter dropped in the middle of a drag must not go on dragging when
    // the pointer finds it again.
    if (selected_) {
        selected_->SetHot(false);
        selected_->SetDragging(false);
        selected_->SetQDragging(false);
    }
    selected_ = nullptr;
    overHandle_ = false;
}

bool EqGraph::OutputKindWithoutSet() const {
    return kind_ && IsOutputKind(*kind_) && models_.Model(*kind_) == nullptr;
}

EqFilter* EqGraph::ShownFilter() const {
    if (!model_) return nullptr;
    if (highlight_ >= 0) return model_->GetAt(highlight_);
    return selected_;
}

// --- Mouse ----------------------------------------------------------------

Point EqGraph::ToPoint(const QPointF& p) {
    return Point{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

void EqGraph::Changed(bool result) {
    lastResult_ = result;
    if (result) changed_ = true;
}

void EqGraph::MouseMoveStep(Point p) {
    bool redraw = false;
    if (model_ && !OutputKindWithoutSet()) {
        EqFilter* sel = selected_;
        const bool inside = sel && sel->HandleRect().Contains(p);
        if (sel && IsCrossoverType(sel->GetType())) {
            if (inside) {
                if (sel->IsDragging()) {
                    Changed(sel->DragCrossover(p));
                    redraw = lastResult_;
                } else {
                    // Hot again after a release over the handle, so that the
                    // next press grabs it without leaving the handle first.
                    sel->SetHot(true);
                }
                overHandle_ = true;
            } else if (!sel->IsDragging()) {
                // A crossover filter is dropped as soon as the pointer leaves it.
                selected_ = nullptr;
                overHandle_ = false;
            } else {
                Changed(sel->DragCrossover(p));
                redraw = true;
                overHandle_ = true;
            }
        } else if (sel && sel->IsQDragging()) {
            if (!inside) {
                Changed(sel->DragQ(p));
                redraw = true;
                overHandle_ = false;
            } else {
                sel->SetHot(true);
                Changed(sel->DragQ(p));
                redraw = lastResult_;
                overHandle_ = true;
            }
        } else if (sel && (inside || sel->IsDragging())) {
            if (!inside) {
                Changed(sel->DragBand(p));
                redraw = true;
                overHandle_ = false;
            } else {
                sel->SetHot(true);
                if (sel->IsDragging()) {
                    Changed(sel->DragBand(p));
                    redraw = lastResult_;
                }
                overHandle_ = sel->HandleRect().Contains(p);
            }
        } else {
            // Hit test: the lowest element whose handle holds the pointer.
            overHandle_ = false;
            for (int i = 0; i < model_->GetSize(); ++i) {
                EqFilter* filter = model_->GetAt(i);
                if (!filter->HandleRect().Contains(p)) continue;
                selected_ = filter;
                filter->SetHot(true);
                selectedIndex_ = i;
                redraw = true;
                overHandle_ = true;
                break;
            }
        }
    }
    // Every step asks for the same drawing; once is enough.
    if (redraw) RedrawMoved();
    if (owner_ && changed_) {
        changed_ = false;
        PostPoint();
    }
}

void EqGraph::PostPoint() {
    if (!owner_ || !kind_) return;
    const CurveKind kind = *kind_;
    const int index = selectedIndex_;
    QMetaObject::invokeMethod(
        this, [this, kind, index] { emit eqGraphPoint(kind, index); }, Qt::QueuedConnection);
}

bool EqGraph::PressedOnHandle() const {
    return overHandle_ && selected_ && selected_->IsHot();
}

void EqGraph::UpdateCursor() {
    if (overHandle_ && selected_ && IsCrossoverType(selected_->GetType())) {
        setCursor(sizeWECursor_);
    } else if (overHandle_) {
        setCursor(moveCursor_);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void EqGraph::EndDrag() {
    const bool dragging = Dragging();
    if (selected_) {
        selected_->SetDragging(false);
        selected_->SetQDragging(false);
        selected_->SetHot(false);
    }
    overHandle_ = false;
    UpdateCursor();
    if (dragging) emit dragEnded();
}

bool EqGraph::Dragging() const {
    return selected_ && (selected_->IsDragging() || selected_->IsQDragging());
}

bool EqGraph::DragWithoutItsButton(Qt::MouseButtons held) const {
    if (!selected_) return false;
    return (selected_->IsDragging() && !(held & Qt::LeftButton)) ||
           (selected_->IsQDragging() && !(held & Qt::RightButton));
}

void EqGraph::mouseMoveEvent(QMouseEvent* event) {
    // The release of a drag's button can go elsewhere (a popup or a dialog
    // took the mouse); a move without the button held ends the drag instead
    // of going on changing the band.
    if (DragWithoutItsButton(event->buttons())) EndDrag();
    MouseMoveStep(ToPoint(event->position()));
    // While a button is held the pointer keeps the cursor it was pressed with.
    if (event->buttons() == Qt::NoButton) UpdateCursor();
    event->accept();
}

void EqGraph::mousePressEvent(QMouseEvent* event) {
    const Point p = ToPoint(event->position());
    // The press grabs the mouse: moves and the release come here while a
    // button is held, wherever the pointer goes.
    setFocus(Qt::MouseFocusReason);
    // The press picks the handle under it as a hover there would, so that a
    // press that came without a move first still grabs the handle.
    if (!PressedOnHandle()) MouseMoveStep(p);
    if (event->button() == Qt::LeftButton) {
        if (PressedOnHandle()) {
            selected_->SetDragging(true);
            selected_->BeginDrag(p);
        }
        changed_ = false;
        PostPoint();
    } else if (event->button() == Qt::RightButton) {
        if (PressedOnHandle() && selected_->IsBand()) {
            selected_->SetQDragging(true);
            selected_->SaveQForDrag();
            selected_->BeginDrag(p);
        }
    }
    event->accept();
}

void EqGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const bool dragging = Dragging();
        if (selected_ && selected_->IsHot()) {
            selected_->SetDragging(false);
            selected_->SetHot(false);
            selected_->SetQDragging(false);
            overHandle_ = false;
        }
        UpdateCursor();
        if (dragging && !Dragging()) emit dragEnded();
    }
    event->accept();
}

// --- Keyboard -------------------------------------------------------------

int EqGraph::PickedByKey(const QKeyEvent& event) const {
    if (!model_ || model_->GetSize() == 0) return -1;
    const int key = event.key();
    const int size = model_->GetSize();
    const int shown = ShownIndex();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int band = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
        return band < model_->BandCount() ? band : -1;
    }
    switch (key) {
        case Qt::Key_H:
            return model_->HighPassIndex();
        case Qt::Key_L:
            return model_->LowPassIndex();
        case Qt::Key_BracketRight:
            return shown < 0 ? 0 : (shown + 1) % size;
        case Qt::Key_BracketLeft:
            return shown < 0 ? size - 1 : (shown + size - 1) % size;
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return size - 1;
        default:
            return -1;
    }
}

void EqGraph::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Alt combinations are the window's.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool dragging = selected_ && (selected_->IsDragging() || selected_->IsQDragging());
    if (plain && !dragging && !OutputKindWithoutSet()) {
        if (const int element = PickedByKey(*event); element >= 0) {
            Pick(element);
            event->accept();
            return;
        }
    }
    EqFilter* filter = ShownFilter();
    const bool coarse = event->modifiers() & Qt::ShiftModifier;
    int freqStep = 0, gainStep = 0, qStep = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            freqStep = coarse ? -12 : -1;
            break;
        case Qt::Key_Right:
            freqStep = coarse ? 12 : 1;
            break;
        case Qt::Key_Up:
            gainStep = coarse ? 5 : 1;
            break;
        case Qt::Key_Down:
            gainStep = coarse ? -5 : -1;
            break;
        case Qt::Key_PageUp:
            qStep = 1;
            break;
        case Qt::Key_PageDown:
            qStep = -1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (!filter || !model_ || !plain || dragging) {
        event->ignore();
        return;
    }
    if (filter->IsCrossover())
        EditShown(*filter, filter->GetFreqIndex() + freqStep, 0, 0);
    else
        EditShown(*filter, filter->GetFreqIndex() + freqStep, filter->GetGainRaw() + gainStep,
                  filter->GetQIndex() + qStep);
    event->accept();
}

void EqGraph::EditShown(EqFilter& filter, int freqIndex, int gainRaw, int qIndex) {
    const QString before = announced_;
    if (filter.IsCrossover()) {
        freqIndex = std::clamp(freqIndex, filter.MinFreqIndex(), filter.MaxFreqIndex());
        if (freqIndex != filter.GetFreqIndex()) {
            filter.SetCrossoverFreqIndex(freqIndex);
            if (DragNotify* notify = filter.NotifyControl()) notify->FilterDragged(filter.GetFreqIndex());
        }
    } else {
        freqIndex = std::clamp(freqIndex, 0, static_cast<int>(kFreqTable.size()) - 1);
        if (freqIndex != filter.GetFreqIndex()) filter.SetFreqIndex(freqIndex);
        // The same range a drag keeps: -24 (dynamic EQ -12) .. +12 dB.
        gainRaw = std::clamp(gainRaw, filter.GainLimit12() ? 60 : 0, 180);
        if (gainRaw != filter.GetGainRaw()) {
            filter.SetGainRaw(gainRaw);
            if (DragNotify* notify = filter.NotifyControl()) notify->FilterDragged(filter.GetGainRaw());
        }
        qIndex = std::clamp(qIndex, 0, static_cast<int>(kQTable.size()) - 1);
        if (qIndex != filter.GetQIndex()) filter.SetQIndex(qIndex);
    }
    for (int i = 0; i < model_->GetSize(); ++i)
        if (model_->GetAt(i) == &filter) selectedIndex_ = i;
    Redraw(highlight_, false);
    AnnounceSummary(before);
    PostPoint();
}

void EqGraph::Pick(int index) {
    if (!model_ || !model_->GetAt(index)) return;
    const QString before = announced_;
    DropSelection();
    selected_ = model_->GetAt(index);
    selectedIndex_ = index;
    Redraw(-1, false);
    AnnounceSummary(before);
    PostPoint();
}

void EqGraph::AnnounceSummary(const QString& before) {
    // Redraw says a summary that changed; a pick of the element shown, or a
    // key at the end of a range, is said too.
    if (announced_ != before) return;
    announced_ = Summary();
    ControlAccessibility::ValueChanged(this);
}

int EqGraph::ShownIndex() const {
    const EqFilter* shown = ShownFilter();
    if (!shown) return -1;
    for (int i = 0; i < model_->GetSize(); ++i)
        if (model_->GetAt(i) == shown) return i;
    return -1;
}

EqGraph::ShownRange EqGraph::ShownValue() const {
    const EqFilter* filter = ShownFilter();
    if (!filter) return {};
    if (filter->IsCrossover()) {
        const int i = filter->GetFreqIndex();
        const int next = std::min(i + 1, filter->MaxFreqIndex());
        return {IndexToFreq(i), IndexToFreq(filter->MinFreqIndex()),
                IndexToFreq(filter->MaxFreqIndex()), IndexToFreq(next) - IndexToFreq(std::max(next - 1, 0))};
    }
    return {filter->GetGainDb(), filter->GainLimit12() ? -12.0 : -24.0, 12.0, 0.2};
}

void EqGraph::SetShownValue(double value) {
    EqFilter* filter = ShownFilter();
    if (!filter || !model_) return;
    if (filter->IsCrossover()) {
        // The step whose frequency is nearest on the logarithmic axis.
        int best = filter->MinFreqIndex();
        for (int i = filter->MinFreqIndex(); i <= filter->MaxFreqIndex(); ++i)
            if (std::abs(std::log(IndexToFreq(i) / value)) < std::abs(std::log(IndexToFreq(best) / value)))
                best = i;
        if (value > 0) EditShown(*filter, best, 0, 0);
        return;
    }
    const int raw = static_cast<int>(std::lround((value + 24.0) / 0.2));
    EditShown(*filter, filter->GetFreqIndex(), raw, filter->GetQIndex());
}

QString EqGraph::KeyHelp() const {
    if (uiChinese_ && uiChinese_())
        return QString::fromUtf8(
            "选择：1…9、0 第1…10段，H / L 高通 / 低通，] / [ 下一个 / 上一个，Home / End 第一个 / 最后一个\n"
            "调节：← / → 频率，↑ / ↓ 增益，PgUp / PgDn Q 值（按住 Shift 步长加大）");
    return QStringLiteral(
        "Pick: 1…9, 0 bands 1…10, H / L high-pass / low-pass, ] / [ next / previous, "
        "Home / End first / last\n"
        "Move: Left / Right frequency, Up / Down gain, Page Up / Page Down Q (Shift: larger steps)");
}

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

void EqGraph::AnnounceSummary() {
    if (const QString summary = Summary(); summary != announced_) {
        announced_ = summary;
        ControlAccessibility::ValueChanged(this);
    }
}

const EqFilter* EqGraph::SelectedBand() const {
    if (!model_ || !selected_ || selectedIndex_ < 0 || selectedIndex_ >= model_->BandCount())
        return nullptr;
    return selected_;
}

QString EqGraph::Summary() const {
    if (!model_) return QString();
    const bool chinese = uiChinese_ && uiChinese_();
    const int bands = model_->BandCount();
    QString text = chinese ? QString::fromUtf8("%1 段").arg(bands) : QStringLiteral("%1 bands").arg(bands);
    const EqFilter* shown = ShownFilter();
    const int index = ShownIndex();
    if (!shown || index < 0) return text;
    const QString hz = QString::number(shown->GetFreqHz(), 'g', 6) + QStringLiteral(" Hz");
    if (shown->IsCrossover()) {
        const int slope = shown->GetSlope();
        const QString slopeText =
            IsCrossoverSlope(slope)
                ? QString::fromLatin1(kCrossoverSlopeText[static_cast<std::size_t>(slope)].data(),
                                      static_cast<qsizetype>(kCrossoverSlopeText[static_cast<std::size_t>(slope)].size()))
                : QString();
        const bool high = index == model_->HighPassIndex();
        const QString which = chinese ? QString::fromUtf8(high ? "高通 H" : "低通 L")
                                      : QString::fromUtf8(high ? "high-pass H" : "low-pass L");
        return text + (chinese ? QString::fromUtf8("；选中%1：%2，%3") : QStringLiteral("; selected %1: %2, %3"))
                          .arg(which, hz, slopeText);
    }
    const QString values = QStringLiteral("%1, %2 dB, Q %3")
                               .arg(hz)
                               .arg((shown->GetGainDb() >= 0 ? QStringLiteral("+") : QString()) +
                                    QString::number(shown->GetGainDb(), 'f', 1))
                               .arg(QString::number(shown->GetQValue(), 'f', 2));
    return text + (chinese ? QString::fromUtf8("；选中第%1段：%2") : QStringLiteral("; selected band %1: %2"))
                      .arg(index + 1)
                      .arg(values);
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

QRect EqGraph::TextBounds(KeptBounds& kept, const QRect& rect, int flags, const QString& text) const {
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
        state.nameBounds[index] = QRectF(at, size).toAlignedRect().united(ToQRect(r)).adjusted(
            -kTextMargin, -kTextMargin, kTextMargin, kTextMargin);
    }

    if (!shown) return;
    const auto& curve = shown->Curve();
    state.polygon.resize(curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) state.polygon[i] = QPoint(curve[i].x, curve[i].y);
    state.shownName = QString::fromStdString(shown->GetName());
    state.shownLabel = QString::fromStdString(shown->GetLabel());
    const QRect handle = ToQRect(shown->HandleRect());
    const QRect label = ToQRect(shown->LabelRect());
    state.shownBounds =
        handle.united(TextBounds(handleText_, handle, Qt::AlignCenter | Qt::TextSingleLine, state.shownName))
            .united(label)
            .united(TextBounds(labelText_, label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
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
        before.polygon.size() != now.polygon.size() ||
        before.nameAt.size() != now.nameAt.size() ||
        (!now.polygon.empty() &&
         (before.polygon.front() != now.polygon.front() || before.polygon.back() != now.polygon.back())))
        return QRegion(plot);

    // Column bins along the plot, each with the rows the curves moved over.
    const int bins = (plot.width() + kChangeBin - 1) / kChangeBin;
    if (bins <= 0) return QRegion();
    std::vector<double> low(static_cast<std::size_t>(bins), HUGE_VAL);
    std::vector<double> high(static_cast<std::size_t>(bins), -HUGE_VAL);
    const auto mark = [&](double left, double right, double top, double bottom) {
        const int first = std::max(0, static_cast<int>(std::floor((left - plot.left()) / kChangeBin)));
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
             std::max(now.curve[to].x(), before.curve[to].x()) + reach, top - reach, bottom + reach);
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
        if (Same(now.nameAt[i], before.nameAt[i]) && now.nameBounds[i] == before.nameBounds[i]) continue;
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
            if (x >= r.left() && x <= r.right()) painter.fillRect(x, r.top(), 1, r.height(), colour);
        }
        // One line per 3 dB.
        for (int j = 1; j <= 12; ++j) {
            const int y = plotRect_.top + static_cast<int>(step * j);
            if (y >= r.top() && y <= r.bottom()) painter.fillRect(r.left(), y, r.width(), 1, colour);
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
    const QString names[] = {
        QString::fromStdString(set->list.front().measurement.name),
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

void EqGraph::AddOverlay(GraphOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void EqGraph::RemoveOverlay(GraphOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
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
        QMetaObject::invokeMethod(this, [this, plot] { update(plot); }, Qt::QueuedConnection);
    plotStale_ = true;  // plot_ was not drawn
}

void EqGraph::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void EqGraph::contextMenuEvent(QContextMenuEvent* event) {
    // The event is the graph's in every case: passed on, it would open the
    // window's menu, whose popup takes the mouse in the middle of a Q drag.
    event->accept();
    // A right press on a band's handle starts its Q drag instead of a menu.
    const bool qDrag = selected_ && selected_->IsQDragging();
    if (!contextMenu_ || (event->reason() == QContextMenuEvent::Mouse && qDrag)) return;
    if (qDrag) EndDrag();
    contextMenu_(event->globalPos());
}

void EqGraph::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();  // the focus frame
    // Reached by the keyboard with nothing to move: the element picked last
    // (the first band at first), so that the arrows work at once.
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && model_ && !ShownFilter() && model_->GetSize() > 0 && !OutputKindWithoutSet())
        Pick(std::clamp(selectedIndex_, 0, model_->GetSize() - 1));
}

void EqGraph::focusOutEvent(QFocusEvent* event) {
    // A popup, a dialog or another window took the mouse and the keyboard:
    // the release of a drag's button will not come here.
    EndDrag();
    update();  // the focus frame
    QWidget::focusOutEvent(event);
}

bool EqGraph::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (overHandle_ || (selected_ && (selected_->IsDragging() || selected_->IsQDragging()))) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), KeyHelp(), this);
        }
        return true;
    }
    return QWidget::event(event);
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

void EqGraph::hideEvent(QHideEvent* event) {
    EndDrag();
    QWidget::hideEvent(event);
}

}  // namespace orv
