/*
 * Checks how a surface size becomes device flags, margins and layout factors, and how a scale sent
 * by the host as text reaches a layer. The scale travels through two atomics: a request stores a
 * number and raises a flag, and a later call on a layer takes the flag down and applies the number
 * at once or as an animation. These values are globals shared by the whole test program, so tests
 * set or restore what they depend on. The last test sends requests from a second thread while
 * frames run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>

#include "GameHarness.h"
#include "engine/layer.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"

namespace {

struct Classification {
    float width, height;
    bool iphone, iphone5;
    int i5Width, i5Height;
};

// GoogleTest finds this by its name and argument type and prints the size in failure messages
// instead of raw bytes.
void PrintTo(const Classification& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class DeviceClassification : public ::testing::TestWithParam<Classification> {};

// Names each case by its surface, e.g. "1136x640".
std::string surfaceName(const ::testing::TestParamInfo<Classification>& info) {
    // Test names may hold only letters, digits and underscores; without the casts std::to_string
    // would put a decimal point in them.
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}

TEST_P(DeviceClassification, SetsTheDeviceGlobals) {
    const Classification c = GetParam();
    // Clears what the previous case left, so a flag or a margin of 44 cannot carry over into a
    // case that expects false and 0.
    restoreInitialGameState();
    classifyDevice(engine::Size(c.width, c.height));
    EXPECT_EQ(isIphone, c.iphone);
    EXPECT_EQ(isIphone5, c.iphone5);
    EXPECT_EQ(I5_Width, c.i5Width);
    EXPECT_EQ(I5_Height, c.i5Height);
}

// The long phone shapes get their margin of 44 in the width here and in the height in the portrait
// list. The last three sizes belong to no class and must leave everything at false and 0.
INSTANTIATE_TEST_SUITE_P(Landscape, DeviceClassification,
                         ::testing::Values(Classification{480, 320, true, false, 0, 0},
                                           Classification{960, 640, true, false, 0, 0},
                                           Classification{568, 320, false, true, 44, 0},
                                           Classification{2208, 1242, false, true, 44, 0},
                                           Classification{1334, 750, false, true, 44, 0},
                                           Classification{1136, 640, false, true, 44, 0},
                                           Classification{1280, 800, false, false, 0, 0},
                                           Classification{800, 600, false, false, 0, 0},
                                           Classification{1024, 768, false, false, 0, 0}),
                         surfaceName);

// Sizes outside the known list do not mirror the landscape results: 600x900 and the square
// 1000x1000 count as isIphone, while 1280x800 and 800x600 above count as nothing.
INSTANTIATE_TEST_SUITE_P(Portrait, DeviceClassification,
                         ::testing::Values(Classification{320, 480, true, false, 0, 0},
                                           Classification{640, 960, true, false, 0, 0},
                                           Classification{320, 568, false, true, 0, 44},
                                           Classification{1242, 2208, false, true, 0, 44},
                                           Classification{750, 1334, false, true, 0, 44},
                                           Classification{640, 1136, false, true, 0, 44},
                                           Classification{1536, 2048, false, false, 0, 0},
                                           Classification{600, 900, true, false, 0, 0},
                                           Classification{1000, 1000, true, false, 0, 0},
                                           Classification{768, 1024, false, false, 0, 0}),
                         surfaceName);

// The size changes between calls without any other step, so factors cached at first use would fail
// at 2048x1536. A portrait screen is measured against 768x1024, which is why 768x1024 gives 1 and
// 1, while the square is divided by 1024 both ways and gives about 0.977.
TEST(LayoutFactors, FollowTheScreenSizeAtEveryUse) {
    struct Case {
        float w, h, fx, fy;
    };
    const Case cases[] = {{1024, 768, 1, 1},
                          {768, 1024, 1, 1},
                          {2048, 1536, 2, 2},
                          {1000, 1000, 1000.0f / 1024, 1000.0f / 1024}};
    for (const Case& c : cases) {
        My_ScreenSize = engine::Size(c.w, c.h);
        EXPECT_FLOAT_EQ(fx(), c.fx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fy(), c.fy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fm(), (c.fx + c.fy) / 2) << c.w << "x" << c.h;
    }
    // The loop leaves a 1000x1000 screen in a global that later tests would otherwise inherit.
    restoreInitialGameState();
}

// Reading stops at the first character that is not part of the number, so "12abc" gives 12 and
// "abc" gives 0. Values too large for an int stop at its limits, and a null pointer counts as 0.
TEST(ViewScaleText, ParsesLikeADecimalIntegerAndClamps) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"89", 89},
                          {"-91", -91},
                          {"0", 0},
                          {"99", 99},
                          {"abc", 0},
                          {"", 0},
                          {"12abc", 12},
                          {"99999999999999999999", INT_MAX},
                          {"-99999999999999999999", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(parseViewScale(c.text), c.value) << c.text;
    EXPECT_EQ(parseViewScale(nullptr), 0);
}

TEST(ViewScaleText, StoresValuePlusOneAndRaisesTheFlag) {
    GameHarness game;
    requestViewScale("0");
    EXPECT_FLOAT_EQ(ScalePixels.load(), 1.0f);
    EXPECT_TRUE(IsScaleWithAnimation.load());
    requestViewScale("99");
    EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_TRUE(game.log().contains("99 View Scale"));
}

// The size of the number is a percentage for the height and its sign picks the fixed edge: 90
// gives 0.9 with the anchor at the top, -90 gives 0.9 with the anchor at the bottom.
TEST(ViewScale, InitAppliesAtOnceWithTheAnchorOfTheSign) {
    GameHarness game;
    for (float scale : {90.0f, -90.0f}) {
        ScalePixels = scale;
        IsScaleWithAnimation = true;
        engine::Layer* layer = engine::Layer::create();
        ScaleMyView_Init(layer);
        EXPECT_FLOAT_EQ(layer->scaleY(), 0.9f);
        EXPECT_EQ(layer->anchorPoint(), engine::Vec2(0.5f, scale < 0 ? 0.0f : 1.0f));
        EXPECT_FALSE(IsScaleWithAnimation.load());
    }
}

// The text "89" is stored as 90, so the target is 0.9, and only the height changes. The flag falls
// as soon as the animation starts, so the next frame does not start it again.
TEST(ViewScale, AnimatesAPendingChangeInHalfASecond) {
    GameHarness game;
    game.runScene(engine::Scene::create());
    engine::Layer* layer = engine::Layer::create();
    game.scene()->addChild(layer);
    ScaleMyView(layer);  // nothing pending
    EXPECT_EQ(layer->numberOfRunningActions(), 0);

    requestViewScale("89");
    ScaleMyView(layer);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_EQ(layer->anchorPoint(), engine::Vec2(0.5f, 1));
    game.advance(0.25);
    EXPECT_GT(layer->scaleY(), 0.9f);
    // The extra sixtieth of a second is one more frame, so that the animation has surely reached
    // its end value.
    game.advance(0.25 + 1.0 / 60);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(layer->scaleX(), 1.0f);
}

// The level menu takes the pending request as it opens. The title then finds the flag down and
// stays at 1, although the stored number is still 90, until "-91", stored as -90, arrives.
TEST(ViewScale, TheLevelMenuStartsAtTheStoredScaleTheTitleOnlyFollowsLaterChanges) {
    GameHarness game;
    requestViewScale("89");
    game.runScene(LevelScreen::scene());
    engine::Node* levelMenu = game.topLayer();
    EXPECT_FLOAT_EQ(levelMenu->scaleY(), 0.9f);
    EXPECT_EQ(levelMenu->anchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_FALSE(IsScaleWithAnimation.load());

    game.runScene(MainScreen::scene());
    engine::Node* title = game.topLayer();
    game.advance(1.0);
    EXPECT_FLOAT_EQ(title->scaleY(), 1.0f);

    requestViewScale("-91");
    game.advance(0.5 + 1.0 / 60);
    EXPECT_FLOAT_EQ(title->scaleY(), 0.9f);
    EXPECT_EQ(title->anchorPoint(), engine::Vec2(0.5f, 0));
}

// A second request arriving while a frame takes the first must not be lost: whatever the
// interleaving, the layer ends at the last value sent.
TEST(ViewScale, NoRequestFromAHostThreadIsLostBetweenTwoFrames) {
    GameHarness game;
    game.runScene(engine::Scene::create());
    int lost = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        for (const bool init : {false, true}) {
            // Each trial starts at full size with nothing pending, so any change comes from the
            // two requests below.
            ScalePixels = 100;
            IsScaleWithAnimation = false;
            engine::Layer* layer = engine::Layer::create();
            game.scene()->addChild(layer);
            std::atomic<bool> sent{false};
            // The requests stand for 0.5 and then 0.8; only the second may decide the final
            // height.
            std::thread host([&] {
                requestViewScale("49");
                requestViewScale("79");
                sent = true;
            });
            while (!sent) {
                const int running = layer->numberOfRunningActions();
                init ? ScaleMyView_Init(layer) : ScaleMyView(layer);
                // Frames apart, as the game runs them: the later animation ends later.
                if (layer->numberOfRunningActions() > running) game.tick();
            }
            // The thread uses the local flag by reference, and destroying a std::thread that has
            // not been joined ends the program.
            host.join();
            ScaleMyView(layer);  // the next frame
            game.advance(0.5 + 1.0 / 60);
            // A layer that missed the second request would rest at 0.5, or at 1 if it missed both.
            // Losses are summed over all 3000 runs, since a single run may not hit the bad
            // interleaving.
            lost += layer->scaleY() != 0.8f;
            layer->removeFromParent();
        }
    }
    EXPECT_EQ(lost, 0);
}

}  // namespace
