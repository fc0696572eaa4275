#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "render/pixel_math.h"
#include "render/span_blend.h"
#include "render/span_sampler.h"

namespace engine {

namespace {

using render::kFixedOne;
using render::SpanBlender;
using render::TexelWindow;
using render::U32x4;
using render::U8x16;

// Nearest fixed-point value; inline, as libm's llround is a call per span.
int64_t toFixed(double v) {
    const double scaled = v * double(kFixedOne) + 0.5;
    const auto truncated = int64_t(scaled);
    return truncated - (scaled < double(truncated) ? 1 : 0);
}

// The whole pixels x of row centre py with 0 <= k * py + c + b * (x + 0.5) < limit, as
// [first, last). The crossings move linearly with py, so a row costs no division.
class PixelRange {
public:
    PixelRange(double c, double k, double b, double limit) : b_(b) {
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

    void at(double py, double& first, double& last) const {
        if (b_ == 0) {
            const double a = constantC_ + slope_ * py;
            const bool inside = a >= 0 && a < limit_;
            first = inside ? -HUGE_VAL : HUGE_VAL;
            last = inside ? HUGE_VAL : -HUGE_VAL;
            return;
        }
        const double atZero = zero_ + slope_ * py, atLimit = atLimit_ + slope_ * py;
        if (b_ > 0) {
            first = std::ceil(atZero - 0.5);
            last = std::ceil(atLimit - 0.5);
        } else {
            first = std::floor(atLimit - 0.5) + 1;
            last = std::floor(atZero - 0.5) + 1;
        }
    }

private:
    double b_;
    double zero_ = 0, atLimit_ = 0, slope_ = 0;
    double constantC_ = 0, limit_ = 0;
};

// Node space of the quad -> texel space, both as functions of target pixel position.
struct TexelMapping {
    double sX, sY, s0;  // s = sX * px + sY * py + s0
    double tX, tY, t0;
};

}  // namespace

Renderer::Renderer(Texture& target) : target_(target) {}

void Renderer::clear(Color4B c) {
    const size_t count = size_t(target_.width()) * target_.height();
    uint8_t* p = target_.mutablePixels();
    const uint8_t colour[4] = {c.r, c.g, c.b, c.a};
    const bool write[4] = {mask_.r, mask_.g, mask_.b, mask_.a};
    if (write[0] && write[1] && write[2] && write[3]) {
        uint32_t word;
        std::memcpy(&word, colour, 4);
        const U8x16 four = (U8x16)(U32x4{word, word, word, word});
        size_t i = 0;
        for (; i + 4 <= count; i += 4) render::store16(p + i * 4, four);
        for (; i < count; ++i) std::memcpy(p + i * 4, colour, 4);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        for (int ch = 0; ch < 4; ++ch) {
            if (write[ch]) p[i * 4 + ch] = colour[ch];
        }
    }
}

void Renderer::drawQuad(const TexturedQuad& quad) {
    const double w = quad.size.width, h = quad.size.height;
    const int targetW = target_.width(), targetH = target_.height();
    if (!(w > 0 && h > 0) || targetW == 0 || targetH == 0) return;
    const Texture* texture = quad.texture;
    if (texture && texture->isEmpty()) return;
    const SpanBlender blender(blendOverride_.value_or(quad.blend), mask_,
                              texture ? quad.tint : Color4B{255, 255, 255, 255});
    if (blender.writesNothing()) return;

    // Target pixel -> node space.
    const AffineTransform& m = quad.toTarget;
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (!std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty) ||
        std::fabs(det) < 1e-12) {
        return;
    }
    const double uX = m.d / det, uY = -m.c / det, vX = -m.b / det, vY = m.a / det;
    const double u0 = -(uX * m.tx + uY * m.ty), v0 = -(vX * m.tx + vY * m.ty);

    double minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        const double ty = m.b * x + m.d * y + m.ty;
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    const double rowFirst = std::max(0.0, std::floor(minY));
    const double rowLast = std::min(double(targetH), std::ceil(maxY));
    if (!(rowFirst < rowLast)) return;

