/*
 * Shows items that can be pressed and runs the callback of the one under the finger when the touch
 * ends. A menu tracks one touch at a time: touchBegan picks an item and moves state_ from Waiting
 * to TrackingTouch, touchMoved follows the finger between items, and touchEnded or touchCancelled
 * goes back to Waiting. Picture items hold up to three sprites as children; changes of state or
 * sprite go through updateImagesVisibility, which leaves at most one of them showing.
 */
#include "engine/menu.h"

#include "engine/director.h"

namespace engine {

// Items

bool MenuItem::initWithCallback(Callback cb) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(cb);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may replace itself or drop the item; both stay alive for the call.
    RefPtr<MenuItem> keep(this);
    const Callback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    return boundingBox();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback cb) {
    return create(normal, selected, std::string(), std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    // An empty name gives a null sprite and so an unfilled slot; the overload without a disabled
    // picture relies on this.
    auto picture = [](const std::string& name) {
        return name.empty() ? nullptr : Sprite::create(name);
    };
    return autoreleased(new MenuItemImage(), &MenuItemImage::initWithImages, picture(normal),
                        picture(selected), picture(disabled), std::move(cb));
}

MenuItemImage* MenuItemImage::create(Sprite* normal, Sprite* selected, Callback cb) {
    return autoreleased(new MenuItemImage(), &MenuItemImage::initWithImages, normal, selected,
                        nullptr, std::move(cb));
}

bool MenuItemImage::initWithImages(Sprite* normal, Sprite* selected, Sprite* disabled,
                                   Callback cb) {
    if (!initWithCallback(std::move(cb))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// slot refers to one of the three sprite fields, so the assignment changes the field itself. The
// old sprite leaves the child list before the new one joins, and a null image just empties the
// slot.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* image) {
    if (slot == image) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImagesVisibility();
}

// The normal picture alone decides the content size, which itemForTouch uses as the touch area;
// the other two pictures leave it unchanged.
void MenuItemImage::setNormalImage(Sprite* s) {
    replaceImage(normal_, s);
    setContentSize(s ? s->contentSize() : Size());
}

void MenuItemImage::setSelectedImage(Sprite* s) {
    replaceImage(selected_image_, s);
}
void MenuItemImage::setDisabledImage(Sprite* s) {
    replaceImage(disabled_, s);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    // Without its own picture a state shows the normal one.
    Sprite* shown = normal_;
    // A disabled item without a disabled picture shows the normal one even while selected_ is set,
    // since the second branch asks for enabled_.
    if (!enabled_ && disabled_) {
        shown = disabled_;
    } else if (enabled_ && selected_ && selected_image_) {
        shown = selected_image_;
    }
    for (Sprite* image : {normal_, selected_image_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemImage::setOpacity(uint8_t o) {
    MenuItem::setOpacity(o);
    for (Sprite* image : {normal_, selected_image_, disabled_}) {
        if (image) image->setOpacity(o);
    }
}

void MenuItemImage::setColor(Color3B c) {
    MenuItem::setColor(c);
    for (Sprite* image : {normal_, selected_image_, disabled_}) {
        if (image) image->setColor(c);
    }
}

// Menu

Menu* Menu::create() {
    return autoreleased(new Menu(), &Menu::init);
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        // Null entries are skipped, so createWithItem with a null item gives an empty menu.
        if (item) menu->addChild(item);
    }
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

bool Menu::init() {
    if (!Layer::init()) return false;
    const Size size = Director::instance().winSize();
    setPosition(size.width / 2, size.height / 2);
    touchEnabled_ = true;
    enabled_ = true;
    state_ = MenuState::Waiting;
    return true;
}

void Menu::setOpacity(uint8_t o) {
    Layer::setOpacity(o);
    for (Node* child : children()) child->setOpacity(o);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the one gap too many, as n items have n - 1 gaps. Widths 40 and
    // 60 with padding 10 give 110, so x starts at -55 and the centres land at -35 and 25. Placing
    // by centres suits the middle anchor that initWithCallback gives items.
    float width = -padding;
    for (Node* child : children()) width += child->contentSize().width * child->scaleX() + padding;
    float x = -width / 2;
    for (Node* child : children()) {
        const float w = child->contentSize().width * child->scaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : children()) {
        height += child->contentSize().height * child->scaleY() + padding;
    }
    // The first child goes on top, as y runs up: heights 20 and 30 with padding 10 total 60, so
    // the centres land at 20 and -15.
    float y = height / 2;
    for (Node* child : children()) {
        const float h = child->contentSize().height * child->scaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, kDefaultPriority, true);
}

bool Menu::touchBegan(Touch& touch) {
    // A second touch is refused while one is being tracked.
    if (state_ != MenuState::Waiting || !visible_ || !enabled_) return false;
    if (!hasVisibleAncestors()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = RefPtr<MenuItem>(item);
    state_ = MenuState::TrackingTouch;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& touch) {
    MenuItem* item = itemForTouch(touch);
    // Off the items the selection becomes null, so lifting there activates nothing; sliding back
    // onto an item selects it again.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = RefPtr<MenuItem>(item);
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch&) {
    // State and highlight are reset before the callback runs, so it finds the menu ready for a new
    // touch. The local reference keeps the item alive even if the callback changes selectedItem_.
    state_ = MenuState::Waiting;
    if (RefPtr<MenuItem> item = selectedItem_) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch&) {
    state_ = MenuState::Waiting;
    if (selectedItem_) selectedItem_->unselected();
}

void Menu::onExit() {
    // Left in TrackingTouch, the menu would refuse every later touch in touchBegan. selectedItem_
    // is not cleared when a touch ends, so state_ is what tells whether one is in progress.
    if (state_ == MenuState::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = MenuState::Waiting;
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch& touch) const {
    const Vec2 world = touch.location();
    for (Node* child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size size = item->contentSize();
        // The point is taken into the item's own space, so a plain rectangle from the origin also
        // serves scaled or rotated items. Where items overlap, the first in child order wins.
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertToNodeSpace(world))) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::hasVisibleAncestors() const {
    for (const Node* p = parent_; p; p = p->parent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

}  // namespace engine
