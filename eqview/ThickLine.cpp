// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqview/ThickLine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orv {

void FillThickLine(QPainter& painter, std::span<const QPointF> points, double width,
                   const QColor& colour, std::vector<QPointF>& outline) {
    const std::size_t n = points.size();
    if (n < 2) return;
    outline.resize(2 * n);
    const auto normal = [&](std::size_t k) {  // of the segment k -> k + 1
        const QPointF d = points[k + 1] - points[k];
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, -1);
    };
    const double halfWidth = width / 2.0;
    constexpr double kMiterLimit = 2.0;
    QPointF before = normal(0);
    for (std::size_t k = 0; k < n; ++k) {
        const QPointF after = k + 1 < n ? normal(k) : before;
        QPointF miter = before + after;
        const double length = std::hypot(miter.x(), miter.y());
        miter = length > 0 ? miter / length : after;
        const double cosine = QPointF::dotProduct(miter, after);
        const double scale = halfWidth / std::max(cosine, 1.0 / kMiterLimit);
        outline[k] = points[k] + miter * scale;
        outline[2 * n - 1 - k] = points[k] - miter * scale;
        before = after;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(outline.data(), static_cast<int>(outline.size()), Qt::WindingFill);
    painter.restore();
}

}  // namespace orv
