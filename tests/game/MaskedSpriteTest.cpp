/*
 * Checks sprite masking by pixel values: a texture keeps its own colour and is scaled by the alpha
 * of a mask, and the result is both returned as a sprite and saved as a picture. Small images with
 * known pixels become sprites, go through the masking calls, and are read back from the saved file
 * or the returned texture. The saved-sticker tests work the other way round, writing files into
 * the harness's data directory first and then asking for a sprite. Pixels are addressed by column
 * and by row counted from the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "GameHarness.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "makeup/MaskedSprite.h"

using engine::Color4B;
using engine::Image;
using engine::Sprite;
using engine::Vec2;

namespace {

// A 4 x 4 picture given row by row from the top.
Image picture(const std::array<Color4B, 16>& rows) {
    Image image;
    image.width = image.height = 4;
    for (const Color4B& c : rows) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    return image;
}

Image solid(Color4B c) {
    std::array<Color4B, 16> rows;
    rows.fill(c);
    return picture(rows);
}

Sprite* spriteOf(const Image& image) {
    return Sprite::createWithTexture(engine::Texture::createWithImage(image));
}

Color4B at(const Image& image, int x, int row) {
    // Four bytes per pixel, rows stored one after another: in a 4-wide image, x 1 in row 2 starts
    // at byte (2 * 4 + 1) * 4 = 36. There is no bounds check, so x and row must lie inside the
    // image.
    const size_t i = (size_t(row) * size_t(image.width) + size_t(x)) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// Counts matching log entries, not occurrences: a line holding the text twice still counts once.
int logLinesWith(GameHarness& game, const std::string& text) {
    const auto entries = game.log().entries();
    return int(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
        return e.line.find(text) != std::string::npos;
    }));
}

// GoogleTest builds a new fixture object for each test, so each one gets its own GameHarness,
// constructed before the test body runs.
class MaskedSpriteTest : public ::testing::Test {
protected:
    std::string saved(const char* name) const { return game.dataDir() + "/" + name; }
    GameHarness game;
};

// Channel values differ within each of these colours, so a swapped channel would fail a
// comparison.
constexpr Color4B kRed{220, 40, 30, 255}, kGreenHalf{30, 200, 60, 128}, kBlue{20, 40, 230, 255};
constexpr Color4B kClear{0, 0, 0, 0};

TEST_F(MaskedSpriteTest, KeepsTheTextureColourAndMultipliesAlphaIntoAnUprightFile) {
    // Texture: red top row, half-transparent green below. Mask: a blue left half, opaque.
    Sprite* texture = spriteOf(picture({kRed, kRed, kRed, kRed,                          //
                                        kGreenHalf, kGreenHalf, kGreenHalf, kGreenHalf,  //
                                        kGreenHalf, kGreenHalf, kGreenHalf, kGreenHalf,  //
                                        kRed, kRed, kRed, kRed}));
    Sprite* mask = spriteOf(picture({kBlue, kBlue, kClear, kClear,  //
                                     kBlue, kBlue, kClear, kClear,  //
                                     kBlue, kBlue, kClear, kClear,  //
                                     kBlue, kBlue, kClear, kClear}));
    texture->setPosition(2, 2);
    mask->setPosition(2, 2);

    Sprite* composed = maskedSpriteWithSprite(texture, mask, 0, 0);
    ASSERT_NE(composed, nullptr);

    const Image file = Image::loadPngFile(saved(kComposedFile));
    ASSERT_EQ(file.width, 1024);
    ASSERT_EQ(file.height, 768);
    // The 4 x 4 result sits at the canvas's bottom-left, its top row first (upright).
    const int top = 768 - 4;
    EXPECT_EQ(at(file, 0, top), kRed);
    EXPECT_EQ(at(file, 1, top + 1), kGreenHalf);
    EXPECT_EQ(at(file, 1, top + 3), kRed);
    // Column 2 lies under the clear half of the mask, so even the opaque red rows must end with
    // alpha 0.
    for (int row = top; row < 768; ++row) EXPECT_EQ(at(file, 2, row).a, 0) << row;
    EXPECT_EQ(at(file, 10, 10), kClear);

    // The sprite shows the same picture, held as a render target holds it.
    EXPECT_TRUE(composed->isFlipY());
    EXPECT_EQ(composed->parent(), nullptr);
    EXPECT_EQ(composed->position(), Vec2(2, 2));
    EXPECT_EQ(Image::fromTexture(*composed->texture()).pixels, file.pixels);
}

TEST_F(MaskedSpriteTest, APartlyTransparentMaskScalesTheResult) {
    constexpr Color4B kWhite{255, 255, 255, 255}, kHalfMask{0, 0, 0, 128};
    Sprite* texture = spriteOf(solid(kWhite));
    Sprite* mask = spriteOf(solid(kHalfMask));
    texture->setPosition(2, 2);
    mask->setPosition(2, 2);
    Sprite* composed = maskedSpriteWithSprite(texture, mask, 0, 0);
    ASSERT_NE(composed, nullptr);
    // The 4 x 4 result fills rows 764 to 767 of the 768-row canvas, so row 766, column 1 is inside
    // it.
    const Color4B c = at(Image::fromTexture(*composed->texture()), 1, 766);
    // White at 255 times 128 / 255 gives 128; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(c.a, 128, 1);  // texture alpha x mask alpha
    EXPECT_NEAR(c.r, 128, 1);  // (DST_ALPHA, ZERO) scales the colour too
}

TEST_F(MaskedSpriteTest, InputsKeepTheirPlacesAndTheCompositionBlends) {
    Sprite* texture = spriteOf(solid(kRed));
    Sprite* mask = spriteOf(solid(kRed));
    texture->setPosition(300, 200);
    mask->setPosition(512, 384);
    Sprite* composed = maskedSpriteWithSprite(texture, mask, 0, 0);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(texture->position(), Vec2(300, 200));
    EXPECT_EQ(mask->position(), Vec2(512, 384));
    // The inputs stand at different places here, which shows that the result takes the mask's
    // position and not the texture's.
    EXPECT_EQ(composed->position(), Vec2(512, 384));
    // DstAlpha with Zero multiplies the texture by the alpha already in the target, so the mask
    // has to be drawn before it.
    EXPECT_EQ(texture->blendFunc(),
              (engine::BlendFunc{engine::BlendFactor::DstAlpha, engine::BlendFactor::Zero}));
    EXPECT_EQ(mask->blendFunc(),
              (engine::BlendFunc{engine::BlendFactor::One, engine::BlendFactor::Zero}));
    EXPECT_TRUE(mask->texture()->isAliased());
}

TEST_F(MaskedSpriteTest, AMissingInputGivesNothing) {
    Sprite* present = spriteOf(solid(kRed));
    EXPECT_EQ(maskedSpriteWithSprite(nullptr, present, 0, 0), nullptr);
    EXPECT_EQ(maskedSpriteWithSprite(present, nullptr, 0, 0), nullptr);
    // A null input must also leave no composed file behind.
    EXPECT_FALSE(engine::Files::instance().fileExists(saved(kComposedFile)));
}

TEST_F(MaskedSpriteTest, SavedPicturesAreReadAsLastWrittenNeverFromTheCache) {
    ASSERT_TRUE(solid(kRed).savePngFile(saved(kStickerLayerFile)));
    // A cached copy of the old content must not be what comes back.
    engine::TextureCache::instance().addImage(saved(kStickerLayerFile));
    ASSERT_TRUE(solid(kBlue).savePngFile(saved(kStickerLayerFile)));

    Sprite* s = savedPictureSprite(kStickerLayerFile);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(at(Image::fromTexture(*s->texture()), 0, 0), kBlue);
}

TEST_F(MaskedSpriteTest, AMissingOrBrokenSavedPictureGivesOneLineAndNothing) {
    EXPECT_EQ(savedPictureSprite(kStickerClipFile), nullptr);
    EXPECT_EQ(logLinesWith(game, kStickerClipFile), 1);

    ASSERT_TRUE(engine::Files::instance().writeFileAtomically(saved(kStickerLayerFile),
                                                              {'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    // Drops the entry logged by the first half, so the count below covers only
    // composeSavedStickers.
    game.log().clear();
    // The clip file is absent here as well, yet the unreadable layer must account for the only log
    // line.
    EXPECT_EQ(composeSavedStickers(), nullptr);
    EXPECT_EQ(game.log().entries().size(), 1u);
    EXPECT_EQ(logLinesWith(game, kStickerLayerFile), 1);
}

TEST_F(MaskedSpriteTest, SavedStickersShowOnlyInsideTheClipShape) {
    Image stickers, clip;
    for (Image* image : {&stickers, &clip}) {
        image->width = 1024;
        image->height = 768;
        image->pixels.assign(1024 * 768 * 4, 0);
    }
    // Fills rows 100 to 199 and columns x0 up to but not including x1.
    auto paint = [](Image& image, int x0, int x1, Color4B c) {
        for (int row = 100; row < 200; ++row)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (size_t(row) * 1024 + size_t(x)) * 4;
                // Copies four channels starting at r, which relies on r, g, b and a lying next to
                // each other in that order.
                std::copy_n(&c.r, 4, &image.pixels[i]);
            }
    };
    paint(stickers, 100, 300, kRed);  // a sticker crossing the clip edge at x 200
    paint(clip, 150, 200, kBlue);
    ASSERT_TRUE(stickers.savePngFile(saved(kStickerLayerFile)));
    ASSERT_TRUE(clip.savePngFile(saved(kStickerClipFile)));

    Sprite* restored = composeSavedStickers();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->position(), Vec2(512, 384));
    const Image shown = Image::fromTexture(*restored->texture());
    // Column 170 is in both the sticker (100 to 299) and the clip (150 to 199), and shows the
    // sticker's red, not the clip's blue. Columns 120 and 250 are in the sticker only, one on
    // either side of the clip, so they must be transparent.
    EXPECT_EQ(at(shown, 170, 150), kRed);
    EXPECT_EQ(at(shown, 120, 150).a, 0);
    EXPECT_EQ(at(shown, 250, 150).a, 0);
}

}  // namespace
