/*
 * Checks the renderer's blending pixel by pixel. Each test draws or clears through a Renderer
 * bound to a small texture and reads the pixels back from that texture. One test compares every
 * pair of blend factors with a plain reference calculation on random colours; the others use
 * single cases with results worked by hand, covering named blends, opacity, untextured quads and
 * the colour mask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/ref.h"
#include "engine/renderer.h"
#include "render_test_support.h"

namespace {

using engine::BlendFactor;
using engine::BlendFunc;
using engine::Color4B;
using engine::ColorMask;
using engine::Rect;
using engine::Size;
using engine::TexturedQuad;
using render_test::pixelAt;

class RendererBlendTest : public ::testing::Test {
protected:
    // Releases what a test left in the autorelease pool, so objects do not pile up from one test
    // to the next.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }
};

// Used for both source and destination, these ten factors give 100 pairs.
constexpr BlendFactor kFactors[] = {
    BlendFactor::Zero,     BlendFactor::One,
    BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
    BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha,
    BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha,
    BlendFactor::DstColor, BlendFactor::OneMinusDstColor,
};

// The GL blend equation on 8-bit channels, worked in real numbers.
int factorOf(BlendFactor f, const uint8_t* s, const uint8_t* d, int c) {
    // Factors are on a scale of 0 to 255, and the caller divides by 255. Colour factors read the
    // channel being blended, while alpha factors read index 3 whatever the channel.
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 255 - s[c];
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - s[3];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255 - d[3];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 255 - d[c];
    }
    // Reached only by a value that matches none of the cases above.
    return 0;
}

// Works in the order expected of the renderer: tint the texel, blend it with the old pixel, round
// and clamp, then let the mask choose between the new and the old value for each channel.
Color4B reference(Color4B texel, Color4B tint, Color4B dst, BlendFunc f, ColorMask mask) {
    const uint8_t t[4] = {texel.r, texel.g, texel.b, texel.a};
    const uint8_t k[4] = {tint.r, tint.g, tint.b, tint.a};
    uint8_t s[4], d[4] = {dst.r, dst.g, dst.b, dst.a}, out[4];
    // The tinted colour is rounded to a whole byte before blending, and the expected values depend
    // on it: 128 * 51 / 255 = 25.6 becomes 26.
    for (int c = 0; c < 4; ++c) s[c] = uint8_t(std::floor(t[c] * k[c] / 255.0 + 0.5));
    const bool write[4] = {mask.r, mask.g, mask.b, mask.a};
    for (int c = 0; c < 4; ++c) {
        // Both products are added before the one division and rounding. Rounded apart, two parts
        // of 0.4 would give 0; together they give 1.
        const double v =
            (s[c] * factorOf(f.source, s, d, c) + d[c] * factorOf(f.destination, s, d, c)) / 255.0;
        // The sum can pass 255: with both factors One, 200 and 100 make 300, which is held at 255.
        // A masked channel keeps the old value untouched.
        out[c] = write[c] ? uint8_t(std::min(255.0, std::floor(v + 0.5))) : d[c];
    }
    return {out[0], out[1], out[2], out[3]};
}

// Every factor pair, with and without tint and with several masks, on a row wide enough for
// both the vector body and the scalar tail of each kernel; texels land exactly on pixels.
TEST_F(RendererBlendTest, EveryFactorPairMatchesTheBlendEquation) {
    constexpr int kWidth = 13;
    // A fixed seed makes each run draw the same colours, so a failure can be repeated.
    std::mt19937 rng(42);
    auto randomColour = [&] {
        // Alpha 0 and 255 appear often, as in real sprites, to reach the skipping paths.
        const uint8_t alphas[] = {0, 255, uint8_t(rng()), uint8_t(rng())};
        // Two of the four slots are fixed, so about half of the alphas are 0 or 255. Braced
        // initialisers are evaluated left to right, which keeps the sequence of draws well
        // defined.
        return Color4B{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), alphas[rng() % 4]};
    };
    // The default mask writes all four channels; the others write only alpha, or only red and
    // blue.
    const ColorMask masks[] = {{}, {false, false, false, true}, {true, false, true, false}};
    for (BlendFactor src : kFactors) {
        for (BlendFactor dstFactor : kFactors) {
            for (const ColorMask& mask : masks) {
                for (bool tinted : {false, true}) {
                    auto texture =
                        engine::RefPtr<engine::Texture>(engine::Texture::create(kWidth, 1));
                    auto target =
                        engine::RefPtr<engine::Texture>(engine::Texture::create(kWidth, 1));
                    std::vector<Color4B> texels, before;
                    for (int x = 0; x < kWidth; ++x) {
                        texels.push_back(randomColour());
                        before.push_back(randomColour());
                    }
                    // Runs of one alpha over four pixels reach the block paths too.
                    for (int x = 4; x < 8; ++x) texels[x].a = texels[4].a;
                    // Copying whole rows relies on Color4B being four bytes in the texture's own
                    // channel order.
                    std::memcpy(texture->mutablePixels(), texels.data(), kWidth * 4);
                    std::memcpy(target->mutablePixels(), before.data(), kWidth * 4);
                    // White at full alpha leaves the texel as it is, since t * 255 / 255 = t.
                    const Color4B tint = tinted ? randomColour() : Color4B{255, 255, 255, 255};
                    engine::Renderer renderer(*target);
                    renderer.setColorMask(mask);
                    TexturedQuad quad;
                    quad.texture = texture.get();
                    quad.source = Rect(0, 0, kWidth, 1);
                    quad.size = Size(kWidth, 1);
                    quad.tint = tint;
                    quad.blend = {src, dstFactor};
                    renderer.drawQuad(quad);
                    for (int x = 0; x < kWidth; ++x) {
                        // ASSERT stops at the first wrong pixel; the 600 rounds of 13 pixels could
                        // otherwise print thousands of failures.
                        ASSERT_EQ(pixelAt(*target, x, 0),
                                  reference(texels[x], tint, before[x], quad.blend, mask))
                            << "factors " << uint32_t(src) << ", " << uint32_t(dstFactor)
                            << " pixel " << x << " tinted " << tinted;
                    }
                }
            }
        }
    }
}

struct GameBlendCase {
    const char* name;
    BlendFunc blend;
    ColorMask mask;
    Color4B texel, dst, expected;
};

// The blends the game names, on one pixel, with the results worked by hand.
TEST_F(RendererBlendTest, GameBlendCases) {
    using F = BlendFactor;
    const ColorMask alphaOnly{false, false, false, true};
    // In the normal case alpha is (128 * 128 + 255 * 127) / 255 = 191.25, stored as 191. The
    // eraser leaves 200 * (255 - 191) / 255 = 50.2, stored as 50. The additive case reaches 64 +
    // 255 in alpha and is held at 255.
    const GameBlendCase cases[] = {
        // 50 % red over opaque blue: colour mixes; alpha = a*a + 1*(1-a).
        {"normal", {}, {}, {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 191}},
        {"copy", {F::One, F::Zero}, {}, {10, 20, 30, 40}, {200, 200, 200, 200}, {10, 20, 30, 40}},
        // Masking: texture x mask alpha, alpha = texture alpha x mask alpha.
        {"masking",
         {F::DstAlpha, F::Zero},
         {},
         {200, 100, 50, 128},
         {9, 9, 9, 128},
         {100, 50, 25, 64}},
        // Eraser: only the alpha drops, colour stays.
        {"eraser",
         {F::Zero, F::OneMinusSrcAlpha},
         alphaOnly,
         {255, 255, 255, 191},
         {90, 80, 70, 200},
         {90, 80, 70, 50}},
        {"additive",
         {F::SrcAlpha, F::One},
         {},
         {200, 100, 0, 128},
         {100, 200, 10, 255},
         {200, 250, 10, 255}},
    };
    for (const GameBlendCase& c : cases) {
        auto texture = render_test::solidTexture(1, 1, c.texel);
        auto target = render_test::solidTexture(1, 1, c.dst);
        engine::Renderer renderer(*target);
        renderer.setColorMask(c.mask);
        TexturedQuad quad;
        quad.texture = texture.get();
        quad.source = Rect(0, 0, 1, 1);
        quad.size = Size(1, 1);
        quad.blend = c.blend;
        renderer.drawQuad(quad);
        EXPECT_EQ(pixelAt(*target, 0, 0), c.expected) << c.name;
    }
}

TEST_F(RendererBlendTest, OpacityScalesTheSourceAlpha) {
    auto texture = render_test::solidTexture(4, 4, {255, 255, 255, 255});
    auto target = render_test::solidTexture(4, 4, {0, 0, 0, 255});
    engine::Renderer renderer(*target);
    TexturedQuad quad;
    quad.texture = texture.get();
    quad.source = Rect(0, 0, 4, 4);
    quad.size = Size(4, 4);
    quad.tint = {255, 0, 255, 51};  // magenta at opacity 0.2
    renderer.drawQuad(quad);
    // The tint's alpha makes the source alpha 51, so red is 255 * 51 / 255 = 51 over black. Alpha
    // is 51 * 51 / 255 + 255 * 204 / 255 = 214.2, stored as 214.
    EXPECT_EQ(pixelAt(*target, 2, 2), (Color4B{51, 0, 51, 214}));
}

TEST_F(RendererBlendTest, SolidQuadUsesTheTintColour) {
    auto target = render_test::solidTexture(8, 8, {0, 0, 0, 0});
    engine::Renderer renderer(*target);
    // No texture is set, so the quad is filled with the tint alone.
    TexturedQuad quad;
    quad.size = Size(4, 2);
    quad.toTarget = engine::AffineTransform::translation(2, 3);
    quad.tint = {10, 20, 30, 255};
    renderer.drawQuad(quad);
    // Moved by (2, 3), the 4 x 2 quad covers x 2 to 5 and y 3 to 4. The first two checks are its
    // opposite corners, the last two the pixels just past its right and bottom edges.
    EXPECT_EQ(pixelAt(*target, 2, 3), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(*target, 5, 4), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(*target, 6, 4), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*target, 2, 5), (Color4B{0, 0, 0, 0}));
}

TEST_F(RendererBlendTest, ClearHonoursTheColourMask) {
    auto target = render_test::solidTexture(3, 3, {1, 2, 3, 4});
    engine::Renderer renderer(*target);
    renderer.setColorMask({true, false, false, true});
    renderer.clear({100, 100, 100, 100});
    // Only red and alpha take the clear value; green and blue keep 2 and 3.
    EXPECT_EQ(pixelAt(*target, 1, 1), (Color4B{100, 2, 3, 100}));
    renderer.setColorMask({false, false, false, false});
    // An untextured quad over the whole target, drawn with every channel masked off, must change
    // nothing.
    renderer.drawQuad({nullptr, {}, Size(3, 3)});
    EXPECT_EQ(pixelAt(*target, 1, 1), (Color4B{100, 2, 3, 100}));
}

}  // namespace
