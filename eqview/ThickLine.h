// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A curve drawn as a line of a given width, antialiased: the line is filled
// as its own outline, every point pushed half the width to either side along
// the mitred normal of its two segments. On a smooth curve this draws what a
// pen of that width draws, about three times faster than Qt's general
// stroker, which matters on every drag step of the EQ graph.
//
// A stretch of the line can be filled alone: the outline of points first ..
// last, closed across its two ends. Inside the columns that stretch covers,
// more than the outline's reach (ThickLineReach) from its two ends, it gives
// the same pixels as the whole outline: the rest of the outline lies beyond
// those columns on either side and adds nothing to the winding there, and
// the rasteriser adds up each scanline's cover from the left, so what lies
// left of a pixel counts only by its net cover, which the closing edge
// matches. The EQ graph repaints the columns a drag changed that way.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <functional>
#include <span>
#include <vector>

class QPainter;

namespace orv {

// How far the outline of a line of `width` reaches from its points, in the
// line's units: half the width at the mitre limit, and a pixel of
// antialiasing.
double ThickLineReach(double width);

// The outline of `points` (at least two) for a line of `width`: 2 n points,
// the left side from the first point to the last, then the right side back.
void ThickLineOutline(std::span<const QPointF> points, double width, std::vector<QPointF>& outline);

// Fills points first .. last (first < last) of a line whose outline is
// `outline`; `scratch` is kept by the caller. The painter's clipping and
// antialiasing are the caller's.
void FillThickLineStretch(QPainter& painter, std::span<const QPointF> outline, std::size_t first,
                          std::size_t last, const QColor& colour, std::vector<QPointF>& scratch);

// Fills the line of `points` (their x ascending) strip by strip: the columns
// of `columns` cut into strips of `strip` columns from its left edge, each
// strip for which `wanted` says yes filled from its own stretch of the
// outline and clipped to the strip (within the painter's clip, which this
// replaces for the time of the call). Drawn for every strip, the same pixels
// as the whole outline.
void FillThickLineInStrips(QPainter& painter, std::span<const QPointF> points, double width,
                           const QColor& colour, const QRect& columns, int strip,
                           const std::function<bool(const QRect&)>& wanted,
                           std::vector<QPointF>& outline, std::vector<QPointF>& scratch);

// Fills the outline of `points` (at least two) into `painter`; `outline` is
// scratch space kept by the caller so that a drawing allocates nothing once
// it has the size. The painter's clipping and antialiasing are the caller's.
void FillThickLine(QPainter& painter, std::span<const QPointF> points, double width,
                   const QColor& colour, std::vector<QPointF>& outline);

}  // namespace orv
