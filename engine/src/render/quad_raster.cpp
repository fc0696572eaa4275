/*
 * Turns a quad under an affine transform into runs of target pixels, one per row, with the
 * fixed-point texel position of the first pixel. The constructor inverts the transform, which
 * makes the quad two linear conditions, one on u and one on v, and a PixelRange solves such a
 * condition for the pixels of a row. run() intersects the ranges and computes the samples;
 * trimToTexels(), called before it, narrows the rows and runs to the surroundings of given texels.
 * The functions at the end cut a finished run to texel spans or columns. Ranges are half-open and
 * judged at pixel centres.
 */
#include "render/quad_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::render {

namespace {

// Nearest fixed-point value; inline, as libm's llround is a call per run.
int64_t toFixed(double v) {
    // Conversion to an integer drops the fraction towards zero, which is upwards for negatives, so
    // one is taken off there. A scaled -2.7 becomes -2.2 with the half added, truncates to -2 and
    // ends as -3.
    const double scaled = v * double(kFixedOne) + 0.5;
    const auto truncated = int64_t(scaled);
    return truncated - (scaled < double(truncated) ? 1 : 0);
}

}  // namespace

// Solves 0 <= c + k * py + b * px < limit for px. The divisions are done here once, leaving at() a
// multiplication and an addition for each bound.
PixelRange::PixelRange(double c, double k, double b, double limit) : b_(b) {
    // The value does not change along a row, so a row lies wholly inside or wholly outside.
    if (b == 0) {
        constantC_ = c;
        slope_ = k;
        limit_ = limit;
        return;
    }
    zero_ = -c / b;
    atLimit_ = (limit - c) / b;
    slope_ = -k / b;
}

void PixelRange::at(double py, double& first, double& last) const {
    if (b_ == 0) {
        const double a = constantC_ + slope_ * py;
        const bool inside = a >= 0 && a < limit_;
        // Infinite bounds stand for the whole row, and reversed ones for an empty row; the caller
        // cuts them to the target.
        first = inside ? -HUGE_VAL : HUGE_VAL;
        last = inside ? HUGE_VAL : -HUGE_VAL;
        return;
    }
    const double atZero = zero_ + slope_ * py, atLimit = atLimit_ + slope_ * py;
    if (b_ > 0) {
        // Pixel x has its centre at x + 0.5. Bounds 2.5 and 5.5 give 2 and 5, so pixels 2 to 4: a
        // centre on the lower bound is in, one on the upper bound is out.
        first = std::ceil(atZero - 0.5);
        last = std::ceil(atLimit - 0.5);
    } else {
        // With a falling value the limit is met on the left, and a centre exactly there must stay
        // out while one at zero stays in. Limit at 2.5 and zero at 5.5 give 3 and 6, so pixels 3
        // to 5.
        first = std::floor(atLimit - 0.5) + 1;
        last = std::floor(atZero - 0.5) + 1;
    }
}

