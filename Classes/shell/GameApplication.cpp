/*
 * Starts the game and pauses it while it is in the background. Launch sorts the device by its
 * surface, fixes the design space, starts the music and picks the language before the splash scene
 * runs; banner and promotion loading come after it.
 */
#include "shell/GameApplication.h"

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings.h"
#include "front/SplashScreen.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/OrrMultiLanguageString.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

#ifndef MOONBLOOM_TRACKING_ID
#error "MOONBLOOM_TRACKING_ID is a build setting"
#endif

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();

    GoogleAnalytics::setTrackerWithTrackingId(MOONBLOOM_TRACKING_ID);

    // The window size is still the device's surface size in pixels here.
    classifyDevice(director.frameSize());
    My_ScreenSize = engine::Size(1024, 768);
    // ExactFit stretches each axis on its own: a 2048 x 1152 surface gets factors 2 and 1.5, so
    // shapes distort unless the layout makes up for it.
    director.setDesignResolutionSize(My_ScreenSize, engine::ResolutionPolicy::ExactFit);
    director.setVisibleArea(visibleDesignArea());

    engine::Audio::instance().playBackgroundMusic("music.mp3", true);
    // The loop is already running but silent; raising the volume later is enough to hear it.
    engine::Audio::instance().setBackgroundMusicVolume(0);

    // The title screen turns a device-language index into a game language later.
    engine::Settings& settings = engine::Settings::instance();
    // The saved ID counts only when its flag is set; otherwise LanguageID holds a device index.
    LanguageID = settings.getBool("IsLocalAppLanguage") ? settings.getInt("MyMultiLanguageID")
                                                        : deviceLanguageIndex();
    demoClass::My_LanguageCodeIs(LanguageID);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(SplashScreen::scene());

    demoClass::Initialize_AdmobBanner();
    demoClass::LoadORRPromotion();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::Audio::instance().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::Audio::instance().resumeBackgroundMusic();
}
