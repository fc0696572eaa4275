/*
 * Checks timed visual effects by advancing a game harness's clock and inspecting the scene tree
 * and the log of played sounds. Each test attaches the layer it exercises to a host layer in a
 * fresh scene, issues a request, then samples just before and just after the moment something
 * should change. The iris test instead replaces the whole scene and follows visibility through the
 * changeover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameHarness.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "shell/HintAnimation.h"
#include "shell/IrisTransition.h"
#include "shell/ParticleSetup.h"

namespace {

// Looks at direct children only, so a particle system nested deeper is not counted. The pointers
// are borrowed from the layer, which is why the tests call this again after advancing time.
std::vector<engine::ParticleSystem*> bursts(engine::Node* layer) {
    std::vector<engine::ParticleSystem*> found;
    for (engine::Node* child : layer->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(p);
    return found;
}

// Keeps the list in a local so that begin and end come from the same container. Names must match
// exactly.
int timesPlayed(GameHarness& game, const std::string& file) {
    const auto played = game.audio().effectsPlayed();
    return int(std::count(played.begin(), played.end(), file));
}

class Effects : public ::testing::Test {
protected:
    Effects() {
        // The scene must be running before game.scene() is used to attach the host.
        game.runScene(engine::Scene::create());
        host = engine::Layer::create();
        game.scene()->addChild(host, 50);
    }
    GameHarness game;
    engine::Layer* host;
};

TEST_F(Effects, ToolBurstFiresOnceAfterItsDelayWhereItWasAsked) {
    ParticleSetup* layer = ParticleSetup::create();
    host->addChild(layer, 1000);
    layer->ResetParticle(false, engine::Vec2(200, 300), 0.1f);
    game.advance(0.05);
    EXPECT_TRUE(bursts(layer).empty());
    EXPECT_EQ(timesPlayed(game, "particle 1.mp3"), 0);
    // Total is now 0.15 s, past the 0.1 s delay.
    game.advance(0.1);
    // ASSERT rather than EXPECT, because indexing [0] below needs an element.
    ASSERT_EQ(bursts(layer).size(), 1u);
    EXPECT_EQ(bursts(layer)[0]->position(), engine::Vec2(200, 300));
    EXPECT_EQ(bursts(layer)[0]->zOrder(), 10000);
    EXPECT_EQ(timesPlayed(game, "particle 1.mp3"), 1);
}

TEST_F(Effects, PhaseBurstAlwaysShowsAtTheTopMiddle) {
    ParticleSetup* layer = ParticleSetup::create();
    host->addChild(layer, 1000);
    // The position passed differs from the expected one, proving that it is ignored for this kind
    // of burst.
    layer->ResetParticle(true, engine::Vec2(10, 10), 0);
    game.tick();
    ASSERT_EQ(bursts(layer).size(), 1u);
    EXPECT_EQ(bursts(layer)[0]->position(), engine::Vec2(512, 768));
    EXPECT_EQ(bursts(layer)[0]->zOrder(), 9990);
    EXPECT_EQ(timesPlayed(game, "particle 2.mp3"), 1);
}

TEST_F(Effects, ARequestWhileOnePendsUpdatesItButFiresOnceAtTheFirstTime) {
    ParticleSetup* layer = ParticleSetup::create();
    host->addChild(layer, 1000);
    layer->ResetParticle(false, engine::Vec2(100, 100), 0.5f);
    game.advance(0.25);
    layer->ResetParticle(false, engine::Vec2(700, 400), 0.5f);
    // At 0.52 s the first request's 0.5 s is up, while the second's own delay would end at 0.75 s.
    game.advance(0.27);
    ASSERT_EQ(bursts(layer).size(), 1u) << "fired at the first request's time";
    EXPECT_EQ(bursts(layer)[0]->position(), engine::Vec2(700, 400));
    // Runs to 1.52 s, well past 0.75 s, so a separately scheduled second burst would show up in
    // the counts.
    game.advance(1.0);
    EXPECT_EQ(bursts(layer).size(), 1u);
    EXPECT_EQ(timesPlayed(game, "particle 1.mp3"), 1);
}

TEST_F(Effects, HintHandStaysHiddenForItsDelayThenBlinks) {
    HintAnimation* hint = HintAnimation::create();
    host->addChild(hint, 1000);
    EXPECT_EQ(hint->hand()->opacity(), 0);
    hint->BlinkHint(engine::Vec2(300, 200), 1.0f);
    game.advance(0.9);
    EXPECT_FLOAT_EQ(hint->hand()->scaleX(), 0.0f);
    game.advance(0.2);
    EXPECT_FLOAT_EQ(hint->hand()->scaleX(), 1.0f);
    EXPECT_EQ(hint->hand()->position(), engine::Vec2(300, 200));

    // One 1.5 s cycle: fade in 0.5 s, hold 0.5 s, fade out 0.3 s, rest 0.2 s.
    hint->BlinkHint(engine::Vec2(400, 250), 0);
    // Samples at 0.75 s (hold), 1.35 s (rest) and 1.75 s, which is 0.25 s into the second cycle's
    // fade in and so proves the blink repeats.
    game.advance(0.75);
    EXPECT_EQ(hint->hand()->opacity(), 255);
    game.advance(0.6);
    EXPECT_EQ(hint->hand()->opacity(), 0);
    game.advance(0.4);
    EXPECT_GT(hint->hand()->opacity(), 0);
    EXPECT_EQ(hint->hand()->position(), engine::Vec2(400, 250));
}

TEST_F(Effects, HidingDuringTheDelayKeepsTheHandHidden) {
    HintAnimation* hint = HintAnimation::create();
    host->addChild(hint, 1000);
    hint->BlinkHint(engine::Vec2(300, 200), 1.0f);
    game.advance(0.5);
    hint->HideHint();
    // Reaches 2.5 s, beyond the 1 s at which the hand would have appeared.
    game.advance(2.0);
    EXPECT_EQ(hint->hand()->opacity(), 0);
    EXPECT_FLOAT_EQ(hint->hand()->scaleX(), 0.0f);
    // With no action left running, no pending one can bring the hand back later.
    EXPECT_EQ(hint->hand()->numberOfRunningActions(), 0);
}

TEST_F(Effects, IrisClosesOnTheOldSceneAndOpensOnTheNew) {
    engine::Scene* next = engine::Scene::create();
    // Taken before the replacement, since game.scene() then returns the transition itself.
    engine::Scene* old = game.scene();
    replaceSceneWithIris(next, 1.0f);
    game.tick();
    auto* iris = dynamic_cast<IrisTransition*>(game.scene());
    ASSERT_NE(iris, nullptr);
    EXPECT_TRUE(old->isVisible());
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(engine::Director::instance().isTransitionRunning());
    engine::Sprite* ring = game.findSprite("iris_ring.png", iris);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->position(), engine::Vec2(512, 384));
    EXPECT_GT(ring->scale(), 16.0f);
    game.advance(0.5);
    // The wide tolerance allows for the sample falling a frame or so away from the exact midpoint,
    // where the scale changes quickly.
    EXPECT_NEAR(ring->scale(), 1.0f, 0.6f) << "closed on the old scene";
    EXPECT_FALSE(old->isVisible());
    EXPECT_TRUE(next->isVisible());
    // The two extra frames carry the clock past the 1 s end despite rounding.
    game.advance(0.5 + 2.0 / 60);
    EXPECT_EQ(game.scene(), next);
    // Searches by name again instead of using ring, which belonged to the finished transition.
    EXPECT_EQ(game.findSprite("iris_ring.png"), nullptr);
    EXPECT_FALSE(engine::Director::instance().isTransitionRunning());
}

}  // namespace
