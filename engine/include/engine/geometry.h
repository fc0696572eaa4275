// Points, sizes, rectangles and 2-D affine transforms in engine coordinates (y up).
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool containsPoint(Vec2 p) const;          // edges included; an empty rect contains nothing
    bool intersectsRect(const Rect& o) const;  // false when either is empty
    bool operator==(const Rect&) const = default;
};

// Whole pixels [x0, x1) x [y0, y1) of a texture or frame, in its stored rows.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PixelRect() = default;
    constexpr PixelRect(int ax0, int ay0, int ax1, int ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect united(const PixelRect& o) const;       // the box of both; empty ones add nothing
    PixelRect intersected(const PixelRect& o) const;  // empty when they do not meet
    bool contains(const PixelRect& o) const;          // every pixel of a non-empty o
    bool operator==(const PixelRect&) const = default;
};

// Column-vector affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const;  // axis-aligned box of the mapped rect
    AffineTransform then(const AffineTransform& outer) const;  // this first, then outer
    AffineTransform inverse() const;
};

}  // namespace engine
