/*
 * Shows one picture scaled to cover the screen, then lets a one-shot timer started in init swap in
 * the title scene.
 */
#include "front/SplashScreen.h"

#include "engine/director.h"
#include "front/MainScreen.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

SplashScreen* SplashScreen::create() {
    return engine::autoreleased(new SplashScreen(), &SplashScreen::init);
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ORRPromotion_HideMoreButton();
    splash_ = engine::Sprite::create("splash_tolvex.png");
    // The design centre, or the middle of the wider screen of the wide-screen class.
    splash_->setPosition(visibleCentre());
    setFullScreenCoverScale(splash_);
    addChild(splash_, 0);
    // The lambda keeps a bare this for two seconds, so the timer must not outlive the layer.
    scheduleOnce(
        "RunMyScene", [this](float) { RunMyScene(); }, 2.0f);
    return true;
}

void SplashScreen::RunMyScene() {
    engine::Director::instance().replaceScene(MainScreen::scene());
}
