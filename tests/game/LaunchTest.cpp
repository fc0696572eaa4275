/*
 * Follows the game from launch to the first screens through what can be seen from outside: calls
 * to the host, audio events, the director's sizes and the scene that is running. A harness
 * launches the game on construction unless told not to, which leaves room to store settings first.
 * The language is reported to the host at launch and again when the title opens, and the tests
 * compare both reports. Pausing, resuming and a repeated renderer init are checked against the
 * state left by that launch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/settings.h"
#include "front/MainScreen.h"
#include "front/SplashScreen.h"
#include "native_init.h"
#include "shell/GameState.h"
#include "shell/HostClasses.h"

namespace {

// Keeps the order of the calls. A report without an argument makes at() throw, so it fails the
// test and does not slip by.
std::vector<std::string> languageReports(GameHarness& game) {
    std::vector<std::string> reports;
    for (const auto& call : game.host().calls())
        if (call.method.method == "call_multilang") reports.push_back(call.args.at(0));
    return reports;
}

TEST(Launch, BringsTheGameUpInOrder) {
    GameHarness game;
    const auto calls = game.host().calls();
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].method.method, "setTrackerWithTrackingId");
    EXPECT_EQ(calls[0].method.className, host::kAnalytics);
    EXPECT_EQ(calls[1].method.method, "call_multilang");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"13"});  // "en" in the device list

    const auto& events = game.audio().events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, engine::AudioEventKind::MusicPlayed);
    EXPECT_EQ(events[0].file, "music.mp3");
    EXPECT_TRUE(events[0].loop);
    // The music is started first and then turned down to 0, so it is already playing, unheard,
    // during the splash.
    EXPECT_EQ(events[1].kind, engine::AudioEventKind::MusicVolume);
    EXPECT_FLOAT_EQ(events[1].volume, 0.0f);

    EXPECT_DOUBLE_EQ(engine::Director::instance().animationInterval(), 1.0 / 60);
    EXPECT_NE(game.layer<SplashScreen>(), nullptr);
}

// The wide-screen class (either orientation) shows 88 points more across; nothing else does.
TEST(Launch, DesignSpaceIsFixedWhateverTheSurface) {
    struct Case {
        engine::Size surface;
        float visibleWidth;
    };
    // 1136 x 640 gives 1024 + 88 = 1112 in both orientations, while 2400 x 1080, though wider
    // still in proportion, stays at 1024.
    for (const Case& c :
         {Case{{1024, 768}, 1024}, Case{{1136, 640}, 1112}, Case{{640, 1136}, 1112},
          Case{{2048, 1536}, 1024}, Case{{960, 640}, 1024}, Case{{2400, 1080}, 1024}}) {
        HarnessOptions options;
        options.surface = c.surface;
        GameHarness game(options);
        const engine::Director& director = engine::Director::instance();
        EXPECT_EQ(My_ScreenSize, engine::Size(1024, 768));
        EXPECT_EQ(director.winSize(), engine::Size(1024, 768));
        EXPECT_EQ(director.visibleSize(), engine::Size(c.visibleWidth, 768)) << c.surface.width;
        EXPECT_EQ(director.visibleOrigin(), engine::Vec2(0, 0));
        // A captured frame is measured in design points, not in surface pixels.
        EXPECT_EQ(director.captureFrame().width, int(c.visibleWidth));
    }
}

TEST(Launch, FrenchDeviceReportsItsDeviceIndexThenTheGameLanguage) {
    HarnessOptions options;
    options.language = "fr";
    GameHarness game(options);
    EXPECT_EQ(languageReports(game), std::vector<std::string>{"19"});
    // Long enough for the splash to give way to the title, which sends the second report.
    game.advance(2.1);
    ASSERT_NE(game.layer<MainScreen>(), nullptr);
    EXPECT_EQ(languageReports(game), (std::vector<std::string>{"19", "1"}));
    EXPECT_EQ(LanguageID, 1);
    EXPECT_NE(game.findSprite("French.png"), nullptr);
}

TEST(Launch, AStoredChoiceWinsOverTheDeviceLanguage) {
    HarnessOptions options;
    options.language = "fr";
    // Holds the launch back so that the choice is already stored when launch reads it.
    options.launch = false;
    GameHarness game(options);
    engine::Settings::instance().setBool("IsLocalAppLanguage", true);
    engine::Settings::instance().setInt("MyMultiLanguageID", 3);
    engine::Settings::instance().flush();
    game.launch();
    game.advance(2.1);
    // With a stored choice even the first report is the game's own number 3; the device index 19
    // for "fr" does not appear.
    EXPECT_EQ(languageReports(game), (std::vector<std::string>{"3", "3"}));
    EXPECT_NE(game.findSprite("Spanish.png"), nullptr);
}

TEST(Launch, BackgroundPausesTheMusicAndForegroundResumesIt) {
    GameHarness game;
    engine::Application& app = engine::Application::instance();
    // Removes the launch's own music events, so exactly two are left to check.
    game.audio().clear();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    const auto& events = game.audio().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, engine::AudioEventKind::MusicPaused);
    EXPECT_EQ(events[1].kind, engine::AudioEventKind::MusicResumed);
    EXPECT_FLOAT_EQ(game.audio().backgroundMusicVolume(), 0.0f);  // the splash left it at 0
}

TEST(Launch, ASecondRendererInitTouchesNoScene) {
    GameHarness game;
    engine::Application* app = &engine::Application::instance();
    engine::Scene* splash = game.scene();
    // Taken before the second init: an unchanged count, application and scene together show that
    // the launch steps did not run again.
    const size_t hostCalls = game.host().calls().size();
    nativeInit(1024, 768);
    EXPECT_EQ(&engine::Application::instance(), app);
    EXPECT_EQ(game.scene(), splash);
    EXPECT_EQ(game.host().calls().size(), hostCalls);
}

}  // namespace
