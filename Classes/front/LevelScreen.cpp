/*
 * Runs the level carousel. init builds one single-item menu per level picture,
 * arrangeForManageLevel lays them out around the shared manage_level, and turnNext and
 * turnPrevious slide them one step at a time. carouselIndex_ counts from 0, level numbers and item
 * tags from 1. At most one menu is enabled, the centred one; a tap on its picture reaches
 * select_level, which stores manage_level and changes the scene. Arrows, language and home are
 * plain sprites, hit-tested in touchesBegan.
 */
#include "front/LevelScreen.h"

#include <string>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "front/LanguageSelection.h"
#include "front/MainScreen.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/IrisTransition.h"
#include "shell/LevelRouting.h"
#include "shell/ParticleSetup.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

// Opacity doubles as an arrow's on/off state: arrowUsable compares it with this exact value, so a
// different opacity makes the arrow ignore taps.
constexpr uint8_t kUsable = 255;
constexpr uint8_t kDimmed = 100;

}  // namespace

LevelScreen* LevelScreen::create() {
    return engine::autoreleased(new LevelScreen(), &LevelScreen::init);
}

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    carouselIndex_ = 0;
    // Shared with MainScreen; left true, it would send the first back key press into removing a
    // popup this screen never opened.
    isOpenMultiLanguage = false;
    isMainScreen = false;

    demoClass::ShowFullScreenAd();
    demoClass::ORRPromotion_ShowMoreButton();
    demoClass::ORRPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Moonbloom_LevelScreen");

    Pratrticle = ParticleSetup::create();
    addChild(Pratrticle, 100);

    if (isIphone5) {
        background_ = Sprite::create("background-i-phone-5_level.png");
        background_->setPosition(designPoint(512, 385));
    } else {
        background_ = Sprite::create("background_level.png");
        background_->setPosition(designPoint(512, 385));
        setFullScreenScale(background_);
    }
    addChild(background_, 0);
    // MainScreen::init sets I5_Width to 44 in the same case, so subtracting it from the home
    // button's x cancels this shift of the layer.
    if (isIphone5) setPosition(position().x + 44, position().y);

    ParticleSystem* sparkles = ParticleSystem::create("sparkleBg.plist");
    sparkles->setPosition(designPoint(512, 384));
    addChild(sparkles, 0);

    leftSlot_ = designPoint(85, 408);
    centreSlot_ = designPoint(514, 408);
    rightSlot_ = designPoint(879, 408);
    farRightSlot_ = designPoint(1400, 408);

    previousButton_ = Sprite::create("previous_button.png");
    previousButton_->setPosition(designPoint(370, 150));
    previousButton_->setScale(fm() * 1.2f);
    previousButton_->setOpacity(kDimmed);
    previousButton_->setAnchorPoint(Vec2(0.5f, 1));
    addChild(previousButton_, 0);
    previousButton_->runAction(rockForever());

    nextButton_ = Sprite::create("next_button.png");
    nextButton_->setPosition(designPoint(657, 150));
    nextButton_->setScale(fm() * 1.2f);
    nextButton_->setOpacity(kUsable);
    nextButton_->setAnchorPoint(Vec2(0.5f, 1));
    addChild(nextButton_, 0);
    nextButton_->runAction(rockForever());

    // All start with the disabled, 0.8-size neighbour look. The tag gives select_level its level:
    // i = 2 loads Level_3.png and gets tag 3.
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string picture = "Level_" + std::to_string(i + 1) + ".png";
        levelItems_[i] =
            MenuItemImage::create(picture, picture, [this](MenuItem* item) { select_level(item); });
        levelItems_[i]->setTag(i + 1);
        levelItems_[i]->setScaleX(0.8f * fx());
        levelItems_[i]->setScaleY(0.8f * fy());
        levelMenus_[i] = Menu::createWithItem(levelItems_[i]);
        addChild(levelMenus_[i], 0);
        levelMenus_[i]->setEnabled(false);
    }
    arrangeForManageLevel();
    addArrowsAndButtons();

    schedule("ScaleMyView", [this](float) { ScaleMyView(); });
    ScaleMyView_Init();
    scheduleOnce(
        "entrySound", [this](float) { entrySound(); }, 2.0f);
    return true;
}

