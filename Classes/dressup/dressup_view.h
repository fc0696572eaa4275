// Level 4, the dress-up: the girl made up in level 2 stands between two cupboards, and the
// child dresses her from four panels (hair styles, necklaces, shoes, dresses), then finishes
// the look and shares a picture of it.
#pragma once

#include <array>
#include <vector>

#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/ActivityLayer.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

class dressup_view : public ActivityLayer {
public:
    static constexpr int kDressPictures = 5;
    struct Panel;  // what one of the four panels is made of and changes

    // Life: scene() is a new scene holding a new dress-up
    static engine::Scene* scene() { return sceneWith<dressup_view>(); }
    static dressup_view* create();
    bool init() override;
    void createPanelTools();  // the four panels slide in
    void callmasking();       // level 2's cheek stickers, when it saved them

    // Choosing
    void ClickOnPanel(engine::MenuItem* item);  // choose the touched variant, or take it off
    void randomSound();                         // a random compliment
    void StartSound();                          // the voice is free again
    void checkLevelComplete();                  // the done button pulses once every panel was used

    // Timers
    void entrySound() { setKeypadEnabled(true); }  // back key on, 2 s after entering
    void ScaleMyView() { ::ScaleMyView(this); }
    void ScaleMyView_Init() { ::ScaleMyView_Init(this); }

    // Input
    void touchesBegan(const engine::TouchSet& touches) override;  // done, previous, share, menu
    void touchesMoved(const engine::TouchSet& touches) override;  // the eyes follow the finger
    void touchesEnded(const engine::TouchSet& touches) override;  // and come back to rest
    void keyBackClicked() override { backToLevelMenu(); }

    engine::Node* doneButton() const override { return doneButton_; }  // pulses, then done
    const char* className() const override { return "dressup_view"; }

    // Game state
    engine::Vec2 touchPoint;  // last touch, in layer coordinates
    engine::Vec2 eyeHome;     // the eyeball at rest
    float eyeFollow = 0;      // how far the eyeball goes toward the finger
    int hairChanges = 0, necklaceChanges = 0, shoesChanges = 0, dressChanges = 0;
    int hairVoiced = 0, necklaceVoiced = 0, shoesVoiced = 0, dressVoiced = 0;
    int isVoiceBusy = 0;
    int isHairChosen = 0, isNecklaceChosen = 0, isShoesChosen = 0, isDressChosen = 0;
    int isDonePressed = 0;
    int isEndingShown = 0;

    // Nodes (owned by the tree)
    engine::Sprite* background = nullptr;
    engine::ParticleSystem* sparkleBackground = nullptr;
    engine::Sprite* cupboardRight = nullptr;
    engine::Sprite* cupboardLeft = nullptr;
    engine::Sprite* eyeWhite = nullptr;
    engine::Sprite* eyeBall = nullptr;
    engine::Sprite* floorShadow = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* hairSprite = nullptr;
    engine::Sprite* shoeSprite = nullptr;
    engine::Sprite* baseDress = nullptr;
    engine::Sprite* dressSprite = nullptr;
    engine::Sprite* necklaceSprite = nullptr;
    engine::Sprite* hand = nullptr;
    engine::Sprite* lipSprite = nullptr;
    engine::Sprite* eyebrowSprite = nullptr;
    engine::Sprite* eyeshadowSprite = nullptr;
    engine::Sprite* eyelashSprite = nullptr;
    engine::Sprite* blusherSprite = nullptr;
    engine::Sprite* stickerSprite = nullptr;                      // null when level 2 saved none
    std::array<engine::Sprite*, kDressPictures> dressPictures{};  // dress i at [i - 1]
    std::vector<engine::MenuItemImage*> hairButtons;              // 8, each in its own menu
    std::vector<engine::MenuItemImage*> necklaceButtons;          // 5
    std::vector<engine::MenuItemImage*> shoeButtons;              // 4
    std::vector<engine::MenuItemImage*> dressButtons;  // 5 invisible areas over the pictures
    engine::Sprite* menuButton = nullptr;
    engine::Sprite* previousButton = nullptr;
    engine::Sprite* shareButton = nullptr;

private:
    // Building
    void addFixedLayers();
    void addLookLayers();
    void addDressPictures();
    void addFinishingButtons();

    // Choosing
    void choose(const Panel& panel, int variant, engine::MenuItem* item);
    void takeOff(const Panel& panel, engine::MenuItem* item);
    void voiceTurn(const Panel& panel);
    void speak(const char* line, float seconds);  // busy until StartSound

    // Finishing
    void pressDone();
    void shareFinishedLook();
    bool saveFinishedLook();  // "Image_Save.png" without the buttons, at full height

    engine::Sprite* doneButton_ = nullptr;
};
