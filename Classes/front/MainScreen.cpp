/*
 * Builds the title screen and handles its taps. init settles LanguageID first because the title
 * picture depends on it, then creates the sprites, starts their entry and idle actions and
 * schedules the timers. touchesBegan hit-tests the sprites directly, opening the language popup,
 * toggling sound_flag or sound_flag_bg, or moving on to LevelScreen. Those flags, manage_level and
 * I5_Width are shared state that other screens read as well.
 */
#include "front/MainScreen.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "front/LanguageSelection.h"
#include "front/LevelScreen.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/IrisTransition.h"
#include "shell/OrrMultiLanguageString.h"
#include "shell/ParticleSetup.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

// Indexed by game language id, so the order must follow the ids. If kGameLanguageCount grew
// without a new name here, the extra entry would be a null pointer.
const char* const kTitlePictures[kGameLanguageCount] = {"Chinese(simplified).png",
                                                        "French.png",
                                                        "German.png",
                                                        "Spanish.png",
                                                        "Russian.png",
                                                        "Korean.png",
                                                        "Japanese.png",
                                                        "Dutch.png",
                                                        "Arabic.png",
                                                        "Hindi.png",
                                                        "English.png"};

// One cycle lasts delay + 0.5 s. With (3, 1.0, 1.3) the sprite waits 3 s, shrinks to fm() * 1.0 in
// 0.2 s and grows to fm() * 1.3 in 0.3 s.
Action* pulseForever(float delay, float low, float high) {
    return RepeatForever::create(
        Sequence::create({DelayTime::create(delay), ScaleTo::create(0.2f, fm() * low),
                          ScaleTo::create(0.3f, fm() * high)}));
}

Action* slideIn(Vec2 target) {
    return EaseBackInOut::create(MoveTo::create(1, target));
}

}  // namespace

// An id outside the table, such as -1, gets the English title instead of reading past the array.
const char* MainScreen::titlePicture(int languageId) {
    if (languageId < 0 || languageId >= kGameLanguageCount) return kTitlePictures[kEnglish];
    return kTitlePictures[languageId];
}

MainScreen* MainScreen::create() {
    return engine::autoreleased(new MainScreen(), &MainScreen::init);
}

// The order matters: settleLanguage comes before addTitleAndPlay, I5_Width is set before
// addButtons uses it, and musicButton_ must exist before the muted branch at the end swaps its
// texture. manage_level = 1 makes the carousel open on the first level.
bool MainScreen::init() {
    if (!Layer::init()) return false;
    settleLanguage();

    manage_level = 1;
    resetLook();
    demoClass::ORRPromotion_ShowMoreButton();
    isMaskedCerated = false;
    isMainScreen = true;

    scheduleOnce(
        "ShowPopUp", [this](float) { ShowPopUp(); }, 0.3f);
    scheduleOnce(
        "entrySound", [this](float) { entrySound(); }, 2.0f);

    playPratrticle = ParticleSetup::create();
    addChild(playPratrticle, 100);
    GoogleAnalytics::sendScreen("Moonbloom_MainScreen");
    setTouchEnabled(true);

    if (isIphone5) {
        I5_Width = 44;
        background_ = Sprite::create("background-i-phone-5.png");
        background_->setPosition(designPoint(512, 385));
    } else {
        background_ = Sprite::create("background.png");
        background_->setPosition(designPoint(512, 385));
        setFullScreenScale(background_);
    }
    addChild(background_, 0);

    ParticleSystem* sparkles = ParticleSystem::create("sparkleBg.plist");
    sparkles->setPosition(designPoint(512, 384));
    addChild(sparkles, 0);

    if (isIphone5) setPosition(position().x + 44, position().y);

    addButtons();
    addTitleAndPlay();
    addGirl();

    schedule("ScaleMyView", [this](float) { ScaleMyView(); });
    schedule(
        "idle_animation", [this](float) { idle_animation(); }, 10.0f);

    if (sound_flag_bg) {
        Audio::instance().setBackgroundMusicVolume(1.0f);
    } else {
        Audio::instance().setBackgroundMusicVolume(0.0f);
        musicButton_->setTexture("sound_off.png");
    }
    return true;
}

