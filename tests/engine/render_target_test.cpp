/*
 * Uses a render target as a canvas: nodes are visited between begin and end, and the result is
 * read from its texture, exported as an image or file, or shown in another target. Two row orders
 * meet here, since the texture keeps its bottom row first and exported images their top row first.
 * The colour mask and blend override are state on the target that stays in force for later draws
 * until it is reset. The file tests also rely on the directory and log that the base fixture
 * supplies.
 */
#include "engine/render_target.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "render_files_fixture.h"
#include "render_test_support.h"

namespace {

using engine::BlendFactor;
using engine::Color4B;
using engine::RefPtr;
using engine::RenderTarget;
using engine::Sprite;
using render_test::pixelAt;

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

class RenderTargetTest : public RenderFilesTest {
protected:
    // A 2 x 2 picture, red on top, blue below, centred in a 2 x 2 target.
    RefPtr<RenderTarget> targetWithRedOverBlue() {
        RefPtr<RenderTarget> target(RenderTarget::create(2, 2));
        auto texture = render_test::textureOf(2, 2, {kRed, kRed, kBlue, kBlue});
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        // Sprites are placed by their centre, so a 2 x 2 picture at (1, 1) covers the target
        // exactly, one texel to a pixel.
        sprite->setPosition(1, 1);
        target->begin();
        target->visit(sprite);
        target->end();
        return target;
    }
};

TEST_F(RenderTargetTest, KeepsGraphicsOrientationAndExportsUpright) {
    RefPtr<RenderTarget> target = targetWithRedOverBlue();
    const engine::Texture& texture = *target->texture();
    EXPECT_TRUE(texture.rowsBottomUp());
    EXPECT_EQ(pixelAt(texture, 0, 0), kBlue);  // stored row 0 is the bottom
    EXPECT_EQ(pixelAt(texture, 1, 1), kRed);

    // Exporting reverses the rows: the red stored row 1 becomes row 0 of the image.
    const engine::Image image = target->newImage();
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    const std::vector<uint8_t> upright = {255, 0, 0,   255, 255, 0, 0,   255,
                                          0,   0, 255, 255, 0,   0, 255, 255};
    EXPECT_EQ(image.pixels, upright);  // top row first
}

TEST_F(RenderTargetTest, SavedPictureIsUprightAndBitExact) {
    RefPtr<RenderTarget> target(RenderTarget::create(37, 23));
    // Uneven alpha everywhere, so nothing survives only by luck of a default.
    for (int i = 0; i < 37 * 23 * 4; ++i)
        target->texture()->mutablePixels()[i] = uint8_t(i * 7 + i / 5);
    ASSERT_TRUE(target->saveToFile("Image_Save.png"));
    const std::string path = engine::Files::instance().writablePath() + "Image_Save.png";
    const engine::Image reloaded = engine::Image::loadPngFile(path);
    EXPECT_EQ(reloaded.width, 37);
    EXPECT_EQ(reloaded.height, 23);
    // The file is compared with a fresh export and not with the texture's bytes, whose rows run
    // the other way.
    EXPECT_EQ(reloaded.pixels, target->newImage().pixels);
    // Nothing but the picture is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "writable")) {
        EXPECT_EQ(entry.path().filename(), "Image_Save.png");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RenderTargetTest, SaveRefusesNamesOutsideTheWritableDirectory) {
    RefPtr<RenderTarget> target(RenderTarget::create(4, 4));
    // Backslashes are refused as well as slashes, although on POSIX systems a backslash is an
    // ordinary character in a file name.
    const char* names[] = {"../escape.png",  "sub/dir.png", "", "..",
                           "..\\escape.png", "sub\\dir.png"};
    for (const char* name : names) {
        EXPECT_FALSE(target->saveToFile(name)) << name;
    }
    // The first name, taken relative to the writable directory, would land one level above it, so
    // that place is checked too.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "escape.png"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "writable"));
    EXPECT_EQ(linesWith("refused"), int(std::size(names)));
}

TEST_F(RenderTargetTest, ItsSpriteShowsThePictureUpright) {
    RefPtr<RenderTarget> source = targetWithRedOverBlue();
    RefPtr<RenderTarget> screen(RenderTarget::create(2, 2));
    source->setPosition(1, 1);  // the target node shows its picture centred on its position
    screen->begin();
    screen->visit(source.get());
    screen->end();
    EXPECT_EQ(pixelAt(*screen->texture(), 0, 1), kRed);  // top
    EXPECT_EQ(pixelAt(*screen->texture(), 0, 0), kBlue);
    ASSERT_NE(source->sprite(), nullptr);
    // A sprite shows the first stored row at its top, but a target stores its bottom row first, so
    // the sprite must be flipped to come out upright.
    EXPECT_TRUE(source->sprite()->isFlipY());
}

// A clear writes the channels the mask lets through, on every pixel, and leaves the rest.
TEST_F(RenderTargetTest, ClearWritesOnlyTheChannelsTheMaskLetsThrough) {
    struct Case {
        engine::ColorMask mask;
        Color4B after;
    };
    // The old and new values differ in each channel, so the result tells exactly which were
    // written: a mask without green leaves {1, 20, 3, 4}.
    const Color4B before{10, 20, 30, 40};
    const Case cases[] = {
        {{true, true, true, false}, {1, 2, 3, 40}}, {{false, true, true, true}, {10, 2, 3, 4}},
        {{true, false, true, true}, {1, 20, 3, 4}}, {{true, true, false, true}, {1, 2, 30, 4}},
        {{false, false, false, false}, before},     {{true, true, true, true}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mask.r << c.mask.g << c.mask.b << c.mask.a);
        RefPtr<RenderTarget> target(RenderTarget::create(5, 3));
        // This clear must come before the mask is set, or the masked channels would never receive
        // their starting values.
        target->clear(before);
        target->setColorMask(c.mask);
        target->clear({1, 2, 3, 4});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(*target->texture(), x, y), c.after);
    }
}

