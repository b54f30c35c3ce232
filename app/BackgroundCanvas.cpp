// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackgroundCanvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "controls/Artwork.h"

namespace orv {

// Paints the panel colour over the whole canvas, then either a loaded bitmap or a bar drawn by
// DrawBar and kept by Artwork::Drawn. The constructor derives the cache name from the display and
// the wells, which do not change afterwards, so the name stays valid for the canvas's life.
BackgroundCanvas::BackgroundCanvas(int barHeight, std::vector<QRect> wells, QRect display,
                                   QWidget* parent)
    : QWidget(parent), barHeight_(barHeight), wells_(std::move(wells)), display_(display) {
    // Qt no longer clears the widget before painting, so paintEvent must cover every pixel itself;
    // its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The drawn bar's name in the pixmap cache says where its wells lie.
    const auto place = [](const QRect& r) {
        return QStringLiteral(" %1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // A display at 10,8 of 200 by 40 pixels gives "background bar 10,8,200,40", followed by each
    // well in turn.
    barKey_ = QStringLiteral("background bar") + place(display_);
    for (const QRect& well : wells_) barKey_ += place(well);
}

void BackgroundCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(Artwork::kPanel));
    const QPixmap background = Artwork::Bitmap(kBitmapId, devicePixelRatioF());
    // A loaded picture replaces the drawn bar entirely, wells and display included.
    if (!background.isNull()) {
        painter.drawPixmap(0, 0, background);
        return;
    }
    // The bar is drawn once for the canvas's width and kept as a picture.
    painter.drawPixmap(0, 0,
                       Artwork::Drawn(barKey_, QSize(width(), barHeight_), devicePixelRatioF(),
                                      [this](QPainter& p) { DrawBar(p); }));
}

void BackgroundCanvas::DrawBar(QPainter& p) const {
    const QRectF bar(0, 0, width(), barHeight_);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0.0, QColor(0x34, 0x3a, 0x43));
    fill.setColorAt(0.55, QColor(0x27, 0x2c, 0x33));
    fill.setColorAt(1.0, QColor::fromRgb(Artwork::kPanelDark));
    p.fillRect(bar, fill);
    p.setPen(QColor(0x4a, 0x52, 0x5c));
    // The half pixels are row centres: a bar 60 high gets its lines at 0.5 and 59.5, its first and
    // last rows.
    p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    p.setPen(QColor(0x0b, 0x0d, 0x10));
    p.drawLine(QPointF(0, barHeight_ - 0.5), QPointF(width(), barHeight_ - 0.5));

    p.setRenderHint(QPainter::Antialiasing);
    for (const QRect& well : wells_) {
        // Half a pixel inwards keeps the one-pixel outline inside the well: x 10 and width 100
        // give an outline from 10.5 to 109.5.
        const QRectF r = QRectF(well).adjusted(0.5, 0.5, -0.5, -0.5);
        // A shallow recess: dark face, shade along the top, light edge below.
        p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
        p.setBrush(Qt::NoBrush);
        // Drawn first and one pixel lower, so that the dark face then covers all of it but the
        // lower edge.
        p.drawRoundedRect(r.translated(0, 1), 4, 4);
        p.setPen(QPen(QColor(0x0d, 0x0f, 0x12), 1.0));
        p.setBrush(QColor(0x1b, 0x1f, 0x24));
        p.drawRoundedRect(r, 4, 4);
    }
    if (!display_.isEmpty()) {
        // The status display: a dark glass with a faint accent rim.
        const QRectF r = QRectF(display_).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient glass(r.topLeft(), r.bottomLeft());
        glass.setColorAt(0.0, QColor(0x07, 0x09, 0x0b));
        glass.setColorAt(1.0, QColor(0x10, 0x14, 0x18));
        p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.translated(0, 1), 3, 3);
        p.setPen(QPen(QColor(0x0d, 0x5d, 0x84), 1.0));
        p.setBrush(glass);
        p.drawRoundedRect(r, 3, 3);
    }
}

}  // namespace orv
