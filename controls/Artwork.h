// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's pictures by resource number: slider channels and thumbs, button
// faces, the hand cursor and the icon. Each picture is a PNG in
// resources/artwork/ at its natural size, with a twice-as-large "@2x" twin for
// high-density screens; both are compiled into the controls library. The
// system page's meter panels and logo are drawn at run time (SystemArtwork).

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

class QPainter;

namespace orv {

class Artwork {
public:
    // Colours the pictures are drawn for: the page background they sit on,
    // the caption colour that reads on every button face, the accent of lit
    // channels and selected buttons.
    static constexpr QRgb kPanel = 0x23272D;
    static constexpr QRgb kPanelDark = 0x1A1D22;
    static constexpr QRgb kCaption = 0xE6EAEE;
    static constexpr QRgb kAccent = 0x34B4E4;

    // The bitmap `id` for a screen of the given device pixel ratio (the 2x
    // picture from ratio 1.5 on). A null pixmap when there is no such bitmap.
    static QPixmap Bitmap(int id, qreal devicePixelRatio = 1.0);
    // Size in logical pixels of bitmap `id`; empty when there is none.
    static QSize BitmapSize(int id);
    // Cursor `id` (151 is the hand cursor); `loaded` tells whether it exists.
    // A missing cursor gives the arrow.
    static QCursor Cursor(int id, bool* loaded = nullptr);
    // Icon `id` with all its sizes (128 is the program icon).
    static QIcon Icon(int id);

    // A picture the program draws itself (a composed button face, the
    // window's top bar, a trackbar's channel and ticks): drawn once by `draw`
    // in logical pixels on a transparent ground of `size` at the screen's
    // `devicePixelRatio`, then kept in the pixmap cache under `key` with its
    // size and ratio, so painting the control again only copies pixels. The
    // key must name everything the drawing depends on.
    static QPixmap Drawn(const QString& key, QSize size, qreal devicePixelRatio,
                         const std::function<void(QPainter&)>& draw);

    // Draws `pixmap` stretched over `target`. Faces larger than their corners
    // are stretched in nine parts, so that rounded corners and borders keep
    // their pixel size; small pictures are scaled whole.
    static void DrawStretched(QPainter& painter, const QRect& target, const QPixmap& pixmap);
};

}  // namespace orv
