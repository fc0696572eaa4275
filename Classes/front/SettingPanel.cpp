/*
 * Runs the button panel laid over an activity. Four buttons lie stacked under the settings button;
 * Setting unfolds them into a row or folds them back, with Menu_Open_Close holding 1 for folded
 * and 2 for open. Their handlers act only once the buttons have reached their open places, which
 * isOpenAt checks. Next, Prev and Menu change the scene, using RunningView for the current
 * activity and manage_level for the target. The panel reaches its activity through parent(), so it
 * has to be a child of it.
 */
#include "front/SettingPanel.h"

#include <array>
#include <cmath>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/render_target.h"
#include "engine/texture_cache.h"
#include "front/LevelScreen.h"
#include "shell/ActivityLayer.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/IrisTransition.h"
#include "shell/LevelRouting.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

constexpr float kHomeX = 46, kHomeY = 705;
constexpr float kMenuOpenX = 137, kMusicOpenX = 224, kVoiceOpenX = 311, kShareOpenX = 400;
// Previous rests at 137, the very place where the menu button opens, so open() moves it aside to
// 485 and close() brings it back.
constexpr float kPreviousAsideX = 485, kPreviousX = 137, kNextX = 970;
// One repeat takes 1 s, half down and half up, so the count lasts about 41 years.
constexpr unsigned kFinishPulseRepeats = 1316134911;  // for the life of the panel

// One unfolding button: its open place and timings.
struct Unfold {
    float delay, move, dip1, dip2, spin;
};
constexpr Unfold kShareOpen{0.1f, 0.5f, 0.4f, 0.4f, 0.5f};
constexpr Unfold kVoiceOpen{0.3f, 0.4f, 0.3f, 0.3f, 0.4f};
constexpr Unfold kMusicOpen{0.5f, 0.3f, 0.2f, 0.2f, 0.3f};
constexpr Unfold kMenuOpen{0.7f, 0.2f, 0.1f, 0.1f, 0.2f};

// The menu travels while its item spins, so the spin does not disturb the position isOpenAt reads.
// Both jumps have no displacement and a negative height, so they dip and return; dip1 is shorter
// than the move in all four timings, which leaves the move to finish at the target.
void unfold(Menu* menu, MenuItem* item, Vec2 target, const Unfold& u) {
    menu->runAction(Sequence::create({DelayTime::create(u.delay),
                                      Spawn::create({MoveTo::create(u.move, target),
                                                     JumpBy::create(u.dip1, Vec2(0, 0), -50, 1)}),
                                      JumpBy::create(u.dip2, Vec2(0, 0), -45, 1)}));
    item->runAction(Sequence::create({DelayTime::create(u.delay), RotateBy::create(u.spin, 360)}));
}

// close() staggers the calls so that the menu button is home after 0.1 + 0.2 = 0.3 s and share
// last, after 0.7 + 0.5 = 1.2 s.
void fold(Menu* menu, MenuItem* item, Vec2 home, float delay, float duration) {
    menu->runAction(Sequence::create({DelayTime::create(delay), MoveTo::create(duration, home)}));
    item->runAction(Sequence::create({DelayTime::create(delay), RotateBy::create(duration, 360)}));
}

}  // namespace

SettingPanel* SettingPanel::create() {
    return engine::autoreleased(new SettingPanel(), &SettingPanel::init);
}