// Needs the arrows and menus built. With manage_level 3, carouselIndex_ becomes 2, levels 1 and 2
// share the left slot, 3 is centred and enabled, 4 stands right. A value outside 1 to 4 moves
// nothing and enables no menu. The fifth menu is not placed here; turnNext slides it in when level
// 4 becomes centred.
void LevelScreen::arrangeForManageLevel() {
    auto place = [this](int level, Vec2 slot) { levelMenus_[level - 1]->setPosition(slot); };
    auto centre = [this](int level) {
        Menu* menu = levelMenus_[level - 1];
        menu->setPosition(centreSlot_);
        menu->setZOrder(2);
        menu->setEnabled(true);
        levelItems_[level - 1]->setScaleX(fx());
        levelItems_[level - 1]->setScaleY(fy());
    };
    switch (manage_level) {
        case 1:
            carouselIndex_ = 0;
            centre(1);
            place(2, rightSlot_);
            place(3, farRightSlot_);
            place(4, farRightSlot_);
            break;
        case 2:
            carouselIndex_ = 1;
            previousButton_->setOpacity(kUsable);
            centre(2);
            place(1, leftSlot_);
            place(3, rightSlot_);
            place(4, farRightSlot_);
            break;
        case 3:
            carouselIndex_ = 2;
            previousButton_->setOpacity(kUsable);
            centre(3);
            place(1, leftSlot_);
            place(2, leftSlot_);
            place(4, rightSlot_);
            break;
        case 4:
            carouselIndex_ = 3;
            previousButton_->setOpacity(kUsable);
            nextButton_->setOpacity(kDimmed);
            centre(4);
            place(1, leftSlot_);
            place(2, leftSlot_);
            place(3, leftSlot_);
            break;
        default:
            break;
    }
}

void LevelScreen::addArrowsAndButtons() {
    languageButton_ = Sprite::create("mulity_button.png");
    languageButton_->setPosition(Vec2(fx() * 830 + float(I5_Width), fy() * 749));
    languageButton_->setScale(fm() * 1.2f);
    languageButton_->setAnchorPoint(Vec2(0.5f, 1));
    addChild(languageButton_, 0);
    languageButton_->runAction(rockForever());

    homeButton_ = Sprite::create("home_button.png");
    homeButton_->setPosition(Vec2(fx() * 80 - float(I5_Width), fy() * 749));
    homeButton_->setScale(fm() * 1.2f);
    homeButton_->setAnchorPoint(Vec2(0.5f, 1));
    addChild(homeButton_, 0);
    homeButton_->runAction(rockForever());

    // Overrides the 1.2 factor init gave the arrows, so they must exist before this runs.
    if (bigButtons()) {
        for (Sprite* button : {homeButton_, languageButton_, previousButton_, nextButton_})
            button->setScale(fm() * 1.4f);
    }
}

bool LevelScreen::bigButtons() const {
    return isPhone();
}

float LevelScreen::buttonScale() const {
    return bigButtons() ? 1.4f : 1.2f;
}

// Size, depth and touch change at once while slide is still moving the menu. The cast relies on
// the menu's first child being its MenuItem, as createWithItem sets it up.
void LevelScreen::makeCentred(Menu* menu) {
    menu->setZOrder(2);
    menu->setOpacity(255);
    menu->setEnabled(true);
    MenuItem* item = static_cast<MenuItem*>(menu->children().front());
    item->setScaleX(fx());
    item->setScaleY(fy());
}

void LevelScreen::makeNeighbour(Menu* menu) {
    menu->setZOrder(0);
    menu->setOpacity(250);
    menu->setEnabled(false);
    MenuItem* item = static_cast<MenuItem*>(menu->children().front());
    item->setScaleX(0.8f * fx());
    item->setScaleY(0.8f * fy());
}

void LevelScreen::slide(Menu* menu, Vec2 slot) {
    menu->runAction(MoveTo::create(0.5f, slot));
}

// Usable arrows run their rocking only: a pop still running blocks them.
bool LevelScreen::arrowUsable(Sprite* arrow) const {
    return arrow->opacity() == kUsable && arrow->numberOfRunningActions() == 1;
}

