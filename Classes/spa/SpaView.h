// Level 1, the spa: a girl lies in a spa and six pages of tools treat her face - three cycles
// of mask, shower and towel, cucumber slices, eyebrow hairs, pimples, eye pads, steam and dark
// spots. Every tool finished earns a flag; when all are set the level ends.
#pragma once

#include <array>
#include <initializer_list>

#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/render_target.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/ActivityLayer.h"
#include "shell/NodeFactory.h"
#include "shell/ScreenMetrics.h"

class SpaView : public ActivityLayer {
public:
    // Tool tags, as the panel items carry them, page by page
    // clang-format off
    enum Tool : int {
        kNoTool = 0,
        kBrush1 = 1, kTowel1 = 2, kShower1 = 3,
        kBrush2 = 4, kTowel2 = 5, kShower2 = 6,
        kBrush3 = 10, kTowel3 = 11, kShower3 = 12,
        kCucumber13 = 13, kCucumber18 = 18, kTowel4 = 14, kShower4 = 15,
        kEyebrowRemover = 7, kPimpleRemover = 8, kEyePadLeft = 9, kEyePadRight = 20,
        kDotRemover = 19, kSteamer = 16, kTowel6 = 17,
    };
    // clang-format on
    static constexpr int kToolTags = 21;
    static constexpr int kPages = 6;
    static constexpr int kCycles = 3;
    static constexpr int kCheckpoints = 96;
    static constexpr int kDrops = 17;
    static constexpr int kPimples = 7;
    static constexpr int kHairsPerBrow = 8;
    static constexpr int kMaskCompleteAt = 85;  // covered checkpoints
    static constexpr int kDirtFadesFrom = 95;
    enum Side { kLeft = 0, kRight = 1 };
    enum Marker { kMarkerA, kMarkerB, kMarkerC, kMarkerD };  // C and D: the eyes' burst places
    // Towel menu opacities: a towel works only above 250
    static constexpr uint8_t kTowelUsable = 255, kTowelResting = 155, kTowelUnusable = 150;
    static constexpr engine::Vec2 kParkedFar{2000000, 2000000};  // off screen
    static constexpr engine::Vec2 kShowerHome{153, 212};
    struct CycleTags {
        int brush, towel, shower;
    };
    static constexpr CycleTags kCycleTags[kCycles] = {
        {kBrush1, kTowel1, kShower1}, {kBrush2, kTowel2, kShower2}, {kBrush3, kTowel3, kShower3}};

    // One tool of the panel (several tags may share a drag sprite)
    struct PanelTool {
        engine::MenuItemImage* item = nullptr;
        engine::Menu* menu = nullptr;
        engine::Sprite* drag = nullptr;  // follows the finger while the tool is in hand
    };

    // One wash cycle: mask, shower and towel of pages 1, 2 and 3
    struct WashCycle {
        engine::Sprite* mask = nullptr;
        engine::Sprite* dirt = nullptr;
        engine::MenuItemImage* cream = nullptr;  // picks up the brush too
        bool brushed = false;                    // the brush covered a checkpoint
        bool maskVoiceGiven = false;             // one-shot guards of the finishing paths
        bool maskWashMoveGiven = false, maskWashFrameGiven = false;
        bool dirtWashMoveGiven = false, dirtWashFrameGiven = false;
    };

    // The twenty flags the level end waits for
    struct Completion {
        std::array<bool, kCycles> mask{}, shower{}, towel{};
        bool shower4 = false, towel4 = false, towel6 = false;
        bool pimples = false, cucumbers = false, eyePads = false, steam = false, eyebrows = false;
        bool leftSpot = false, rightSpot = false;
        bool levelOpen = false;
        bool all() const;
    };

    // Life: scene() is a new scene holding a new spa
    static engine::Scene* scene() { return sceneWith<SpaView>(); }
    static SpaView* create();
    bool init() override;

    // The panel
    void Button_Action(engine::MenuItem* item);  // the tool in hand
    void Next_Menu(engine::MenuItem* sender);
    void Prev_Menu(engine::MenuItem* sender);
    void resetTools();  // the page being left back at rest
    void settingVisible();
    void settingNonVisible();

    // The face
    void eyeOpen();      // lashes shown, blinking goes on
    void eyeClose();     // closed lids shown, blinking paused
    void reset();        // the cover snapshot painted afresh from the face
    void drawTexture();  // one eraser stamp into the cover (alpha only)

