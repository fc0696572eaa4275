#include <gtest/gtest.h>

#include <algorithm>

#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "SplashScreen.h"

namespace {

int timesPlayed(GameHarness& game, const std::string& file) {
    const auto played = game.audio().effectsPlayed();
    return int(std::count(played.begin(), played.end(), file));
}

HarnessOptions titleAt(engine::Size surface = {1024, 768}) {
    HarnessOptions options;
    options.surface = surface;
    return options;
}

// Boots to the title screen with its entrances finished.
struct TitleScreen {
    explicit TitleScreen(HarnessOptions options = {}) : game(options) {
        game.advance(2.0 + 2.0 / 60);
        screen = game.layer<MainScreen>();
    }
    void settle() { game.advance(2.2); }  // entrances done, title voice played
    GameHarness game;
    MainScreen* screen = nullptr;
};

TEST(Splash, HandsOverToTheTitleScreenAfterTwoSeconds) {
    GameHarness game;
    EXPECT_NE(game.layer<SplashScreen>(), nullptr);
    EXPECT_NE(game.findSprite("splash_tolvex.png"), nullptr);
    game.advance(1.9);
    EXPECT_NE(game.layer<SplashScreen>(), nullptr);
    game.advance(0.2);
    EXPECT_NE(game.layer<MainScreen>(), nullptr);
}

TEST(Title, TappingTheTitleTwiceWithinTwoSecondsPlaysItOnce) {
    TitleScreen t;
    ASSERT_NE(t.screen, nullptr);
    t.settle();
    engine::Sprite* title = t.game.findSprite("English.png");
    ASSERT_NE(title, nullptr);
    const int before = timesPlayed(t.game, "MOONBLOOM.mp3");
    t.game.tap(t.game.worldCentre(title));
    t.game.advance(0.5);
    t.game.tap(t.game.worldCentre(title));
    EXPECT_EQ(timesPlayed(t.game, "MOONBLOOM.mp3"), before + 1);
    t.game.advance(2.0);
    t.game.tap(t.game.worldCentre(title));
    EXPECT_EQ(timesPlayed(t.game, "MOONBLOOM.mp3"), before + 2);
}

TEST(Title, MusicSwitchOffShowsItsPictureAndSilencesTheMusic) {
    HarnessOptions options;
    GameHarness game(options);
    sound_flag_bg = false;
    game.advance(2.1);
    EXPECT_NE(game.findSprite("sound_off.png"), nullptr);
    EXPECT_EQ(game.findSprite("sound_on.png"), nullptr);
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);
}

TEST(Title, VoiceButtonTogglesTheEffectsVolume) {
    TitleScreen t;
    t.settle();
    engine::Sprite* voice = t.game.findSprite("vocal_on_button.png");
    ASSERT_NE(voice, nullptr);
    t.game.tap(t.game.worldCentre(voice));
    EXPECT_FALSE(sound_flag);
    EXPECT_FLOAT_EQ(t.game.audio().effectsVolume(), 0.0f);
    EXPECT_EQ(voice->texture()->name(), "vocal_off_button.png");
}

TEST(Title, WideScreenShiftsTheLayerAndKeepsTheButtonsOnScreen) {
    TitleScreen t(titleAt({1136, 640}));
    t.settle();
    EXPECT_FLOAT_EQ(t.screen->position().x, 44);
    EXPECT_FLOAT_EQ(t.game.findSprite("vocal_on_button.png")->position().x, 38);
    EXPECT_FLOAT_EQ(t.game.findSprite("mulity_button.png")->position().x, 147);
}

TEST(Title, BackKeyIsDeadForTwoSecondsThenGoesToTheHost) {
    TitleScreen t;
    auto backCalls = [&t] {
        int n = 0;
        for (const auto& c : t.game.host().calls()) n += c.method.method == "getInstance";
        return n;
    };
    t.game.back();
    EXPECT_EQ(backCalls(), 0);
    t.game.advance(2.0);
    t.game.back();
    EXPECT_EQ(backCalls(), 1);
}

TEST(Title, PlayLeadsToTheLevelMenuThroughTheIris) {
    TitleScreen t;
    t.settle();
    t.game.tap(t.game.worldCentre(t.game.findSprite("play_button.png")));
    t.game.advance(1.1);
    EXPECT_NE(t.game.layer<LevelScreen>(), nullptr);
}

TEST(Title, LanguageButtonOpensThePopupAndTheBackKeyClosesIt) {
    TitleScreen t;
    t.settle();
    t.game.tap(t.game.worldCentre(t.game.findSprite("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    ASSERT_NE(Multi, nullptr);
    EXPECT_EQ(Multi->parent(), t.screen);
    t.game.advance(1.0);
    t.game.back();
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_TRUE(t.game.log().contains("Back Key Click in tag"));
}

}  // namespace