// A language saved with IsLocalAppLanguage wins; otherwise the device language is mapped to a game
// language. The saved id is not range-checked here, which titlePicture allows for.
void MainScreen::settleLanguage() {
    Settings& settings = Settings::instance();
    if (settings.getBool("IsLocalAppLanguage")) {
        LanguageID = settings.getInt("MyMultiLanguageID");
        engine::log(kLogTag, "LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = gameLanguageForDeviceIndex(deviceLanguageIndex());
        engine::log(kLogTag, "LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(LanguageID);
}

// Both buttons start at y 1000 and drop to 704. The slide and the pulse can run together because
// one changes position and the other scale.
void MainScreen::addButtons() {
    voiceButton_ = Sprite::create("vocal_on_button.png");
    voiceButton_->setPosition(designPoint(82, 1000));
    voiceButton_->setScale(fm() * 1.3f);
    addChild(voiceButton_, 0);
    voiceButton_->runAction(slideIn(Vec2(fx() * 82 - float(I5_Width), fy() * 704)));
    voiceButton_->runAction(pulseForever(3, 1.0f, 1.3f));
    if (!sound_flag) voiceButton_->setTexture("vocal_off_button.png");

    languageButton_ = Sprite::create("mulity_button.png");
    languageButton_->setPosition(designPoint(191, 1000));
    languageButton_->setScale(fm() * 1.3f);
    addChild(languageButton_, 0);
    languageButton_->runAction(slideIn(Vec2(fx() * 191 - float(I5_Width), fy() * 704)));
    languageButton_->runAction(pulseForever(2, 1.0f, 1.3f));

    if (bigButtons()) {
        voiceButton_->setScale(fm() * 1.4f);
        languageButton_->setScale(fm() * 1.4f);
    }
}

void MainScreen::addTitleAndPlay() {
    titlePicture_ = Sprite::create(titlePicture(LanguageID));
    titlePicture_->setPosition(designPoint(1557, 580));
    setFullScreenScale(titlePicture_);
    addChild(titlePicture_, 2);
    titlePicture_->runAction(
        Sequence::create({DelayTime::create(0.5f),
                          EaseBackInOut::create(MoveTo::create(1, designPoint(713, 580)))}));
    // A jump with no displacement bobs in place, three hops of height 10 in 5 s. The first 2.1 s
    // wait outlasts the entry above (0.5 + 1 = 1.5 s), so the two do not move the title at the
    // same time.
    titlePicture_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(2.1f), JumpBy::create(5, Vec2(0, 0), 10, 3)})));

    playButton_ = Sprite::create("play_button.png");
    playButton_->setPosition(designPoint(1500, 393));
    playButton_->setScale(fm() * 1.2f);
    addChild(playButton_, 2);
    playButton_->runAction(slideIn(designPoint(707, 393)));
    playButton_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0), ScaleTo::create(0.5f, fm() * 0.9f),
                          ScaleTo::create(0.5f, fm() * 1.2f)})));

    musicButton_ = Sprite::create("sound_on.png");
    musicButton_->setPosition(designPoint(1500, 186));
    musicButton_->setScale(fm() * 1.2f);
    musicButton_->setAnchorPoint(Vec2(0.5f, 1));
    addChild(musicButton_, 2);
    musicButton_->runAction(slideIn(designPoint(897, 186)));
    musicButton_->runAction(rockForever());
}

void MainScreen::addGirl() {
    girl_ = SkeletonNode::create("girl_1.json", "girl_1.atlas", 1.0f);
    girl_->addAnimation(0, "Idle", true, 0);
    girl_->setTimeScale(0.8f);
    addChild(girl_, 12);
    setFullScreenScale(girl_);
    girl_->setPosition(designPoint(280, -28));
}

bool MainScreen::bigButtons() const {
    return isPhone();
}

void MainScreen::ShowPopUp() {
    demoClass::ORRPromotion_ShowHomeScreenPopup(true);
}

void MainScreen::entrySound() {
    setKeypadEnabled(true);
    Audio::instance().playEffect("MOONBLOOM.mp3");
}

