// The in-level settings panel: unfolding buttons, previous/next arrows, share.
#pragma once

#include "engine/layer.h"
#include "engine/menu.h"

// A forward declaration is enough because this header only uses a pointer to ActivityLayer.
class ActivityLayer;

// In the hidden-object scene this layer does not exist until startSearching creates it, so code
// there that touches the panel has to run after that.
class SettingPanel : public engine::Layer {
public:
    static SettingPanel* create();
    bool init() override;

    // Called by the activity scenes
    void SettingHide();  // the seven buttons vanish (and ignore touches)
    void SettingShow();
    void level_finish_action();  // the next arrow pulses for the life of the panel

    // Button callbacks
    void Setting();
    void Menu();
    void Sound();
    void Sound_bg();
    void Share();
    void Next();
    void Prev();
    void fun_settingTouchOn();
    void fun_settingTouchOff();

    const char* className() const override { return "SettingPanel"; }

    // Lookups for tests and scenes
    engine::MenuItemImage* settingsItem() const { return settingsItem_; }
    engine::MenuItemImage* menuItem() const { return menuItem_; }
    engine::MenuItemImage* voiceItem() const { return voiceItem_; }
    engine::MenuItemImage* musicItem() const { return musicItem_; }
    engine::MenuItemImage* shareItem() const { return shareItem_; }
    // The hidden-object scene moves the arrow through nextItem()->parent() and runs its own pulse
    // on the item after a win, so the item must stay a direct child of the menu that positions it.
    engine::MenuItemImage* nextItem() const { return nextItem_; }
    engine::MenuItemImage* previousItem() const { return previousItem_; }
    engine::Menu* shareMenu() const { return shareMenu_; }

private:
    // The two halves of one button. The fields below keep them as seven items and seven matching
    // menus.
    struct Button {
        engine::MenuItemImage* item;
        engine::Menu* menu;
    };
    // The callback is a pointer to a member of this class without arguments, so a button can only
    // be wired to a method such as Sound or Next.
    Button addButton(const char* normal, const char* selected, void (SettingPanel::*callback)(),
                     float scale, engine::Vec2 position, int zOrder);
    void open();
    void close();
    void showButtons(bool visible);
    void pop(engine::MenuItem* item);
    bool isOpenAt(engine::Menu* menu, float designX) const;
    ActivityLayer* activity() const;
    bool saveSharePicture();

    float x0_ = 0, y0_ = 0;  // home of the stacked buttons, converted
    float s_ = 1;            // button scale
    // These plain pointers start null, and so do the results of the lookups above until a button
    // is stored.
    engine::MenuItemImage* settingsItem_ = nullptr;
    engine::MenuItemImage* menuItem_ = nullptr;
    engine::MenuItemImage* voiceItem_ = nullptr;
    engine::MenuItemImage* musicItem_ = nullptr;
    engine::MenuItemImage* shareItem_ = nullptr;
    engine::MenuItemImage* nextItem_ = nullptr;
    engine::MenuItemImage* previousItem_ = nullptr;
    engine::Menu* settingsMenu_ = nullptr;
    engine::Menu* menuMenu_ = nullptr;
    engine::Menu* voiceMenu_ = nullptr;
    engine::Menu* musicMenu_ = nullptr;
    engine::Menu* shareMenu_ = nullptr;
    engine::Menu* nextMenu_ = nullptr;
    engine::Menu* previousMenu_ = nullptr;
};
