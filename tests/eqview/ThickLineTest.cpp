// SPDX-License-Identifier: GPL-3.0-or-later
// A line filled strip by strip, each strip from its own stretch of the
// outline, draws the pixels the whole outline draws: on smooth and on steep
// curves, at sharp turns, with strips of a few columns up to many, at one
// and two device pixels per pixel, and drawn into part of the strips only.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "eqview/ThickLine.h"

namespace orv {
namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 200;

// x rising from 10 to 690 over `n` points, y from `at`.
template <class F>
std::vector<QPointF> Curve(int n, F at) {
    std::vector<QPointF> points;
    for (int k = 0; k < n; ++k) {
        const double x = 10.0 + 680.0 * k / (n - 1);
        points.emplace_back(x, at(x));
    }
    return points;
}

QImage Blank(qreal ratio) {
    QImage image(QSize(kWidth, kHeight) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

int Differing(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

TEST(ThickLineTest, StripsDrawWhatTheWholeOutlineDraws) {
    const struct {
        const char* name;
        std::vector<QPointF> points;
    } curves[] = {
        {"smooth", Curve(420, [](double x) { return 100 + 40 * std::sin(x / 60); })},
        {"flat on a pixel edge", Curve(420, [](double) { return 95.0; })},
        // A crossover's fall far below the plot and back.
        {"steep", Curve(420, [](double x) { return x < 200 ? 1.0e5 - 480 * x : 60 + 0.1 * x; })},
        {"zigzag", Curve(97, [](double x) { return 100 + ((static_cast<int>(x) / 7) % 2 ? 30 : -30); })},
        {"sparse", Curve(9, [](double x) { return 20 + x / 5; })},
    };
    const QRect columns(5, 0, 690, kHeight);
    const QColor colour(255, 49, 68);
    std::vector<QPointF> outline, scratch;
    for (qreal ratio : {1.0, 2.0}) {
        for (const auto& c : curves) {
            QImage whole = Blank(ratio);
            {
                QPainter painter(&whole);
                painter.setRenderHint(QPainter::Antialiasing);
                FillThickLine(painter, c.points, 2.0, colour, outline);
            }
            for (int strip : {3, 16, 128, 1000}) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << ratio << "x, strips of " << strip);
                QImage strips = Blank(ratio);
                {
                    QPainter painter(&strips);
                    painter.setRenderHint(QPainter::Antialiasing);
                    FillThickLineInStrips(
                        painter, c.points, 2.0, colour, columns, strip,
                        [](const QRect&) { return true; }, outline, scratch);
                }
                EXPECT_EQ(Differing(strips, whole), 0);

                // A repaint of two areas: cleared there, then only the strips
                // that meet them drawn again, clipped to them.
                QImage repainted = whole.copy();
                const QRegion area = QRegion(120, 0, 90, kHeight) + QRegion(400, 40, 7, 60);
                {
                    QPainter painter(&repainted);
                    painter.setClipRegion(area);
                    painter.fillRect(repainted.rect(), Qt::black);
                    painter.setRenderHint(QPainter::Antialiasing);
                    FillThickLineInStrips(
                        painter, c.points, 2.0, colour, columns, strip,
                        [&area](const QRect& r) { return area.intersects(r); }, outline, scratch);
                }
                EXPECT_EQ(Differing(repainted, whole), 0);
            }
        }
    }
}

}  // namespace
}  // namespace orv
