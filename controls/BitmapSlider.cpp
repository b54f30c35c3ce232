// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/BitmapSlider.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "controls/Artwork.h"
#include "controls/ControlAccessibility.h"
#include "controls/NumEdit.h"

namespace orv {

namespace {

// 240 steps of the frequency variant span 20 Hz .. 20 kHz (a factor of 1000).
const double kLogBase = std::pow(1000.0, 1.0 / 240.0);

}  // namespace

BitmapSlider::BitmapSlider(QWidget* parent, int id) : QWidget(parent), id_(id) {
    ControlAccessibility::Install();
    setFocusPolicy(Qt::StrongFocus);
    // The page shows through wherever the bitmaps are transparent.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

bool BitmapSlider::SetChannelBitmaps(int normal, int active, bool transparent, QColor maskColour) {
    const QSize normalSize = Artwork::BitmapSize(normal);
    const QSize activeSize = active ? Artwork::BitmapSize(active) : QSize();
    // Both halves of a split channel are cut from the same rectangle.
    Q_ASSERT_X(!normalSize.isValid() || !activeSize.isValid() || normalSize == activeSize,
               "BitmapSlider::SetChannelBitmaps", "channel bitmaps of different sizes");
    bool ok = true;
    channel_ = Picture{};
    channelActive_ = Picture{};
    channelSize_ = QSize();
    if (normalSize.isValid()) {
        channel_ = Picture{normal, transparent, maskColour};
        channelSize_ = normalSize;
        resize(normalSize);
    } else {
        ok = false;
    }
    if (active) {
        if (activeSize.isValid() && (!channelSize_.isValid() || activeSize == channelSize_)) {
            channelActive_ = Picture{active, transparent, maskColour};
        } else {
            ok = false;
        }
    }
    updateGeometry();
    update();
    return ok;
}

bool BitmapSlider::SetThumbBitmaps(int normal, int active, bool transparent, QColor maskColour) {
    const QSize normalSize = Artwork::BitmapSize(normal);
    const QSize activeSize = active ? Artwork::BitmapSize(active) : QSize();
    Q_ASSERT_X(!normalSize.isValid() || !activeSize.isValid() || normalSize == activeSize,
               "BitmapSlider::SetThumbBitmaps", "thumb bitmaps of different sizes");
    Q_ASSERT_X(
        !normalSize.isValid() || (normalSize.width() <= width() && normalSize.height() <= height()),
        "BitmapSlider::SetThumbBitmaps", "thumb larger than the control");
    bool ok = true;
    thumb_ = Picture{};
    thumbActive_ = Picture{};
    thumbSize_ = QSize();
    if (normalSize.isValid() && normalSize.width() <= width() && normalSize.height() <= height()) {
        thumb_ = Picture{normal, transparent, maskColour};
        thumbSize_ = normalSize;
    } else {
        ok = false;
    }
    if (active) {
        if (activeSize.isValid() && thumbSize_.isValid() && activeSize == thumbSize_) {
            thumbActive_ = Picture{active, transparent, maskColour};
        } else {
            ok = false;
        }
    }
    update();
    return ok;
}

void BitmapSlider::SetMargins(int left, int top, int right, int bottom) {
    marginLeft_ = left;
    marginTop_ = top;
    marginRight_ = right;
    marginBottom_ = bottom;
    update();
}

void BitmapSlider::SetRange(int min, int max, bool redraw) {
    min_ = min;
    max_ = max;
    pos_ = min;
    if (redraw) update();
}

void BitmapSlider::SetMin(int min, bool redraw) {
    min_ = min;
    pos_ = std::clamp(pos_, min_, std::max(min_, max_));
    if (redraw) update();
}

void BitmapSlider::SetMax(int max, bool redraw) {
    max_ = max;
    pos_ = std::clamp(pos_, std::min(min_, max_), max_);
    if (redraw) update();
}

void BitmapSlider::SetPos(int pos) {
    const int was = pos_;
    pos_ = std::clamp(pos, min_, std::max(min_, max_));
    // A slider with a display is announced when the display's text changes,
    // which is when the value it reads has changed.
    if (pos_ != was && !ValueDisplay()) ControlAccessibility::ValueChanged(this);
    update();
}

QWidget* BitmapSlider::ValueDisplay() const {
    if (valueDisplay_) return valueDisplay_;
    return buddy_;
}

void BitmapSlider::SetPosReversed(int pos) {
    SetPos(max_ + min_ - pos);
}

void BitmapSlider::SetFrequency(double hz) {
    if (!(hz > 0.0)) {
        SetPos(min_);
        return;
    }
    const double steps = std::log10(hz / 20.0) / std::log10(kLogBase);
    // Truncated toward zero like the integer conversion it stands for; far-off
    // values are clamped before the conversion so that it stays defined.
    SetPos(static_cast<int>(std::clamp(steps, -1.0e6, 1.0e6)));
}

void BitmapSlider::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void BitmapSlider::Enable(bool enable) {
    setEnabled(enable);
}

void BitmapSlider::ShowFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    update();
}

void BitmapSlider::changeEvent(QEvent* event) {
    // A slider disabled directly or through its page loses a drag in progress.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) EndDrag();
        update();
    }
    QWidget::changeEvent(event);
}

