// The maker's splash picture for two seconds, then the title screen.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/NodeFactory.h"

class SplashScreen : public engine::Layer {
public:
    static engine::Scene* scene() { return sceneWith<SplashScreen>(); }
    static SplashScreen* create();
    bool init() override;

    void RunMyScene();  // the title screen, at once
    const char* className() const override { return "SplashScreen"; }

private:
    engine::Sprite* splash_ = nullptr;
};
