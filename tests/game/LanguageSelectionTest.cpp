#include <gtest/gtest.h>

#include <filesystem>

#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "engine/settings.h"

namespace {

// The flag grid, as the popup lays it out.
const engine::Vec2 kSpanishFlag(765, 594);
const engine::Vec2 kCloseButton(880, 691);

struct PopupOverLevelMenu {
    explicit PopupOverLevelMenu(HarnessOptions options = {}) : game(options) {
        game.runScene(LevelScreen::scene());
        game.advance(2.1);
        game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    }
    GameHarness game;
};

TEST(LanguagePopup, ChoosingAFlagStoresItAndRebuildsTheTitleScreen) {
    PopupOverLevelMenu p;
    ASSERT_TRUE(isOpenMultiLanguage);
    p.game.tap(kSpanishFlag);
    ASSERT_NE(p.game.layer<MainScreen>(), nullptr);
    EXPECT_NE(p.game.findSprite("Spanish.png"), nullptr);
    EXPECT_EQ(LanguageID, 3);
    EXPECT_FALSE(isOpenMultiLanguage);
}

TEST(LanguagePopup, TheStoredChoiceWinsOnTheNextLaunch) {
    const std::string dir = (std::filesystem::temp_directory_path() / "moonbloom-language").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    HarnessOptions french;
    french.language = "fr";
    french.dataDir = dir;
    {
        PopupOverLevelMenu p(french);
        p.game.tap(kSpanishFlag);
    }
    GameHarness next(french);
    next.advance(2.1);
    EXPECT_NE(next.findSprite("Spanish.png"), nullptr);
    EXPECT_EQ(LanguageID, 3);
    std::filesystem::remove_all(dir);
}

TEST(LanguagePopup, TouchesOutsideTheFlagsReachNothingBelow) {
    PopupOverLevelMenu p;
    const int index = p.game.layer<LevelScreen>()->carouselIndex();
    p.game.tap(p.game.worldCentre(p.game.findSprite("next_button.png")));
    EXPECT_EQ(p.game.layer<LevelScreen>()->carouselIndex(), index);
    EXPECT_TRUE(isOpenMultiLanguage);
}

TEST(LanguagePopup, CloseLeavesTheBackKeyToTheTitleScreen) {
    GameHarness game;
    game.advance(2.1 + 2.1);
    game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    game.tap(kCloseButton);
    EXPECT_FALSE(isOpenMultiLanguage);
    game.host().clear();
    game.back();
    bool hostGotIt = false;
    for (const auto& c : game.host().calls()) hostGotIt |= c.method.method == "getInstance";
    EXPECT_TRUE(hostGotIt);
}

}  // namespace
