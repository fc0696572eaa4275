#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ReferenceRenderer.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace {

using engine::AffineTransform;
using engine::Color4B;
using engine::RefPtr;
using engine::Texture;

// A picture clear but for a small patch, the case where quads are trimmed to the texels
// that show.
RefPtr<Texture> patchPicture() {
    constexpr int kWidth = 24, kHeight = 20;
    RefPtr<Texture> t(Texture::create(kWidth, kHeight));
    uint8_t* p = t->mutablePixels();
    std::memset(p, 0, size_t(kWidth) * kHeight * 4);
    for (int y = 6; y < 11; ++y) {
        for (int x = 8; x < 14; ++x) {
            uint8_t* texel = p + (size_t(y) * kWidth + x) * 4;
            texel[0] = uint8_t(x * 17);
            texel[1] = uint8_t(y * 23);
            texel[2] = 90;
            texel[3] = uint8_t(x == 8 ? 120 : 255);
        }
    }
    return t;
}

AffineTransform turned(float degrees, float scale) {
    const float r = degrees * float(M_PI) / 180;
    const float c = std::cos(r) * scale, s = std::sin(r) * scale;
    return {c, s, -s, c, 40, 20};
}

// Upright or a quarter turn but for a rounding error, as composed transforms leave them: the
// trim's edges then lie far off the target.
constexpr float kNoise = 1e-11f;
constexpr AffineTransform kAlmostUpright{1, kNoise, -kNoise, 1, 40, 20};
constexpr AffineTransform kAlmostQuarterTurn{kNoise, 1, -1, kNoise, 40, 20};

// At every turn and scale, the quad trimmed to its patch draws what the whole quad drawn pixel
// by pixel does, rows the trim misses included.
TEST(TrimmedQuads, DrawWhatTheWholeQuadDraws) {
    const RefPtr<Texture> picture = patchPicture();
    const AffineTransform cases[] = {turned(0, 1),      turned(90, 1),    turned(180, 1),
                                     turned(270, 1),    turned(90, 3.5f), turned(30, 1.3f),
                                     turned(-65, 0.7f), kAlmostUpright,   kAlmostQuarterTurn};
    for (const AffineTransform& toTarget : cases) {
        engine::TexturedQuad quad;
        quad.texture = picture.get();
        quad.source = engine::Rect(0, 0, float(picture->width()), float(picture->height()));
        quad.size = engine::Size(float(picture->width()), float(picture->height()));
        quad.toTarget = toTarget;
        RefPtr<Texture> ours(Texture::create(96, 96)), plain(Texture::create(96, 96));
        reference::clear(*ours, {40, 60, 80, 255});
        reference::clear(*plain, {40, 60, 80, 255});
        engine::Renderer renderer(*ours);
        renderer.drawQuad(quad);
        reference::drawQuad(*plain, quad, engine::ColorMask{});
        EXPECT_EQ(std::memcmp(ours->pixels(), plain->pixels(), size_t(96) * 96 * 4), 0)
            << "x' = " << toTarget.a << " x + " << toTarget.c << " y, y' = " << toTarget.b
            << " x + " << toTarget.d << " y";
    }
}

}  // namespace
