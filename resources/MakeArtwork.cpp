// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures (slider channels and thumbs, button faces, the
// hand cursor, the program icon) and writes them as PNG files named by their
// resource number, each at its natural size and twice that size ("@2x"), with
// the resource file that compiles them into the controls library.
//
//   orv-make-artwork <resources folder>
//
// The PNGs are committed; run this again after changing a drawing here.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "controls/ArtworkPalette.h"

namespace {

// The dark panel the controls sit on and the accent of lit parts
// (controls/ArtworkPalette.h).
using namespace orv::palette;

using Drawing = std::function<void(QPainter&, QSizeF)>;

// Paints a fixed list of pictures and saves them as PNG files with a matching resource list.
// Pictures() pairs names and logical sizes with drawing functions; the factories returning a
// Drawing capture their variant, such as lit or muted, and paint only when Render calls them.
// Render scales the painter, so a drawing uses the same coordinates at both sizes. main collects
// the names of the saved files and opens artwork.qrc only after the last picture succeeded, so a
// failed picture leaves an earlier resource list as it was.
struct Picture {
    QString name;  // file name without ".png"
    QSize size;    // logical pixels
    Drawing draw;
    bool doubleSize = true;
};

// Works on a copy, so the palette's own colour keeps its alpha.
QColor Alpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// For a 184 x 19 picture at scale 2 the image has 368 x 38 pixels, while the drawing still
// receives 184 x 19.
QImage Render(const Picture& picture, int scale) {
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the drawings leave parts uncovered, so it must be
    // cleared before painting starts.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    picture.draw(painter, QSizeF(picture.size));
    // Painting has to end before the image is handed back, as the painter still refers to it.
    painter.end();
    return image;
}

// --- Horizontal slider channels ---------------------------------------------

// Ticks under and over the groove at every tenth of the thumb's travel.
void DrawTicks(QPainter& p, double travelLow, double travelHigh, double top, double bottom) {
    // Eleven ticks for ten intervals; numbers 0, 5 and 10 are the longer major ones.
    for (int i = 0; i <= 10; ++i) {
        // Rounding and adding 0.5 puts the one-pixel line on the middle of a column, so it stays
        // sharp. With a travel from 8 to 175, tick 3 lies at 58.1 and is drawn at 58.5.
        const double x = std::round(travelLow + (travelHigh - travelLow) * i / 10.0) + 0.5;
        const bool major = i % 5 == 0;
        p.setPen(QPen(major ? kTickMajor : kTick, 1.0));
        const double length = major ? 3.0 : 2.0;
        p.drawLine(QPointF(x, top), QPointF(x, top + length));
        p.drawLine(QPointF(x, bottom - length), QPointF(x, bottom));
    }
}

void DrawGroove(QPainter& p, const QRectF& groove, bool lit, bool vertical) {
    // Half the narrow side makes the ends semicircles. The shapes drawn around the groove add
    // their outset to the radius, so their outlines stay parallel to it.
    const double radius = (vertical ? groove.width() : groove.height()) / 2.0;
    // Recess: a dark rim with a faint light edge below it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawRoundedRect(groove.adjusted(-1, -1, 1, 1).translated(0, 0.5), radius + 1, radius + 1);
    p.setBrush(kEdge);
    p.drawRoundedRect(groove.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    if (!lit) {
        QLinearGradient face(groove.topLeft(), vertical ? groove.topRight() : groove.bottomLeft());
        face.setColorAt(0.0, kWell);
        face.setColorAt(1.0, kFace);
        p.setBrush(face);
        p.drawRoundedRect(groove, radius, radius);
        return;
    }
    // Lit: the accent with a glow around the groove.
    for (int i = 3; i >= 1; --i) {
        // Goes from the widest, faintest ring inward, with alpha 16, 26 and 36. The rings overlap,
        // so the glow gets stronger toward the groove.
        p.setBrush(Alpha(kAccent, 16 + (3 - i) * 10));
        p.drawRoundedRect(groove.adjusted(-i, -i, i, i), radius + i, radius + i);
    }
    // The gradient runs across the groove, not along it: left to right for a vertical one, top to
    // bottom for a horizontal one.
    QLinearGradient fill(groove.topLeft(), vertical ? groove.topRight() : groove.bottomLeft());
    fill.setColorAt(0.0, kAccentLight);
    fill.setColorAt(0.55, kAccent);
    fill.setColorAt(1.0, kAccentDeep);
    p.setBrush(fill);
    p.drawRoundedRect(groove, radius, radius);
    // A thin bright core.
    p.setBrush(QColor(255, 255, 255, 70));
    // One pixel wide and one pixel inside the lighter edge of the fill, which is the left side of
    // a vertical groove and the top of a horizontal one.
    const QRectF core = vertical
                            ? QRectF(groove.left() + 1, groove.top() + 1, 1, groove.height() - 2)
                            : QRectF(groove.left() + 1, groove.top() + 1, groove.width() - 2, 1);
    p.drawRect(core);
}

// `thumb` is the thumb's width in logical pixels and must match the thumb picture used with the
// channel, since the tick positions follow from it.
Drawing HorizontalChannel(bool lit, double thumb) {
    return [lit, thumb](QPainter& p, QSizeF size) {
        // The thumb's centre can get no nearer to an end than half its width: a 184 pixel channel
        // with a 16 pixel thumb gives 8 and 176. The first and last ticks are drawn at 8.5 and
        // 175.5.
        const double low = thumb / 2.0, high = size.width() - thumb / 2.0;
        DrawTicks(p, low, high - 1.0, 0.5, size.height() - 0.5);
        const double grooveHeight = 5.0;
        // In a height of 19 the groove starts at 7 and ends at 12, so its long edges fall on whole
        // pixels.
        const QRectF groove(2.0, (size.height() - grooveHeight) / 2.0, size.width() - 4.0,
                            grooveHeight);
        DrawGroove(p, groove, lit, false);
    };
}

// The master-volume channel: a wedge that widens toward the loud end.
Drawing VolumeChannel(bool lit) {
    return [lit](QPainter& p, QSizeF size) {
        const double w = size.width(), h = size.height();
        const double mid = h / 2.0;
        QPainterPath wedge;
        // The points follow the lower edge to the right and the upper edge back. At 116 x 20 the
        // wedge runs from x 3 to 113 and grows from 2 to 8 pixels in height.
        wedge.moveTo(3.0, mid + 1.0);
        wedge.lineTo(w - 3.0, mid + 4.0);
        wedge.lineTo(w - 3.0, mid - 4.0);
        wedge.lineTo(3.0, mid - 1.0);
        wedge.closeSubpath();
        p.setPen(Qt::NoPen);
        // A faint light copy one pixel lower; the dark wedge covers most of it and leaves a bright
        // lower rim.
        p.setBrush(QColor(255, 255, 255, 16));
        p.drawPath(wedge.translated(0, 1));
        p.setBrush(kEdge);
        p.drawPath(wedge);
        if (lit) {
            // The gradient spans the 8 pixels of the wide end. The narrow end covers only its
            // middle quarter and therefore shows little of the light and deep colours.
            QLinearGradient fill(QPointF(0, mid - 4), QPointF(0, mid + 4));
            fill.setColorAt(0.0, kAccentLight);
            fill.setColorAt(0.5, kAccent);
            fill.setColorAt(1.0, kAccentDeep);
            p.setBrush(fill);
            p.drawPath(wedge);
            // The translucent outline is 2 pixels wide, so half of it lies outside the wedge and
            // looks like a glow.
            p.setPen(QPen(Alpha(kAccent, 70), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wedge);
        } else {
            QLinearGradient face(QPointF(0, mid - 4), QPointF(0, mid + 4));
            face.setColorAt(0.0, QColor(0x0f, 0x11, 0x14));
            face.setColorAt(1.0, QColor(0x1b, 0x1f, 0x24));
            p.setBrush(face);
            p.drawPath(wedge.translated(0, 0));
            p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(wedge);
        }
    };
}

// --- Thumbs -----------------------------------------------------------------

// A fader cap: brushed light metal with an accent line across its centre.
Drawing FaderCap(bool vertical) {
    // One drawing serves both directions. `vertical` means that the thumb moves up and down, so
    // its centre line and ridges lie horizontally.
    return [vertical](QPainter& p, QSizeF size) {
        const double w = size.width(), h = size.height();
        // The cap's centre line sits on the pixel the slider treats as the
        // thumb centre: column (or row) length / 2.
        const double centre = std::floor((vertical ? h : w) / 2.0) + 0.5;
        // The inset is 1 pixel at the two ends in the direction of travel and half a pixel at the
        // sides, which leaves some room for the outline and the shadow.
        const QRectF body =
            vertical ? QRectF(0.5, 1.0, w - 1.0, h - 2.0) : QRectF(1.0, 0.5, w - 2.0, h - 1.0);
        p.setPen(Qt::NoPen);
        // Painted first and shifted right and down, so only a thin edge of the shadow shows beside
        // the cap.
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(body.translated(0.6, 0.8), 2.5, 2.5);

        // The shading runs across the direction of travel, from the left for a vertical thumb and
        // from the top for a horizontal one.
        QLinearGradient metal(body.topLeft(), vertical ? body.topRight() : body.bottomLeft());
        metal.setColorAt(0.0, QColor(0xf2, 0xf4, 0xf6));
        metal.setColorAt(0.45, QColor(0xc4, 0xca, 0xd1));
        metal.setColorAt(0.55, QColor(0xb2, 0xb9, 0xc1));
        metal.setColorAt(1.0, QColor(0x86, 0x8e, 0x97));
        p.setPen(QPen(QColor(0x0a, 0x0c, 0x0f), 1.0));
        p.setBrush(metal);
        p.drawRoundedRect(body, 2.5, 2.5);

        // Grip ridges either side of the centre line.
        p.setPen(QPen(QColor(0x5c, 0x64, 0x6d, 150), 1.0));
        // On a 16 pixel wide cap the centre is 8.5, which puts the ridges at 5.5 and 11.5.
        for (double offset : {-3.0, 3.0}) {
            if (vertical) {
                p.drawLine(QPointF(body.left() + 2.5, centre + offset),
                           QPointF(body.right() - 2.5, centre + offset));
            } else {
                p.drawLine(QPointF(centre + offset, body.top() + 2.5),
                           QPointF(centre + offset, body.bottom() - 2.5));
            }
        }
        // Centre line in the accent.
        p.setPen(QPen(QColor(0x0d, 0x5d, 0x84), 1.0));
        if (vertical) {
            p.drawLine(QPointF(body.left() + 1.5, centre), QPointF(body.right() - 1.5, centre));
        } else {
            p.drawLine(QPointF(centre, body.top() + 1.5), QPointF(centre, body.bottom() - 1.5));
        }
        // Top-edge highlight.
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
        // A vertical thumb gets its highlight on the left, because its metal gradient is lightest
        // there.
        if (vertical) {
            p.drawLine(QPointF(body.left() + 1.5, body.top() + 1.0),
                       QPointF(body.left() + 1.5, body.bottom() - 1.0));
        } else {
            p.drawLine(QPointF(body.left() + 1.5, body.top() + 1.0),
                       QPointF(body.right() - 1.5, body.top() + 1.0));
        }
    };
}

// --- The vertical gain sliders ----------------------------------------------

// 38 x 123: the groove under the thumb's centre (the thumb sits at the left
// edge), a dB scale to its right. The gain runs from +12 dB at the top to
// `lowestDb` at the bottom over the thumb's travel, with a tick every 6 dB;
// `labelEvery` of them (counted from +12) carry their number.
Drawing GainChannel(int lowestDb, int labelEvery) {
    // Needs a `lowestDb` below 12 and a `labelEvery` above 0, since both end up as divisors. A
    // multiple of 6 for `lowestDb` puts the last tick at the end of the travel.
    return [lowestDb, labelEvery](QPainter& p, QSizeF size) {
        const double thumbHeight = 17.0, thumbWidth = 15.0;
        // These are the positions of the thumb's centre at both ends. With a height of 123, `top`
        // is 8 and `bottom` is 123 - 17 + 8 - 1 = 113, a travel of 105 pixels.
        const double top = std::floor(thumbHeight / 2.0);               // +12 dB
        const double bottom = size.height() - thumbHeight + top - 1.0;  // lowestDb
        const double grooveX = std::floor(thumbWidth / 2.0) + 0.5;
        // The groove is 5 pixels wide around the thumb's centre column and reaches 3 pixels past
        // the travel at both ends.
        const QRectF groove(grooveX - 2.5, top - 3.0, 5.0, bottom - top + 6.0);
        DrawGroove(p, groove, false, true);

        QFont font(QStringLiteral("Liberation Sans"));
        // A size in pixels keeps the numbers equally large whatever screen resolution the platform
        // reports.
        font.setPixelSize(8);
        font.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(font);
        const double span = 12.0 - lowestDb;
        int count = 0;
        for (int dB = 12; dB >= lowestDb; dB -= 6, ++count) {
            // Linear in dB: with `lowestDb` -24 the span is 36, so 0 dB lies at 8 + 105 * 12 / 36
            // = 43 and is drawn at 43.5.
            const double y = std::floor(top + (bottom - top) * (12 - dB) / span) + 0.5;
            // Counted from the top, so `labelEvery` 2 labels +12, 0, -12 and -24 and leaves +6, -6
            // and -18 as short ticks.
            const bool major = count % labelEvery == 0;
            const bool zero = dB == 0;
            p.setPen(QPen(zero ? kAccent : major ? kTickMajor : kTick, 1.0));
            p.drawLine(QPointF(15.5, y), QPointF(major ? 19.0 : 17.5, y));
            if (!major) continue;
            p.setPen(zero ? kAccentLight : kLabelInk);
            const QString text = dB > 0 ? QStringLiteral("+%1").arg(dB) : QString::number(dB);
            // The text box is 10 pixels high around the tick, so vertical centring puts the number
            // level with its line.
            p.drawText(QRectF(22.0, y - 5.0, size.width() - 22.0, 10.0),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    };
}

// --- Button faces -----------------------------------------------------------

enum class Face { Raised, Selected, SwitchOff, SwitchOn, ChoiceOff, ChoiceOn };

// The shadow goes one pixel below `body` and is painted first. Callers have to keep a row free
// under the body, or the shadow is cut off.
void FaceBody(QPainter& p, const QRectF& body, QColor top, QColor bottom, QColor border) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(body.translated(0, 1), 3.0, 3.0);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(body, 3.0, 3.0);
}

// The inset of 3 equals FaceBody's corner radius, which keeps the line off the rounded corners.
void TopSheen(QPainter& p, const QRectF& body, int alpha) {
    p.setPen(QPen(QColor(255, 255, 255, alpha), 1.0));
    p.drawLine(QPointF(body.left() + 3.0, body.top() + 1.0),
               QPointF(body.right() - 3.0, body.top() + 1.0));
}

Drawing ButtonFace(Face face) {
    return [face](QPainter& p, QSizeF size) {
        // Taking 2 from the height leaves the bottom row to FaceBody's shadow: in 26 pixels the
        // body ends at 24.5 and the shadow at 25.5.
        const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 2.0);
        // All six faces have a case and there is no default, so a compiler that checks enum
        // switches can point out a face added later.
        switch (face) {
            case Face::Raised:
                FaceBody(p, body, QColor(0x43, 0x4a, 0x54), QColor(0x2b, 0x30, 0x37),
                         QColor(0x0f, 0x12, 0x15));
                TopSheen(p, body, 40);
                break;
            case Face::Selected: {
                // The gradient is darker at the top than at the bottom, the reverse of the raised
                // face, which makes the button look sunken.
                FaceBody(p, body, QColor(0x1a, 0x1e, 0x23), QColor(0x25, 0x2a, 0x31),
                         QColor(0x0d, 0x5d, 0x84));
                // Pressed in: shade under the top edge, an accent bar along the bottom.
                p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
                p.drawLine(QPointF(body.left() + 2.0, body.top() + 1.0),
                           QPointF(body.right() - 2.0, body.top() + 1.0));
                p.setPen(Qt::NoPen);
                p.setBrush(kAccent);
                p.drawRoundedRect(
                    QRectF(body.left() + 4.0, body.bottom() - 2.5, body.width() - 8.0, 1.5), 0.75,
                    0.75);
                break;
            }
            case Face::SwitchOff:
            case Face::SwitchOn: {
                const bool on = face == Face::SwitchOn;
                FaceBody(p, body, on ? QColor(0x4a, 0x43, 0x37) : QColor(0x3d, 0x43, 0x4c),
                         on ? QColor(0x2e, 0x2a, 0x24) : QColor(0x28, 0x2d, 0x33),
                         QColor(0x0f, 0x12, 0x15));
                TopSheen(p, body, on ? 46 : 34);
                // The switch's lamp: a bar along the bottom edge.
                const QRectF lamp(body.left() + 6.0, body.bottom() - 3.0, body.width() - 12.0, 1.5);
                p.setPen(Qt::NoPen);
                if (on) {
                    // The halo is larger than the lamp on all sides and must come first, so that
                    // the solid lamp lies on top of it.
                    p.setBrush(Alpha(kAmber, 60));
                    p.drawRoundedRect(lamp.adjusted(-1.5, -1.0, 1.5, 1.0), 1.5, 1.5);
                    p.setBrush(kAmber);
                } else {
                    p.setBrush(QColor(0x1c, 0x20, 0x24));
                }
                p.drawRoundedRect(lamp, 0.75, 0.75);
                break;
            }
            case Face::ChoiceOff:
                FaceBody(p, body, QColor(0x33, 0x39, 0x41), QColor(0x26, 0x2b, 0x31),
                         QColor(0x12, 0x15, 0x18));
                TopSheen(p, body, 24);
                break;
            case Face::ChoiceOn:
                FaceBody(p, body, QColor(0x2f, 0xa6, 0xd6), QColor(0x17, 0x6f, 0x9c),
                         QColor(0x0b, 0x3f, 0x5a));
                TopSheen(p, body, 90);
                break;
        }
    };
}

// A loudspeaker, struck through and on red when muted.
Drawing MuteFace(bool muted) {
    return [muted](QPainter& p, QSizeF size) {
        const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 2.0);
        if (muted) {
            FaceBody(p, body, QColor(0xe0, 0x4a, 0x3f), QColor(0xa8, 0x26, 0x1f),
                     QColor(0x3f, 0x0b, 0x08));
            TopSheen(p, body, 80);
        } else {
            FaceBody(p, body, QColor(0x43, 0x4a, 0x54), QColor(0x2b, 0x30, 0x37),
                     QColor(0x0f, 0x12, 0x15));
            TopSheen(p, body, 40);
        }
        // Moved 1.5 pixels left of the middle to make room for the marks on the right. In 18 x 19
        // pixels cx is 7.5: the speaker covers 3.5 to 8.5 and the cross ends at 14.3.
        const double cx = body.center().x() - 1.5, cy = body.center().y();
        QPainterPath speaker;
        speaker.moveTo(cx - 4.0, cy - 1.8);
        speaker.lineTo(cx - 2.0, cy - 1.8);
        speaker.lineTo(cx + 1.0, cy - 4.5);
        speaker.lineTo(cx + 1.0, cy + 4.5);
        speaker.lineTo(cx - 2.0, cy + 1.8);
        speaker.lineTo(cx - 4.0, cy + 1.8);
        speaker.closeSubpath();
        const QColor ink = muted ? QColor(255, 255, 255) : QColor(0xd8, 0xdd, 0xe2);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(speaker);
        p.setBrush(Qt::NoBrush);
        if (muted) {
            p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cx + 2.8, cy - 2.2), QPointF(cx + 6.8, cy + 2.2));
            p.drawLine(QPointF(cx + 2.8, cy + 2.2), QPointF(cx + 6.8, cy - 2.2));
        } else {
            p.setPen(QPen(kAccentLight, 1.1, Qt::SolidLine, Qt::RoundCap));
            // drawArc counts in sixteenths of a degree from three o'clock, so starting at -50 and
            // sweeping 100 degrees gives an arc symmetric about the horizontal.
            p.drawArc(QRectF(cx - 1.0, cy - 3.0, 6.0, 6.0), -50 * 16, 100 * 16);
            p.setPen(QPen(Alpha(kAccentLight, 170), 1.1, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(cx - 2.5, cy - 5.5, 11.0, 11.0), -45 * 16, 90 * 16);
        }
    };
}

// --- Cursor and icon --------------------------------------------------------

// The pointing hand; its finger tip (the hot spot) is at (11, 1).
void HandCursor(QPainter& p, QSizeF) {
    QPainterPath hand;
    // Merges each rounded part into one outline; drawn separately, the fingers and the palm would
    // show their borders where they overlap.
    auto add = [&hand](const QRectF& r, double radius) {
        QPainterPath part;
        part.addRoundedRect(r, radius, radius);
        hand = hand.united(part);
    };
    add(QRectF(8.5, 0.5, 5.5, 17.0), 2.75);   // index finger
    add(QRectF(13.0, 8.5, 5.0, 10.0), 2.5);   // middle finger
    add(QRectF(17.0, 9.5, 5.0, 10.0), 2.5);   // ring finger
    add(QRectF(21.0, 11.0, 4.5, 9.0), 2.25);  // little finger
    add(QRectF(8.5, 13.0, 17.0, 13.0), 4.0);  // palm
    QPainterPath thumb;
    // Laid out around the origin, because the rotation below turns about that point.
    thumb.addRoundedRect(QRectF(-3.0, -2.25, 10.0, 4.5), 2.25, 2.25);
    QTransform turn;
    // QTransform applies the later call to the points first: the thumb is turned by 50 degrees and
    // then moved to (7.5, 18). Swapping the two calls would turn the offset as well and put the
    // thumb elsewhere.
    turn.translate(7.5, 18.0);
    turn.rotate(50);
    hand = hand.united(turn.map(thumb));
    QPainterPath wrist;
    wrist.addRoundedRect(QRectF(10.0, 24.0, 14.0, 6.5), 1.5, 1.5);
    hand = hand.united(wrist);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    // Creases between the fingers.
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.6, 12.5), QPointF(13.6, 17.0));
    p.drawLine(QPointF(17.6, 13.0), QPointF(17.6, 18.0));
    p.drawLine(QPointF(21.5, 14.0), QPointF(21.5, 19.0));
}

