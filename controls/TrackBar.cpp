// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TrackBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "controls/Artwork.h"

namespace orv {

namespace {

// Draws a horizontal slider by hand and turns pointer positions into values. CentreOf and ValueAt
// map in opposite directions over the same travel, the width less one thumb, so painting and mouse
// agree on where a value lies. The channel and ticks come from a kept picture, with the thumb
// painted over it. A left press marks the slider as down, moves are followed only while it is
// down, and the release ends the drag.
constexpr int kChannelHeight = 4;
constexpr int kTickLength = 4;
constexpr QRgb kChannel = 0x14171B;
constexpr QRgb kChannelEdge = 0x4A525C;
constexpr QRgb kTick = 0x8C96A0;
constexpr QRgb kThumbEdge = 0x121417;

}  // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setSingleStep(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

QSize TrackBar::sizeHint() const {
    return {160, 26};
}

int TrackBar::ChannelY() const {
    return std::max(kChannelHeight, height() * 2 / 5);
}

int TrackBar::CentreOf(int value) const {
    const int span = std::max(1, width() - kThumbWidth);
    // Both divisors are at least 1, so a one-value range or a very narrow widget cannot divide by
    // zero. At width 160 and range 0..4 the span is 148, so value 1 lies at 6 + 37 = 43.
    const int steps = std::max(1, maximum() - minimum());
    const int at = std::clamp(value, minimum(), maximum()) - minimum();
    return kThumbWidth / 2 + static_cast<int>(std::lround(double(at) * span / steps));
}

int TrackBar::ValueAt(int x) const {
    const int span = std::max(1, width() - kThumbWidth);
    const int steps = maximum() - minimum();
    const double at = double(x - kThumbWidth / 2) * steps / span;
    // An x beyond the channel gives a value outside the range, hence the clamp. At width 160 and
    // range 0..4, x = 50 gives 44 * 4 / 148 = 1.19, which rounds to 1.
    return std::clamp(minimum() + static_cast<int>(std::lround(at)), minimum(), maximum());
}

void TrackBar::DrawChannel(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const int y = ChannelY();
    const QRectF channel(kThumbWidth / 2.0, y - kChannelHeight / 2.0, width() - kThumbWidth,
                         kChannelHeight);
    painter.setPen(QColor::fromRgb(kChannelEdge));
    painter.setBrush(QColor::fromRgb(kChannel));
    painter.drawRoundedRect(channel, 2, 2);

    const int tickTop = y + ThumbHeight() / 2 + 2;
    painter.setPen(QColor::fromRgb(isEnabled() ? kTick : kChannelEdge));
    for (int v = minimum(); v <= maximum(); ++v) {
        const int x = CentreOf(v);
        painter.drawLine(QPointF(x + 0.5, tickTop), QPointF(x + 0.5, tickTop + kTickLength));
    }
}

int TrackBar::ThumbHeight() const {
    return std::max(8, height() / 2);
}

void TrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The channel and its ticks are drawn once for a size, range and state.
    const QString key =
        QStringLiteral("trackbar %1..%2 %3").arg(minimum()).arg(maximum()).arg(isEnabled());
    painter.drawPixmap(0, 0, Artwork::Drawn(key, size(), devicePixelRatioF(),
                                            [this](QPainter& p) { DrawChannel(p); }));

    painter.setRenderHint(QPainter::Antialiasing);
    const int y = ChannelY();
    const int thumbHeight = ThumbHeight();

    const bool lit = isEnabled() && (isSliderDown() || hasFocus() || hover_);
    const QColor face = !isEnabled() ? QColor::fromRgb(kChannelEdge)
                        : lit        ? QColor::fromRgb(Artwork::kAccent)
                                     : QColor::fromRgb(Artwork::kCaption);
    // The half-pixel shift and the size less one keep the one-pixel outline on whole pixels inside
    // the thumb.
    const QRectF thumb(CentreOf(value()) - kThumbWidth / 2.0 + 0.5, y - thumbHeight / 2.0 + 0.5,
                       kThumbWidth - 1, thumbHeight - 1);
    painter.setPen(QColor::fromRgb(kThumbEdge));
    painter.setBrush(face);
    painter.drawRoundedRect(thumb, 3, 3);
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Set before the value changes, because mouseMoveEvent and the lit face both test it.
    setSliderDown(true);
    setValue(ValueAt(qRound(event->position().x())));
    event->accept();
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setValue(ValueAt(qRound(event->position().x())));
    event->accept();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderDown(false);
    update();
    event->accept();
}

void TrackBar::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QSlider::enterEvent(event);
}

void TrackBar::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QSlider::leaveEvent(event);
}

}  // namespace orv