QuadRaster::QuadRaster(const TexturedQuad& quad, int targetWidth, int targetHeight)
    : targetWidth_(targetWidth) {
    const double w = quad.size.width, h = quad.size.height;
    // Written as a negation so that NaN sizes are refused too.
    if (!(w > 0 && h > 0) || targetWidth == 0 || targetHeight == 0) return;
    const Texture* texture = quad.texture;
    if (texture && texture->isEmpty()) return;
    textured_ = texture != nullptr;

    // Target pixel -> node space.
    const AffineTransform& m = quad.toTarget;
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    // A transform that flattens the quad has no usable inverse, and infinite or NaN terms would
    // spread into every range below.
    if (!std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty) ||
        std::fabs(det) < 1e-12) {
        return;
    }
    // The inverse transform: u = uX * x + uY * y + u0, and likewise v, with u0 and v0 the node
    // position of the target's origin.
    const double uX = m.d / det, uY = -m.c / det, vX = -m.b / det, vY = m.a / det;
    const double u0 = -(uX * m.tx + uY * m.ty), v0 = -(vX * m.tx + vY * m.ty);
    toNode_ = {uX, uY, u0, vX, vY, v0};
    toTarget_ = m;
    width_ = w, height_ = h;

    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        const double tx = m.a * x + m.c * y + m.tx, ty = m.b * x + m.d * y + m.ty;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    // A pixel more on each side: centres right on an edge may round either way.
    columnBegin_ = int(std::clamp(std::floor(minX) - 1, 0.0, double(targetWidth)));
    columnEnd_ = int(std::clamp(std::ceil(maxX) + 1, 0.0, double(targetWidth)));
    const double rowFirst = std::max(0.0, std::floor(minY));
    const double rowLast = std::min(double(targetHeight), std::ceil(maxY));
    if (!(rowFirst < rowLast)) return;

    // Texels the quad reads, and how node space maps onto them.
    if (texture) {
        const Rect& src = quad.source;
        // Texel positions must fit the 32.32 fixed-point sampler.
        constexpr float kMaxTexel = 1 << 24;
        if (src.isEmpty() ||
            !(std::fabs(src.minX()) < kMaxTexel && std::fabs(src.maxX()) < kMaxTexel &&
              std::fabs(src.minY()) < kMaxTexel && std::fabs(src.maxY()) < kMaxTexel)) {
            return;
        }
        window_.pixels = texture->pixels();
        window_.stride = texture->width() * 4;
        // First and last texel, both inclusive, kept inside the texture: a source from 2.5 to 6
        // gives 2 to 5.
        window_.minX = std::clamp(int(std::floor(src.minX())), 0, texture->width() - 1);
        window_.maxX =
            std::clamp(int(std::ceil(src.maxX())) - 1, window_.minX, texture->width() - 1);
        window_.minY = std::clamp(int(std::floor(src.minY())), 0, texture->height() - 1);
        window_.maxY =
            std::clamp(int(std::ceil(src.maxY())) - 1, window_.minY, texture->height() - 1);
        // The quad's top edge shows the first stored row, as a GL texture coordinate 0 does.
        const double kx = src.size.width / w, ky = src.size.height / h;
        // A flip negates the scale and starts from the other edge. Source 10 to 30 on a width of
        // 40 has scale 0.5: u = 0 reads 10 and u = 40 reads 30, or 30 and 10 when flipped.
        // Vertically the unflipped case has the negative scale.
        const double sU = quad.flipX ? -kx : kx;
        const double sOffset = quad.flipX ? src.maxX() : src.minX();
        const double tV = quad.flipY ? ky : -ky;
        const double tOffset = quad.flipY ? src.minY() : src.maxY();
        texelToNode_ = {sU, sOffset, tV, tOffset};
        // Node-to-texel put after target-to-node, so one linear step leads from a target pixel to
        // its texel.
        map_ = {sU * uX, sU * uY, sU * u0 + sOffset, tV * vX, tV * vY, tV * v0 + tOffset};
        nearest_ = texture->isAliased();
        // Millions of texels per pixel: a speck far below one pixel, nothing to sample.
        for (double v : {map_.sX, map_.sY, map_.tX, map_.tY}) {
            if (!(std::fabs(v) < kMaxTexel)) return;
        }
    }
    // The change of s and t from one pixel to the next along a row.
    ds_ = toFixed(map_.sX);
    dt_ = toFixed(map_.tX);
    // Bilinear samples sit half a texel before the texel grid.
    sampleShift_ = nearest_ ? 0.0 : 0.5;
    rotated_ = map_.tX != 0 || map_.sY != 0;
    unitScale_ = std::fabs(map_.sX) == 1 && std::fabs(map_.tY) == 1;

    // Unrotated quads: the column range is the same on every row and the rows are known.
    uRange_ = PixelRange(u0, uY, uX, w);
    vRange_ = PixelRange(v0, vY, vX, h);
    uVaries_ = uY != 0;
    vVaries_ = vX != 0;
    uFirst_ = -HUGE_VAL, uLast_ = HUGE_VAL, vFirst_ = -HUGE_VAL, vLast_ = HUGE_VAL;
    // u does not depend on the row, so any py gives the same columns and run() can skip this work.
    if (!uVaries_) uRange_.at(0, uFirst_, uLast_);
    double rowBegin = rowFirst, rowEnd = rowLast;
    // v depends on y alone here, so the same solver is used with y in the place of px and gives
    // the rows.
    if (!vVaries_) {
        double a, b;
        PixelRange(v0, 0, vY, h).at(0, a, b);
        rowBegin = std::max(rowBegin, a);
        rowEnd = std::min(rowEnd, b);
    }
    if (!(rowBegin < rowEnd)) return;
    rowBegin_ = int(rowBegin);
    rowEnd_ = int(rowEnd);
    rowsUpward_ = map_.tY > 0;
    // The early returns above come before this, so a raster counts as drawable only once it has at
    // least one row.
    empty_ = false;
}