// Three fader strips on a dark tile.
void ProgramIcon(QPainter& p, QSizeF size) {
    // The coordinates below belong to a 256 unit square. At 16 pixels the factor is 0.0625, so a
    // pen of 4 units is a quarter of a pixel wide. Only the width is used, so the picture has to
    // be square.
    const double s = size.width() / 256.0;
    p.scale(s, s);
    const QRectF tile(8, 8, 240, 240);
    QLinearGradient back(tile.topLeft(), tile.bottomLeft());
    back.setColorAt(0.0, QColor(0x34, 0x3b, 0x45));
    back.setColorAt(1.0, QColor(0x14, 0x17, 0x1b));
    p.setPen(QPen(QColor(0x07, 0x08, 0x0a), 4));
    p.setBrush(back);
    p.drawRoundedRect(tile, 52, 52);
    p.setPen(QPen(QColor(255, 255, 255, 40), 4));
    p.setBrush(Qt::NoBrush);
    // The radius shrinks by the same 6 units as the rectangle, so the inner rim stays parallel to
    // the tile's corners.
    p.drawRoundedRect(tile.adjusted(6, 6, -6, -6), 46, 46);

    const double xs[3] = {70, 128, 186};
    // The vertical centre of each cap; a smaller value puts the fader higher, so the middle one
    // stands highest.
    const double caps[3] = {150, 86, 120};
    for (int i = 0; i < 3; ++i) {
        const QRectF track(xs[i] - 9, 44, 18, 168);
        p.setPen(Qt::NoPen);
        p.setBrush(kEdge);
        p.drawRoundedRect(track, 9, 9);
        QLinearGradient lit(QPointF(0, caps[i]), QPointF(0, 212));
        lit.setColorAt(0.0, kAccentLight);
        lit.setColorAt(1.0, kAccentDeep);
        p.setBrush(lit);
        // The lit part starts at the cap's centre, where the cap painted later hides its upper
        // end, and stops at 209, 3 units above the end of the track.
        p.drawRoundedRect(QRectF(xs[i] - 6, caps[i], 12, 209 - caps[i]), 6, 6);
        const QRectF cap(xs[i] - 24, caps[i] - 14, 48, 28);
        QLinearGradient metal(cap.topLeft(), cap.bottomLeft());
        metal.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
        metal.setColorAt(1.0, QColor(0x8c, 0x94, 0x9d));
        p.setPen(QPen(QColor(0x0a, 0x0c, 0x0f), 3));
        p.setBrush(metal);
        p.drawRoundedRect(cap, 7, 7);
        p.setPen(QPen(QColor(0x0d, 0x5d, 0x84), 5));
        p.drawLine(QPointF(cap.left() + 7, caps[i]), QPointF(cap.right() - 7, caps[i]));
    }
}

