// Image buttons and the menus that hold them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/layer.h"
#include "engine/sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void activate();  // runs the callback when enabled
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const;  // the item's box in its parent's space

    const char* className() const override { return "MenuItem"; }

protected:
    MenuItem() = default;
    bool initWithCallback(Callback cb);
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows the normal picture, the selected one while pressed, the disabled one when disabled.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback cb);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback cb);
    static MenuItemImage* create(Sprite* normal, Sprite* selected, Callback cb);

    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selected_image_; }
    Sprite* disabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    void setOpacity(uint8_t o) override;  // passes on to the pictures
    void setColor(Color3B c) override;
    const char* className() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
    bool initWithImages(Sprite* normal, Sprite* selected, Sprite* disabled, Callback cb);
    void replaceImage(Sprite*& slot, Sprite* image);
    void updateImagesVisibility();
    Sprite* normal_ = nullptr;
    Sprite* selected_image_ = nullptr;
    Sprite* disabled_ = nullptr;
};

enum class MenuState { Waiting, TrackingTouch };

// A standard menu claims touches at priority -128, swallows them and fires on release.
class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;  // at the screen centre, touch enabled

    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    MenuState state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_.get(); }
    void setOpacity(uint8_t o) override;  // passes on to the items
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    // Touch handling (virtual so a subclass can change claiming, priority and swallowing)
    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void onExit() override;
    const char* className() const override { return "Menu"; }

protected:
    Menu() = default;
    MenuItem* itemForTouch(const Touch& touch) const;  // first visible, enabled item containing it
    bool hasVisibleAncestors() const;                  // a hidden ancestor refuses the touch

    bool enabled_ = true;
    MenuState state_ = MenuState::Waiting;
    RefPtr<MenuItem> selectedItem_;  // kept alive while pressed, even if removed
};

}  // namespace engine
