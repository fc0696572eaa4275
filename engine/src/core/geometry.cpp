/*
 * Rectangle tests and combinations, and 2D affine transforms. Empty rectangles contain nothing,
 * meet nothing and add nothing to a union. then() chains two transforms, and inverse() gives the
 * one that undoes a transform.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <limits>

namespace engine {

bool Rect::containsPoint(Vec2 p) const {
    if (isEmpty()) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    if (isEmpty() || o.isEmpty()) return false;
    // Touching counts as meeting: 0..10 and 10..20 intersect, since 10 < 10 is false.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

PixelRect PixelRect::united(const PixelRect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    const PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                      std::min(y1, o.y1)};
    // Ranges 0..4 and 6..9 would give 6..4, so a result without area is replaced by the default
    // rect.
    return r.isEmpty() ? PixelRect() : r;
}

bool PixelRect::contains(const PixelRect& o) const {
    return !o.isEmpty() && o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
}

Rect AffineTransform::apply(const Rect& r) const {
    // Turning may make any corner the outermost, so all four are needed for the upright box around
    // the result.
    const Vec2 corners[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())),
                             apply(Vec2(r.minX(), r.maxY())), apply(Vec2(r.maxX(), r.maxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::then(const AffineTransform& o) const {
    // This transform applies first, then o: doubling and then shifting by 10 takes 3 to 16, where
    // the other order gives 26.
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        // No inverse: every point maps to NaN, which no rect contains.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {0, 0, 0, 0, nan, nan};
    }
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The shift is undone through the inverted matrix: doubling plus 10 inverts to halving minus
    // 5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
