// The scene change every level uses: a ring closes on the old scene and opens on the new.
#pragma once

#include "engine/scene.h"
#include "engine/sprite.h"

class IrisTransition : public engine::TransitionScene {
public:
    static constexpr float kRingOpenScale = 17.0f;

    static IrisTransition* create(float duration, engine::Scene* incoming);
    void onEnter() override;
    const char* className() const override { return "IrisTransition"; }

private:
    IrisTransition() = default;
    engine::Sprite* ring_ = nullptr;
};

// Replaces the running scene through the iris transition.
void replaceSceneWithIris(engine::Scene* incoming, float duration);
