// Level 3, the hidden-object search: ten objects hide in a room, and the child has fifteen
// clicks and three hints to find them all.
#pragma once

#include <array>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/ActivityLayer.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

class P1_Hidden_Obj : public ActivityLayer {
public:
    static constexpr int kObjectCount = 10;
    static constexpr int kStarCount = 5;
    static constexpr int kHints = 3;
    static constexpr int kClicks = 15;
    struct FlyTimings;    // how a found object flies to the panel
    struct ObjectButton;  // a button over an object, and how its find plays

    // Life: scene() is a new scene holding a new search
    static engine::Scene* scene() { return sceneWith<P1_Hidden_Obj>(); }
    static P1_Hidden_Obj* create();
    bool init() override;

    // Buttons (all fire on release)
    void mainaction(engine::MenuItem* item);  // object buttons 1000/1001, popup buttons 1002/1003
    void cound_hint();                        // an unfound object wiggles; one hint spent
    void randomHint();                        // hintTarget = a random object
    void count_tap();                         // logs the clicks left
    void retry_btn();                         // the level again, through a 3 s iris

    // Timers
    void randm_star();     // every 5 s: one or two stars twinkle
    void end_popu();       // the end popup, success or failure
    void vocal();          // a random compliment
    void vocal_true();     // after a tap: the sparkle when it found something, else the miss
    void random_sound();   // the task voice line
    void particl_sound();  // "particle 1.mp3"
    void entry_sound();    // "pop up entry.mp3"
    void exit_sound();     // "pop up exit.mp3"
    void entrySound() { setKeypadEnabled(true); }  // back key on
    void ScaleMyView() { ::ScaleMyView(this); }
    void ScaleMyView_Init() { ::ScaleMyView_Init(this); }

    // Input
    void touchesBegan(const engine::TouchSet& touches) override;  // the scene tap
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void keyBackClicked() override { backToLevelMenu(); }
    const char* className() const override { return "P1_Hidden_Obj"; }

    // Game state
    engine::Vec2 touchPoint;  // last touch, in layer coordinates
    std::array<bool, kObjectCount> isFound{};
    int hintCount = kHints;     // hints left
    int tapCount = kClicks;     // clicks left
    int finishCount = 0;        // objects found so far
    int hintTarget = 0;         // the object the last hint chose
    bool isPlayBlocked = true;  // introduction or try-again popup showing
    bool isAllFound = false;    // picks the end popup's label
    bool isTapHit = false;      // the current tap found something

    // Nodes (owned by the tree)
    engine::Sprite* background = nullptr;
    engine::ParticleSystem* sparkleBackground = nullptr;
    engine::ParticleSystem* findBurst = nullptr;
    std::array<engine::Sprite*, kObjectCount> objects{};
    engine::MenuItemImage* object3Button = nullptr;
    engine::MenuItemImage* object4Button = nullptr;
    engine::Menu* object3Menu = nullptr;
    engine::Menu* object4Menu = nullptr;
    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, kObjectCount> panelItems{};
    std::array<engine::Sprite*, kObjectCount> shadows{};
    std::array<engine::Sprite*, kStarCount> stars{};
    engine::MenuItemImage* hintButton = nullptr;
    engine::Menu* hintMenu = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::MenuItemImage* clickIcon = nullptr;
    engine::Menu* clickMenu = nullptr;
    engine::Label* tapLabel = nullptr;
    engine::Sprite* popupFind = nullptr;
    engine::MenuItemImage* popupFindButton = nullptr;
    engine::Menu* popupFindMenu = nullptr;
    engine::Label* popupFindLabel = nullptr;
    engine::Sprite* popupBudget = nullptr;
    engine::MenuItemImage* popupBudgetButton = nullptr;
    engine::Menu* popupBudgetMenu = nullptr;
    engine::Label* popupBudgetLine1 = nullptr;
    engine::Label* popupBudgetLine2 = nullptr;
    std::array<engine::Sprite*, 2> arrows{};
    engine::MenuItemImage* overlay = nullptr;
    engine::Menu* overlayMenu = nullptr;
    engine::Sprite* popupEnd = nullptr;
    engine::MenuItemImage* retryButton = nullptr;
    engine::Menu* retryMenu = nullptr;
    engine::Label* greatJobLabel = nullptr;
    engine::Label* tryAgainLabel = nullptr;

private:
    // Building
    void addStars();
    void addObjects();
    void addPanel();
    void addCounters();
    void addIntroductionPopups();
    void adjustBudgetLines();
    void addArrows();
    void addEndPopup();
    void adjustForPhones();
    void adjustFontSizes();

    // Playing
    void closeFindPopup();
    void startSearching();
    void findByTap(int i);
    void findByButton(const ObjectButton& button);
    void spendClick();  // one click off, the counter bounces; the last one fails the level
    void failureSteps();
    void successSteps(bool byTap);
    void sendToPanel(int i, const FlyTimings& timings, float burstDelay);
    bool countFind();  // true on the tenth
};