    // Timers of the entry
    void mainsound();
    void entrySound() { setKeypadEnabled(true); }  // back key on
    void layerTouchOn();
    void layerTouchOff();
    void ScaleMyView() { ::ScaleMyView(this); }
    void ScaleMyView_Init() { ::ScaleMyView_Init(this); }

    // Sounds
    void soundReset();  // the tool loop sound may start again
    void stopSound();   // the shower sound stops

    // Masks, showers and towels
    void checkShower();  // per frame while a shower works, cycles 1..3
    void checkShower2();
    void checkShower3();
    void displayDrops();  // the seventeen drops trickle on the face

    // Cucumbers and eye pads
    void showCucumberOnPannel();
    void manageEyeBlackage();
    void checkEyeBlackageComplete();

    // Steam
    void displaySteamDrops();

    // Completion
    void audioSound();                              // the compliment voiceLine names
    void tool_finish_prtcl(int ownTool = kNoTool);  // burst; lets go of ownTool only, if given
    void checkLevelEnd();

    // Input
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void touchesCancelled(const engine::TouchSet& touches) override;  // as touch-ended
    void keyBackClicked() override { backToLevelMenu(); }
    const char* className() const override { return "SpaView"; }

    // Scene state
    engine::Vec2 touchPoint;
    int heldTool = kNoTool;
    int pageIndex = 0;
    int voiceLine = 0;
    unsigned voiceEffect = 0;
    int toolSoundLock = 0;
    unsigned maskSound = 0, showerSound = 0, towelSound = 0, machineSound = 0;
    int coveredCount = 0;
    bool dropsShown = false;
    int dropsWiped = 0;
    int slicesPlaced = 0, padsPlaced = 0, pimplesRemoved = 0;
    std::array<bool, 2 * kHairsPerBrow> hairCut{};  // left brow, then right brow
    engine::Vec2 lastStrokePoint, strokePoint;
    Completion done;
    std::array<WashCycle, kCycles> cycles{};
    bool washVoice1 = false;           // cycle 1 brushed, its wash voice not yet given
    bool dirtWashFrameVoice1 = false;  // guard of the cycle-1 per-frame dirt wash voice
    bool shower4Armed = false;         // the touch began on the page-4 shower
    std::array<bool, 2> sliceBurstGiven{}, sliceLifted{};
    std::array<bool, 2> padPlaced{}, padFinished{};
    std::array<bool, 2> browStarted{};
    bool eyebrowGuard = false;
    int toolTouch = -1;            // the finger holding the tool
    bool pickedThisTouch = false;  // a tool was taken by the touch now beginning

    // Nodes (owned by the tree)
    engine::Sprite* background = nullptr;
    engine::Sprite* panel = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    std::array<engine::Layer*, kPages> pages{};
    std::array<PanelTool, kToolTags> tools{};
    engine::Menu* cucumberMenu = nullptr;
    engine::Menu* eyePadMenu = nullptr;
    engine::MenuItemImage* prevPageItem = nullptr;
    engine::MenuItemImage* nextPageItem = nullptr;
    engine::Menu* prevPageMenu = nullptr;
    engine::Menu* nextPageMenu = nullptr;
    engine::Layer* character = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* eyeWhites = nullptr;
    engine::Sprite* eyeWhitesCutOut = nullptr;
    engine::Sprite* eyeBalls = nullptr;
    std::array<engine::Sprite*, kPimples> pimples{};
    std::array<engine::Sprite*, kCheckpoints> checkpoints{};
    std::array<engine::Sprite*, 2> eyeShadows{};
    std::array<engine::Sprite*, 2> darkSpots{};
    engine::Sprite* faceArea = nullptr;
    engine::Sprite* towelSprite = nullptr;
    std::array<engine::Sprite*, kDrops> drops{};
    engine::Sprite* eyelashes = nullptr;
    std::array<engine::Sprite*, 2> closedEyes{};
    std::array<engine::Sprite*, 2 * kHairsPerBrow> browHairs{};  // left brow, then right brow
    std::array<engine::Sprite*, 4> markers{};                    // A, B, C, D
    std::array<engine::Sprite*, 2> eyeTargets{};
    std::array<engine::Sprite*, 2> cucumberTargets{};
    std::array<engine::Sprite*, 2> spareArrows{};
    std::array<engine::Sprite*, 2> eyePadArrows{};
    std::array<engine::Sprite*, 2> darkSpotArrows{};
    std::array<engine::Sprite*, kPimples> pimpleArrows{};
    std::array<engine::Sprite*, 2> eyebrowArrows{};
    engine::Sprite* eraser = nullptr;
    engine::RenderTarget* cover = nullptr;
    engine::Sprite* maskProbe = nullptr;
    engine::Sprite* dotProbe = nullptr;
    engine::Sprite* pimpleProbe = nullptr;
    engine::Sprite* towelProbe = nullptr;
    std::array<engine::Sprite*, 2> placedPads{};
    std::array<engine::Sprite*, 2> placedSlices{};
    engine::ParticleSystem* showerSpray = nullptr;
    engine::ParticleSystem* pimplePop = nullptr;
    engine::ParticleSystem* toolBurst = nullptr;
    engine::ParticleSystem* steam = nullptr;

private:
    enum class Release { TouchEnded, OffScreen };
    enum class DropStyle { Plain, Faded };  // faded: the drops fade out and in instead of hiding