PixelRect QuadRaster::bounds() const {
    return empty_ ? PixelRect() : PixelRect(columnBegin_, rowBegin_, columnEnd_, rowEnd_);
}

// Takes the texel box back to node space, cuts it to the quad, and adds it as a second pair of
// ranges that run() applies after the first.
void QuadRaster::trimToTexels(const PixelRect& texels) {
    if (empty_ || !textured_) return;
    // Two texels more all round: no sample reaching a texel inside is lost to rounding.
    const TexelToNode& k = texelToNode_;
    auto node = [](double texel, double scale, double offset) { return (texel - offset) / scale; };
    const double u1 = node(texels.x0 - 2, k.sU, k.sOffset),
                 u2 = node(texels.x1 + 2, k.sU, k.sOffset);
    const double v1 = node(texels.y0 - 2, k.tV, k.tOffset),
                 v2 = node(texels.y1 + 2, k.tV, k.tOffset);
    // A negative scale swaps the two ends, hence the min and max before the cut.
    const double uLo = std::max(0.0, std::min(u1, u2)), uHi = std::min(width_, std::max(u1, u2));
    const double vLo = std::max(0.0, std::min(v1, v2)), vHi = std::min(height_, std::max(v1, v2));
    if (!(uLo < uHi && vLo < vHi)) {
        empty_ = true;
        return;
    }
    const NodeMap& n = toNode_;
    // Moving the constant by uLo turns uLo <= u < uHi into the form from zero to a limit that
    // PixelRange solves.
    uTrim_ = PixelRange(n.u0 - uLo, n.uY, n.uX, uHi - uLo);
    vTrim_ = PixelRange(n.v0 - vLo, n.vY, n.vX, vHi - vLo);
    trimmed_ = true;
    // The rows the trimmed part of the quad spans.
    const AffineTransform& m = toTarget_;
    double minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{uLo, vLo}, {uHi, vLo}, {uLo, vHi}, {uHi, vHi}}) {
        const double ty = m.b * x + m.d * y + m.ty;
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    // Rows can only be taken away here. The columns stay as they were, so bounds() may be wider
    // than the trimmed part.
    rowBegin_ = std::max(rowBegin_, int(std::clamp(std::floor(minY) - 1, -1.0, 1e9)));
    rowEnd_ = std::min(rowEnd_, int(std::clamp(std::ceil(maxY) + 1, -1.0, 1e9)));
    if (rowBegin_ >= rowEnd_) empty_ = true;
}

// Returns false when the row has no pixels; `out` may be partly written by then and must not be
// used.
bool QuadRaster::run(int y, QuadRun& out) const {
    const double py = y + 0.5;
    double uFirst = uFirst_, uLast = uLast_, vFirst = vFirst_, vLast = vLast_;
    if (uVaries_) uRange_.at(py, uFirst, uLast);
    if (vVaries_) vRange_.at(py, vFirst, vLast);
    // Cutting to the target also removes the infinities, so the conversions to int below are
    // defined.
    const double first = std::max({uFirst, vFirst, 0.0});
    const double last = std::min({uLast, vLast, double(targetWidth_)});
    if (!(first < last)) return false;
    out.x0 = int(first);
    out.count = int(last) - out.x0;
    if (textured_) {
        const double px = out.x0 + 0.5;
        out.s = toFixed(map_.sX * px + map_.sY * py + map_.s0 - sampleShift_);
        out.t = toFixed(map_.tX * px + map_.tY * py + map_.t0 - sampleShift_);
    }
    if (!trimmed_) return true;
    // The trimmed part keeps the whole run's samples: stepped on from its first pixel.
    double a, b, c, d;
    uTrim_.at(py, a, b);
    vTrim_.at(py, c, d);
    // Compared before they are made whole: a row the trim misses may end beyond any int.
    const double keptFirst = std::max({a, c, first}), keptLast = std::min({b, d, last});
    if (!(keptFirst < keptLast)) return false;
    const int trimFirst = int(keptFirst), trimLast = int(keptLast);
    // Converting the position at the trimmed pixel afresh could round differently from stepping
    // there, and a partial redraw would then not match the pixels of a full one.
    const int skip = trimFirst - out.x0;
    out.x0 = trimFirst;
    out.count = trimLast - trimFirst;
    out.s += skip * ds_;
    out.t += skip * dt_;
    return true;
}

