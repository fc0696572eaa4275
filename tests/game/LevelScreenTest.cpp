#include <gtest/gtest.h>

#include "GameHarness.h"
#include "GameState.h"
#include "LevelScreen.h"
#include "engine/menu.h"

namespace {

struct LevelMenu {
    explicit LevelMenu(int level) {
        manage_level = level;
        game.runScene(LevelScreen::scene());
        screen = game.layer<LevelScreen>();
    }
    engine::Sprite* arrow(const char* picture) { return game.findSprite(picture, screen); }
    void tapArrow(const char* picture) { game.tap(game.worldCentre(arrow(picture))); }
    GameHarness game;
    LevelScreen* screen = nullptr;
};

void expectCentred(LevelScreen* s, int level) {
    engine::Menu* m = s->levelMenu(level);
    EXPECT_EQ(m->position(), engine::Vec2(514, 408)) << level;
    EXPECT_EQ(m->zOrder(), 2) << level;
    EXPECT_TRUE(m->isEnabled()) << level;
}

void expectNeighbourAt(LevelScreen* s, int level, engine::Vec2 slot) {
    engine::Menu* m = s->levelMenu(level);
    EXPECT_EQ(m->position(), slot) << level;
    EXPECT_FALSE(m->isEnabled()) << level;
}

TEST(LevelMenu, OpensOnTheLevelToCentre) {
    LevelMenu l(3);
    EXPECT_EQ(l.screen->carouselIndex(), 2);
    expectCentred(l.screen, 3);
    expectNeighbourAt(l.screen, 1, {85, 408});
    expectNeighbourAt(l.screen, 2, {85, 408});
    expectNeighbourAt(l.screen, 4, {879, 408});
    EXPECT_EQ(l.arrow("previous_button.png")->opacity(), 255);
    EXPECT_EQ(l.arrow("next_button.png")->opacity(), 255);
}

TEST(LevelMenu, NextFromThreeBringsTheFifthPictureAsADisabledNeighbour) {
    LevelMenu l(3);
    l.tapArrow("next_button.png");
    l.game.advance(0.6);
    EXPECT_EQ(l.screen->carouselIndex(), 3);
    expectCentred(l.screen, 4);
    expectNeighbourAt(l.screen, 3, {85, 408});
    expectNeighbourAt(l.screen, 5, {879, 408});
    EXPECT_EQ(l.arrow("next_button.png")->opacity(), 100);
}

TEST(LevelMenu, ADoubleTapTurnsOnce) {
    LevelMenu l(1);
    l.tapArrow("next_button.png");
    l.tapArrow("next_button.png");
    l.game.advance(0.7);
    EXPECT_EQ(l.screen->carouselIndex(), 1);
}

TEST(LevelMenu, DimmedArrowsIgnoreTaps) {
    LevelMenu first(1);
    first.tapArrow("previous_button.png");
    EXPECT_EQ(first.screen->carouselIndex(), 0);
}

TEST(LevelMenu, OnlyTheCentredPictureStartsALevel) {
    LevelMenu l(2);
    l.game.tap({879, 408});  // the level-3 neighbour
    l.game.advance(0.7);
    EXPECT_NE(l.game.layer<LevelScreen>(), nullptr);
    l.game.tap({514, 408});
    l.game.advance(0.7);
    EXPECT_EQ(l.game.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(RunningView, 2);
    EXPECT_EQ(manage_level, 2);
}

TEST(LevelMenu, AsksForAFullScreenAdOnEveryOpening) {
    LevelMenu l(1);
    l.game.runScene(LevelScreen::scene());
    int ads = 0;
    for (const auto& c : l.game.host().calls()) ads += c.method.method == "showInterstitialAd";
    EXPECT_EQ(ads, 2);
}

}  // namespace
