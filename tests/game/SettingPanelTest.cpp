#include <gtest/gtest.h>

#include <cmath>

#include "GameHarness.h"
#include "GameState.h"
#include "LevelPlaceholder.h"
#include "SettingPanel.h"
#include "engine/director.h"
#include "engine/image.h"

namespace {

struct Activity {
    explicit Activity(int level, float scalePixels = 100) {
        ScalePixels = scalePixels;
        game.runScene(LevelPlaceholder::scene(level));
        layer = game.layer<LevelPlaceholder>();
        panel = layer->panel();
    }
    void tapItem(engine::Node* item) { game.tap(game.worldCentre(item)); }
    void openPanel() {
        tapItem(panel->settingsItem());
        game.advance(1.6);
    }
    int hostCalls(const char* method) {
        int n = 0;
        for (const auto& c : game.host().calls()) n += c.method.method == method;
        return n;
    }
    GameHarness game;
    LevelPlaceholder* layer = nullptr;
    SettingPanel* panel = nullptr;
};

TEST(SettingPanel, TheSettingsButtonIgnoresTapsWhileItFlips) {
    Activity a(2);
    EXPECT_EQ(Menu_Open_Close, 1);
    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 2);
    a.game.advance(0.5);
    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 2);
    a.game.advance(1.0);
    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 1);
}

TEST(SettingPanel, TheVoiceSwitchDoesNothingWhileClosed) {
    Activity a(2);
    a.panel->Sound();
    EXPECT_TRUE(sound_flag);
    a.openPanel();
    a.tapItem(a.panel->voiceItem());
    EXPECT_FALSE(sound_flag);
    EXPECT_FLOAT_EQ(a.game.audio().effectsVolume(), 0.0f);
}

TEST(SettingPanel, FirstAndLastActivitiesLackAnArrow) {
    Activity first(1);
    EXPECT_FALSE(first.panel->previousItem()->isVisible());
    EXPECT_FALSE(first.panel->previousItem()->isEnabled());
    EXPECT_TRUE(first.panel->nextItem()->isVisible());
    first.game.runScene(LevelPlaceholder::scene(4));
    SettingPanel* last = first.game.layer<LevelPlaceholder>()->panel();
    EXPECT_FALSE(last->nextItem()->isVisible());
    EXPECT_TRUE(last->previousItem()->isVisible());
}

TEST(SettingPanel, PrevFromMakeupResetsTheLookAndGoesToTheSpa) {
    Activity a(2);
    lips = 4;
    hair = 2;
    eyeshadow2 = 3;
    a.tapItem(a.panel->previousItem());
    a.game.advance(0.6);
    EXPECT_EQ(lips, 1);
    EXPECT_EQ(hair, 0);
    EXPECT_EQ(eyeshadow2, 3);
    EXPECT_EQ(manage_level, 1);
    ASSERT_NE(a.game.layer<LevelPlaceholder>(), nullptr);
    EXPECT_EQ(a.game.layer<LevelPlaceholder>()->level(), 1);
}

TEST(SettingPanel, NextMovesToTheFollowingActivity) {
    Activity a(3);
    a.tapItem(a.panel->nextItem());
    a.game.advance(0.6);
    EXPECT_EQ(manage_level, 4);
    EXPECT_EQ(a.game.layer<LevelPlaceholder>()->level(), 4);
}

class Share : public ::testing::TestWithParam<float> {};

TEST_P(Share, DrawsTheSceneAtFullHeightWithoutThePanelAndRestoresTheScale) {
    Activity a(2, GetParam());
    ASSERT_FLOAT_EQ(a.layer->scaleY(), 0.9f);
    a.openPanel();
    a.tapItem(a.panel->shareItem());

    EXPECT_FLOAT_EQ(a.layer->scaleY(), 0.9f);
    EXPECT_TRUE(a.game.log().contains("Image Captured Successfully"));
    EXPECT_EQ(a.hostCalls("SaveImageAndroidJNI"), 1);
    const engine::Image shared = engine::Image::loadPngFile(a.game.dataDir() + "/Image_Save.png");
    ASSERT_EQ(shared.width, 1024);
    ASSERT_EQ(shared.height, 768);

    // The same scene drawn by the director at full height with the panel hidden.
    a.panel->SettingHide();
    a.layer->setScaleY(1);
    a.game.tick();
    const engine::Image frame = engine::Director::instance().captureFrame();
    for (engine::Vec2 p : {engine::Vec2(46, 705), engine::Vec2(400, 705), engine::Vec2(10, 5),
                           engine::Vec2(512, 760)}) {
        const size_t i = (size_t(767 - p.y) * 1024 + size_t(p.x)) * 4;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(shared.pixels[i + c], frame.pixels[i + c], 2) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(ViewScales, Share, ::testing::Values(90.0f, -90.0f));

TEST(SettingPanel, ASecondShareWithinOneSecondIsIgnored) {
    Activity a(2);
    a.openPanel();
    a.tapItem(a.panel->shareItem());
    a.game.advance(0.5);
    a.tapItem(a.panel->shareItem());
    EXPECT_EQ(a.hostCalls("SaveImageAndroidJNI"), 1);
    a.game.advance(0.6);
    a.tapItem(a.panel->shareItem());
    EXPECT_EQ(a.hostCalls("SaveImageAndroidJNI"), 2);
}

TEST(SettingPanel, FinishPulseRunsOnTheNextArrow) {
    Activity a(2);
    a.panel->level_finish_action();
    a.game.advance(0.5);
    EXPECT_LT(a.panel->nextItem()->scale(), 1.2f);
    a.game.advance(0.5);
    EXPECT_NEAR(a.panel->nextItem()->scale(), 1.2f, 1e-4);
    EXPECT_EQ(a.panel->nextItem()->numberOfRunningActions(), 1);
}

}  // namespace
