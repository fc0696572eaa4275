#include "engine/renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/draw_list.h"
#include "render/pixel_math.h"
#include "render/quad_raster.h"
#include "render/span_blend.h"
#include "render/span_sampler.h"

namespace engine {

namespace {

using render::kFixedOne;
using render::QuadRaster;
using render::QuadRun;
using render::SpanBlender;
using render::U32x4;
using render::U8x16;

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

void Renderer::drawQuad(const TexturedQuad& given) {
    TexturedQuad quad = given;
    quad.blend = blendOverride_.value_or(given.blend);
    if (recording_) {
        recording_->add(quad, mask_);
        return;
    }
    const Texture* texture = quad.texture;
    const SpanBlender blender(quad.blend, mask_, texture ? quad.tint : Color4B{255, 255, 255, 255});
    if (blender.writesNothing()) return;
    const QuadRaster raster(quad, target_.width(), target_.height());
    if (raster.isEmpty()) return;
    const render::TexelWindow& window = raster.window();
    const int64_t ds = raster.ds(), dt = raster.dt();

    span_.resize(size_t(target_.width()) * 4);
    uint8_t* span = span_.data();
    if (!texture) {
        const uint8_t colour[4] = {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
        for (int i = 0; i < target_.width(); ++i) std::memcpy(span + i * 4, colour, 4);
    }

    uint8_t* targetPixels = target_.mutablePixels();
    const int targetW = target_.width();
    // Rows go the way the texture's rows lie in memory (top first for an upright picture,
    // bottom first for a render target's), so its reads stream forwards.
    const int rowStep = raster.rowsUpward() ? 1 : -1;
    const int firstRow = rowStep > 0 ? raster.rowBegin() : raster.rowEnd() - 1;
    QuadRun run;
    for (int y = firstRow; y >= raster.rowBegin() && y < raster.rowEnd(); y += rowStep) {
        if (!raster.run(y, run)) continue;
        const int x0 = run.x0, count = run.count;
        uint8_t* dst = targetPixels + (size_t(y) * targetW + x0) * 4;
        if (!texture) {
            blender.blend(span, dst, count);
            continue;
        }

        const int64_t s = run.s, t = run.t;
        const uint8_t* source = nullptr;
        const bool onGrid = raster.nearest() || ((s | t) & (kFixedOne - 1)) == 0;
        if (!raster.rotated() && raster.unitScale() && onGrid) {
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
            if (raster.nearest()) {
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