// A channel and its thumb must change together: the 16.0 given to HorizontalChannel is the width
// of picture 141, and the 15 x 17 inside GainChannel is the size of picture 137.
std::vector<Picture> Pictures() {
    std::vector<Picture> all;
    // Page sliders: channel, lit channel, thumb.
    all.push_back({"142", QSize(184, 19), HorizontalChannel(false, 16.0)});
    all.push_back({"155", QSize(184, 19), HorizontalChannel(true, 16.0)});
    all.push_back({"141", QSize(16, 19), FaderCap(false)});
    // The band strips' vertical gain slider (+12 .. -24 dB) and the dynamic
    // EQ's (+12 .. -12 dB).
    all.push_back({"138", QSize(38, 123), GainChannel(-24, 2)});
    // With a label at each tick and a span of 24 dB, the five numbers stand 26.25 pixels apart
    // before rounding.
    all.push_back({"139", QSize(38, 123), GainChannel(-12, 1)});
    all.push_back({"137", QSize(15, 17), FaderCap(true)});
    // Master volumes.
    all.push_back({"134", QSize(116, 20), VolumeChannel(false)});
    all.push_back({"169", QSize(116, 20), VolumeChannel(true)});
    all.push_back({"133", QSize(12, 20), FaderCap(false)});
    // Button faces.
    all.push_back({"152", QSize(88, 26), ButtonFace(Face::Raised)});
    all.push_back({"154", QSize(88, 26), ButtonFace(Face::Selected)});
    all.push_back({"161", QSize(88, 26), ButtonFace(Face::SwitchOff)});
    all.push_back({"160", QSize(88, 26), ButtonFace(Face::SwitchOn)});
    all.push_back({"158", QSize(88, 26), ButtonFace(Face::ChoiceOff)});
    all.push_back({"157", QSize(88, 26), ButtonFace(Face::ChoiceOn)});
    all.push_back({"172", QSize(18, 19), MuteFace(false)});
    all.push_back({"173", QSize(18, 19), MuteFace(true)});
    // Cursor 151 and icon 128.
    all.push_back({"cursor151", QSize(32, 32), HandCursor, false});
    // Each icon size is painted from the shapes instead of being shrunk from a larger image; the
    // size is part of the file name.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        all.push_back(
            {QStringLiteral("icon128-%1").arg(size), QSize(size, size), ProgramIcon, false});
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    // Must happen before the application object picks its platform. The offscreen plugin lets the
    // tool run without a display, and a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication is built, because it removes the options Qt handles itself
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv-make-artwork <resources folder>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder is already there, so repeated runs pass.
    if (!resources.exists() || !resources.mkpath(QStringLiteral("artwork"))) {
        std::fprintf(stderr, "cannot use folder %s\n", argv[1]);
        return 1;
    }
    QStringList files;
    for (const Picture& picture : Pictures()) {
        for (int scale = 1; scale <= (picture.doubleSize ? 2 : 1); ++scale) {
            const QString file = picture.name + (scale == 2 ? "@2x.png" : ".png");
            const QString path = resources.filePath(QStringLiteral("artwork/") + file);
            // The first failure ends the run with 1; pictures saved before it stay on disk.
            if (!Render(picture, scale).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            // Stored relative to artwork.qrc, which lies in the folder above. With the prefix "/"
            // the picture 142 is then found as :/artwork/142.png.
            files << QStringLiteral("artwork/") + file;
        }
    }
    QFile qrc(resources.filePath(QStringLiteral("artwork.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<!-- Written by orv-make-artwork. -->\n<RCC version=\"1.0\">\n"
           "    <qresource prefix=\"/\">\n";
    for (const QString& file : files) out << "        <file>" << file << "</file>\n";
    out << "    </qresource>\n</RCC>\n";
    // Counts files, not list entries: 17 pictures in two sizes, one cursor and seven icons make
    // 42.
    std::printf("%lld pictures written\n", static_cast<long long>(files.size()));
    return 0;
}
