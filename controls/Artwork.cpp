// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Artwork.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QString>

#include "controls/SystemArtwork.h"

// The resource file is compiled into a static library: its registration must be
// pulled in by name, from the global namespace.
static void InitArtworkResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)done;
}

namespace orv {

namespace {

QString BitmapPath(int id, bool doubleSize) {
    return QStringLiteral(":/artwork/%1%2.png").arg(id).arg(doubleSize ? "@2x" : "");
}

// Pixmaps are shared copies: caching them keeps painting free of file decoding.
// The cache is Qt's, so that the pixmaps go with the application object.
QPixmap LoadCached(const QString& path, qreal ratio) {
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    if (!QFile::exists(path) || !pixmap.load(path, "PNG")) return {};
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

}  // namespace

QPixmap Artwork::Bitmap(int id, qreal devicePixelRatio) {
    InitArtworkResources();
    if (id <= 0) return {};
    if (SystemArtwork::Draws(id)) return SystemArtwork::Picture(id, devicePixelRatio);
    if (devicePixelRatio >= 1.5) {
        QPixmap big = LoadCached(BitmapPath(id, true), 2.0);
        if (!big.isNull()) return big;
    }
    return LoadCached(BitmapPath(id, false), 1.0);
}

QSize Artwork::BitmapSize(int id) {
    QPixmap pixmap = Bitmap(id, 1.0);
    return pixmap.isNull() ? QSize() : pixmap.size();
}

QCursor Artwork::Cursor(int id, bool* loaded) {
    InitArtworkResources();
    // Cursors are 32 x 32 pictures; the window system scales them on dense
    // screens. The hot spot is the tip of the pointing finger.
    constexpr int kHotX = 11, kHotY = 1;
    QPixmap picture = LoadCached(QStringLiteral(":/artwork/cursor%1.png").arg(id), 1.0);
    if (loaded) *loaded = !picture.isNull();
    if (picture.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(picture, kHotX, kHotY);
}

QIcon Artwork::Icon(int id) {
    InitArtworkResources();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/artwork/icon%1-%2.png").arg(id).arg(size);
        if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QPixmap Artwork::Drawn(const QString& key, QSize size, qreal devicePixelRatio,
                       const std::function<void(QPainter&)>& draw) {
    if (size.isEmpty()) return {};
    const QString cacheKey = QStringLiteral("orv-drawn %1 %2x%3@%4")
                                 .arg(key)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap)) return pixmap;
    QImage image((QSizeF(size) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        draw(painter);
    }
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

void Artwork::DrawStretched(QPainter& painter, const QRect& target, const QPixmap& pixmap) {
    if (pixmap.isNull() || target.isEmpty()) return;
    const qreal ratio = pixmap.devicePixelRatio();
    const QSize logical = (QSizeF(pixmap.size()) / ratio).toSize();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (logical == target.size()) {
        painter.drawPixmap(target.topLeft(), pixmap);
        painter.restore();
        return;
    }
    // Corner size in logical pixels: the rounding and the border of a face.
    constexpr int kCorner = 5;
    const bool nine = logical.width() > 3 * kCorner && logical.height() > 3 * kCorner &&
                      target.width() > 2 * kCorner && target.height() > 2 * kCorner;
    if (!nine) {
        painter.drawPixmap(target, pixmap);
        painter.restore();
        return;
    }
    const int c = kCorner;
    const int sc = qRound(c * ratio);
    const int sw = pixmap.width(), sh = pixmap.height();
    const int xs[4] = {target.left(), target.left() + c, target.right() + 1 - c,
                       target.right() + 1};
    const int ys[4] = {target.top(), target.top() + c, target.bottom() + 1 - c,
                       target.bottom() + 1};
    const int sxs[4] = {0, sc, sw - sc, sw};
    const int sys[4] = {0, sc, sh - sc, sh};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect to(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1));
            const QRect from(QPoint(sxs[col], sys[row]),
                             QPoint(sxs[col + 1] - 1, sys[row + 1] - 1));
            if (!to.isEmpty() && !from.isEmpty()) painter.drawPixmap(to, pixmap, from);
        }
    }
    painter.restore();
}

}  // namespace orv
