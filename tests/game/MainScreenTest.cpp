/*
 * Boots the game in a harness, lets the splash give way to the title screen, and checks what taps,
 * the back key and passing time do there. Many tests start from TitleScreen, which stops just
 * after the title appears; those that tap something then call settle() so that the entrances are
 * over. Results are read from sprites, the sound history, the log, the list of host calls and
 * globals such as sound_flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/skeleton_node.h"
#include "front/LanguageSelection.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "front/SplashScreen.h"
#include "shell/GameState.h"
#include "shell/IrisTransition.h"
#include "shell/ParticleSetup.h"

namespace {

int timesPlayed(GameHarness& game, const std::string& file) {
    // Held in one local so that begin() and end() belong to the same list.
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
    explicit TitleScreen(HarnessOptions options = {}) : game(std::move(options)) {
        // The splash lasts two seconds; the two extra frames let the title screen come up before
        // layer() looks for it.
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
    // 1.9 s and then 2.1 s bracket the two-second splash from both sides.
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
    // The title's voice has already played during settle(), so the test counts from here and not
    // from zero.
    const int before = timesPlayed(t.game, "MOONBLOOM.mp3");
    t.game.tap(t.game.worldCentre(title));
    t.game.advance(0.5);
    t.game.tap(t.game.worldCentre(title));
    EXPECT_EQ(timesPlayed(t.game, "MOONBLOOM.mp3"), before + 1);
    // This makes 2.5 s since the tap that played, so the next tap counts again.
    t.game.advance(2.0);
    t.game.tap(t.game.worldCentre(title));
    EXPECT_EQ(timesPlayed(t.game, "MOONBLOOM.mp3"), before + 2);
}

TEST(Title, MusicSwitchOffShowsItsPictureAndSilencesTheMusic) {
    HarnessOptions options;
    GameHarness game(options);
    // Set after the harness exists but before the title is built at two seconds, so the title
    // starts with the music already off.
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
    // The sprite found before the tap is still the button: the toggle swaps its texture, not the
    // node.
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
    // Counts the host calls named getInstance, the call that shows a back key has reached the
    // host. Each comparison adds 0 or 1.
    auto backCalls = [&t] {
        int n = 0;
        for (const auto& c : t.game.host().calls()) n += c.method.method == "getInstance";
        return n;
    };
    // The title is about two frames old here, well inside its two dead seconds. The wait below
    // takes it past them.
    t.game.back();
    EXPECT_EQ(backCalls(), 0);
    t.game.advance(2.0);
    t.game.back();
    EXPECT_EQ(backCalls(), 1);
}

TEST(Title, PlayBurstsAtTheButtonAndLeadsToTheLevelMenuThroughAOneSecondIris) {
    TitleScreen t;
    t.settle();
    engine::Sprite* play = t.game.findSprite("play_button.png");
    // Noted before the tap, because the burst is compared with it once the scene change is under
    // way.
    const engine::Vec2 playAt = play->position();
    t.game.tap(t.game.worldCentre(play));
    EXPECT_FALSE(t.screen->isKeypadEnabled());
    // Right after the tap the running scene is the transition itself, not yet the level menu.
    auto* iris = dynamic_cast<IrisTransition*>(t.game.scene());
    ASSERT_NE(iris, nullptr);
    EXPECT_FLOAT_EQ(iris->duration(), 1.0f);

    t.game.advance(0.1);
    auto* burst = t.game.findFirst<engine::ParticleSystem>(playPratrticle);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), playAt);
    EXPECT_EQ(timesPlayed(t.game, "particle 1.mp3"), 1);
    // 0.1 + 0.9 makes up the one second of the iris, after which the level menu must be there.
    t.game.advance(0.9);
    EXPECT_NE(t.game.layer<LevelScreen>(), nullptr);
}

TEST(Title, ResetsTheLookAndReportsItselfToTheHost) {
    GameHarness game;
    // These are changed while the splash is still up, so the values checked later show what the
    // title resets. eyeshadow2 is the exception: it keeps its 4.
    lips = 3;
    hair = 2;
    eyeshadow2 = 4;
    manage_level = 4;
    isMaskedCerated = true;
    // One frame past the splash: late enough for the title to exist, early enough that
    // mainScreenTrue has not been sent yet.
    game.advance(2.0 + 1.0 / 60);
    ASSERT_NE(game.layer<MainScreen>(), nullptr);
    EXPECT_EQ(lips, 1);
    EXPECT_EQ(hair, 0);
    EXPECT_EQ(eyeshadow2, 4);
    EXPECT_EQ(manage_level, 1);
    EXPECT_FALSE(isMaskedCerated);
    EXPECT_TRUE(isMainScreen);
    EXPECT_TRUE(game.log().contains("LanguageID IsLocalAppLanguage false 10"));

    const auto methods = game.hostMethods();
    // hideMore is the splash's last call, so what follows it is the title's own, in order.
    const auto splashEnd = std::find(methods.begin(), methods.end(), "hideMore");
    ASSERT_NE(splashEnd, methods.end());
    EXPECT_EQ(std::vector<std::string>(splashEnd + 1, methods.end()),
              (std::vector<std::string>{"call_multilang", "showMore", "sendScreen"}));
    game.host().clear();
    game.advance(0.3);
    EXPECT_EQ(game.hostMethods(), std::vector<std::string>{"mainScreenTrue"});
}

TEST(Title, BackKeyClosesAnOpenPopupBeforeTheHostSeesIt) {
    TitleScreen t;
    t.settle();
    t.game.tap(t.game.worldCentre(t.game.findSprite("mulity_button.png")));
    ASSERT_TRUE(isOpenMultiLanguage);
    ASSERT_NE(Multi, nullptr);
    EXPECT_EQ(Multi->parent(), t.screen);
    // Opening the popup may have called the host too; clearing leaves just the calls made by
    // closing it.
    t.game.host().clear();
    t.game.back();
    EXPECT_FALSE(isOpenMultiLanguage);
    EXPECT_EQ(t.game.findFirst<LanguageSelection>(), nullptr);
    EXPECT_EQ(t.game.hostMethods(), (std::vector<std::string>{"showMore", "mainScreenTrue"}));
    EXPECT_TRUE(t.game.log().contains("Back Key Click in tag"));

    t.game.back();
    EXPECT_EQ(t.game.hostMethods().back(), "getInstance");
}

// A seed whose first 32-bit draw modulo 3 is r.
unsigned seedDrawing(unsigned r) {
    for (unsigned seed = 1;; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::next32() % 3 == r) return seed;
    }
}

TEST(Title, IdleAnimationPicksOneOfThreeGesturesAndReturnsToIdle) {
    struct Case {
        unsigned draw;
        const char* gesture;
        int scissorSounds;
    };
    const Case cases[] = {{0, "Idle", 0}, {1, "Lipsing", 1}, {2, "without_lipsing", 1}};
    for (const Case& c : cases) {
        // A new game for each case, so the sound counts start from nothing.
        TitleScreen t;
        auto* girl = t.game.findFirst<engine::SkeletonNode>(t.screen);
        ASSERT_NE(girl, nullptr);
        engine::Random::seed(seedDrawing(c.draw));
        t.screen->idle_animation();
        // The log numbers gestures from 1, so draw 0 is logged as 1. The odd spelling is the text
        // the game writes.
        EXPECT_TRUE(t.game.log().contains("Animatiopn " + std::to_string(c.draw + 1))) << c.draw;
        EXPECT_EQ(timesPlayed(t.game, "scissor cut.mp3"), c.scissorSounds) << c.draw;
        t.game.tick();
        EXPECT_EQ(girl->currentAnimation(0), c.gesture) << c.draw;
        // 2.4 / 0.8 is 3.0 s of play, and 0.1 s more lets the return to Idle happen.
        t.game.advance(3.1);  // a 2.4 s gesture at time scale 0.8
        EXPECT_EQ(girl->currentAnimation(0), "Idle") << c.draw;
    }
}

TEST(Title, IdleAnimationRunsEveryTenSeconds) {
    TitleScreen t;
    auto gestures = [&t] {
        int n = 0;
        // rfind with position 0 can match at the start of the line alone, so this is a starts-with
        // test.
        for (const auto& e : t.game.log().entries()) n += e.line.rfind("Animatiopn ", 0) == 0;
        return n;
    };
    t.game.advance(9.9);
    EXPECT_EQ(gestures(), 0);
    t.game.advance(0.2);
    EXPECT_EQ(gestures(), 1);
    t.game.advance(10.0);
    EXPECT_EQ(gestures(), 2);
}

}  // namespace
