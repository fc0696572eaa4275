/*
 * Plays the level menu's carousel: opening on a chosen level, turning it with the arrows, starting
 * a level, and leaving by the home button or the back key. The fixture sets the global
 * manage_level and then opens the screen, which centres that level's picture. One picture is
 * centred and enabled, while its neighbours wait disabled in a slot on each side. Leaving runs
 * through a 0.5 s iris, so tests look at the transition right after the tap and at the new screen
 * after a longer wait. Choices such as lips and Dress are globals too, and the tests set them by
 * hand to see which ones are reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "ResourceVariant.h"
#include "dressup/dressup_view.h"
#include "engine/menu.h"
#include "front/LanguageSelection.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "shell/GameState.h"
#include "shell/IrisTransition.h"

namespace {

struct LevelMenu {
    explicit LevelMenu(int level) {
        // Has to come before the scene is built, because the screen takes its opening position
        // from this value.
        manage_level = level;
        game.runScene(LevelScreen::scene());
        screen = game.layer<LevelScreen>();
    }
    // Searches beneath the level screen only, not the whole scene.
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

// Draw order and opacity are left out because they depend on how the picture got there: 255 when
// placed at opening, 250 after a turn.
void expectNeighbourAt(LevelScreen* s, int level, engine::Vec2 slot) {
    engine::Menu* m = s->levelMenu(level);
    EXPECT_EQ(m->position(), slot) << level;
    EXPECT_FALSE(m->isEnabled()) << level;
}

TEST(LevelMenu, OpensOnTheLevelToCentre) {
    LevelMenu l(3);
    // The index counts from zero, so level 3 is index 2.
    EXPECT_EQ(l.screen->carouselIndex(), 2);
    expectCentred(l.screen, 3);
    expectNeighbourAt(l.screen, 1, {85, 408});
    // Levels 1 and 2 lie in the same left slot; pictures further off are stacked there, not spaced
    // out.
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
    // At index 3 the next arrow is already dimmed, even though a fifth picture shows on the right.
    EXPECT_EQ(l.arrow("next_button.png")->opacity(), 100);
}

TEST(LevelMenu, PreviousFromThreeMakesTheTwoBeforeTheLeftNeighbour) {
    LevelMenu l(3);
    ASSERT_EQ(l.screen->levelMenu(1)->opacity(), 255) << "only moved aside at opening";
    l.tapArrow("previous_button.png");
    l.game.advance(0.6);
    EXPECT_EQ(l.screen->carouselIndex(), 1);
    expectCentred(l.screen, 2);
    expectNeighbourAt(l.screen, 1, {85, 408});
    // Went from 255 to 250, so this picture has now been through a turn.
    EXPECT_EQ(l.screen->levelMenu(1)->opacity(), 250);
    expectNeighbourAt(l.screen, 3, {879, 408});
    EXPECT_EQ(l.screen->levelMenu(3)->zOrder(), 0);
    EXPECT_EQ(l.screen->levelMenu(3)->opacity(), 250);
    EXPECT_EQ(l.arrow("previous_button.png")->opacity(), 255);

    l.tapArrow("previous_button.png");
    l.game.advance(0.6);
    EXPECT_EQ(l.screen->carouselIndex(), 0);
    expectCentred(l.screen, 1);
    expectNeighbourAt(l.screen, 2, {879, 408});
    // Level 1 is the first, so the previous arrow dims, while next is at full strength.
    EXPECT_EQ(l.arrow("previous_button.png")->opacity(), 100);
    EXPECT_EQ(l.arrow("next_button.png")->opacity(), 255);
}

TEST(LevelMenu, ADoubleTapTurnsOnce) {
    LevelMenu l(1);
    l.tapArrow("next_button.png");
    // Comes before the first turn has had its time to finish. If it counted, the index would end
    // at 2.
    l.tapArrow("next_button.png");
    l.game.advance(0.7);
    EXPECT_EQ(l.screen->carouselIndex(), 1);
}

TEST(LevelMenu, DimmedArrowsIgnoreTaps) {
    LevelMenu first(1);
    first.tapArrow("previous_button.png");
    // A tap that counted would have taken the index below zero.
    EXPECT_EQ(first.screen->carouselIndex(), 0);
}

TEST(LevelMenu, OnlyTheCentredPictureStartsALevel) {
    LevelMenu l(2);
    l.game.tap({879, 408});  // the level-3 neighbour
    // Longer than the 0.5 s iris, so a level started by mistake would have replaced the menu by
    // now.
    l.game.advance(0.7);
    EXPECT_NE(l.game.layer<LevelScreen>(), nullptr);
    l.game.tap({514, 408});
    l.game.advance(0.7);
    EXPECT_EQ(l.game.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(RunningView, 2);
    EXPECT_EQ(manage_level, 2);
}

// A card whose picture is missing or damaged still shows, at its size, and starts its level.
TEST(LevelMenu, ACardWhosePictureCannotBeReadStillStartsItsLevel) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "garbage");
        // Declared before the harness that reads from it, so it is destroyed after the game.
        ResourceVariant resources;
        // The damaged picture keeps the correct PNG signature, so it looks like an image at first
        // and fails only when its contents are read.
        missing ? resources.remove("Level_4.png")
                : resources.replace("Level_4.png", "\x89PNG\r\n\x1a\n and then nothing");
        HarnessOptions options;
        options.resourceDir = resources.root();
        GameHarness game(options);
        manage_level = 4;
        game.runScene(LevelScreen::scene());
        engine::Sprite* card = game.findSprite("Level_4.png");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->contentSize(), engine::Size(400, 440)) << "the card's listed size";
        EXPECT_TRUE(game.log().contains("Level_4.png"));

        game.tap({514, 408});
        game.advance(0.7);
        EXPECT_NE(game.layer<dressup_view>(), nullptr);
        EXPECT_EQ(RunningView, 4);
    }
}

TEST(LevelMenu, ChoosingTheSpaResetsTheLookAndRocksThePicture) {
    LevelMenu l(1);
    l.game.advance(2.1);
    // Both are moved off their starting values, 1 and 0, so that the reset can be seen.
    lips = 4;
    Dress = 2;
    l.game.tap({514, 408});
    // Input is shut off at once, so neither the back key nor a second tap can act while the iris
    // runs.
    EXPECT_FALSE(l.screen->isKeypadEnabled());
    EXPECT_FALSE(l.screen->levelMenu(1)->isEnabled());
    EXPECT_EQ(lips, 1);
    EXPECT_EQ(Dress, 0);
    EXPECT_EQ(manage_level, 1);
    auto* iris = dynamic_cast<IrisTransition*>(l.game.scene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->duration(), 0.5f);
    // Stays inside the 0.5 s iris, while the outgoing screen still exists and its picture can be
    // examined.
    l.game.advance(0.2);
    EXPECT_NEAR(l.screen->levelMenu(1)->children().front()->rotation(), 10, 1);
}

TEST(LevelMenu, HomeResetsTheLookAndIrisesToTheTitle) {
    LevelMenu l(3);
    lips = 4;
    hair = 2;
    eyeshadow2 = 5;
    l.game.tap(l.game.worldCentre(l.arrow("home_button.png")));
    EXPECT_FALSE(l.screen->isTouchEnabled());
    EXPECT_EQ(lips, 1);
    EXPECT_EQ(hair, 0);
    // The reset does not cover this one: it keeps the 5 set above.
    EXPECT_EQ(eyeshadow2, 5);
    auto* iris = dynamic_cast<IrisTransition*>(l.game.scene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->duration(), 0.5f);
    // During the iris the running scene is the transition itself, so the title has to be looked
    // for in the incoming scene.
    EXPECT_NE(dynamic_cast<MainScreen*>(iris->incomingScene()->children().front()), nullptr);
    l.game.advance(0.6);
    EXPECT_NE(l.game.layer<MainScreen>(), nullptr);
}

TEST(LevelMenu, BackKeyClosesAnOpenPopupElseReturnsToTheTitle) {
    LevelMenu l(2);
    l.game.advance(2.1);
    l.game.tap(l.game.worldCentre(l.arrow("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    l.game.host().clear();
    l.game.back();
    EXPECT_FALSE(isOpenMultiLanguage);
    // Over the level menu the popup is removed from the tree, and the host gets showMore alone;
    // over the title it stays and mainScreenTrue is sent as well.
    EXPECT_EQ(l.game.findFirst<LanguageSelection>(), nullptr);
    EXPECT_EQ(l.game.hostMethods(), std::vector<std::string>{"showMore"});
    EXPECT_TRUE(l.game.log().contains("Back Key Click in tag"));
    EXPECT_NE(l.game.layer<LevelScreen>(), nullptr);

    // With no popup open, the same key now leaves the screen.
    l.game.back();
    ASSERT_NE(dynamic_cast<IrisTransition*>(l.game.scene()), nullptr);
    l.game.advance(0.6);
    EXPECT_NE(l.game.layer<MainScreen>(), nullptr);
}

TEST(LevelMenu, AsksForAFullScreenAdOnEveryOpening) {
    LevelMenu l(1);
    // The fixture has opened the menu once already, so this second opening makes two requests in
    // all.
    l.game.runScene(LevelScreen::scene());
    int ads = 0;
    for (const auto& c : l.game.host().calls()) ads += c.method.method == "showInterstitialAd";
    EXPECT_EQ(ads, 2);
}

}  // namespace
