// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's layout, its mouse and its events. What it draws is in
// EqGraphDrawing.cpp; its keys, and what a screen reader hears of it, in
// EqGraphKeys.cpp.
#include "eqview/EqGraph.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/GraphAccessible.h"
#include "eqview/SessionMeasurements.h"
#include "image/CurveModels.h"

namespace orv {
namespace {

constexpr std::array<double, EqGraph::kGridLines> kGridLineHz = {
    10,  20,  30,  40,   50,   60,   70,   80,   90,   100,  200,  300,  400,   500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000,
};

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

void EqGraph::AddOverlay(GraphOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void EqGraph::RemoveOverlay(GraphOverlay* overlay) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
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
    const bool byTab =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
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

void EqGraph::hideEvent(QHideEvent* event) {
    EndDrag();
    QWidget::hideEvent(event);
}

}  // namespace orv