TEST_F(RenderTargetTest, ClearHonoursTheColourMask) {
    RefPtr<RenderTarget> target(RenderTarget::create(3, 3));
    target->clear({10, 20, 30, 255});
    target->setColorMask({false, false, false, true});
    target->clear(kClear);
    EXPECT_EQ(pixelAt(*target->texture(), 1, 1), (Color4B{10, 20, 30, 0}));
    // A default mask opens all four channels again; with the alpha-only mask still set, the
    // colours would stay at 10, 20, 30.
    target->setColorMask({});
    target->beginWithClear({1, 2, 3, 4});
    target->end();
    EXPECT_EQ(pixelAt(*target->texture(), 2, 2), (Color4B{1, 2, 3, 4}));
}

// A half-covering picture drawn into alpha alone: its own blend squares its alpha over clear
// pixels and thins opaque ones; an override adds its coverage instead, and the sprite keeps its
// own blend.
TEST_F(RenderTargetTest, ABlendOverrideReplacesEachDrawsOwnBlend) {
    struct Case {
        std::optional<engine::BlendFunc> blend;
        uint8_t overClear, overOpaque;
    };
    // Alpha is 128 in the picture. Its own blend gives 128 * 128 / 255 = 64 over clear, and 64 +
    // 127 = 191 over opaque. With a source factor of One the sums are 128 + 0 and 128 + 127 = 255.
    const Case cases[] = {
        {std::nullopt, 64, 191},
        {engine::BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}, 128, 255},
    };
    auto pictureTexture = render_test::solidTexture(2, 1, {200, 100, 50, 128});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend ? "override" : "own blend");
        RefPtr<RenderTarget> target(RenderTarget::create(2, 1));
        target->clear({10, 20, 30, 0});
        // Byte 7 is the alpha of pixel 1 (4 + 3). Writing it directly gives one target both a
        // clear and an opaque pixel under the same colour.
        target->texture()->mutablePixels()[7] = 255;  // the second pixel opaque
        Sprite* picture = Sprite::createWithTexture(pictureTexture.get());
        picture->setPosition(1, 0.5f);
        target->begin();
        target->setColorMask({false, false, false, true});
        // An empty optional leaves each sprite its own blend, so the same call serves both cases.
        target->setBlendOverride(c.blend);
        target->visit(picture);
        target->setBlendOverride({});
        target->setColorMask({});
        target->end();
        EXPECT_EQ(pixelAt(*target->texture(), 0, 0), (Color4B{10, 20, 30, c.overClear}));
        EXPECT_EQ(pixelAt(*target->texture(), 1, 0), (Color4B{10, 20, 30, c.overOpaque}));
        // The override belongs to the target, so the sprite must come out with the blend it had
        // before.
        EXPECT_EQ(picture->blendFunc(), engine::BlendFunc::normal());
    }
}

// The composition of a picture through a mask: mask copied, picture cut by its alpha.
TEST_F(RenderTargetTest, MaskingKeepsThePictureWhereTheMaskIsOpaque) {
    const Color4B half{0, 0, 0, 128};
    auto maskTexture = render_test::textureOf(2, 1, {Color4B{9, 9, 9, 255}, half});
    auto pictureTexture =
        render_test::textureOf(2, 1, {Color4B{200, 100, 50, 255}, Color4B{200, 100, 50, 200}});
    Sprite* mask = Sprite::createWithTexture(maskTexture.get());
    // One and Zero copy the mask, alpha included, instead of blending it, so the target's alpha
    // becomes the mask's.
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    mask->texture()->setAliasTexParameters();
    Sprite* picture = Sprite::createWithTexture(pictureTexture.get());
    // The picture is multiplied by the alpha already in the target and replaces what was there.
    // This works only if the mask has been visited first.
    picture->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});
    mask->setPosition(1, 0.5f);
    picture->setPosition(1, 0.5f);
    RefPtr<RenderTarget> target(RenderTarget::create(2, 1));
    target->begin();
    target->visit(mask);
    target->visit(picture);
    target->end();
    EXPECT_EQ(pixelAt(*target->texture(), 0, 0), (Color4B{200, 100, 50, 255}));
    // The mask left alpha 128 here, so the picture is scaled by 128 / 255: 200 becomes 100, 100
    // becomes 50, 50 becomes 25, and its alpha of 200 becomes 100.
    EXPECT_EQ(pixelAt(*target->texture(), 1, 0), (Color4B{100, 50, 25, 100}));
}

