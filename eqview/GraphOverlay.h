// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Something drawn over an EQ graph's curve: the graph calls every overlay it
// was given each time it draws its plotting area (every drag step too),
// after its own curve and before the band names and the shown handle, so
// the handles stay on top and stay draggable. An overlay may ask the graph
// to draw its own curve dimmed, when the overlay's curve is the one to read.

class QPainter;

namespace orv {

struct Rect;

class GraphOverlay {
public:
    virtual ~GraphOverlay() = default;
    // `plot` is the plotting rectangle in the painter's coordinates (those of
    // the graph's client area), the painter clipped to nothing yet.
    virtual void DrawOver(QPainter& painter, const Rect& plot) = 0;
    virtual bool DimsCurve() const { return false; }
    // Whether DrawOver draws anything now: while one does, the graph's drag
    // steps repaint the whole plotting area, which it may draw over.
    virtual bool Draws() const { return true; }
};

}  // namespace orv
