// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain integer points and rectangles in control coordinates (x grows to the
// right, y downwards), and a float point for the antialiased curve. The EQ
// model computes its drawing geometry with these; the view converts them to
// its toolkit's types.

namespace orv {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

// Right and bottom lie just outside the rectangle: a 16 x 16 handle at (35, 10)
// is (35, 10, 51, 26), and Contains() takes left <= x < right, top <= y < bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Integer centre, rounded toward zero like the handle arithmetic expects.
    Point Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace orv