SettingPanel::Button SettingPanel::addButton(const char* normal, const char* selected,
                                             void (SettingPanel::*callback)(), float scale,
                                             Vec2 position, int zOrder) {
    MenuItemImage* item = MenuItemImage::create(
        normal, selected, [this, callback](MenuItem*) { (this->*callback)(); });
    item->setScale(scale);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(position);
    addChild(menu, zOrder);
    return {item, menu};
}

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    demoClass::ORRPromotion_HideMoreButton();
    Menu_Open_Close = 1;

    x0_ = fx() * kHomeX - float(I5_Width);
    y0_ = fy() * kHomeY;
    s_ = fm() * 1.2f;
    const Vec2 home(x0_, y0_);

    Button b = addButton("setting_button.png", "setting_button.png", &SettingPanel::Setting, s_,
                         home, 505);
    settingsItem_ = b.item;
    settingsMenu_ = b.menu;

    const bool big = isPhone();
    // Raised after the settings button is made; pop returns items to s_, so it has to be their
    // resting scale.
    if (big) s_ = fm() * 1.4f;

    b = addButton("menu_button.png", "menu_button.png", &SettingPanel::Menu, s_, home, 504);
    menuItem_ = b.item;
    menuMenu_ = b.menu;
    const char* voice = sound_flag ? "vocal_on_button.png" : "vocal_off_button.png";
    b = addButton(voice, voice, &SettingPanel::Sound, s_, home, 503);
    voiceItem_ = b.item;
    voiceMenu_ = b.menu;
    const char* music = sound_flag_bg ? "sound_on_button.png" : "sound_off_button.png";
    b = addButton(music, music, &SettingPanel::Sound_bg, s_, home, 502);
    musicItem_ = b.item;
    musicMenu_ = b.menu;
    b = addButton("share_button.png", "share_button.png", &SettingPanel::Share, s_, home, 501);
    shareItem_ = b.item;
    shareMenu_ = b.menu;
    // While stacked under the settings button they must not take its taps; open() turns their
    // touch on.
    for (engine::Menu* m : {menuMenu_, voiceMenu_, musicMenu_, shareMenu_})
        m->setTouchEnabled(false);

    b = addButton("next_button.png", "next_button.png", &SettingPanel::Next, fm() * s_,
                  Vec2(fx() * kNextX + float(I5_Width), y0_), 502);
    nextItem_ = b.item;
    nextMenu_ = b.menu;
    b = addButton("previous_button.png", "previous_button.png", &SettingPanel::Prev, fm() * s_,
                  Vec2(fx() * kPreviousX - float(I5_Width), y0_), 502);
    previousItem_ = b.item;
    previousMenu_ = b.menu;

    if (big) {
        for (MenuItemImage* item : {previousItem_, nextItem_, settingsItem_})
            item->setScale(fm() * 1.4f);
    }

    auto removeArrow = [](MenuItemImage* item) {
        item->setVisible(false);
        item->setEnabled(false);
        // SettingShow makes all items visible again, so zero width and the disabled state keep a
        // removed arrow away. This has to follow the setScale loop above, which would restore the
        // width.
        item->setScaleX(0);
    };
    if (RunningView == 1) removeArrow(previousItem_);
    if (RunningView == 4) removeArrow(nextItem_);
    return true;
}

void SettingPanel::SettingHide() {
    showButtons(false);
}

void SettingPanel::SettingShow() {
    showButtons(true);
}

// Works on the items, while saveSharePicture hides the menus, so taking a picture does not undo
// SettingHide.
void SettingPanel::showButtons(bool visible) {
    for (MenuItemImage* item :
         {shareItem_, voiceItem_, musicItem_, menuItem_, settingsItem_, previousItem_, nextItem_})
        item->setVisible(visible);
}

void SettingPanel::level_finish_action() {
    nextItem_->runAction(Repeat::create(
        Sequence::create({ScaleTo::create(0.5f, s_ - fm() * 0.1f), ScaleTo::create(0.5f, s_)}),
        kFinishPulseRepeats));
}

void SettingPanel::pop(MenuItem* item) {
    item->runAction(Sequence::create({DelayTime::create(0), ScaleTo::create(0.2f, s_ - fm() * 0.1f),
                                      ScaleTo::create(0.25f, s_)}));
}

// Open positions are reached by move actions; a hair of float error is still "there".
bool SettingPanel::isOpenAt(engine::Menu* menu, float designX) const {
    // Must use the same formula as openAt in open(). With fx() 1 and I5_Width 0, voice counts as
    // open near x 311. The dips change y alone, so they do not affect the test.
    return std::fabs(menu->position().x - (fx() * designX - float(I5_Width))) < 0.01f;
}

// Null when there is no parent or it is not an ActivityLayer; callers check before use.
ActivityLayer* SettingPanel::activity() const {
    return dynamic_cast<ActivityLayer*>(parent());
}

