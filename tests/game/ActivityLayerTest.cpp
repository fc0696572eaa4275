/*
 * Checks the helpers that activity screens share: named timers, the way back to the level menu,
 * sprite placement and the pop actions. A probe layer counts its timer calls inside a running
 * scene, and the tests advance the harness clock and read the counts. The stretched fixture
 * changes the global screen size so that design points and layout points differ.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/actions.h"
#include "front/LevelScreen.h"
#include "shell/ActivityLayer.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"

namespace {

// An activity that counts what its timers call.
class ProbeActivity : public ActivityLayer {
public:
    static ProbeActivity* create() {
        return engine::autoreleased(new ProbeActivity(), &ProbeActivity::init);
    }
    void once() { ++onceCalls; }
    void everyFrame() { ++frameCalls; }
    using ActivityLayer::backToLevelMenu;
    using ActivityLayer::requestEveryFrame;
    using ActivityLayer::requestOnce;
    // The timers are the sole writers of these counts, so a test can compare them with exact
    // numbers.
    int onceCalls = 0, frameCalls = 0;
};

class ActivityKit : public ::testing::Test {
protected:
    // The activity is added to a scene that already runs, and one tick passes before the test body
    // starts.
    ActivityKit() {
        game.runScene(engine::Scene::create());
        activity = ProbeActivity::create();
        game.scene()->addChild(activity);
        game.tick();
    }
    GameHarness game;
    ProbeActivity* activity;
};

TEST_F(ActivityKit, ARequestedOneShotCallsTheMethodOnceAndKeepsItsFirstDelay) {
    activity->requestOnce("once", &ProbeActivity::once, 1.0f);
    game.advance(0.5);
    activity->requestOnce("once", &ProbeActivity::once, 1.0f);  // still pending: changes nothing
    // The clock now stands at 0.95 s and then goes to 1.05 s. Had the second request restarted the
    // delay, the call would be due at 1.5 s and the next check would fail.
    game.advance(0.45);
    EXPECT_EQ(activity->onceCalls, 0);
    game.advance(0.1);
    EXPECT_EQ(activity->onceCalls, 1);
    game.advance(2);
    EXPECT_EQ(activity->onceCalls, 1);
}

TEST_F(ActivityKit, AnEveryFrameRequestCallsTheMethodEachTickUntilUnscheduled) {
    activity->requestEveryFrame("everyFrame", &ProbeActivity::everyFrame);
    for (int i = 0; i < 5; ++i) game.tick();
    EXPECT_EQ(activity->frameCalls, 5);
    activity->unschedule("everyFrame");
    game.tick();
    EXPECT_EQ(activity->frameCalls, 5);
}

TEST_F(ActivityKit, BackToTheLevelMenuStopsTheEffectsThenTheIrisBringsTheMenu) {
    play("pop up entry.mp3");
    // Clearing drops the pop sound, so the first event left is the first one backToLevelMenu
    // causes.
    game.audio().clear();
    activity->backToLevelMenu();
    ASSERT_FALSE(game.audio().events().empty());
    EXPECT_EQ(game.audio().events().front().kind, engine::AudioEventKind::AllEffectsStopped);
    game.advance(1.0);
    EXPECT_NE(game.layer<LevelScreen>(), nullptr);
}

// With layout factors other than 1 (and unequal), a missed or swapped conversion shows.
class ActivityKitStretched : public ActivityKit {
protected:
    // Set after the base constructor has built the scene, so it affects what the test body does.
    // The destructor must put 1024 by 768 back, because the size is a global that later tests
    // share.
    ActivityKitStretched() { My_ScreenSize = engine::Size(2048, 768); }
    ~ActivityKitStretched() override { My_ScreenSize = engine::Size(1024, 768); }
};

TEST_F(ActivityKitStretched, AddSpriteConvertsTheDesignPointAndAddSpriteAtTakesItAsGiven) {
    engine::Sprite* converted = addSprite(activity, "close.png", {512, 300}, 7);
    engine::Sprite* plain = addSpriteAt(activity, "close.png", {512, 300}, -2);
    EXPECT_EQ(converted->position(), engine::Vec2(1024, 300));  // fx 2, fy 1
    EXPECT_EQ(plain->position(), engine::Vec2(512, 300));
    EXPECT_EQ(converted->parent(), activity);
    EXPECT_EQ(converted->zOrder(), 7);
    EXPECT_EQ(plain->zOrder(), -2);
    EXPECT_NE(game.findSprite("close.png", activity), nullptr);
}

TEST_F(ActivityKitStretched, PopScalesByTheMeanFactorPlainPopDoesNotAndPulseRepeatsPop) {
    struct Case {
        const char* name;
        engine::Action* (*make)();
        float low, high;  // the scale after the first and the second step
        int steps;        // half-second steps until it ends
    };
    // Each pop is two half-second steps, first to low and then to high, so three pulses take six.
    const Case cases[] = {
        {"pop", []() -> engine::Action* { return pop(0.8f, 1.2f, 0.5f); }, fm() * 0.8f, fm() * 1.2f,
         2},
        {"plainPop", []() -> engine::Action* { return plainPop(0.8f, 1.2f, 0.5f); }, 0.8f, 1.2f, 2},
        {"pulse", []() -> engine::Action* { return pulse(0.8f, 1.2f, 0.5f, 3); }, fm() * 0.8f,
         fm() * 1.2f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* button = addSprite(activity, "close.png", {100, 100}, 1);
        button->runAction(c.make());
        for (int step = 1; step <= c.steps; ++step) {
            game.advance(0.5);
            // Odd steps end at the low scale and even ones at the high scale.
            EXPECT_NEAR(button->scale(), step % 2 == 1 ? c.low : c.high, 1e-4) << "step " << step;
        }
        // The action must be over right after its last step, neither repeating nor lingering.
        EXPECT_EQ(button->numberOfRunningActions(), 0);
    }
}

}  // namespace
