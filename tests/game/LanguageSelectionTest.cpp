/*
 * Drives the language popup by taps and the back key, opened either over the title screen or over
 * the level menu. Two fixtures bring a game to the point where the popup is open, and the tests
 * then look at the shared globals LanguageID, isOpenMultiLanguage, Multi and language, at the
 * calls made to the host and at the stored settings. Choosing a flag stores the language and leads
 * to a new title screen, whichever screen the popup was opened from. The waits before a tap
 * matter, because the screens need time to open and to bring in their buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "engine/director.h"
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

// Carries the node's own rectangle, with its corner at (0, 0), through the transforms of the node
// and its ancestors, so scaling anywhere above it shows in the resulting size.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->contentSize();
    return node->nodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

struct PopupOverTitle {
    explicit PopupOverTitle(HarnessOptions options = {}) : game(std::move(options)) {
        // The first 2.1 s get past the splash, and the second outlast the 2 s the title needs
        // before it takes the back key.
        game.advance(2.1 + 2.1);
        title = game.layer<MainScreen>();
        game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    }
    GameHarness game;
    // Owns nothing. After a flag is chosen it still holds the address of the old screen, not the
    // rebuilt one.
    MainScreen* title = nullptr;
};

// Goes straight to the level menu without waiting for the splash, so one 2.1 s wait is enough
// before the language button is tapped.
struct PopupOverLevelMenu {
    explicit PopupOverLevelMenu(HarnessOptions options = {}) : game(std::move(options)) {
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
    // The popup was opened over the level menu, yet the choice ends on the title screen.
    ASSERT_NE(p.game.layer<MainScreen>(), nullptr);
    EXPECT_NE(p.game.findSprite("Spanish.png"), nullptr);
    EXPECT_EQ(LanguageID, 3);
    EXPECT_FALSE(isOpenMultiLanguage);
}

TEST(LanguagePopup, TheStoredChoiceWinsOnTheNextLaunch) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / "moonbloom-language").string();
    // Clears what an earlier run may have left, since a stored choice from then would decide the
    // result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    HarnessOptions french;
    french.language = "fr";
    french.dataDir = dir;
    {
        // The inner block ends the first game before the second starts on the same data directory,
        // as a real restart would.
        PopupOverLevelMenu p(french);
        p.game.tap(kSpanishFlag);
    }
    GameHarness next(french);
    next.advance(2.1);
    // The device still says "fr", which alone would give language 1; the stored 3 has to win.
    EXPECT_NE(next.findSprite("Spanish.png"), nullptr);
    EXPECT_EQ(LanguageID, 3);
    std::filesystem::remove_all(dir);
}

TEST(LanguagePopup, TouchesOutsideTheFlagsReachNothingBelow) {
    PopupOverLevelMenu p;
    const int index = p.game.layer<LevelScreen>()->carouselIndex();
    // The arrow lies beneath the popup. Had the tap reached it, the carousel index would have
    // changed.
    p.game.tap(p.game.worldCentre(p.game.findSprite("next_button.png")));
    EXPECT_EQ(p.game.layer<LevelScreen>()->carouselIndex(), index);
    EXPECT_TRUE(isOpenMultiLanguage);
}

TEST(LanguagePopup, CloseOverTheTitleMovesItAwayAndLeavesTheBackKeyToTheHost) {
    PopupOverTitle p;
    ASSERT_TRUE(isOpenMultiLanguage);
    ASSERT_EQ(Multi->parent(), p.title);
    EXPECT_EQ(p.game.hostMethods().back(), "hideMore");
    // Drops the calls made while opening, so the list below holds just those of closing.
    p.game.host().clear();
    p.game.tap(kCloseButton);
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(p.game.hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_EQ(Multi->parent(), p.title) << "stays, out of sight";
    // Over the title the popup is not removed but moved far off, so the flag, not the pointer,
    // tells whether it is open.
    EXPECT_GT(Multi->position().x, 1e8f);

    // Cleared again so that the back key's single call stands alone: with the popup closed, the
    // key is passed to the host.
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
    // The flag is stored even though the language is unchanged. With it set, the next launch uses
    // the stored number instead of the device language.
    EXPECT_TRUE(engine::Settings::instance().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(engine::Settings::instance().getInt("MyMultiLanguageID"), 10);
    const auto methods = p.game.hostMethods();
    // Guards the iterator arithmetic below. Just the first three calls are compared, as the
    // rebuilt title may add more.
    ASSERT_GE(methods.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              (std::vector<std::string>{"showMore", "mainScreenTrue", "call_multilang"}));
    EXPECT_TRUE(p.game.log().contains("LanguageID IsLocalAppLanguage true 10"));
}

// Wherever its opener sits, the popup's background reaches every edge of what the screen
// shows, so nothing beside it can be touched, and the box on it keeps its size.
TEST(LanguagePopup, TheBackgroundCoversTheWholeVisibleAreaOnEveryDeviceClass) {
    // Filled by the first case, the 1024 x 768 title, and then the measure for the seven cases
    // after it.
    std::optional<engine::Size> tabletBox;
    for (engine::Size surface : {engine::Size(1024, 768), engine::Size(960, 640),
                                 engine::Size(1136, 640), engine::Size(640, 1136)}) {
        for (bool overTitle : {true, false}) {
            SCOPED_TRACE(::testing::Message() << surface.width << "x" << surface.height
                                              << (overTitle ? " title" : " level menu"));
            HarnessOptions options;
            options.surface = surface;
            // Each fixture owns a whole game, so just one of the two is built per round, and it is
            // gone before the next round starts.
            std::optional<PopupOverTitle> title;
            std::optional<PopupOverLevelMenu> levels;
            GameHarness* game = nullptr;
            if (overTitle) {
                title.emplace(options);
                game = &title->game;
            } else {
                levels.emplace(options);
                game = &levels->game;
            }
            // The popup is reached through a different global for each opener: Multi over the
            // title, language over the level menu.
            LanguageSelection* popup = overTitle ? Multi : language;
            ASSERT_NE(popup, nullptr);
            const engine::Node* background =
                game->findByTag(LanguageSelection::kBackgroundTag, popup);
            ASSERT_NE(background, nullptr);
            const engine::Director& director = engine::Director::instance();
            const engine::Vec2 origin = director.visibleOrigin();
            const engine::Size visible = director.visibleSize();
            const engine::Rect covered = worldBox(background);
            // The hundredth of a point allows for float rounding in the transforms.
            EXPECT_LE(covered.minX(), origin.x + 0.01f);
            EXPECT_LE(covered.minY(), origin.y + 0.01f);
            EXPECT_GE(covered.maxX(), origin.x + visible.width - 0.01f);
            EXPECT_GE(covered.maxY(), origin.y + visible.height - 0.01f);

            const engine::Rect box = worldBox(game->findSprite("PopUp_Box.png", popup));
            if (!tabletBox) tabletBox = box.size;
            EXPECT_NEAR(box.size.width, tabletBox->width, 0.01f);
            EXPECT_NEAR(box.size.height, tabletBox->height, 0.01f);

            // The level menu's home button reaches the left edge: a touch there stays here.
            if (!overTitle) {
                const engine::Rect home = worldBox(game->findSprite("home_button.png"));
                // Taps two points inside the button's visible part. A button starting at x = -10
                // is tapped at 2, one starting at 5 is tapped at 7.
                game->tap(engine::Vec2(std::max(home.minX(), 0.0f) + 2, home.midY()));
                // The home button's iris takes 0.5 s, so if the touch had gone through, the level
                // screen would be gone by the end of this wait.
                game->advance(1);
                EXPECT_NE(game->layer<LevelScreen>(), nullptr);
                EXPECT_TRUE(isOpenMultiLanguage);
            }
        }
    }
}

// A popup still open when its scene is replaced takes its flag along: the next title screen's
// back key goes to the host, not to a popup that is gone.
TEST(LanguagePopup, APopupGoneWithItsSceneLeavesTheNextBackKeyToTheHost) {
    for (bool overTitle : {true, false}) {
        SCOPED_TRACE(overTitle ? "title" : "level menu");
        std::optional<PopupOverTitle> title;
        std::optional<PopupOverLevelMenu> levels;
        GameHarness* game = nullptr;
        if (overTitle) {
            title.emplace();
            game = &title->game;
        } else {
            levels.emplace();
            game = &levels->game;
        }
        ASSERT_TRUE(isOpenMultiLanguage);
        // Replaces the scene without closing the popup, so the flag and both pointers have to be
        // reset as the old scene goes.
        game->runScene(MainScreen::scene());
        EXPECT_FALSE(isOpenMultiLanguage);
        EXPECT_EQ(Multi, nullptr);
        EXPECT_EQ(language, nullptr);
        // The new title ignores the back key for its first 2 s.
        game->advance(2.1);
        game->host().clear();
        game->back();
        EXPECT_EQ(game->hostMethods(), std::vector<std::string>{"getInstance"});
    }
}

TEST(LanguagePopup, OpeningClearsTheVerticalInset) {
    HarnessOptions portraitWide;
    portraitWide.surface = {640, 1136};
    GameHarness game(portraitWide);
    // The inset has to start above zero on this surface, or finding 0 after opening would prove
    // nothing.
    ASSERT_EQ(I5_Height, 44);
    game.advance(2.1 + 1.2);  // the title's buttons have slid in
    game.tap(game.worldCentre(game.findSprite("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    EXPECT_EQ(I5_Height, 0);
}

}  // namespace
