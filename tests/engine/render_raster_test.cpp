/*
 * Draws textured quads into small textures and compares the stored pixels with expected ones,
 * covering orientation, filtering, shared edges, clipping and degenerate input. A common helper
 * makes a quad that shows a whole texture at its own size, and the tests then change the
 * transform, flips, source or size they are about. Target rows count from the bottom while a
 * source's first stored row shows at the top, so expected coordinates have to be turned over
 * between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/ref.h"
#include "engine/renderer.h"
#include "render_test_support.h"

namespace {

using engine::AffineTransform;
using engine::BlendFactor;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::TexturedQuad;
using render_test::pixelAt;

class RasterTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // Without a transform one texel covers one pixel. The quad holds a plain pointer, so the
    // caller must keep the texture's handle until the draw is done. One and Zero overwrite the
    // target, alpha included, so the pixels read back are the sampled texels themselves.
    static TexturedQuad quadOf(const engine::Texture& t, AffineTransform toTarget = {}) {
        TexturedQuad q;
        q.texture = &t;
        q.source = Rect(0, 0, float(t.width()), float(t.height()));
        q.size = Size(float(t.width()), float(t.height()));
        q.toTarget = toTarget;
        q.blend = {BlendFactor::One, BlendFactor::Zero};
        return q;
    }
};

constexpr Color4B A{255, 0, 0, 255}, B{0, 255, 0, 255}, C{0, 0, 255, 255}, D{255, 255, 0, 255};
constexpr Color4B kEmpty{0, 0, 0, 0};

struct FlipCase {
    bool flipX, flipY;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

// The first stored row shows at the top of the quad, as GL's texture coordinate 0 does.
TEST_F(RasterTest, FirstStoredRowIsTheTopAndFlipsMirror) {
    auto texture = render_test::textureOf(2, 2, {A, B, C, D});
    // Corners are listed as they should appear on screen: flipX turns A B over C D into B A over D
    // C, and flipY swaps the two rows.
    const FlipCase cases[] = {
        {false, false, A, B, C, D},
        {true, false, B, A, D, C},
        {false, true, C, D, A, B},
        {true, true, D, C, B, A},
    };
    for (const FlipCase& c : cases) {
        // A fresh target for each case, so a pixel that was not drawn reads as empty instead of
        // keeping the last case's colour.
        auto target = render_test::solidTexture(2, 2, kEmpty);
        engine::Renderer renderer(*target);
        TexturedQuad q = quadOf(*texture);
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        renderer.drawQuad(q);
        // Target rows run bottom-up: row 1 is the top.
        EXPECT_EQ(pixelAt(*target, 0, 1), c.topLeft) << c.flipX << c.flipY;
        EXPECT_EQ(pixelAt(*target, 1, 1), c.topRight) << c.flipX << c.flipY;
        EXPECT_EQ(pixelAt(*target, 0, 0), c.bottomLeft) << c.flipX << c.flipY;
        EXPECT_EQ(pixelAt(*target, 1, 0), c.bottomRight) << c.flipX << c.flipY;
    }
}

TEST_F(RasterTest, QuarterTurnMapsTexelsOntoAColumn) {
    auto texture = render_test::textureOf(2, 1, {A, B});
    auto target = render_test::solidTexture(3, 3, kEmpty);
    engine::Renderer renderer(*target);
    // Node (u, v) -> (1 - v, u): a counter-clockwise quarter turn.
    renderer.drawQuad(quadOf(*texture, {0, 1, -1, 0, 1, 0}));
    // Texel A has its centre at (0.5, 0.5), which maps to (0.5, 0.5), pixel (0, 0). B's centre
    // (1.5, 0.5) maps to (0.5, 1.5), pixel (0, 1).
    EXPECT_EQ(pixelAt(*target, 0, 0), A);
    EXPECT_EQ(pixelAt(*target, 0, 1), B);
    EXPECT_EQ(pixelAt(*target, 1, 0), kEmpty);
    EXPECT_EQ(pixelAt(*target, 0, 2), kEmpty);
}

TEST_F(RasterTest, AliasedTextureSamplesNearestOthersInterpolate) {
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    for (bool aliased : {true, false}) {
        auto texture = render_test::textureOf(2, 1, {black, white});
        // The filter is a property of the texture and must be set before the draw; the second pass
        // leaves it alone and gets interpolation.
        if (aliased) texture->setAliasTexParameters();
        auto target = render_test::solidTexture(8, 1, kEmpty);
        engine::Renderer renderer(*target);
        // Each texel is stretched over four pixels, so pixel x samples at (x + 0.5) / 4. Pixels 0
        // and 1 fall at 0.125 and 0.375, before the first texel centre at 0.5, and stay black;
        // pixel 2 falls at 0.625 and is the first to mix. Pixels 6 and 7 lie past the last centre
        // at 1.5.
        renderer.drawQuad(quadOf(*texture, AffineTransform::scaling(4, 1)));
        for (int x = 0; x < 8; ++x) {
            const int value = pixelAt(*target, x, 0).r;
            if (aliased) {
                EXPECT_EQ(value, x < 4 ? 0 : 255) << x;
            } else if (x == 0 || x == 1 || x == 6 || x == 7) {
                EXPECT_EQ(value, x < 4 ? 0 : 255) << x;  // clamped at the edge texels
            } else {
                EXPECT_GT(value, 0) << x;
                EXPECT_LT(value, 255) << x;
                // Pixels 2 to 5 must rise strictly, which a stepped or reversed ramp would not do.
                EXPECT_GT(value, pixelAt(*target, x - 1, 0).r) << x;
            }
        }
    }
}

struct BilinearCase {
    const char* name;
    int width, height;
    AffineTransform toTarget;
    bool flipX;
};

// Bilinear sampling against the textbook formula (half-texel centres, edge clamp) when
// magnifying, minifying, rotating and mirroring; 8-bit weights and two roundings keep it within 2.5
// levels.
TEST_F(RasterTest, BilinearMatchesTheTextbookFormula) {
    const float angle = 0.6f, c = std::cos(angle), s = std::sin(angle);
    const BilinearCase cases[] = {
        {"magnified", 4, 4,
         AffineTransform::scaling(2.5f, 3.25f).then(AffineTransform::translation(1.3f, 0.6f)),
         false},
        {"minified", 40, 30,
         AffineTransform::scaling(0.7f, 0.8f).then(AffineTransform::translation(2.2f, 3.1f)),
         false},
        {"mirrored", 20, 9,
         AffineTransform::scaling(1.7f, 2.1f).then(AffineTransform::translation(5, 4)), true},
        {"rotated", 6, 5, AffineTransform{3 * c, 3 * s, -3 * s, 3 * c, 30, 2}, false},
        {"rotated back", 17, 11, AffineTransform{1.4f * c, -1.4f * s, 1.4f * s, 1.4f * c, 3, 30},
         true},
    };
    // The fixed seed gives the same texels on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    constexpr int kTarget = 64;
    for (const BilinearCase& bc : cases) {
        auto texture =
            engine::RefPtr<engine::Texture>(engine::Texture::create(bc.width, bc.height));
        // Alpha is random too. The quad overwrites its target, so alpha does not weight the
        // colours and each channel can be compared on its own.
        for (int i = 0; i < bc.width * bc.height * 4; ++i)
            texture->mutablePixels()[i] = uint8_t(rng());
        auto target = render_test::solidTexture(kTarget, kTarget, kEmpty);
        engine::Renderer renderer(*target);
        TexturedQuad q = quadOf(*texture, bc.toTarget);
        q.flipX = bc.flipX;
        renderer.drawQuad(q);
        // The expected value is worked out backwards: each target pixel's centre is taken through
        // the inverse into the quad, and the four texels around that point are weighted in double
        // precision.
        const AffineTransform inverse = bc.toTarget.inverse();
        const float w = float(bc.width), h = float(bc.height);
        int compared = 0;
        for (int y = 0; y < kTarget; ++y) {
            for (int x = 0; x < kTarget; ++x) {
                const engine::Vec2 uv = inverse.apply(engine::Vec2(x + 0.5f, y + 0.5f));
                // Pixels right on an edge may fall either way under float rounding.
                const float margin = 0.01f;
                // Three zones: points more than the margin inside are compared, points more than
                // the margin outside must be untouched, and the thin band between them is skipped.
                if (uv.x < margin || uv.y < margin || uv.x > w - margin || uv.y > h - margin) {
                    if (uv.x < -margin || uv.y < -margin || uv.x > w + margin ||
                        uv.y > h + margin) {
                        EXPECT_EQ(pixelAt(*target, x, y), kEmpty)
                            << bc.name << " " << x << "," << y;
                    }
                    continue;
                }
                // Mirroring measures u from the right edge: with a width of 20, a point at 3 reads
                // the texture at 17.
                const double u = bc.flipX ? w - uv.x : uv.x;
                // Node y grows upwards while stored rows run down from the top, hence h - uv.y.
                // Taking off half a texel puts whole numbers on texel centres.
                const double sx = u - 0.5, ty = (h - uv.y) - 0.5;
                // The floor is needed because a cast alone rounds towards zero: sx = -0.25 must
                // give x0 = -1 and fx = 0.75, not 0 and -0.25.
                const int x0 = int(std::floor(sx)), y0 = int(std::floor(ty));
                const double fx = sx - x0, fy = ty - y0;
                // Clamping repeats the border texel, so x0 = -1 reads column 0 for both of its
                // horizontal samples.
                auto texel = [&](int tx, int tyy, int ch) {
                    tx = std::clamp(tx, 0, bc.width - 1);
                    tyy = std::clamp(tyy, 0, bc.height - 1);
                    return double(texture->pixels()[(tyy * bc.width + tx) * 4 + ch]);
                };
                const Color4B got = pixelAt(*target, x, y);
                const uint8_t channels[4] = {got.r, got.g, got.b, got.a};
                for (int ch = 0; ch < 4; ++ch) {
                    const double want =
                        (texel(x0, y0, ch) * (1 - fx) + texel(x0 + 1, y0, ch) * fx) * (1 - fy) +
                        (texel(x0, y0 + 1, ch) * (1 - fx) + texel(x0 + 1, y0 + 1, ch) * fx) * fy;
                    // An assertion that stops the test keeps one wrong transform from printing
                    // thousands of mismatches.
                    ASSERT_NEAR(channels[ch], want, 2.5)
                        << bc.name << " at " << x << "," << y << " channel " << ch;
                }
                ++compared;
            }
        }
        // Without this, a transform that moved the picture off the target would compare nothing
        // and still pass.
        EXPECT_GT(compared, 100) << bc.name;
    }
}

// Quads that share an edge cover each pixel once: nothing is blended twice along the seam.
TEST_F(RasterTest, NeighbouringQuadsDoNotOverlap) {
    for (float angle : {0.0f, 0.3f, 1.1f}) {
        auto target = render_test::solidTexture(40, 40, kEmpty);
        engine::Renderer renderer(*target);
        const float c = std::cos(angle), s = std::sin(angle);
        // At all three angles both quads lie wholly within the 40 x 40 target, so clipping does
        // not lower the covered count.
        for (int i = 0; i < 2; ++i) {
            TexturedQuad q;
            q.size = Size(7.3f, 9.1f);
            // The second quad starts where the first ends along its own x axis.
            q.toTarget = AffineTransform{c, s, -s, c, 12.5f + i * 7.3f * c, 8.25f + i * 7.3f * s};
            // No texture is set, so the tint alone is drawn. With both factors One, red counts the
            // quads on a pixel: 10 for one, 20 for two.
            q.tint = {10, 0, 0, 255};
            q.blend = {BlendFactor::One, BlendFactor::One};
            renderer.drawQuad(q);
        }
        int covered = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int r = pixelAt(*target, x, y).r;
                EXPECT_NE(r, 20) << "angle " << angle << " at " << x << "," << y;
                covered += r == 10;
            }
        }
        // The two areas add up to 132.86. The tolerance of 65.6 is one pixel for each unit of both
        // perimeters, so this is a rough check that the quads were drawn at all; the seam is
        // checked pixel by pixel above.
        EXPECT_NEAR(covered, 2 * 7.3 * 9.1, 2 * (7.3 + 9.1) * 2);
    }
}

TEST_F(RasterTest, QuadsAreClippedToTheTarget) {
    auto texture = render_test::solidTexture(50, 50, A);
    auto target = render_test::solidTexture(10, 10, kEmpty);
    engine::Renderer renderer(*target);
    // The shifted quad covers x from -20 to 30 and y from -45 to 5, so row 4 is the last one
    // painted and row 5 stays empty.
    renderer.drawQuad(quadOf(*texture, AffineTransform::translation(-20, -45)));
    EXPECT_EQ(pixelAt(*target, 9, 4), A);
    EXPECT_EQ(pixelAt(*target, 9, 5), kEmpty);
    // The last two draws have no expected pixels; they must simply return. Scaled by 1e30 the quad
    // is 5e31 wide, finite as a float but far beyond an int, so bounds have to be limited before
    // they become pixel indices.
    renderer.drawQuad(quadOf(*texture, AffineTransform::translation(100000, 100000)));
    renderer.drawQuad(quadOf(*texture, AffineTransform::scaling(1e30f, 1e30f)));
}

TEST_F(RasterTest, DegenerateQuadsDrawNothing) {
    auto texture = render_test::solidTexture(4, 4, A);
    // All the draws share this target and are checked once at the end, so a failure shows that one
    // of them painted but not which.
    auto target = render_test::solidTexture(8, 8, kEmpty);
    engine::Renderer renderer(*target);
    // NaN makes ordered comparisons false, so a test that only asks whether a quad lies outside
    // would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    renderer.drawQuad(quadOf(*texture, AffineTransform::scaling(0, 1)));
    renderer.drawQuad(quadOf(*texture, AffineTransform{nan, 0, 0, 1, 0, 0}));
    renderer.drawQuad(quadOf(*texture, AffineTransform::translation(nan, 0)));
    TexturedQuad emptySource = quadOf(*texture);
    emptySource.source = Rect();
    renderer.drawQuad(emptySource);
    engine::RefPtr<engine::Texture> none(engine::Texture::createEmpty());
    renderer.drawQuad(quadOf(*none));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixelAt(*target, x, y), kEmpty);
}

// A sub-rectangle of an atlas is sampled alone: bilinear reads never reach its neighbours.
TEST_F(RasterTest, SourceRectKeepsSamplesInside) {
    // The source rectangle takes the two middle texels, both B, so the slightest mix with a
    // neighbour shows up as a colour other than B.
    auto texture = render_test::textureOf(4, 1, {A, B, B, A});
    auto target = render_test::solidTexture(16, 1, kEmpty);
    engine::Renderer renderer(*target);
    // Two units scaled by 8 fill the 16 pixels. Pixel 0 samples at 1.0625 in the atlas, left of
    // the centre of column 1 at 1.5, where a clamp to the whole texture would blend in column 0.
    TexturedQuad q = quadOf(*texture, AffineTransform::scaling(8, 1));
    q.source = Rect(1, 0, 2, 1);
    q.size = Size(2, 1);
    renderer.drawQuad(q);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pixelAt(*target, x, 0), B) << x;
}

}  // namespace