void BitmapSlider::EndDrag() {
    if (dragging_ || dragTimer_.isActive()) {
        dragTimer_.stop();
        dragging_ = false;
        moved_ = false;
    }
}

// --- Geometry --------------------------------------------------------------

int BitmapSlider::Length() const {
    return vertical_ ? height() : width();
}

int BitmapSlider::ThumbLength() const {
    if (!thumbSize_.isValid()) return 0;
    return vertical_ ? thumbSize_.height() : thumbSize_.width();
}

int BitmapSlider::LowMargin() const {
    return vertical_ ? marginTop_ : marginLeft_;
}
int BitmapSlider::HighMargin() const {
    return vertical_ ? marginBottom_ : marginRight_;
}
int BitmapSlider::LowEnd() const {
    return LowMargin() + ThumbLength() / 2;
}
int BitmapSlider::HighEnd() const {
    return Length() - HighMargin() - ThumbLength() / 2;
}

int BitmapSlider::ClampToTravel(int pixel) const {
    return std::clamp(pixel, LowEnd(), std::max(LowEnd(), HighEnd()));
}

int BitmapSlider::Along(QPointF point) const {
    return static_cast<int>(std::floor(vertical_ ? point.y() : point.x()));
}

int BitmapSlider::PixelOfPosition(int pos) const {
    const int span = Length() - LowMargin() - HighMargin() - ThumbLength();
    if (max_ == min_) return LowEnd();
    const long long scaled = static_cast<long long>(span) * (pos - min_) / (max_ - min_);
    return static_cast<int>(scaled) + LowEnd();
}

int BitmapSlider::PositionOfPixel(int pixel) const {
    const int span = Length() - LowMargin() - HighMargin() - ThumbLength();
    if (span <= 0) return min_;
    const double position = min_ + static_cast<double>(pixel - LowEnd()) / span * (max_ - min_);
    return static_cast<int>(std::clamp(position, -2.0e9, 2.0e9));
}

QSize BitmapSlider::sizeHint() const {
    return channelSize_.isValid() ? channelSize_ : QSize(100, 20);
}

// --- Notifications ---------------------------------------------------------

// Both notifications are posted: the parent handles them after the event that
// caused them, and reads the position that was current when they were posted.
void BitmapSlider::PostTrack() {
    const int id = id_, pos = pos_;
    QMetaObject::invokeMethod(
        this, [this, id, pos] { emit sliderTrack(id, pos); }, Qt::QueuedConnection);
}

void BitmapSlider::PostSet() {
    const int id = id_, pos = pos_;
    QMetaObject::invokeMethod(
        this, [this, id, pos] { emit sliderSet(id, pos); }, Qt::QueuedConnection);
}

// --- Mouse -----------------------------------------------------------------

void BitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press itself captures the mouse: moves and the release come here
    // even outside the slider while the button is held.
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;

    const int press = Along(event->position());
    const int centre = ThumbCentre();
    grabOffset_ = std::abs(press - centre) <= ThumbLength() / 2 ? press - centre : 0;
    const int target = ClampToTravel(press - grabOffset_);
    if (target != centre) {
        // A press on the channel steps once toward the pointer and does not drag.
        SetPos(pos_ + (PositionOfPixel(target) >= pos_ ? 1 : -1));
        dragging_ = false;
        moved_ = true;
    }
    dragTimer_.start(kDragTimerMs, this);
    update();
}

void BitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int target = ClampToTravel(Along(event->position()) - grabOffset_);
    if (target <= LowEnd() && pos_ != min_) {
        // The low end always reaches the minimum, even when the thumb of the
        // next position is drawn on the same pixel.
        SetPos(min_);
        moved_ = true;
    } else if (target != ThumbCentre()) {
        SetPos(PositionOfPixel(target));
        moved_ = true;
    }
}

void BitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (dragging_) {
        PostSet();
    } else if (moved_) {
        // A channel click released before the first tick of the drag timer
        // would otherwise move the thumb without telling the page.
        PostTrack();
    }
    dragging_ = false;
    moved_ = false;
    dragTimer_.stop();
    update();
}

void BitmapSlider::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (moved_) {
        PostTrack();
        moved_ = false;
    }
}

// --- Keyboard and wheel ----------------------------------------------------

