// The modal popup with one button per game language and a close button.
#pragma once

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "shell/NodeFactory.h"

class LanguageSelection : public engine::Layer {
public:
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kCloseTag = 1001;

    static engine::Scene* scene() { return sceneWith<LanguageSelection>(); }
    static LanguageSelection* create();
    bool init() override;

    void Button_TouchMethod(engine::MenuItem* item);
    const char* className() const override { return "LanguageSelection"; }
    void onEnter() override;  // the background grows to what the screen shows
    void onExit() override;   // gone with its scene: its opener's record of it goes too

private:
    engine::Menu* addButtonMenu(engine::MenuItem* item, engine::Vec2 position);
    void coverVisibleArea();
    void moveOutOfSight();

    engine::Size windowSize_;
    float factorX_ = 1, factorY_ = 1;
    bool open_ = true;  // until the close button or a flag
    engine::MenuItemImage* background_ = nullptr;
    engine::Menu* backgroundMenu_ = nullptr;
    engine::Sprite* box_ = nullptr;
    engine::MenuItemImage* closeButton_ = nullptr;
    engine::MenuItemImage* flags_[11] = {};
};
