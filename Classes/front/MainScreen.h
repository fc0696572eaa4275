// The title screen: the animated girl, the localized title and four controls.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/skeleton_node.h"
#include "engine/sprite.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

class MainScreen : public engine::Layer {
public:
    static engine::Scene* scene() { return sceneWith<MainScreen>(); }
    static MainScreen* create();
    bool init() override;

    // Timers
    void entrySound();      // back key on, title voice
    void ShowPopUp();       // the host's home-screen popup
    void idle_animation();  // a random gesture every 10 s
    void titlereset();      // the title may be tapped again
    void ScaleMyView() { ::ScaleMyView(this); }

    // Input
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override;
    const char* className() const override { return "MainScreen"; }

    // Title picture for a game language
    static const char* titlePicture(int languageId);

private:
    void settleLanguage();
    void addButtons();
    void addTitleAndPlay();
    void addGirl();
    bool bigButtons() const;  // small-screen and wide-screen classes

    engine::SkeletonNode* girl_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* voiceButton_ = nullptr;
    engine::Sprite* languageButton_ = nullptr;
    engine::Sprite* titlePicture_ = nullptr;
    engine::Sprite* musicButton_ = nullptr;
    engine::Sprite* playButton_ = nullptr;
    bool titleLock_ = false;
    engine::Vec2 touchPoint_;
};
