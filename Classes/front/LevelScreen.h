// The level carousel: the centred level starts its activity, arrows turn it.
#pragma once

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

// Shows the level pictures in a row of slots and tracks which one is centred; touches turn the
// row, and the centred picture's menu calls select_level to start its activity.
class LevelScreen : public engine::Layer {
public:
    static constexpr int kLevelCount = 5;  // the fifth is never playable

    static engine::Scene* scene() { return sceneWith<LevelScreen>(); }
    static LevelScreen* create();
    bool init() override;

    void select_level(engine::MenuItem* item);
    // Run by a timer 2 s after init, which does not enable the back key itself.
    void entrySound() { setKeypadEnabled(true); }
    void ScaleMyView() { ::ScaleMyView(this); }
    void ScaleMyView_Init() { ::ScaleMyView_Init(this); }

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    const char* className() const override { return "LevelScreen"; }

    int carouselIndex() const { return carouselIndex_; }
    // Takes a level from 1 to kLevelCount, without a range check.
    engine::Menu* levelMenu(int level) const { return levelMenus_[level - 1]; }

private:
    void addArrowsAndButtons();
    void arrangeForManageLevel();
    void turnNext();
    void turnPrevious();
    void makeCentred(engine::Menu* menu);
    void makeNeighbour(engine::Menu* menu);
    void slide(engine::Menu* menu, engine::Vec2 slot);
    bool arrowUsable(engine::Sprite* arrow) const;
    bool bigButtons() const;
    float buttonScale() const;

    // Zero-based and kept within 0 to 3, since the next arrow is dimmed at 3.
    int carouselIndex_ = 0;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* languageButton_ = nullptr;
    engine::Sprite* homeButton_ = nullptr;
    engine::Sprite* previousButton_ = nullptr;
    engine::Sprite* nextButton_ = nullptr;
    engine::Vec2 leftSlot_, centreSlot_, rightSlot_, farRightSlot_;
    // Each item sits in the menu of the same index: the item carries scale and tag, the menu
    // position, depth and the enabled state.
    engine::MenuItemImage* levelItems_[kLevelCount] = {};
    engine::Menu* levelMenus_[kLevelCount] = {};
    engine::Vec2 touchPoint_;
};