    // Design points and classes
    static engine::Vec2 at(engine::Vec2 design);  // converted by the layout factors
    static bool meets(const engine::Node* a, const engine::Node* b);  // boxes intersect

    // Building, in the order of creation
    void buildBackground();
    void buildPages();
    engine::MenuItemImage* toolItem(const char* picture, int tag, engine::Vec2 design);
    engine::Menu* addToolMenu(int page, std::initializer_list<engine::MenuItemImage*> items);
    void buildPageTools();
    void buildCharacter();
    void buildFaceOverlays();
    void buildCheckpoints();
    void buildDrops();
    void buildPageButtons();
    void buildMarkers();
    void buildEyes();  // whites, balls, pimples, lashes, lids and the arrows between them
    void buildBrowHairs();
    void buildRemoverArrows();  // over the pimples and the brows
    void buildCover();          // the eraser and the cover texture
    void buildProbes();         // and the eye targets
    void buildDragSprites();    // and the placed pads and slices
    void buildParticles();

    // Pages
    void turnPage(bool forward);
    void resetWashPage();

    // Holding, moving and putting back
    bool moveAllowed(int tag) const;
    void moveHeldTool();
    engine::Node* onPanel(int tag) const;  // what leaves the panel while the tool is in hand
    void pickUpOnFirstMove(int tag);
    engine::Vec2 offsetBy(engine::Vec2 designOffset) const;  // touchPoint + converted offset
    engine::Vec2 dragOffset(int tag) const;
    void followFinger(int tag);
    void startLoopSound(const char* file, unsigned& id);  // at most every 0.5 s
    bool sliceOnEye() const;
    void eyesBySlices();            // closed while a slice lies on an eye
    void releaseAtBottom(int tag);  // the finger left the screen
    void hideAndHome(int tag, Release how);
    void putBack(int tag, Release how);
    void putBackShower(int cycle, Release how);
    void putBackPage4Shower(Release how);
    void putBackSteamer(Release how);
    void putBackDotRemover(Release how);

    // Masks, showers and towels
    engine::Menu* towelMenuOfCycle(int cycle) const;
    void openCheckpoints(float scale);
    void scheduleShowerCheck(int cycle);
    void unscheduleShowerCheck(int cycle);
    void unscheduleShowerChecks();
    void brushStep(int cycle);
    void completeMask(int cycle);
    void eraserStroke();
    void showerStep(int cycle);
    void washCheck(int cycle);
    void maskFade(int cycle, bool perFrame);
    void dirtFade(int cycle, bool perFrame);
    void maskWashEnd(int cycle, bool perFrame);
    void dirtWashEnd(int cycle, bool perFrame);
    void showerBackAfterWash(int cycle, float stopSoundDelay, bool homeAndLetGo);
    void showDrops(DropStyle style, float oddShowDelay);  // odd drops of faded ones show later
    void hideDrops(bool restoreOpacity);
    void towelStep(int tag);
    void towelCredit(int tag);

    // Cucumbers and eye pads
    void sideBurst(engine::Sprite* marker);
    void cucumberStep(int tag);
    void placeSlice(int tag, Side side);
    void page4ShowerStep();
    void liftSlice(Side side);
    void eyePadStep(int tag);
    void placePad(int tag, Side side);
    void padsBackToPanel();

    // Eyebrows, pimples, steam and spots
    void eyebrowStep();
    void cutHair(int hair, Side side);
    void pimpleStep();
    void steamerStep();
    void dotRemoverStep();
    bool workOnSpot(Side side);  // false when the probe misses the spot

    // Completion
    void speakSoon(int line, float delay = 0.01f);  // voiceLine, then audioSound once after delay
};
