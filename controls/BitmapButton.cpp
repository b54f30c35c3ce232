// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/BitmapButton.h"

#include <QAccessible>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/Artwork.h"
#include "controls/ControlAccessibility.h"

namespace orv {

BitmapButton::BitmapButton(QWidget* parent, int id) : QPushButton(parent), id_(id) {
    Init();
}

BitmapButton::BitmapButton(const QString& caption, QWidget* parent, int id)
    : QPushButton(caption, parent), id_(id) {
    Init();
}

void BitmapButton::Init() {
    ControlAccessibility::Install();
    // Enter belongs to the page (it moves the focus away), never to a default
    // button.
    setAutoDefault(false);
    setDefault(false);
    setCheckable(false);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QPushButton::clicked, this, [this] { emit buttonClicked(id_); });
    UpdateCursor();
}

void BitmapButton::SetBitmaps(int a, int b, int c, int d, int e, int f) {
    bitmaps_ = {a, b, c, d ? d : a, e ? e : b, f ? f : c};
    update();
}

void BitmapButton::SetDisabledBitmaps(int released, int checked) {
    disabledBitmaps_ = {released, checked};
    update();
}

void BitmapButton::SetTextColours(const std::array<QColor, 6>& colours) {
    textColours_ = colours;
    update();
}

void BitmapButton::SetTextFont(Face face, const QFont& font) {
    fonts_[face] = font;
    update();
}

void BitmapButton::SetColouredDisabledText(bool coloured) {
    colouredDisabledText_ = coloured;
    update();
}

void BitmapButton::SetDisabledTextColour(QColor colour) {
    disabledTextColour_ = colour;
    update();
}

void BitmapButton::SetChecked(bool checked) {
    switch_ = true;
    if (checked_ == checked) return;
    checked_ = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    ControlAccessibility::Announce(event);
    update();
}

void BitmapButton::SetHandCursor(bool hand) {
    handCursor_ = hand;
    UpdateCursor();
}

void BitmapButton::UpdateCursor() {
    bool loaded = false;
    const QCursor hand = Artwork::Cursor(151, &loaded);
    setCursor(handCursor_ && loaded ? hand : QCursor(Qt::ArrowCursor));
}

BitmapButton::Face BitmapButton::CurrentFace() const {
    const int base = checked_ ? kChecked : kReleased;
    if (!hover_) return static_cast<Face>(base);
    return static_cast<Face>(base + (mouseDown_ ? 2 : 1));
}

int BitmapButton::CurrentBitmap() const {
    if (!isEnabled()) return disabledBitmaps_[checked_ ? 1 : 0];
    return bitmaps_[CurrentFace()];
}

QSize BitmapButton::sizeHint() const {
    const QSize face = Artwork::BitmapSize(bitmaps_[kReleased]);
    if (face.isValid() && text().isEmpty()) return face;
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    return QSize(std::max(face.width(), textSize.width() + 16),
                 std::max(face.height(), textSize.height() + 8));
}

// --- Mouse and focus -------------------------------------------------------

void BitmapButton::enterEvent(QEnterEvent* event) {
    if (!hover_) {
        hover_ = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void BitmapButton::leaveEvent(QEvent* event) {
    if (hover_) {
        hover_ = false;
        update();
    }
    QPushButton::leaveEvent(event);
}

void BitmapButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseDown_ = true;
        // The pointer is over the button even when no enter event came first
        // (a window that just appeared under it).
        hover_ = rect().contains(event->position().toPoint());
        keyboardFocus_ = false;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void BitmapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouseDown_ = false;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void BitmapButton::focusInEvent(QFocusEvent* event) {
    // The focus frame shows while the keyboard brought the focus here; the
    // window being activated again keeps what was shown before.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        keyboardFocus_ = true;
    } else if (reason == Qt::MouseFocusReason) {
        keyboardFocus_ = false;
    }
    update();
    QPushButton::focusInEvent(event);
}

void BitmapButton::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        keyboardFocus_ = false;
    update();
    QPushButton::focusOutEvent(event);
}

// --- Painting --------------------------------------------------------------

void BitmapButton::DrawCaption(QPainter& painter, const QRect& area, Face face) const {
    if (text().isEmpty()) return;
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setFont(fonts_[face] ? *fonts_[face] : font());
    if (!isEnabled()) {
        if (colouredDisabledText_) {
            painter.setPen(disabledTextColour_);
            painter.drawText(area, flags, text());
        } else {
            // Embossed: the highlight one pixel down and right of the shadow.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(area.translated(1, 1), flags, text());
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawText(area, flags, text());
        }
        return;
    }
    const QColor colour =
        textColours_[face].isValid() ? textColours_[face] : QColor::fromRgb(Artwork::kCaption);
    painter.setPen(colour);
    painter.drawText(area, flags, text());
}

void BitmapButton::paintEvent(QPaintEvent*) {
    const QRect area = rect();
    const qreal ratio = devicePixelRatioF();
    const int bitmap = CurrentBitmap();
    const QPixmap face = Artwork::Bitmap(bitmap, ratio);
    const Face shown = CurrentFace();

    // Pages pass one bitmap for all three looks of a state; the hover and the
    // press still show, as a light and a dark veil.
    QColor veil;
    if (isEnabled() && !face.isNull()) {
        const int base = checked_ ? kChecked : kReleased;
        if (shown == base + 1 && bitmaps_[base + 1] == bitmaps_[base]) {
            veil = QColor(255, 255, 255, 20);
        } else if (shown == base + 2 && bitmaps_[base + 2] == bitmaps_[base + 1]) {
            veil = QColor(0, 0, 0, 50);
        }
    }
    QPainter painter(this);
    if (face.isNull()) {
        painter.fillRect(area, palette().color(QPalette::Button));
    } else {
        // The face is composed off-screen, so that a veil covers only its
        // opaque pixels, not the page behind its rounded corners, and kept: a
        // face of one picture, size and veil is composed once for all buttons.
        const QString key =
            QStringLiteral("button %1 %2").arg(bitmap).arg(veil.isValid() ? veil.rgba() : 0);
        painter.drawPixmap(QPoint(0, 0),
                           Artwork::Drawn(key, area.size(), ratio, [&](QPainter& facePainter) {
                               Artwork::DrawStretched(facePainter, area, face);
                               if (!veil.isValid()) return;
                               facePainter.setCompositionMode(
                                   QPainter::CompositionMode_SourceAtop);
                               facePainter.fillRect(area, veil);
                           }));
    }
    DrawCaption(painter, mouseDown_ && hover_ ? area.translated(0, 1) : area, shown);

    if (hasFocus() && keyboardFocus_) {
        QColor ring = QColor::fromRgb(Artwork::kAccent);
        ring.setAlpha(210);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ring, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(area).adjusted(2.5, 2.5, -2.5, -3.5), 2.0, 2.0);
    }
}

}  // namespace orv