// Eraser stamps with colour writes off: only the alpha of the snapshot drops, where it lands.
TEST_F(RenderTargetTest, AlphaOnlyEraserLowersOnlyAlpha) {
    RefPtr<RenderTarget> cover(RenderTarget::create(8, 8));
    cover->clear({40, 50, 60, 255});
    auto brushTexture = render_test::solidTexture(2, 2, {255, 255, 255, 255});
    Sprite* brush = Sprite::createWithTexture(brushTexture.get());
    // The stamp adds nothing and scales the target by one minus its alpha, so an opaque brush
    // leaves 255 * 0 = 0. Without the colour mask the same factor would blacken the colours too.
    brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    // Centred on (3, 3), the 2 x 2 brush covers pixels 2 and 3 on both axes; (4, 4) and (1, 2) lie
    // just outside.
    brush->setPosition(3, 3);
    cover->begin();
    cover->setColorMask({false, false, false, true});
    cover->visit(brush);
    cover->setColorMask({});
    cover->end();
    EXPECT_EQ(pixelAt(*cover->texture(), 2, 2), (Color4B{40, 50, 60, 0}));
    EXPECT_EQ(pixelAt(*cover->texture(), 3, 3), (Color4B{40, 50, 60, 0}));
    EXPECT_EQ(pixelAt(*cover->texture(), 4, 4), (Color4B{40, 50, 60, 255}));
    EXPECT_EQ(pixelAt(*cover->texture(), 1, 2), (Color4B{40, 50, 60, 255}));
}

// A node is drawn with its own transform only, as if it were a root.
TEST_F(RenderTargetTest, VisitIgnoresTheParentsTransform) {
    auto texture = render_test::solidTexture(1, 1, kRed);
    engine::Node* parent = engine::Node::create();
    // Were the parent applied, the child's centre would move to 3 + 2 * 0.5 = 4 and its size would
    // double, painting pixel (3, 3) and leaving (0, 0) clear.
    parent->setPosition(3, 3);
    parent->setScale(2);
    Sprite* child = Sprite::createWithTexture(texture.get());
    child->setPosition(0.5f, 0.5f);
    parent->addChild(child);
    RefPtr<RenderTarget> target(RenderTarget::create(4, 4));
    target->begin();
    target->visit(child);
    target->end();
    EXPECT_EQ(pixelAt(*target->texture(), 0, 0), kRed);
    EXPECT_EQ(pixelAt(*target->texture(), 1, 1), kClear);
    EXPECT_EQ(pixelAt(*target->texture(), 3, 3), kClear);
}

TEST_F(RenderTargetTest, VisitOutsideBeginDrawsNothing) {
    auto texture = render_test::solidTexture(4, 4, kRed);
    RefPtr<RenderTarget> target(RenderTarget::create(4, 4));
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    // The sprite would fill the whole target, so a clear pixel can only mean that the draw was
    // dropped.
    sprite->setPosition(2, 2);
    target->visit(sprite);
    EXPECT_EQ(pixelAt(*target->texture(), 2, 2), kClear);
    EXPECT_EQ(linesWith("outside begin"), 1);
}

TEST_F(RenderTargetTest, RefusesEmptyOrAbsurdSizes) {
    // A refused size gives a null pointer and one log line, so callers have to check the result
    // before using it.
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    EXPECT_EQ(RenderTarget::create(10, -1), nullptr);
    EXPECT_EQ(RenderTarget::create(100000, 10), nullptr);
    EXPECT_EQ(linesWith("refused"), 3);
}

// The director's frame is kept bottom-up; its capture is upright.
TEST_F(RenderTargetTest, DirectorCaptureIsUpright) {
    auto texture = render_test::textureOf(1, 2, {kRed, kBlue});
    engine::Scene* scene = engine::Scene::create();
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    // The 1 x 2 texture grows to 1024 x 768 and, centred on (512, 384), fills the frame.
    sprite->setScaleX(1024);
    sprite->setScaleY(384);
    sprite->setPosition(512, 384);
    scene->addChild(sprite);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene);
    director.tick(1.0f / 60);
    // The capture follows a tick, which draws the scene, and the image is still read after the
    // director has ended.
    const engine::Image frame = director.captureFrame();
    // The director is shared between tests, so it is ended before the assertions, which may leave
    // the test early.
    director.end();
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    auto at = [&](int x, int y) {
        const uint8_t* p = &frame.pixels[(size_t(y) * 1024 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // Both samples lie well away from the middle of the frame, where filtering mixes the two
    // colours; 757 is as far from the last row, 767, as 10 is from the first.
    EXPECT_EQ(at(10, 10), kRed);  // top of the picture
    EXPECT_EQ(at(10, 757), kBlue);
}

}  // namespace