// r is 0, 1 or 2: 0 just restarts Idle, while 1 and 2 play a one-shot gesture with a sound. The
// track is cleared and the pose reset first, so that nothing of the previous animation lingers.
// The looping Idle is added last and queues behind the gesture; without it the girl would stop
// moving once the gesture ended.
void MainScreen::idle_animation() {
    const int r = int(Random::next32() % 3);
    engine::log(kLogTag, "Animatiopn %d", r + 1);
    girl_->clearTrack(0);
    girl_->setToSetupPose();
    if (r == 1) {
        Audio::instance().playEffect("scissor cut.mp3");
        girl_->addAnimation(0, "Lipsing", false, 0);
    } else if (r == 2) {
        Audio::instance().playEffect("scissor cut.mp3");
        girl_->addAnimation(0, "without_lipsing", false, 0);
    }
    girl_->addAnimation(0, "Idle", true, 0);
}

void MainScreen::titlereset() {
    titleLock_ = false;
}

// Language and title are tested on their own, while voice, play and music form one chain, so a tap
// sets off at most one of those three.
void MainScreen::touchesBegan(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
    const bool big = bigButtons();

    if (languageButton_->boundingBox().containsPoint(touchPoint_)) {
        languageButton_->runAction(big ? pop(1.1f, 1.4f) : pop(1.0f, 1.3f));
        playClick();
        Multi = LanguageSelection::create();
        addChild(Multi, 1000);
        isOpenMultiLanguage = true;
    }
    // The 2 s lock outlasts the 0.4 + 0.7 = 1.1 s bounce, so repeated taps cannot stack bounces or
    // restart the voice.
    if (!titleLock_ && titlePicture_->boundingBox().containsPoint(touchPoint_)) {
        titleLock_ = true;
        scheduleOnce(
            "titlereset", [this](float) { titlereset(); }, 2.0f);
        titlePicture_->runAction(
            Sequence::create({ScaleTo::create(0.4f, fm() * 0.6f),
                              EaseBounceOut::create(ScaleTo::create(0.7f, fm() * 1.0f))}));
        Audio::instance().playEffect("MOONBLOOM.mp3");
    }

    if (voiceButton_->boundingBox().containsPoint(touchPoint_)) {
        voiceButton_->runAction(big ? pop(1.5f, 1.4f) : pop(1.4f, 1.3f));
        playClick();
        sound_flag = !sound_flag;
        Audio::instance().setEffectsVolume(sound_flag ? 1.0f : 0.0f);
        voiceButton_->setTexture(sound_flag ? "vocal_on_button.png" : "vocal_off_button.png");
        // playClick runs on both sides of the toggle, so one of the two calls falls while
        // sound_flag is true, whichever way it switches.
        playClick();
    } else if (playButton_->boundingBox().containsPoint(touchPoint_)) {
        // Keeps the back key from reaching keyBackClicked during the 1 s transition.
        setKeypadEnabled(false);
        playPratrticle->ResetParticle(false, playButton_->position(), 0.1f);
        playButton_->runAction(pop(1.2f, 1.0f));
        replaceSceneWithIris(LevelScreen::scene(), 1.0f);
    } else if (musicButton_->boundingBox().containsPoint(touchPoint_)) {
        musicButton_->runAction(pop(1.3f, 1.2f));
        playClick();
        sound_flag_bg = !sound_flag_bg;
        Audio::instance().setBackgroundMusicVolume(sound_flag_bg ? 1.0f : 0.0f);
        musicButton_->setTexture(sound_flag_bg ? "sound_on.png" : "sound_off.png");
        playClick();
    }
}

void MainScreen::touchesMoved(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

void MainScreen::touchesEnded(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
    engine::log(kLogTag, "touch ended at %.1f, %.1f", touchPoint_.x, touchPoint_.y);
}

// Multi is used just while isOpenMultiLanguage is true. Closing the popup brings back the host's
// button and home popup; with no popup open, the host handles the key.
void MainScreen::keyBackClicked() {
    if (isOpenMultiLanguage) {
        removeChild(Multi);
        demoClass::ORRPromotion_ShowMoreButton();
        isOpenMultiLanguage = false;
        engine::log(kLogTag, "Back Key Click in tag");
        demoClass::ORRPromotion_ShowHomeScreenPopup(true);
    } else {
        demoClass::BackKeyOnHomeScreen();
    }
}
