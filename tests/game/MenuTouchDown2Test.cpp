/*
 * Drives a menu that runs an item's callback as the finger lands, not as it lifts, and checks how
 * it shares touches with the layer that holds it. The fixture nests the menu in a touch-enabled
 * layer, and the item callbacks and that layer append to one list, so a test reads from it both
 * what ran and in which order. A touch sent to the harness is followed by a tick before its effect
 * is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/layer.h"
#include "engine/texture.h"
#include "shell/MenuTouchDown2.h"

namespace {

// A scene layer that notes when its own touch-began handler runs.
class RecordingLayer : public engine::Layer {
public:
    // The layer only borrows the list, so the list has to outlive every touch the layer can
    // receive.
    static RecordingLayer* create(std::vector<std::string>* events) {
        auto* layer = new RecordingLayer();
        layer->events_ = events;
        layer->init();
        layer->setTouchEnabled(true);
        return engine::autoreleased(layer);
    }
    void touchesBegan(const engine::TouchSet&) override { events_->push_back("scene began"); }

private:
    std::vector<std::string>* events_ = nullptr;
};

engine::MenuItemImage* square(std::vector<std::string>* events, const std::string& name,
                              engine::Vec2 position) {
    engine::Texture* picture = engine::Texture::create(100, 100);
    auto* item = engine::MenuItemImage::create(
        engine::Sprite::createWithTexture(picture), engine::Sprite::createWithTexture(picture),
        [events, name](engine::MenuItem*) { events->push_back(name); });
    item->setPosition(position);
    return item;
}

class TouchDownMenu : public ::testing::Test {
protected:
    TouchDownMenu() {
        game.runScene(engine::Scene::create());
        panel = RecordingLayer::create(&events);
        game.scene()->addChild(panel);
        first = square(&events, "first", engine::Vec2(200, 400));
        second = square(&events, "second", engine::Vec2(400, 400));
        menu = MenuTouchDown2::create(first, second);
        // With the menu at the origin, item positions equal the touch coordinates used below: a
        // touch at (200, 400) lands on the first item.
        menu->setPosition(0, 0);
        panel->addChild(menu);
        game.tick();
    }
    GameHarness game;
    std::vector<std::string> events;
    RecordingLayer* panel;
    engine::MenuItemImage* first;
    engine::MenuItemImage* second;
    MenuTouchDown2* menu;
};

// The menu acts first yet does not swallow the touch, hence the order "first", "scene began".
// Lifting the finger adds no third entry.
TEST_F(TouchDownMenu, FiresOnTouchDownOnceAndLetsTheSceneHaveTheTouchAfterwards) {
    game.touchDown({200, 400});
    game.tick();
    EXPECT_EQ(events, (std::vector<std::string>{"first", "scene began"}));
    game.touchUp({200, 400});
    game.tick();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(menu->state(), engine::MenuState::Waiting);
}

// Selection follows the finger, but only a landing runs a callback, so "second" never enters the
// list.
TEST_F(TouchDownMenu, SlidingOntoAnotherItemSelectsItWithoutActivating) {
    game.touchDown({200, 400});
    game.tick();
    game.touchMove({400, 400});
    game.tick();
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    game.touchUp({400, 400});
    game.tick();
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"first", "scene began"}));
}

// The start point is 100 points from both items, whose pictures are 100 wide, so it touches
// neither; ending on the second item must not run it either.
TEST_F(TouchDownMenu, ATouchStartingBetweenItemsRunsNothing) {
    game.drag({300, 400}, {400, 400}, 0.2);
    EXPECT_EQ(events, std::vector<std::string>{"scene began"});
}

// Only the parent is hidden; the menu's own flag is untouched, so the menu has to heed its
// ancestors. The panel's entry proves that the touch did arrive.
TEST_F(TouchDownMenu, AHiddenParentPanelClaimsNoTouch) {
    panel->setVisible(false);
    game.tap({200, 400});
    EXPECT_EQ(events, std::vector<std::string>{"scene began"});
}

TEST_F(TouchDownMenu, AllCreateFormsHoldTheirItems) {
    EXPECT_EQ(MenuTouchDown2::create()->children().size(), 0u);
    EXPECT_EQ(MenuTouchDown2::createWithItems(square(&events, "a", {}), {square(&events, "b", {})})
                  ->children()
                  .size(),
              2u);
    EXPECT_EQ(MenuTouchDown2::createWithArray({square(&events, "c", {})})->children().size(), 1u);
}

}  // namespace
