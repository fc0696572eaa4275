/*
 * Drives the settings panel of an activity through taps on its buttons and a stepped clock, then
 * checks shared globals, host calls, sounds, log lines and pictures. The Activity fixture starts a
 * placeholder level and hands out its panel; one test runs an activity of its own instead, to
 * count the requests to save a look. The panel's state lives in globals such as Menu_Open_Close,
 * where 1 is closed and 2 is open, and sound_flag. Its buttons are animated, so a test has to let
 * enough time pass between two taps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LevelPlaceholder.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "shell/ActivityLayer.h"
#include "shell/GameState.h"
#include "shell/IrisTransition.h"
#include "shell/NodeFactory.h"

namespace {

struct Activity {
    explicit Activity(int level, float scalePixels = 100) {
        // Set before runScene, so that the scene is built under this scale. The share test reads
        // 0.9 from the layer straight after construction, for 90 as well as for -90.
        ScalePixels = scalePixels;
        game.runScene(LevelPlaceholder::scene(level));
        layer = game.layer<LevelPlaceholder>();
        panel = layer->panel();
    }
    // Sends a touch to the item's centre instead of calling its handler, so a hidden, disabled or
    // flipping button refuses it as it would refuse a player.
    void tapItem(engine::Node* item) { game.tap(game.worldCentre(item)); }
    void openPanel() {
        tapItem(panel->settingsItem());
        // The settings button still refuses a tap 0.5 s after the last one and takes it again
        // after 1.5 s, so 1.6 s leaves the panel open and ready.
        game.advance(1.6);
    }
    void closePanel() {
        tapItem(panel->settingsItem());
        game.advance(1.8);
    }
    int hostCalls(const char* method) {
        int n = 0;
        // Adds the comparison itself: true counts as 1 and false as 0.
        for (const auto& c : game.host().calls()) n += c.method.method == method;
        return n;
    }
    GameHarness game;
    // Both pointers belong to the scene started by the constructor. A test that runs a second
    // scene has to look up that scene's panel anew.
    LevelPlaceholder* layer = nullptr;
    SettingPanel* panel = nullptr;
};

// The state changes at the tap, not at the end of the flip. Of the taps at 0, 0.5 and 1.5 s the
// first opens, the second falls into the flip and is dropped, and the third closes.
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
    // Calls the handler directly, past the hit test, so the refusal has to come from the handler's
    // own look at the open state.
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
    // Level 4 runs in the same harness, so its panel is fetched from the new layer; first.panel
    // still names the panel of level 1.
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
    // The reset covers lips, which return to 1, and hair, which returns to 0, but leaves
    // eyeshadow2 at the 3 it was given.
    EXPECT_EQ(eyeshadow2, 3);
    EXPECT_EQ(manage_level, 1);
    EXPECT_EQ(RunningView, 1);
}

TEST(SettingPanel, NextMovesToTheFollowingActivity) {
    Activity a(3);
    a.tapItem(a.panel->nextItem());
    a.game.advance(0.6);
    EXPECT_EQ(manage_level, 4);
    EXPECT_EQ(RunningView, 4);
    EXPECT_STREQ(a.game.topLayer()->className(), "dressup_view");
}

// The cast is unchecked: the item must already sit directly in a Menu.
engine::Menu* menuOf(engine::MenuItem* item) {
    return static_cast<engine::Menu*>(item->parent());
}

std::string picture(engine::Sprite* image) {
    return image->texture()->name();
}

TEST(SettingPanel, ClosingTurnsTouchesOffAtOnceAndFoldsEachButtonHomeInTurn) {
    Activity a(2);
    a.openPanel();
    // The order here is level menu, voice, music, share. The fold table below picks by index,
    // because the buttons fold in another order, with music before voice.
    engine::Menu* unfolding[] = {menuOf(a.panel->menuItem()), menuOf(a.panel->voiceItem()),
                                 menuOf(a.panel->musicItem()), a.panel->shareMenu()};
    for (engine::Menu* m : unfolding) ASSERT_TRUE(m->isTouchEnabled());

    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 1);
    for (engine::Menu* m : unfolding) EXPECT_FALSE(m->isTouchEnabled()) << "before the next touch";

    struct Fold {
        const char* name;
        engine::Menu* menu;
        double homeAt;  // delay + move
        float homeX;
    };
    const Fold folds[] = {{"level menu", unfolding[0], 0.3, 46},
                          {"music", unfolding[2], 0.6, 46},
                          {"voice", unfolding[1], 0.9, 46},
                          {"share", unfolding[3], 1.2, 46},
                          {"previous", menuOf(a.panel->previousItem()), 1.2, 137}};
    double elapsed = 0;
    for (const Fold& f : folds) {
        // Stops two frames before each button is due and expects it more than half a point from
        // home. From 0.3 s to 0.6 s that is a step of 0.3; share and previous are both due at 1.2
        // s, so the last step is 0.
        a.game.advance(f.homeAt - 2.0 / 60 - elapsed);
        elapsed = f.homeAt - 2.0 / 60;
        EXPECT_GT(std::fabs(f.menu->position().x - f.homeX), 0.5f) << f.name << " still moving";
    }
    // The loop ends two frames before 1.2 s, so three frames lead to one frame past the last
    // arrival, when all five must rest exactly at home.
    a.game.advance(2.0 / 60 + 1.0 / 60);
    for (const Fold& f : folds) EXPECT_EQ(f.menu->position(), engine::Vec2(f.homeX, 705)) << f.name;

    a.game.advance(0.6);  // the flip ends 1.75 s after the tap
    EXPECT_FLOAT_EQ(a.panel->settingsItem()->scaleX(), 1.2f);
    EXPECT_EQ(a.panel->settingsItem()->numberOfRunningActions(), 0);
}

TEST(SettingPanel, SwitchesToggleTheirFlagVolumeAndPictures) {
    struct Switch {
        const char* name;
        // Kept as member pointers, not as items, because the same row is applied to two panels:
        // the one that is tapped and the one built later with the flag off.
        engine::MenuItemImage* (SettingPanel::*item)() const;
        bool* flag;
        float (engine::RecordingAudio::*volume)() const;
        const char* on;
        const char* off;
    };
    const Switch switches[] = {
        {"voice", &SettingPanel::voiceItem, &sound_flag, &engine::RecordingAudio::effectsVolume,
         "vocal_on_button.png", "vocal_off_button.png"},
        {"music", &SettingPanel::musicItem, &sound_flag_bg,
         &engine::RecordingAudio::backgroundMusicVolume, "sound_on_button.png",
         "sound_off_button.png"},
    };
    for (const Switch& sw : switches) {
        Activity a(3);
        engine::MenuItemImage* item = (a.panel->*sw.item)();
        a.openPanel();
        a.tapItem(item);
        EXPECT_FALSE(*sw.flag) << sw.name;
        EXPECT_FLOAT_EQ((a.game.audio().*sw.volume)(), 0.0f) << sw.name;
        EXPECT_EQ(picture(item->normalImage()), sw.off) << sw.name;
        EXPECT_EQ(picture(item->selectedImage()), sw.off) << sw.name;
        a.game.advance(0.5);  // the pop
        a.tapItem(item);
        EXPECT_TRUE(*sw.flag) << sw.name;
        EXPECT_FLOAT_EQ((a.game.audio().*sw.volume)(), 1.0f) << sw.name;
        EXPECT_EQ(picture(item->normalImage()), sw.on) << sw.name;

        *sw.flag = false;
        // The flag was cleared by hand and no tap changed a picture, so the new panel can show the
        // off picture only by reading the flag while it is built.
        a.game.runScene(LevelPlaceholder::scene(3));
        EXPECT_EQ(picture((a.game.layer<LevelPlaceholder>()->panel()->*sw.item)()->normalImage()),
                  sw.off)
            << sw.name << " built while off";
    }
}

TEST(SettingPanel, HideAndShowOnlyChangeVisibility) {
    Activity a(2);
    // Starts the pulse on the next arrow first, to show below that hiding leaves a running action
    // alone.
    a.panel->level_finish_action();
    engine::MenuItemImage* items[] = {
        a.panel->shareItem(),    a.panel->voiceItem(),    a.panel->musicItem(), a.panel->menuItem(),
        a.panel->settingsItem(), a.panel->previousItem(), a.panel->nextItem()};
    a.panel->SettingHide();
    for (engine::MenuItemImage* item : items) EXPECT_FALSE(item->isVisible());
    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 1) << "a hidden button ignores taps";
    EXPECT_EQ(a.panel->nextItem()->numberOfRunningActions(), 1) << "the pulse goes on";

    a.panel->SettingShow();
    for (engine::MenuItemImage* item : items) EXPECT_TRUE(item->isVisible());
    a.tapItem(a.panel->settingsItem());
    EXPECT_EQ(Menu_Open_Close, 2);
}

// An activity that notes when the panel asks it to save its look.
class MaskingActivity : public ActivityLayer {
public:
    static engine::Scene* scene() { return sceneWith<MaskingActivity>(); }
    static MaskingActivity* create() {
        return engine::autoreleased(new MaskingActivity(), &MaskingActivity::init);
    }
    bool init() override {
        if (!ActivityLayer::init()) return false;
        panel = SettingPanel::create();
        // Added to the activity itself, so that the panel has this layer as its parent.
        addChild(panel, 1000);
        return true;
    }
    void DoMasking() override { ++maskings; }
    SettingPanel* panel = nullptr;
    int maskings = 0;
};

// Runs views 2 and 3 through the same steps. Only view 2 is asked to save its look, so maskings is
// 1 there and 0 in view 3.
TEST(SettingPanel, MenuActsOnlyWhenOpenAndSavesTheMakeupLookBeforeLeaving) {
    for (int view : {2, 3}) {
        GameHarness game;
        RunningView = view;
        game.runScene(MaskingActivity::scene());
        auto* activity = game.layer<MaskingActivity>();
        game.host().clear();
        // Called directly while the panel is closed: it must neither change the scene nor reach
        // the host, whose call list was cleared just before.
        activity->panel->Menu();
        game.tick();
        EXPECT_EQ(game.layer<MaskingActivity>(), activity) << view;
        EXPECT_TRUE(game.hostMethods().empty()) << view;

        game.tap(game.worldCentre(activity->panel->settingsItem()));
        game.advance(1.6);
        // Drops the sounds of opening the panel, so that events[0] and events[1] belong to the tap
        // on the menu button. The stop has to come first, or it would cut off the button's own
        // sound.
        game.audio().clear();
        game.tap(game.worldCentre(activity->panel->menuItem()));
        EXPECT_EQ(game.hostMethods().front(), "hideMore") << view;
        EXPECT_EQ(Menu_Open_Close, 1) << view;
        const auto& events = game.audio().events();
        ASSERT_GE(events.size(), 2u) << view;
        EXPECT_EQ(events[0].kind, engine::AudioEventKind::AllEffectsStopped) << view;
        EXPECT_EQ(events[1].file, "Other button.mp3") << view;
        // Read before the clock moves on, while the outgoing activity is still there to be asked.
        EXPECT_EQ(activity->maskings, view == 2 ? 1 : 0) << view;
        auto* iris = dynamic_cast<IrisTransition*>(game.scene());
        ASSERT_NE(iris, nullptr) << view;
        EXPECT_FLOAT_EQ(iris->duration(), 0.5f);
        game.advance(0.6);
        EXPECT_NE(game.layer<LevelScreen>(), nullptr) << view;
    }
}

TEST(SettingPanel, AShareThatCannotBeWrittenIsNotOffered) {
    Activity a(3);
    // A directory of that name stands where the picture should go, so the file cannot be opened
    // for writing and the save fails.
    std::filesystem::create_directory(a.game.dataDir() + "/Image_Save.png");
    a.openPanel();
    a.tapItem(a.panel->shareItem());
    EXPECT_EQ(a.hostCalls("SaveImageAndroidJNI"), 0);
    EXPECT_FALSE(a.game.log().contains("Image Captured Successfully"));
    EXPECT_TRUE(a.game.log().contains("Image_Save.png"));
    EXPECT_TRUE(a.panel->settingsItem()->isVisible());
    EXPECT_TRUE(a.panel->shareMenu()->isVisible());
}

// The parameter is the ScalePixels value under which the activity is built.
class Share : public ::testing::TestWithParam<float> {};

TEST_P(Share, DrawsTheSceneAtFullHeightWithoutThePanelAndRestoresTheScale) {
    Activity a(2, GetParam());
    ASSERT_FLOAT_EQ(a.layer->scaleY(), 0.9f);
    a.openPanel();
    a.tapItem(a.panel->shareItem());

    // The full height is used for the drawing alone: when the tap returns, the layer is back at
    // 0.9.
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
        // Points count y from the bottom, while the picture's rows start at the top with four
        // bytes a pixel. For (46, 705) that is row 62, so pixel 62 * 1024 + 46 = 63534 and byte
        // 254136.
        const size_t i = (size_t(767 - p.y) * 1024 + size_t(p.x)) * 4;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(shared.pixels[i + c], frame.pixels[i + c], 2) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(ViewScales, Share, ::testing::Values(90.0f, -90.0f));

// The taps fall at 0, 0.5 and about 1.1 s. The second is too early and saves nothing; the third is
// past the second counted from the first, so the host is called twice in all.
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
    // The scale is back at 1.2 after one second, yet the action still runs, so the pulse repeats
    // instead of ending.
    EXPECT_EQ(a.panel->nextItem()->numberOfRunningActions(), 1);
}

}  // namespace