    // Texels the quad reads, and how node space maps onto them.
    TexelWindow window;
    TexelMapping map{};
    bool nearest = true;
    if (texture) {
        const Rect& src = quad.source;
        // Texel positions must fit the 32.32 fixed-point sampler.
        constexpr float kMaxTexel = 1 << 24;
        if (src.isEmpty() ||
            !(std::fabs(src.minX()) < kMaxTexel && std::fabs(src.maxX()) < kMaxTexel &&
              std::fabs(src.minY()) < kMaxTexel && std::fabs(src.maxY()) < kMaxTexel)) {
            return;
        }
        window.pixels = texture->pixels();
        window.stride = texture->width() * 4;
        window.minX = std::clamp(int(std::floor(src.minX())), 0, texture->width() - 1);
        window.maxX = std::clamp(int(std::ceil(src.maxX())) - 1, window.minX, texture->width() - 1);
        window.minY = std::clamp(int(std::floor(src.minY())), 0, texture->height() - 1);
        window.maxY =
            std::clamp(int(std::ceil(src.maxY())) - 1, window.minY, texture->height() - 1);
        // The quad's top edge shows the first stored row, as a GL texture coordinate 0 does.
        const double kx = src.size.width / w, ky = src.size.height / h;
        const double sU = quad.flipX ? -kx : kx;
        const double sOffset = quad.flipX ? src.maxX() : src.minX();
        const double tV = quad.flipY ? ky : -ky;
        const double tOffset = quad.flipY ? src.minY() : src.maxY();
        map = {sU * uX, sU * uY, sU * u0 + sOffset, tV * vX, tV * vY, tV * v0 + tOffset};
        nearest = texture->isAliased();
        // Millions of texels per pixel: a speck far below one pixel, nothing to sample.
        for (double v : {map.sX, map.sY, map.tX, map.tY}) {
            if (!(std::fabs(v) < kMaxTexel)) return;
        }
    }
    const int64_t ds = toFixed(map.sX), dt = toFixed(map.tX);
    // Bilinear samples sit half a texel before the texel grid.
    const double sampleShift = nearest ? 0.0 : 0.5;
    const bool rotated = map.tX != 0 || map.sY != 0;
    const bool unitScale = std::fabs(map.sX) == 1 && std::fabs(map.tY) == 1;

    span_.resize(size_t(targetW) * 4);
    uint8_t* span = span_.data();
    if (!texture) {
        const uint8_t colour[4] = {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
        for (int i = 0; i < targetW; ++i) std::memcpy(span + i * 4, colour, 4);
    }

    // Unrotated quads: the column range is the same on every row and the rows are known.
    const PixelRange uRange(u0, uY, uX, w), vRange(v0, vY, vX, h);
    double uFirst = -HUGE_VAL, uLast = HUGE_VAL, vFirst = -HUGE_VAL, vLast = HUGE_VAL;
    if (uY == 0) uRange.at(0, uFirst, uLast);
    double rowBegin = rowFirst, rowEnd = rowLast;
    if (vX == 0) {
        double a, b;
        PixelRange(v0, 0, vY, h).at(0, a, b);
        rowBegin = std::max(rowBegin, a);
        rowEnd = std::min(rowEnd, b);
    }
    if (!(rowBegin < rowEnd)) return;

    uint8_t* targetPixels = target_.mutablePixels();
    // Rows go the way the texture's rows lie in memory (top first for an upright picture,
    // bottom first for a render target's), so its reads stream forwards.
    const int rowStep = map.tY > 0 ? 1 : -1;
    const int firstRow = rowStep > 0 ? int(rowBegin) : int(rowEnd) - 1;
    for (int y = firstRow; y >= int(rowBegin) && y < int(rowEnd); y += rowStep) {
        const double py = y + 0.5;
        if (uY != 0) uRange.at(py, uFirst, uLast);
        if (vX != 0) vRange.at(py, vFirst, vLast);
        const double first = std::max({uFirst, vFirst, 0.0});
        const double last = std::min({uLast, vLast, double(targetW)});
        if (!(first < last)) continue;
        const int x0 = int(first), count = int(last) - x0;
        uint8_t* dst = targetPixels + (size_t(y) * targetW + x0) * 4;
        if (!texture) {
            blender.blend(span, dst, count);
            continue;
        }

        const double px = x0 + 0.5;
        const int64_t s = toFixed(map.sX * px + map.sY * py + map.s0 - sampleShift);
        const int64_t t = toFixed(map.tX * px + map.tY * py + map.t0 - sampleShift);
        const uint8_t* source = nullptr;
        const bool onGrid = nearest || ((s | t) & (kFixedOne - 1)) == 0;
        if (!rotated && unitScale && onGrid) {
            // Texels land exactly on pixels: read them straight from the texture.
            const int tx = int(s >> render::kFixedShift), ty = int(t >> render::kFixedShift);
            const int tEnd = tx + (ds > 0 ? count - 1 : 1 - count);
            if (ty >= window.minY && ty <= window.maxY && std::min(tx, tEnd) >= window.minX &&
                std::max(tx, tEnd) <= window.maxX) {
                const uint8_t* row = window.pixels + size_t(ty) * window.stride;
                if (ds > 0) {
                    source = row + tx * 4;
                } else {
                    for (int i = 0; i < count; ++i)
                        std::memcpy(span + i * 4, row + (tx - i) * 4, 4);
                    source = span;
                }
            }
        }
        if (!source) {
            if (nearest) {
                render::sampleNearest(window, s, t, ds, dt, count, span);
            } else {
                render::sampleBilinear(window, s, t, ds, dt, count, span);
            }
            source = span;
        }
        if (blender.needsTintedSource()) {
            if (source != span) std::memcpy(span, source, size_t(count) * 4);
            render::tintSpan(span, count, quad.tint);
            source = span;
        }
        blender.blend(source, dst, count);
    }
}

}  // namespace engine
