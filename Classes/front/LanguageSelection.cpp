/*
 * Shows a popup with eleven language flags, a close button and a background that catches the
 * remaining touches. init builds everything with one shared callback, onEnter stretches the
 * background over the visible area, and Button_TouchMethod sorts the taps by tag. Closing only
 * moves the popup far away, while a flag also saves the language and replaces the scene with a new
 * main screen. Shared globals record whether a popup is open, and onExit tidies them.
 */
#include "front/LanguageSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings.h"
#include "front/MainScreen.h"
#include "shell/GameState.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

// The index is also the flag's tag, its picture number and the language ID that gets saved, so
// reordering these places moves flags without changing their meaning.
const Vec2 kFlagPositions[11] = {{269, 594}, {440, 594}, {605, 594}, {765, 594},
                                 {269, 393}, {440, 393}, {605, 393}, {765, 393},
                                 {269, 201}, {440, 201}, {605, 201}};

}  // namespace

LanguageSelection* LanguageSelection::create() {
    return engine::autoreleased(new LanguageSelection(), &LanguageSelection::init);
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    demoClass::ORRPromotion_HideMoreButton();
    setTouchEnabled(true);
    windowSize_ = Director::instance().winSize();
    factorX_ = windowSize_.width / 1024;
    factorY_ = windowSize_.height / 768;
    I5_Height = 0;

    auto callback = [this](MenuItem* item) { Button_TouchMethod(item); };

    // The background claims every touch the buttons above it leave.
    background_ = MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", callback);
    background_->setTag(kBackgroundTag);
    background_->setScaleX(factorX_);
    background_->setScaleY(factorY_);
    box_ = Sprite::create("PopUp_Box.png");
    // As a child of the background the box is placed in the picture's own coordinates, and it
    // inherits the background's scale.
    box_->setPosition(background_->contentSize().width / 2, background_->contentSize().height / 2);
    box_->setRotation(90);
    background_->addChild(box_);
    backgroundMenu_ =
        addButtonMenu(background_, Vec2(windowSize_.width / 2, windowSize_.height / 2));

    closeButton_ = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", callback);
    closeButton_->setTag(kCloseTag);
    closeButton_->setScale((factorX_ + factorY_) / 2);
    // The close button sits in the same design coordinates as the flags, slightly further left on
    // the wide screen.
    addButtonMenu(closeButton_, Vec2(factorX_ * (isIphone5 ? 860 : 880), factorY_ * 691));

    for (int i = 0; i < 11; ++i) {
        const std::string picture = "Language_" + std::to_string(i) + ".png";
        flags_[i] = MenuItemImage::create(picture, picture, callback);
        flags_[i]->setTag(i);
        flags_[i]->setScale(0.6f * (factorX_ + factorY_) / 2);
        addButtonMenu(flags_[i],
                      Vec2(factorX_ * kFlagPositions[i].x, factorY_ * kFlagPositions[i].y));
    }
    return true;
}

Menu* LanguageSelection::addButtonMenu(MenuItem* item, Vec2 position) {
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(position);
    addChild(menu);
    return menu;
}

void LanguageSelection::onEnter() {
    Layer::onEnter();
    coverVisibleArea();
}

void LanguageSelection::onExit() {
    Layer::onExit();
    // Each pointer is cleared only if it still points here, so a popup that took over meanwhile
    // isn't forgotten.
    if (Multi == this) Multi = nullptr;
    if (language == this) language = nullptr;
    // A popup already closed by a button has open_ false and leaves the shared flag to whoever set
    // it since.
    if (open_) isOpenMultiLanguage = false;
}

// The visible area may reach past the window on both sides, and the opener may sit shifted:
// the background stays centred and stretches until it reaches every visible edge, while the
// box on it keeps its size.
void LanguageSelection::coverVisibleArea() {
    const Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 a = convertToNodeSpace(origin);
    const Vec2 b = convertToNodeSpace(origin + Vec2(visible.width, visible.height));
    const Vec2 centre = backgroundMenu_->position();
    // The larger distance to either side counts, since the background stays centred. With the
    // centre at 512 and visible edges at -88 and 1112 it is 600, so a picture 1024 wide needs a
    // scale of about 1.17.
    const float halfWidth = std::max(std::fabs(a.x - centre.x), std::fabs(b.x - centre.x));
    const float halfHeight = std::max(std::fabs(a.y - centre.y), std::fabs(b.y - centre.y));
    const Size picture = background_->contentSize();
    const float scaleX = std::max(factorX_, 2 * halfWidth / picture.width);
    const float scaleY = std::max(factorY_, 2 * halfHeight / picture.height);
    background_->setScaleX(scaleX);
    background_->setScaleY(scaleY);
    // The box lies turned a quarter: its own x runs along the background's y.
    box_->setScaleX(factorY_ / scaleY);
    // Cancels the stretch the box inherits: with factorX_ at 1 and scaleX at 1.17 the box gets
    // about 0.85, and the two multiply back to 1.
    box_->setScaleY(factorX_ / scaleX);
}

void LanguageSelection::moveOutOfSight() {
    // The popup remains a child of its parent; it is only out of view and out of reach of touches.
    setPosition(564654592, 56456456);
}

void LanguageSelection::Button_TouchMethod(MenuItem* item) {
    const int tag = item->tag();
    if (tag == kCloseTag) {
        demoClass::ORRPromotion_ShowMoreButton();
        Audio::instance().playEffect("Other button.mp3");
        if (isMainScreen) demoClass::ORRPromotion_ShowHomeScreenPopup(true);
        isOpenMultiLanguage = false;
        open_ = false;
        moveOutOfSight();
    } else if (tag >= 0 && tag <= 10) {
        Audio::instance().playEffect("Other button.mp3");
        // Set before the new main screen is created below, so the language is already in place by
        // then.
        LanguageID = tag;
        Settings& settings = Settings::instance();
        settings.setBool("IsLocalAppLanguage", true);
        settings.flush();
        settings.setInt("MyMultiLanguageID", tag);
        settings.flush();
        moveOutOfSight();
        demoClass::ORRPromotion_ShowMoreButton();
        if (isMainScreen) demoClass::ORRPromotion_ShowHomeScreenPopup(true);
        isOpenMultiLanguage = false;
        // Cleared before the scene is replaced, so onExit leaves isOpenMultiLanguage alone.
        open_ = false;
        demoClass::My_LanguageCodeIs(LanguageID);
        Director::instance().replaceScene(MainScreen::scene());
    }
}