// Taps are ignored until the settings animation ends, 1.45 s after opening or 1.75 s after
// closing, so a fold cannot start halfway through an unfold.
void SettingPanel::Setting() {
    if (settingsItem_->numberOfRunningActions() > 0 || shareMenu_->numberOfRunningActions() > 0)
        return;
    for (engine::Menu* m : {settingsMenu_, voiceMenu_, musicMenu_, shareMenu_, menuMenu_})
        m->stopAllActions();
    menuItem_->stopAllActions();
    if (Menu_Open_Close == 1)
        open();
    else if (Menu_Open_Close == 2)
        close();
}

void SettingPanel::open() {
    Menu_Open_Close = 2;
    playClick();
    settingsItem_->runAction(Sequence::create(
        {ScaleTo::create(0.3f, -s_, s_), ScaleTo::create(0.3f, s_), ScaleTo::create(0, -s_, s_),
         DelayTime::create(0.55f), ScaleTo::create(0.3f, s_)}));
    auto openAt = [this](float x) { return Vec2(fx() * x - float(I5_Width), y0_); };
    unfold(shareMenu_, shareItem_, openAt(kShareOpenX), kShareOpen);
    unfold(voiceMenu_, voiceItem_, openAt(kVoiceOpenX), kVoiceOpen);
    unfold(musicMenu_, musicItem_, openAt(kMusicOpenX), kMusicOpen);
    unfold(menuMenu_, menuItem_, openAt(kMenuOpenX), kMenuOpen);
    previousMenu_->runAction(
        Sequence::create({MoveTo::create(0.3f, openAt(kPreviousAsideX)), DelayTime::create(0.25f),
                          JumpBy::create(0.4f, Vec2(0, 0), -45, 1)}));
    previousItem_->runAction(RotateBy::create(0.3f, 360));
    // Touch goes on before the buttons arrive; the isOpenAt tests in the handlers reject taps made
    // on the way.
    fun_settingTouchOn();
}

void SettingPanel::close() {
    playClick();
    Menu_Open_Close = 1;
    settingsItem_->runAction(Sequence::create(
        {ScaleTo::create(0.3f, -s_, s_), ScaleTo::create(0.3f, s_), DelayTime::create(0.85f),
         ScaleTo::create(0, -s_, s_), ScaleTo::create(0.3f, s_)}));
    const Vec2 home(x0_, y0_);
    fold(menuMenu_, menuItem_, home, 0.1f, 0.2f);
    fold(musicMenu_, musicItem_, home, 0.3f, 0.3f);
    fold(voiceMenu_, voiceItem_, home, 0.5f, 0.4f);
    fold(shareMenu_, shareItem_, home, 0.7f, 0.5f);
    fold(previousMenu_, previousItem_, Vec2(fx() * kPreviousX - float(I5_Width), y0_), 0.7f, 0.5f);
    // A delay of 0 means the next scheduler tick, not the end of the fold, so the buttons stop
    // taking touches while still sliding home.
    scheduleOnce(
        "fun_settingTouchOff", [this](float) { fun_settingTouchOff(); }, 0);
}

void SettingPanel::fun_settingTouchOn() {
    for (engine::Menu* m : {voiceMenu_, musicMenu_, shareMenu_, menuMenu_})
        m->setTouchEnabled(true);
}

void SettingPanel::fun_settingTouchOff() {
    for (engine::Menu* m : {voiceMenu_, musicMenu_, shareMenu_, menuMenu_})
        m->setTouchEnabled(false);
}

void SettingPanel::Sound() {
    if (!isOpenAt(voiceMenu_, kVoiceOpenX)) return;
    pop(voiceItem_);
    playClick();
    sound_flag = !sound_flag;
    Audio::instance().setEffectsVolume(sound_flag ? 1.0f : 0.0f);
    const char* picture = sound_flag ? "vocal_on_button.png" : "vocal_off_button.png";
    // Both images are replaced, or a pressed button would show the old state.
    voiceItem_->setNormalImage(Sprite::create(picture));
    voiceItem_->setSelectedImage(Sprite::create(picture));
}

