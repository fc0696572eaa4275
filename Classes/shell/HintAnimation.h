// A layer showing a blinking hand over the spot the child should touch next.
#pragma once

#include "engine/layer.h"
#include "engine/sprite.h"

class HintAnimation : public engine::Layer {
public:
    static HintAnimation* create();
    bool init() override;

    void BlinkHint(engine::Vec2 position, float delay);  // appears after delay, blinks every 1.5 s
    void HideHint();                                     // hidden at once
    engine::Sprite* hand() const { return hand_; }
    const char* className() const override { return "HintAnimation"; }

private:
    engine::Sprite* hand_ = nullptr;
};
