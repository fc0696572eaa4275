/*
 * Draws solid or textured quads into a texture with plain integer arithmetic. drawList passes its
 * recorded draws in order to drawQuad, which takes the covered pixels of a row from QuadRaster,
 * finds a source colour, tints it, blends it with the target and stores the channels the mask lets
 * through. Order matters, because a blend reads what earlier draws left in the target.
 */
#include "ReferenceRenderer.h"

#include <algorithm>
#include <cstring>

#include "render/quad_raster.h"

namespace reference {

namespace {

using engine::BlendFactor;
using engine::render::kFixedShift;
using engine::render::QuadRaster;
using engine::render::QuadRun;
using engine::render::TexelWindow;

// Brings a product of two 0 to 255 values back to that range: 127 gives 254 / 255 = 0, while 128
// gives 255 / 255 = 1.
uint32_t roundDiv255(uint32_t x) {
    return (x + 127) / 255;  // exact rounding, halves up (x is never 255 * n + 127.5)
}

const uint8_t* texel(const TexelWindow& w, int x, int y) {
    // Clamping repeats the window's edge texels, so sampleBilinear may ask for x + 1 or y + 1 at
    // the last column or row.
    x = std::clamp(x, w.minX, w.maxX);
    y = std::clamp(y, w.minY, w.maxY);
    return w.pixels + size_t(y) * w.stride + size_t(x) * 4;
}

// Vertical then horizontal, 8-bit weights, each step rounded to 8 bits.
void sampleBilinear(const TexelWindow& w, int64_t s, int64_t t, uint8_t out[4]) {
    const int x = int(s >> kFixedShift), y = int(t >> kFixedShift);
    // The top 8 bits of the fraction become the weight of the right-hand texel, 0 to 255; halfway
    // between two texels gives 128.
    const uint32_t fx = uint32_t(s >> (kFixedShift - 8)) & 0xff;
    const uint32_t fy = uint32_t(t >> (kFixedShift - 8)) & 0xff;
    const uint8_t *tl = texel(w, x, y), *tr = texel(w, x + 1, y);
    const uint8_t *bl = texel(w, x, y + 1), *br = texel(w, x + 1, y + 1);
    for (int c = 0; c < 4; ++c) {
        // The weights add up to 256 and the 128 rounds: texels 10 and 20 with fy 128 give (1280 +
        // 2560 + 128) >> 8 = 15.
        const uint32_t left = (tl[c] * (256 - fy) + bl[c] * fy + 128) >> 8;
        const uint32_t right = (tr[c] * (256 - fy) + br[c] * fy + 128) >> 8;
        out[c] = uint8_t((left * (256 - fx) + right * fx + 128) >> 8);
    }
}

// Factors run from 0 to 255 with 255 standing for one; s is the source after tinting, and index 3
// is alpha.
uint32_t factor(BlendFactor f, const uint8_t* s, const uint8_t* d, int c) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 255u - s[c];
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255u - s[3];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255u - d[3];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 255u - d[c];
    }
    return 0;
}

}  // namespace

void drawQuad(engine::Texture& target, const engine::TexturedQuad& quad, engine::ColorMask mask) {
    const bool write[4] = {mask.r, mask.g, mask.b, mask.a};
    const QuadRaster raster(quad, target.width(), target.height());
    if (raster.isEmpty()) return;
    const uint8_t tint[4] = {quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
    QuadRun run;
    for (int y = raster.rowBegin(); y < raster.rowEnd(); ++y) {
        if (!raster.run(y, run)) continue;
        for (int i = 0; i < run.count; ++i) {
            uint8_t s[4];
            if (!quad.texture) {
                std::memcpy(s, tint, 4);  // a solid quad is its tint, untinted
            } else {
                const int64_t ps = run.s + i * raster.ds(), pt = run.t + i * raster.dt();
                if (raster.nearest()) {
                    std::memcpy(
                        s, texel(raster.window(), int(ps >> kFixedShift), int(pt >> kFixedShift)),
                        4);
                } else {
                    sampleBilinear(raster.window(), ps, pt, s);
                }
                for (int c = 0; c < 4; ++c) s[c] = uint8_t(roundDiv255(s[c] * tint[c]));
            }
            uint8_t* d = target.mutablePixels() + (size_t(y) * target.width() + run.x0 + i) * 4;
            uint8_t out[4];
            // The results go to out first, so factor sees the untouched target pixel for all four
            // channels, masked ones included.
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = s[c] * factor(quad.blend.source, s, d, c) +
                                     d[c] * factor(quad.blend.destination, s, d, c);
                // Two factors of One can pass the top: 200 and 100 sum to 76500, which divides to
                // 300 and is held at 255.
                out[c] = uint8_t(std::min(255u, roundDiv255(sum)));
            }
            for (int c = 0; c < 4; ++c) {
                if (write[c]) d[c] = out[c];
            }
        }
    }
}

void drawList(engine::Texture& target, const engine::DrawList& list) {
    for (const engine::RecordedDraw& draw : list.draws()) drawQuad(target, draw.quad, draw.mask);
}

void clear(engine::Texture& target, engine::Color4B colour) {
    uint8_t* p = target.mutablePixels();
    // The colour's bytes are copied as they lie in memory, so Color4B has to be laid out in the
    // pixels' r, g, b, a order.
    for (int i = 0; i < target.width() * target.height(); ++i) std::memcpy(p + i * 4, &colour, 4);
}

}  // namespace reference
