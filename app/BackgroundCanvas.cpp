#include "app/BackgroundCanvas.h"

#include <QPainter>

#include "controls/Artwork.h"

namespace orv {

BackgroundCanvas::BackgroundCanvas(int bitmapId, QWidget* parent)
    : QWidget(parent), bitmapId_(bitmapId) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(Artwork::kPanel));
    const QPixmap background = Artwork::Bitmap(bitmapId_, devicePixelRatioF());
    if (!background.isNull()) painter.drawPixmap(0, 0, background);
}

}  // namespace orv
