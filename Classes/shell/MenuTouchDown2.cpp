/*
 * Runs a menu whose items fire as the finger lands. touchBegan() claims the touch, selects the
 * item and activates it; the later move, end and cancel events change the highlight and bring the
 * state back to Waiting, but activate nothing. The create functions all end in createWithArray().
 */
#include "shell/MenuTouchDown2.h"

#include "engine/director.h"
#include "engine/log.h"
#include "shell/GameState.h"

MenuTouchDown2* MenuTouchDown2::create() {
    return createWithArray({});
}

MenuTouchDown2* MenuTouchDown2::createWithItems(engine::MenuItem* first,
                                                const std::vector<engine::MenuItem*>& more) {
    std::vector<engine::MenuItem*> items{first};
    items.insert(items.end(), more.begin(), more.end());
    return createWithArray(items);
}

MenuTouchDown2* MenuTouchDown2::createWithArray(const std::vector<engine::MenuItem*>& items) {
    auto* menu = engine::autoreleased(new MenuTouchDown2(), &MenuTouchDown2::init);
    if (!menu) return nullptr;
    // Null entries are skipped, so a list with gaps still gives a menu.
    for (engine::MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

void MenuTouchDown2::registerWithTouchDispatcher() {
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kPriority, false);
}

bool MenuTouchDown2::touchBegan(engine::Touch& touch) {
    // The Waiting test refuses a second finger while the first is being tracked.
    if (state_ != engine::MenuState::Waiting || !isVisible() || !enabled_) return false;
    if (!hasVisibleAncestors()) return false;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // The reference and the state are set before activate(), so a callback that removes the item
    // cannot destroy it before touchEnded() unselects it.
    selectedItem_ = engine::RefPtr<engine::MenuItem>(item);
    state_ = engine::MenuState::TrackingTouch;
    item->selected();
    item->activate();
    return true;
}

void MenuTouchDown2::touchMoved(engine::Touch& touch) {
    logIfNotTracking("moved");
    engine::MenuItem* item = itemForTouch(touch);
    // Sliding off the items stores null here, which is why touchEnded() and touchCancelled() test
    // the pointer.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = engine::RefPtr<engine::MenuItem>(item);
    if (selectedItem_) selectedItem_->selected();
}

void MenuTouchDown2::touchEnded(engine::Touch&) {
    logIfNotTracking("ended");
    if (selectedItem_) selectedItem_->unselected();
    state_ = engine::MenuState::Waiting;
}

void MenuTouchDown2::touchCancelled(engine::Touch&) {
    logIfNotTracking("cancelled");
    if (selectedItem_) selectedItem_->unselected();
    state_ = engine::MenuState::Waiting;
}

void MenuTouchDown2::logIfNotTracking(const char* event) const {
    if (state_ != engine::MenuState::TrackingTouch)
        engine::log(kLogTag, "MenuTouchDown2: touch %s while not tracking", event);
}
