// A menu that fires on touch-down and lets the touch go on to the scene's own handlers.
#pragma once

#include <vector>

#include "engine/menu.h"

class MenuTouchDown2 : public engine::Menu {
public:
    static constexpr int kPriority = 0;

    // Life
    static MenuTouchDown2* create();
    template <class... More>
    static MenuTouchDown2* create(engine::MenuItem* first, More*... more) {
        return createWithArray({first, more...});
    }
    static MenuTouchDown2* createWithItems(engine::MenuItem* first,
                                           const std::vector<engine::MenuItem*>& more);
    static MenuTouchDown2* createWithArray(const std::vector<engine::MenuItem*>& items);

    // Single-touch handling: claim without swallowing, activate at once
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;
    void touchCancelled(engine::Touch& touch) override;
    const char* className() const override { return "MenuTouchDown2"; }

private:
    MenuTouchDown2() = default;
    void logIfNotTracking(const char* event) const;
};
