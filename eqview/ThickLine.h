// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A curve drawn as a line of a given width, antialiased: the line is filled
// as its own outline, every point pushed half the width to either side along
// the mitred normal of its two segments. On a smooth curve this draws what a
// pen of that width draws, about three times faster than Qt's general
// stroker, which matters on every drag step of the EQ graph.

#include <QColor>
#include <QPointF>
#include <span>
#include <vector>

class QPainter;

namespace orv {

// Fills the outline of `points` (at least two) into `painter`; `outline` is
// scratch space kept by the caller so that a drawing allocates nothing once
// it has the size. The painter's clipping and antialiasing are the caller's.
void FillThickLine(QPainter& painter, std::span<const QPointF> points, double width,
                   const QColor& colour, std::vector<QPointF>& outline);

}  // namespace orv