// From index 1, level 2 goes left, level 3 to the centre and level 4 to the right. The index must
// be at most 2 on entry, which holds because the arrow is dimmed at 3. The highest lookup is then
// 3 + 1 = 4, the last menu.
void LevelScreen::turnNext() {
    playClick();
    nextButton_->runAction(pop(1.0f, buttonScale(), 0.3f));
    previousButton_->setOpacity(kUsable);
    Menu* old = levelMenus_[carouselIndex_];
    carouselIndex_ += 1;
    slide(old, leftSlot_);
    makeNeighbour(old);
    Menu* centred = levelMenus_[carouselIndex_];
    slide(centred, centreSlot_);
    makeCentred(centred);
    Menu* after = levelMenus_[carouselIndex_ + 1];
    slide(after, rightSlot_);
    makeNeighbour(after);
    if (carouselIndex_ == 3) nextButton_->setOpacity(kDimmed);
}

// The index drops last, so the lookups before it use the old value. From index 2, menu 1 goes to
// the centre, menu 2 to the right and menu 0 stays left. The arrow is dimmed at index 0, which
// keeps carouselIndex_ - 1 from going negative.
void LevelScreen::turnPrevious() {
    playClick();
    previousButton_->runAction(pop(1.0f, buttonScale(), 0.3f));
    nextButton_->setOpacity(kUsable);
    Menu* before = levelMenus_[carouselIndex_ - 1];
    slide(before, centreSlot_);
    makeCentred(before);
    Menu* centred = levelMenus_[carouselIndex_];
    slide(centred, rightSlot_);
    makeNeighbour(centred);
    if (carouselIndex_ >= 2) {
        Menu* twoBefore = levelMenus_[carouselIndex_ - 2];
        slide(twoBefore, leftSlot_);
        makeNeighbour(twoBefore);
    }
    carouselIndex_ -= 1;
    if (carouselIndex_ == 0) previousButton_->setOpacity(kDimmed);
}

// Uses the first touch, converted to layer coordinates to match the buttons' boxes. The arrows
// share one if/else chain, so a tap turns the carousel at most one step.
void LevelScreen::touchesBegan(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());

    if (arrowUsable(nextButton_) && nextButton_->boundingBox().containsPoint(touchPoint_))
        turnNext();
    else if (arrowUsable(previousButton_) &&
             previousButton_->boundingBox().containsPoint(touchPoint_))
        turnPrevious();

    if (languageButton_->boundingBox().containsPoint(touchPoint_)) {
        languageButton_->runAction(pop(1.3f, buttonScale(), 0.1f));
        playClick();
        language = LanguageSelection::create();
        addChild(language, 1000);
        isOpenMultiLanguage = true;
    }
    if (homeButton_->boundingBox().containsPoint(touchPoint_)) {
        playClick();
        // Another tap during the 0.5 s transition would ask for a second scene change.
        setTouchEnabled(false);
        homeButton_->runAction(pop(1.3f, 1.2f, 0.1f));
        resetLook();
        replaceSceneWithIris(MainScreen::scene(), 0.5f);
    }
}

void LevelScreen::touchesMoved(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

void LevelScreen::touchesEnded(const TouchSet& touches) {
    touchPoint_ = convertTouchToNodeSpace(*touches.front());
}

// The back key goes off first so it cannot ask for MainScreen during the transition. Tags 1 to 4
// start an activity; others fall through to the last line, where level - 1 still indexes
// levelMenus_, so tags must stay within 1 to 5.
void LevelScreen::select_level(MenuItem* item) {
    setKeypadEnabled(false);
    const int level = item->tag();
    if (level >= 1 && level <= 4) {
        Pratrticle->ResetParticle(false, designPoint(512, 384), 0.1f);
        playClick();
        const float rock = (level == 1 || level == 3) ? 10.0f : -10.0f;
        item->runAction(
            Sequence::create({RotateTo::create(0.2f, rock), RotateTo::create(0.2f, 0)}));
        // Kept so that a LevelScreen opened from the activity centres this level. Entering
        // activity 1 also resets the look, as SettingPanel::Prev does.
        manage_level = level;
        if (level == 1) resetLook();
        replaceSceneWithIris(activityScene(level), 0.5f);
    }
    levelMenus_[level - 1]->setEnabled(false);
}

// An open popup takes the key first; the cleared flag lets the next press reach MainScreen, whose
// init puts manage_level back to 1.
void LevelScreen::keyBackClicked() {
    if (isOpenMultiLanguage) {
        demoClass::ORRPromotion_ShowMoreButton();
        isOpenMultiLanguage = false;
        removeChild(language);
        engine::log(kLogTag, "Back Key Click in tag");
    } else {
        replaceSceneWithIris(MainScreen::scene(), 0.5f);
    }
}
