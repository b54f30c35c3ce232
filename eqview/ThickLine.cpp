// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/ThickLine.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// Draws a polyline as a filled polygon: ThickLineOutline offsets every point to both sides, and
// the fill functions paint that polygon whole, as one stretch, or strip by strip under a clip. The
// outline holds the left side in order and the right side reversed, so point k pairs with entry 2n
// - 1 - k, and the stretch code relies on that layout.
constexpr double kMiterLimit = 2.0;

void FillPolygon(QPainter& painter, const QPointF* points, std::size_t count,
                 const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Winding fill keeps areas solid where the outline overlaps itself; the odd-even rule would
    // leave holes there.
    painter.drawPolygon(points, static_cast<int>(count), Qt::WindingFill);
    painter.restore();
}

}  // namespace

double ThickLineReach(double width) {
    return width / 2.0 * kMiterLimit + 1.0;
}

void ThickLineOutline(std::span<const QPointF> points, double width,
                      std::vector<QPointF>& outline) {
    const std::size_t n = points.size();
    outline.resize(2 * n);
    if (n < 2) return;
    const auto normal = [&](std::size_t k) {  // of the segment k -> k + 1
        const QPointF d = points[k + 1] - points[k];
        const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
        return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, -1);
    };
    const double halfWidth = width / 2.0;
    QPointF before = normal(0);
    for (std::size_t k = 0; k < n; ++k) {
        // The last point has no segment after it and reuses the previous normal, which cuts the
        // end square.
        const QPointF after = k + 1 < n ? normal(k) : before;
        QPointF miter = before + after;
        const double length = std::sqrt(miter.x() * miter.x() + miter.y() * miter.y());
        miter = length > 0 ? miter / length : after;
        const double cosine = QPointF::dotProduct(miter, after);
        // Half the width over the cosine keeps both edges half a width from their segments: a
        // right-angle turn has cosine 0.71 and moves the corner 1.41 half widths. The floor of 0.5
        // stops sharper turns at 2 half widths.
        const double scale = halfWidth / std::max(cosine, 1.0 / kMiterLimit);
        outline[k] = points[k] + miter * scale;
        outline[2 * n - 1 - k] = points[k] - miter * scale;
        before = after;
    }
}

void FillThickLineStretch(QPainter& painter, std::span<const QPointF> outline, std::size_t first,
                          std::size_t last, const QColor& colour, std::vector<QPointF>& scratch) {
    const std::size_t n = outline.size() / 2;
    if (last >= n || first >= last) return;
    const std::size_t count = last - first + 1;
    scratch.resize(2 * count);
    // The left side first .. last, then the right side last .. first.
    std::copy_n(outline.begin() + static_cast<std::ptrdiff_t>(first), count, scratch.begin());
    // With n = 10 and points 2 to 4 this copies entries 15 to 17, the right side of points 4, 3
    // and 2.
    std::copy_n(outline.begin() + static_cast<std::ptrdiff_t>(2 * n - 1 - last), count,
                scratch.begin() + static_cast<std::ptrdiff_t>(count));
    FillPolygon(painter, scratch.data(), scratch.size(), colour);
}

void FillThickLineInStrips(QPainter& painter, std::span<const QPointF> points, double width,
                           const QColor& colour, const QRect& columns, int strip,
                           const std::function<bool(const QRect&)>& wanted,
                           std::vector<QPointF>& outline, std::vector<QPointF>& scratch) {
    const std::size_t n = points.size();
    if (n < 2 || strip <= 0) return;
    ThickLineOutline(points, width, outline);
    const double reach = ThickLineReach(width);
    const bool clipped = painter.hasClipping();
    const QRegion clip = painter.clipRegion();
    // Carried over between strips: with x ascending, the start only moves right.
    std::size_t first = 0;
    for (int left = columns.left(); left <= columns.right(); left += strip) {
        // The last strip may be narrower: columns 0 to 99 in strips of 30 end with one of 10.
        const QRect rect(left, columns.top(), std::min(strip, columns.right() + 1 - left),
                         columns.height());
        if (!wanted(rect)) continue;
        // From the last point at least the reach left of the strip to the
        // first as far right of it.
        const double right = left + rect.width();
        while (first + 1 < n && points[first + 1].x() <= left - reach) ++first;
        std::size_t last = first + 1;
        while (last + 1 < n && points[last].x() < right + reach) ++last;
        if (clipped) {
            // Back to the caller's clip first, or the new strip would be intersected with the
            // previous one and come out empty.
            painter.setClipRegion(clip);
            painter.setClipRect(rect, Qt::IntersectClip);
        } else {
            painter.setClipRect(rect);
        }
        FillThickLineStretch(painter, outline, first, last, colour, scratch);
    }
    if (clipped) {
        painter.setClipRegion(clip);
    } else {
        painter.setClipping(false);
    }
}

void FillThickLine(QPainter& painter, std::span<const QPointF> points, double width,
                   const QColor& colour, std::vector<QPointF>& outline) {
    if (points.size() < 2) return;
    ThickLineOutline(points, width, outline);
    FillPolygon(painter, outline.data(), outline.size(), colour);
}

}  // namespace orv
