// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/LevelMeter.h"

#include <QPainter>
#include <algorithm>

#include "controls/ControlAccessibility.h"

namespace orv {

QColor LevelMeter::FromColourRef(unsigned colourRef) {
    return QColor(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

LevelMeter::LevelMeter(QWidget* parent, int id) : QWidget(parent), id_(id) {
    ControlAccessibility::Install();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect LevelMeter::SegmentRectIn(QSize size, int segment) {
    const int h = size.height() / 17;
    const int bottom = size.height();
    // Rows bottom - (i + 1) h + 6 up to (not including) bottom - i h.
    const int top = bottom - (segment + 1) * h + 6;
    const int end = bottom - segment * h;
    return QRect(0, top, size.width(), std::max(0, end - top));
}

void LevelMeter::Setup() {
    for (int i = 0; i < kSegments; ++i) rects_[i] = SegmentRectIn(size(), i);
    laidOut_ = true;
    update();
}

void LevelMeter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A meter laid out once follows later size changes of its page.
    if (laidOut_) Setup();
}

void LevelMeter::SetLevel(int level) {
    const int v = std::min(level, 200);
    const int litUpTo = v < 110 ? -1 : ((v - 110) / 2) / 3;
    for (int i = 0; i < kClipSegment; ++i) {
        const bool on = i <= litUpTo;
        if (lit_[i] != on) dirty_ = true;
        lit_[i] = on;
    }
    const bool clip = v >= 200;
    if (lit_[kClipSegment] != clip) dirty_ = true;
    lit_[kClipSegment] = clip;
    if (dirty_) Show();
}

void LevelMeter::SetLimit(int limit) {
    const bool on = limit < 200;
    if (lit_[kLimitSegment] == on) return;
    lit_[kLimitSegment] = on;
    dirty_ = true;
    Show();
}

void LevelMeter::Clear() {
    lit_.fill(false);
    dirty_ = true;
    Show();
}

void LevelMeter::Show() {
    shown_ = lit_;
    dirty_ = false;
    update();
}

int LevelMeter::LitCount() const {
    return static_cast<int>(std::count(lit_.begin(), lit_.end(), true));
}

QColor LevelMeter::SegmentColour(int segment) const {
    if (segment == kLimitSegment) return FromColourRef(kLimitColourRef);
    if (segment == kClipSegment) return FromColourRef(kClipColourRef);
    return FromColourRef(kLevelColourRef);
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FromColourRef(kBackColourRef));
    for (int i = 0; i < kSegments; ++i) {
        if (!shown_[i] || rects_[i].isEmpty()) continue;
        const QRect segment = rects_[i];
        const QColor colour = SegmentColour(i);
        painter.fillRect(segment, colour);
        // A lighter top row and a darker bottom row give each lit segment the
        // face of a lamp without changing its colour.
        if (segment.height() >= 4) {
            painter.fillRect(QRect(segment.left(), segment.top(), segment.width(), 1),
                             colour.lighter(135));
            painter.fillRect(QRect(segment.left(), segment.bottom(), segment.width(), 1),
                             colour.darker(125));
        }
    }
}

}  // namespace orv
