// Level 2, the makeup: the child picks a kind of makeup and a colour, rubs it onto the girl's
// face with the tool, and puts stickers on her cheeks. The colours go into the look globals,
// the stickers into picture files, and the dress-up scene shows both.
#pragma once

#include <array>
#include <cstdint>

#include "engine/progress_timer.h"
#include "engine/render_target.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/ActivityLayer.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

// Arrays keep index 0 unused: tools, items, sides and check points are counted from 1, as the
// picture names count them.
class P2_MakeUp : public ActivityLayer {
public:
    // Tools: 1 eye shadow, 2 lashes, 3 brows, 4 blusher, 5 lips, 6 eye shadow (second page of
    // tab 1), 7 stickers (second page of tab 4)
    static constexpr int kToolCount = 7;
    static constexpr int kTabCount = 5;
    static constexpr int kColourItems = 8;
    static constexpr int kStickerItems = 15;
    static constexpr int kCheckPoints = 110;
    using ToolFlags = std::array<bool, kToolCount + 1>;

    // Life: scene() is a new scene holding a new makeup layer
    static engine::Scene* scene() { return sceneWith<P2_MakeUp>(); }
    static P2_MakeUp* create();
    bool init() override;

    // Timers
    void entrySound() { setKeypadEnabled(true); }  // back key on, 2 s after entering
    void touchEnable();                            // ends a touch pause
    void sound_finish();                           // the sparkle sound may play again
    void setTextureBtn();                          // the page buttons show which page is on show
    void setlip_stick_color();                     // the lipstick tool takes the chosen colour
    void ScaleMyView() { ::ScaleMyView(this); }
    void ScaleMyView_Init() { ::ScaleMyView_Init(this); }

    // Leaving: the stickers are saved for the next visit and the dress-up
    void DoMasking() override;  // skipped while the stickers of an earlier visit show
    void keyBackClicked() override;

    // Painting
    void reset();             // the cover shows the face as it is; the new colour waits under it
    void Set_Dummy_images();  // places and arms the check points of the current tool
    void DoEyeRotation();     // the eyes look toward the finger
    void StopEyeRotation();   // and back to rest

    // Touches
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // Rules
    static bool allDone(const ToolFlags& done);             // 6 stands in for 2, 7 for 5
    static const char* voiceLine(int tool, uint32_t pick);  // compliment for a random pick 0..6

    const char* className() const override { return "P2_MakeUp"; }

    // State
    int currentTool = 0;    // 0 until a tab is touched
    int currentColour = 0;  // the chosen item of the current tool, 0 = none
    int itemCount = kColourItems;
    int penal1State = 2, penal2State = 1;  // 2 marks the page on show
    int stickerCount = 0;                  // placed stickers, also their tags
    ToolFlags toolDone{};
    bool paintArmed = false;   // the tool is in the hand: moves paint
    bool panelLocked = false;  // a paint run is going on: the panel ignores touches
    bool sparkleReady = true;
    std::array<int, kToolCount + 1> checkCount{};
    int leftHits = 0, rightHits = 0;
    float progressValue = 0;      // percent
    engine::Vec2 touchPoint;      // scene layer
    engine::Vec2 touchInFace;     // faceLayer
    engine::Vec2 touchInPopup;    // popupPanel
    engine::Vec2 prevPaintPoint;  // GL at the start of a touch, then scene layer
    engine::Vec2 paintPoint;      // scene layer
    std::array<engine::Vec2, kColourItems + 1> itemSlot{};

    // Nodes (owned by the tree)
    engine::Sprite* sideMaskLeft = nullptr;  // wide phones only
    engine::Sprite* sideMaskRight = nullptr;
    engine::Sprite* characterSprite = nullptr;
    engine::Sprite* blushShapeSprite = nullptr;  // invisible: its alpha clips restored stickers
    engine::Sprite* faceMaskSprite = nullptr;
    engine::Sprite* faceLayer = nullptr;
    engine::Sprite* blushLayer = nullptr;    // blusher and stickers, under the face mask
    engine::Sprite* maskedSprite = nullptr;  // stickers of an earlier visit, if any
    engine::Sprite* eyeLayer = nullptr;
    engine::Sprite* hintLayer = nullptr;
    engine::Sprite* eyeWhite1 = nullptr;
    engine::Sprite* eyeWhite2 = nullptr;
    engine::Sprite* eyeBall1 = nullptr;
    engine::Sprite* eyeBall2 = nullptr;
    engine::Sprite* hairSprite = nullptr;
    std::array<engine::Sprite*, 7> featureSprite{};            // tools 1..6
    std::array<std::array<engine::Sprite*, 3>, 7> sideHint{};  // [tool 1..6][side 1..2]
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelSprite = nullptr;
    std::array<engine::Sprite*, kTabCount + 1> tabSprite{};
    engine::Sprite* popupPanel = nullptr;
    std::array<std::array<engine::Sprite*, kStickerItems + 1>, kToolCount + 1> panelObject{};
    engine::Sprite* replayButton = nullptr;
    engine::Sprite* penal1Button = nullptr;
    engine::Sprite* penal2Button = nullptr;
    engine::Sprite* eraserBrush = nullptr;   // stamps holes into the cover
    engine::Sprite* checkerBrush = nullptr;  // hidden; its box finds the check points
    engine::RenderTarget* coverTexture = nullptr;
    engine::Sprite* whiteEraser1 = nullptr;
    engine::Sprite* whiteEraser2 = nullptr;
    std::array<engine::Sprite*, kToolCount + 1> toolSprite{};
    std::array<engine::Sprite*, kCheckPoints + 1> checkPoint{};  // armed at scale 0.25, hit at 0

private:
    // Building, in the order of the layout
    void addSideMasks();
    void addCharacter();
    void restoreStickers();
    void addEyes();
    void addFeatures();
    void addSideHints();
    void addProgressBar();
    void addPanel();
    void addPopup();
    void addBrushesAndCover();
    void addTools();
    void addCheckPoints();

    // Choosing (touch-began)
    void tabStep(int k);
    void colourStep(int j);
    void page1Step();
    void page2Step();
    void buttonTail();
    void replayStep();
    void stickerStep();

    // Rubbing
    void pickUpStep();
    void paint(float distance);
    void countSides();
    void testCheckPoints();
    void completionStep();

    // Shared moves
    void touchPause();            // touches off for 1 s
    void sendToolAway(int tool);  // off the right edge
    void setPlainFeature(bool forReplay);
    void swapPages(int shownTool, int shownCount, int shrunkTool, int shrunkCount);
    void removeStickers();
    void startFinishPulse();               // the next arrow, once
    engine::Sprite* selectedItem() const;  // the chosen item of the current tool, if it has one
    int pageTool() const;
};
