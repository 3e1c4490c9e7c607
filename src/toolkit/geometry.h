// Points and rectangles in screen cells. A rectangle holds the cells from
// `a` up to, not including, `b`.
#pragma once

#include <algorithm>

namespace vx {

struct Point {
    int x = 0;
    int y = 0;

    Point& operator+=(Point d) {
        x += d.x;
        y += d.y;
        return *this;
    }
    Point& operator-=(Point d) {
        x -= d.x;
        y -= d.y;
        return *this;
    }
    friend Point operator+(Point p, Point d) { return p += d; }
    friend Point operator-(Point p, Point d) { return p -= d; }
    friend bool operator==(Point, Point) = default;
};

struct Rect {
    Point a;
    Point b;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point topLeft, Point bottomRight) : a(topLeft), b(bottomRight) {}

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    Point size() const { return b - a; }
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    Rect& move(int dx, int dy) {
        a += {dx, dy};
        b += {dx, dy};
        return *this;
    }
    Rect& grow(int dx, int dy) {
        a -= {dx, dy};
        b += {dx, dy};
        return *this;
    }
    // The cells both hold; empty when they do not meet.
    Rect& intersect(const Rect& r) {
        a = {std::max(a.x, r.a.x), std::max(a.y, r.a.y)};
        b = {std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
        return *this;
    }
    // The smallest rectangle that holds both.
    Rect& unite(const Rect& r) {
        a = {std::min(a.x, r.a.x), std::min(a.y, r.a.y)};
        b = {std::max(b.x, r.b.x), std::max(b.y, r.b.y)};
        return *this;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vx