void BitmapSlider::StepTo(int pos) {
    if (!isEnabled() || dragging_) return;
    SetPos(pos);
    PostSet();
}

void BitmapSlider::keyPressEvent(QKeyEvent* event) {
    if (!isEnabled() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Up is toward the top of a vertical slider (a lower position, which
    // grows downwards) and toward the right end of a horizontal one; Page Up
    // and Page Down go the same ways as Up and Down by the page step.
    const int up = vertical_ ? -1 : 1;
    int pos = pos_;
    switch (event->key()) {
        case Qt::Key_PageUp:
            pos = pos_ + up * pageSize_;
            break;
        case Qt::Key_PageDown:
            pos = pos_ - up * pageSize_;
            break;
        case Qt::Key_End:
            pos = max_;
            break;
        case Qt::Key_Home:
            pos = min_;
            break;
        case Qt::Key_Up:
            pos = pos_ + up;
            break;
        case Qt::Key_Down:
            pos = pos_ - up;
            break;
        case Qt::Key_Left:
            if (!vertical_) pos = pos_ - 1;
            break;
        case Qt::Key_Right:
            if (!vertical_) pos = pos_ + 1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    SetPos(pos);
    PostSet();
    event->accept();
}

void BitmapSlider::wheelEvent(QWheelEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const int sum = std::clamp(wheelSum_ + event->angleDelta().y(), -kWheelNotch, kWheelNotch);
    wheelSum_ = static_cast<short>(sum);
    bool stepped = false;
    if (wheelSum_ == -kWheelNotch) {
        // One notch toward the user.
        SetPos(pos_ + (vertical_ ? 1 : -1));
        stepped = true;
    } else if (wheelSum_ == kWheelNotch) {
        SetPos(pos_ + (vertical_ ? -1 : 1));
        stepped = true;
    }
    if (stepped) wheelSum_ = 0;
    if (stepped || vertical_) PostSet();
    update();
    event->accept();
}

// --- Focus -----------------------------------------------------------------

void BitmapSlider::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    update();
    QWidget::focusInEvent(event);
}

void BitmapSlider::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    update();
    QWidget::focusOutEvent(event);
}

// --- Painting --------------------------------------------------------------

QPixmap BitmapSlider::Pixmap(const Picture& picture) const {
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = Artwork::Bitmap(picture.id, ratio);
    if (!picture.transparent || !picture.mask.isValid() || pixmap.isNull()) return pixmap;
    // A picture with a see-through colour is masked once and kept.
    const QString key =
        QStringLiteral("orv-masked %1 %2@%3").arg(picture.id).arg(picture.mask.rgba()).arg(ratio);
    QPixmap masked;
    if (QPixmapCache::find(key, &masked)) return masked;
    pixmap.setMask(pixmap.createMaskFromColor(picture.mask, Qt::MaskInColor));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void BitmapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap channel = Pixmap(channel_);
    const QPixmap channelActive = Pixmap(channelActive_);
    const int centre = ThumbCentre();

    if (!channel.isNull()) {
        if (!isEnabled() || channelActive.isNull()) {
            painter.drawPixmap(0, 0, channel);
        } else {
            // Active part before the thumb centre (left or above), normal after it.
            const QRect before =
                vertical_ ? QRect(0, 0, width(), centre) : QRect(0, 0, centre, height());
            const QRect after = vertical_ ? QRect(0, centre, width(), height() - centre)
                                          : QRect(centre, 0, width() - centre, height());
            painter.save();
            painter.setClipRect(before);
            painter.drawPixmap(0, 0, channelActive);
            painter.setClipRect(after);
            painter.drawPixmap(0, 0, channel);
            painter.restore();
        }
    }

    if (!isEnabled()) return;
    const bool active = (dragging_ || focused_) && thumbActive_.id != 0;
    const QPixmap thumb = Pixmap(active ? thumbActive_ : thumb_);
    if (thumb.isNull()) return;
    const int half = ThumbLength() / 2;
    const QPoint at =
        vertical_ ? QPoint(marginLeft_, centre - half) : QPoint(centre - half, marginTop_);
    painter.drawPixmap(at, thumb);
    if (focused_) DrawFocusMark(painter, QRect(at, thumb.deviceIndependentSize().toSize()));
}

void BitmapSlider::DrawFocusMark(QPainter& painter, const QRect& thumb) const {
    // The thumb with the focus wears a ring in the artwork's accent blue (the
    // colour of the lit channel), so the keyboard's slider is found at a
    // glance whether the thumb artwork has an active picture or not. It lies
    // inside the thumb's dark frame, on its bevel.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(kFocusMark), 1.5));
    painter.drawRoundedRect(QRectF(thumb).adjusted(1.75, 1.75, -1.75, -1.75), 1.5, 1.5);
    painter.restore();
}

}  // namespace orv
