#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/settings.h"
#include "front/LanguageSelection.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "shell/GameState.h"

namespace {

// The flag grid, as the popup lays it out.
const engine::Vec2 kSpanishFlag(765, 594);
const engine::Vec2 kEnglishFlag(605, 201);
const engine::Vec2 kCloseButton(880, 691);

struct PopupOverTitle {
    explicit PopupOverTitle(HarnessOptions options = {}) : game(options) {
        game.advance(2.1 + 2.1);
        title = game.layer<MainScreen>();
        game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    }
    GameHarness game;
    MainScreen* title = nullptr;
};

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
    const std::string dir =
        (std::filesystem::temp_directory_path() / "moonbloom-language").string();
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

TEST(LanguagePopup, CloseOverTheTitleMovesItAwayAndLeavesTheBackKeyToTheHost) {
    PopupOverTitle p;
    ASSERT_TRUE(isOpenMultiLanguage);
    ASSERT_EQ(Multi->parent(), p.title);
    EXPECT_EQ(p.game.hostMethods().back(), "hideMore");
    p.game.host().clear();
    p.game.tap(kCloseButton);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(p.game.hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(Multi->parent(), p.title) << "stays, out of sight";
    EXPECT_GT(Multi->position().x, 1e8f);

    p.game.host().clear();
    p.game.back();
    EXPECT_EQ(p.game.hostMethods(), std::vector<std::string>{"getInstance"});
    EXPECT_EQ(p.game.layer<MainScreen>(), p.title);
}

TEST(LanguagePopup, ChoosingTheCurrentLanguageStillStoresItAndRebuildsTheTitle) {
    PopupOverTitle p;
    ASSERT_EQ(LanguageID, 10);
    p.game.host().clear();
    p.game.tap(kEnglishFlag);
    MainScreen* rebuilt = p.game.layer<MainScreen>();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, p.title);
    EXPECT_TRUE(engine::Settings::instance().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(engine::Settings::instance().getInt("MyMultiLanguageID"), 10);
    const auto methods = p.game.hostMethods();
    ASSERT_GE(methods.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              (std::vector<std::string>{"showMore", "mainScreenTrue", "call_multilang"}));
    EXPECT_TRUE(p.game.log().contains("LanguageID IsLocalAppLanguage true 10"));
}

TEST(LanguagePopup, OpeningClearsTheVerticalInset) {
    HarnessOptions portraitWide;
    portraitWide.surface = {640, 1136};
    GameHarness game(portraitWide);
    ASSERT_EQ(I5_Height, 44);
    game.advance(2.1 + 1.2);  // the title's buttons have slid in
    game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    EXPECT_EQ(I5_Height, 0);
}

}  // namespace
