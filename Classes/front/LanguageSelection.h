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

private:
    engine::Menu* addButtonMenu(engine::MenuItem* item, engine::Vec2 position);
    void moveOutOfSight();

    engine::Size windowSize_;
    float factorX_ = 1, factorY_ = 1;
    engine::MenuItemImage* background_ = nullptr;
    engine::Sprite* box_ = nullptr;
    engine::MenuItemImage* closeButton_ = nullptr;
    engine::MenuItemImage* flags_[11] = {};
};