void SettingPanel::Sound_bg() {
    if (!isOpenAt(musicMenu_, kMusicOpenX)) return;
    pop(musicItem_);
    playClick();
    sound_flag_bg = !sound_flag_bg;
    Audio::instance().setBackgroundMusicVolume(sound_flag_bg ? 1.0f : 0.0f);
    const char* picture = sound_flag_bg ? "sound_on_button.png" : "sound_off_button.png";
    musicItem_->setNormalImage(Sprite::create(picture));
    musicItem_->setSelectedImage(Sprite::create(picture));
}

void SettingPanel::Menu() {
    if (!isOpenAt(menuMenu_, kMenuOpenX) || !isOpenAt(voiceMenu_, kVoiceOpenX)) return;
    demoClass::ORRPromotion_HideMoreButton();
    Audio::instance().stopAllEffects();
    playClick();
    Menu_Open_Close = 1;
    pop(menuItem_);
    replaceSceneWithIris(LevelScreen::scene(), 0.5f);
    if (RunningView == 2 && activity()) activity()->DoMasking();
}

// Disabling the arrow first stops a second tap from repeating the change, and the parent's timers
// are stopped so they cannot fire during the transition. From activity 2, manage_level becomes 3;
// from 4 there is no next scene.
void SettingPanel::Next() {
    nextItem_->setEnabled(false);
    pop(nextItem_);
    if (RunningView == 2 && activity()) activity()->DoMasking();
    if (parent()) parent()->unscheduleAllSchedules();
    Audio::instance().stopAllEffects();
    playClick();
    if (RunningView >= 1 && RunningView <= 3) {
        manage_level = RunningView + 1;
        replaceSceneWithIris(activityScene(manage_level), 0.5f);
    }
}

void SettingPanel::Prev() {
    if (parent()) parent()->unscheduleAllSchedules();
    previousItem_->setEnabled(false);
    pop(previousItem_);
    Audio::instance().stopAllEffects();
    playClick();
    if (RunningView >= 2 && RunningView <= 4) {
        manage_level = RunningView - 1;
        // Going from 2 back to activity 1 starts with a fresh look.
        if (RunningView == 2) resetLook();
        replaceSceneWithIris(activityScene(manage_level), 0.5f);
    }
}

void SettingPanel::Share() {
    if (shareItem_->numberOfRunningActions() > 0) return;
    // A move by nothing serves as a 1 s lock: while it runs, the check above rejects further taps.
    shareItem_->runAction(MoveBy::create(1, Vec2(0, 0)));
    if (!isOpenAt(shareMenu_, kShareOpenX)) return;
    pop(shareItem_);
    playClick();
    if (!saveSharePicture()) {
        engine::log(kLogTag, "Image_Save.png could not be written; nothing shared");
        return;
    }
    engine::log(kLogTag, "Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

// Draws the activity without the panel at full height into "Image_Save.png".
bool SettingPanel::saveSharePicture() {
    TextureCache::instance().removeAllTextures();
    const Size window = Director::instance().winSize();
    RenderTarget* target = RenderTarget::create(int(window.width), int(window.height));
    // Leaves before anything is hidden or rescaled, so there is nothing to restore.
    if (!target || !parent()) return false;

    Node* done = RunningView == 4 && activity() ? activity()->doneButton() : nullptr;
    const std::array<engine::Menu*, 7> menus = {settingsMenu_, menuMenu_, voiceMenu_,   musicMenu_,
                                                shareMenu_,    nextMenu_, previousMenu_};
    // The panel is a child of the node being drawn, so its buttons would appear in the picture.
    for (engine::Menu* m : menus) m->setVisible(false);
    if (done) done->setVisible(false);

    Node* scene = parent();
    // Draws the activity unsqueezed. Afterwards the height scale is worked out again from
    // ScalePixels, where 90 or -90 gives 0.9.
    scene->setScaleY(1.0f);
    target->beginWithClear(Color4B{0, 0, 0, 0});
    target->visit(scene);
    target->end();
    scene->setScaleY(std::fabs(ScalePixels.load(std::memory_order_acquire)) / 100);

    for (engine::Menu* m : menus) m->setVisible(true);
    if (done) done->setVisible(true);
    return target->saveToFile("Image_Save.png");
}