namespace {

// C++ division truncates towards zero; this rounds down for negatives too: -7 by 2 gives -(8 / 2)
// = -4, not -3.
int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t ceilDiv(int64_t a, int64_t b) {  // b > 0
    return -floorDiv(-a, b);
}

// The run's samples first to end - 1 alone (none when first >= end).
QuadRun keepSamples(const QuadRun& run, int64_t ds, int64_t dt, int first, int end) {
    QuadRun out = run;
    if (first >= end) {
        out.count = 0;
        return out;
    }
    // Column, s and t must move together, or the kept pixels would read other texels.
    out.x0 = run.x0 + first;
    out.count = end - first;
    out.s = run.s + first * ds;
    out.t = run.t + first * dt;
    return out;
}

}  // namespace

// Finds the steps i with lo <= s + i * ds < hi, as first up to but not including end. From s = 0
// with ds = 3, lo = 5 and hi = 12 give 2 and 4: the values 6 and 9.
void stepRange(int64_t s, int64_t ds, int64_t lo, int64_t hi, int count, int& first, int& end) {
    int64_t f = 0, e = count;
    if (ds == 0) {
        if (!(lo <= s && s < hi)) e = 0;
    } else if (ds > 0) {
        f = ceilDiv(lo - s, ds);
        e = ceilDiv(hi - s, ds);
    } else {
        // Falling values meet hi first, and hi itself is excluded. From s = 10 with ds = -3, lo =
        // 2 and hi = 8 give 1 and 3: the values 7 and 4.
        f = floorDiv(s - hi, -ds) + 1;
        e = floorDiv(s - lo, -ds) + 1;
    }
    f = std::clamp<int64_t>(f, 0, count);
    // Clamped from f upwards, so a range without samples has equal ends, not reversed ones.
    e = std::clamp<int64_t>(e, f, count);
    first = int(f);
    end = int(e);
}

// The sample indices that may read a texel from first to end - 1. A bilinear sample i reads i and
// i + 1, so texels 4 to 7 are reached from 3 to 7. At an edge of the window the span is open,
// taking in the positions beyond it.
TexelSpan touching(int first, int end, int minI, int maxI, bool bilinear) {
    // A span with lo above hi marks "no samples"; restrict() checks for it before computing
    // bounds.
    if (first >= end) return {kOpenEnd, -kOpenEnd};
    const int64_t lo = first == minI ? -kOpenEnd : first - (bilinear ? 1 : 0);
    const int64_t hi = end == maxI + 1 ? kOpenEnd : end - 1;
    return {lo, hi};
}

// The stricter counterpart of touching(): both texels of a bilinear pair must lie inside, so
// texels 4 to 7 allow samples 4 to 6 alone.
TexelSpan within(int first, int end, int minI, int maxI, bool bilinear) {
    if (first >= end) return {kOpenEnd, -kOpenEnd};
    const int64_t lo = first == minI ? -kOpenEnd : first;
    const int64_t hi = end == maxI + 1 ? kOpenEnd : end - (bilinear ? 2 : 1);
    return {lo, hi};
}

QuadRun restrict(const QuadRun& run, int64_t ds, int64_t dt, TexelSpan xs, TexelSpan ys) {
    if (xs.lo > xs.hi || ys.lo > ys.hi) return keepSamples(run, ds, dt, 0, 0);
    // Sample index i holds for fixed-point positions [i << shift, (i + 1) << shift).
    auto bound = [](int64_t i) { return std::clamp(i, -kOpenEnd, kOpenEnd) * kFixedOne; };
    int xFirst, xEnd, yFirst, yEnd;
    // Spans include their last index while stepRange() excludes hi, hence the + 1.
    stepRange(run.s, ds, bound(xs.lo), bound(xs.hi + 1), run.count, xFirst, xEnd);
    stepRange(run.t, dt, bound(ys.lo), bound(ys.hi + 1), run.count, yFirst, yEnd);
    // A sample must satisfy both axes; ranges that do not meet leave first >= end, which
    // keepSamples() turns into a count of 0.
    return keepSamples(run, ds, dt, std::max(xFirst, yFirst), std::min(xEnd, yEnd));
}

// Subtracting run.x0 turns target columns into sample numbers. A run of 20 from column 10, cut to
// columns 15 to 40, keeps samples 5 to 19: 15 pixels from column 15.
QuadRun restrictColumns(const QuadRun& run, int64_t ds, int64_t dt, int x0, int x1) {
    return keepSamples(run, ds, dt, std::max(0, x0 - run.x0), std::min(run.count, x1 - run.x0));
}

}  // namespace engine::render
