// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog units: the layout unit of every page and child dialog. A horizontal
// unit is a quarter of the dialog font's average character width and a
// vertical unit an eighth of its height, so a layout written in dialog units
// keeps its proportions with the font. The dialog font is Arial 9 (12 pixels;
// Liberation Sans, which has Arial's metrics, where Arial is not installed).
// All results are logical pixels; the device-pixel ratio is the painter's.

#include <QFont>
#include <QRect>
#include <QSize>

namespace orv {

class DialogUnits {
public:
    // The dialog font.
    static QFont Font();
    // The font's base units: average character width (of A..Z and a..z,
    // rounded) and line height, in pixels.
    static QSize BaseUnits();
    // Dialog units to pixels, rounded to the nearest pixel.
    static int X(int units);
    static int Y(int units);
    static QSize ToPixels(QSize units);
    // A rectangle given as x, y, width and height in dialog units; its edges
    // are converted, so neighbours stay neighbours.
    static QRect ToPixels(const QRect& units);
};

}  // namespace orv
