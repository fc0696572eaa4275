/*
 * Runs a makeup scene: a tab picks a tool, a pop-up item picks a colour, and rubbing with the tool
 * uncovers that colour on the face. touchesBegan sends a touch to the choosing steps and then to
 * pickUpStep, where reset() copies the old face onto a cover and puts the new colour beneath it.
 * touchesMoved then rubs the cover away and counts check points until completionStep stores the
 * colour in its global. currentTool, currentColour, panelLocked and paintArmed carry the state
 * between these steps. Stickers skip the rubbing: stickerStep places them directly, and the back
 * key saves them.
 */
#include "makeup/P2_MakeUp.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "front/SettingPanel.h"
#include "makeup/MaskedSprite.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

// ---- Places (design points unless marked local) ------------------------------------------

constexpr Vec2 kToolAway{1500, 250};
constexpr Vec2 kToolRest{950, 250};
constexpr Vec2 kToolHint{970, 200};
constexpr Vec2 kPopupIn{250, 480}, kPopupOut{-250, 480};          // minus I5_Width
constexpr Vec2 kProgressIn{30, 420}, kProgressOut{-250, 420};     // minus I5_Width
// addEyes places the balls here and both eye rotation methods measure from here, so one edit moves
// all of them together.
constexpr Vec2 kEyeBall1Rest{260, 555}, kEyeBall2Rest{380, 518};  // local
constexpr Vec2 kParked{-100, -100};
constexpr float kBurstAboveFace = 150;
constexpr unsigned kPulseRepeats = 1410065407;  // for the life of the scene
constexpr int kCanvasWidth = 1024, kCanvasHeight = 768;

// ---- Tools -------------------------------------------------------------------------------

// What each tool paints, and where its finished colour is kept.
struct ToolLook {
    const char* feature;   // feature picture, numbered by colour
    int plainColour;       // number of the plain picture
    bool hiddenWhenPlain;  // shadows and blusher show only once painted
    int* global;           // the look global the finished colour goes to
    const char* praise;    // the tool's own compliment
};
// Indexed by tool number, 1 to 6. Entry 0 is empty with a null global, and tool 7, the stickers,
// has no entry, so each use either tests for that range first or takes its tool from
// kFeaturePlaces, which lists just 1 to 6.
const ToolLook kLooks[] = {
    {},
    {"Eye_Shadow_Use_Character_Object_(%d).png", 0, true, &eyeshadow, "LOVELY EYE SHADOW .mp3"},
    {"Eye_Lash__Use_Character_Object_(%d).png", 1, false, &eyelash, "LOVE THE MASCARA .mp3"},
    {"Eye_Bro__Use_Character_Object_(%d).png", 1, false, &eyebrow,
     "WOW THE EYE BROWS LOOK GOOD .mp3"},
    {"Blusher_Use_Character_Object_(%d).png", 0, true, &glow, "HEY NICE BLUSH.mp3"},
    {"Lips_Use_Character_Object_(%d).png", 1, false, &lips, "GREAT SHADE OF LIPS STICK.mp3"},
    {"Eye_Shadow_2_Use_(%d).png", 0, true, &eyeshadow2, "LOVELY EYE SHADOW .mp3"},
};

// Compliments for random picks 1..6 (pick 0 is the tool's own).
constexpr const char* kCompliments[] = {nullptr,      "VERY NICE .mp3", "VERY COOL.mp3",
                                        "SUPERB.mp3", "SO STYLISH.mp3", "SO PRETTY.mp3",
                                        "LOVELY .mp3"};
constexpr const char* kAllDoneVoice = "I AM LOOKING SO BEAUTIFUL NOW .mp3";

// ---- Layout tables -----------------------------------------------------------------------

// Feature pictures in their creation order (local positions).
struct FeaturePlace {
    int tool;
    bool onBlushLayer;  // else on the face layer
    int z;
    Vec2 position;
};
// The blusher alone goes on the blush layer. That layer also takes the stickers and is the one
// DoMasking saves, which is why the blusher has to be hidden during the saving.
constexpr FeaturePlace kFeaturePlaces[] = {
    {1, false, 6, {311, 547}}, {6, false, 6, {309, 541}}, {2, false, 6, {310, 543}},
    {3, false, 5, {324, 596}}, {4, true, 1, {274, 470}},  {5, false, 5, {293, 415}},
};

// Blinking outlines of where to rub (local positions in the hint layer).
struct SideHintPlace {
    int tool, side;
    const char* picture;
    int z;
    Vec2 position;
};
// A run ends when the outlines of both sides are gone, so the lips, one shape, still need two
// entries: a dummy at negative coordinates and the real outline. Tool 6 borrows the outline
// pictures of tool 1, and the stickers use the cheek outlines of tool 4.
constexpr SideHintPlace kSideHints[] = {
    {1, 1, "Eye_Shadow_L.png", 6, {261, 564}},     {1, 2, "Eye_Shadow_R.png", 6, {386, 521}},
    {2, 1, "Eye_L_L_Side.png", 6, {256, 553}},     {2, 2, "Eye_L_R_Side.png", 6, {379, 515}},
    {3, 1, "Eye_Rro_L_Side].png", 5, {273, 614}},  {3, 2, "Eye_Rro_R_Side].png", 5, {398, 565}},
    {4, 1, "Blusher_L_Side.png", 6, {194, 468}},   {4, 2, "Blusher_R_Side.png", 6, {373, 446}},
    {5, 1, "Lip_Hint_dummy.png", 5, {-296, -416}}, {5, 2, "Lip_Hint.png", 5, {296, 416}},
    {6, 1, "Eye_Shadow_L.png", 6, {261, 564}},     {6, 2, "Eye_Shadow_R.png", 6, {386, 521}},
};

struct TabPlace {
    const char* picture;
    Vec2 position;
};
// Tabs lead to tools 1 to 5; tools 6 and 7 are the second pages of tabs 1 and 4 and have no tab.
constexpr TabPlace kTabs[] = {
    {},
    {"1_Eye_Shadow.png", {161, 95}},
    {"2_eye_Lash.png", {346, 140}},
    {"3_Eyebro.png", {537, 143}},
    {"4_Blusher.png", {753, 115}},
    {"5_Lips.png", {931, 101}},
};

// Colour items: two columns, four rows from the top (local to the pop-up).
constexpr Vec2 kItemSlots[] = {{},         {100, 345}, {260, 345}, {100, 255}, {260, 255},
                               {100, 165}, {260, 165}, {100, 75},  {260, 75}};
// Stickers: three columns, five rows from the top left.
constexpr float kStickerColumns[] = {100, 190, 280};
constexpr float kStickerRows[] = {365, 290, 215, 140, 65};

struct ToolPlace {
    int picture;
    Vec2 anchor;
    bool shown;  // the sticker "tool" is never seen
};
// An anchor at 0.8 of the width leaves 80 of every 100 points of the tool to the left of the
// finger, the side where paint() stamps. Tool 6 reuses the picture of tool 1 with its own anchor.
constexpr ToolPlace kTools[] = {
    {},
    {1, {0.8f, 0.5f}, true},
    {2, {0.8f, 0.5f}, true},
    {3, {0.8f, 0.5f}, true},
    {4, {0.8f, 0.5f}, true},
    {5, {0.8f, 0.5f}, true},
    {1, {1, 0.5f}, true},
    {4, {1, 0.5f}, false},
};

// ---- Check points (local to the hint layer): first half the screen-left feature ------------

// eye shadow
constexpr Vec2 kCheckPointsTool1[] = {
    {300, 521}, {293, 525}, {284, 527}, {277, 529}, {277, 529}, {267, 530}, {253, 536}, {261, 530},
    {246, 537}, {237, 542}, {230, 549}, {228, 558}, {224, 567}, {222, 575}, {221, 588}, {224, 597},
    {230, 603}, {240, 603}, {250, 607}, {255, 605}, {261, 600}, {270, 596}, {277, 593}, {286, 587},
    {290, 580}, {290, 580}, {297, 572}, {297, 572}, {300, 562}, {300, 551}, {301, 543}, {301, 543},
    {301, 532}, {291, 534}, {285, 546}, {282, 563}, {269, 574}, {250, 588}, {239, 583}, {236, 571},
    {241, 559}, {254, 553}, {266, 549}, {266, 560}, {254, 567}, {266, 582}, {277, 538}, {243, 593},
    {280, 579}, {264, 588}, {354, 507}, {363, 503}, {369, 499}, {377, 496}, {386, 493}, {394, 496},
    {405, 497}, {413, 503}, {416, 509}, {418, 517}, {418, 528}, {415, 538}, {410, 543}, {401, 546},
    {394, 546}, {386, 545}, {377, 542}, {372, 536}, {366, 530}, {361, 521}, {356, 515}, {364, 510},
    {371, 519}, {380, 528}, {386, 531}, {393, 532}, {402, 528}, {410, 520}, {405, 510}, {392, 509},
    {385, 509}, {374, 508}, {383, 501}, {385, 516}, {394, 516}, {398, 539}, {407, 532}, {393, 523},
    {398, 505}, {405, 516}, {385, 535}, {392, 538}, {412, 525}, {410, 537}, {398, 518}, {381, 518},
    {382, 524}, {371, 524}, {380, 547}, {394, 551}};
// lashes
constexpr Vec2 kCheckPointsTool2[] = {
    {274, 525}, {262, 522}, {253, 533}, {245, 522}, {237, 537}, {226, 535}, {230, 555}, {215, 559},
    {230, 574}, {219, 578}, {238, 592}, {250, 576}, {259, 590}, {267, 571}, {280, 579}, {282, 563},
    {295, 566}, {290, 548}, {300, 542}, {296, 526}, {345, 507}, {354, 515}, {359, 531}, {372, 528},
    {377, 543}, {392, 541}, {389, 526}, {410, 537}, {406, 521}, {417, 520}, {407, 505}, {420, 508},
    {407, 493}, {392, 494}, {394, 487}, {383, 487}, {379, 495}, {370, 494}, {366, 499}, {354, 501}};
// brows
constexpr Vec2 kCheckPointsTool3[] = {
    {329, 594}, {323, 606}, {310, 615}, {299, 619}, {282, 624}, {269, 627}, {260, 629}, {249, 629},
    {237, 626}, {224, 621}, {220, 611}, {230, 622}, {275, 629}, {293, 626}, {317, 612}, {365, 560},
    {370, 561}, {377, 567}, {388, 571}, {395, 571}, {402, 572}, {411, 574}, {419, 568}, {425, 563},
    {427, 557}, {434, 550}, {383, 571}, {404, 577}, {421, 572}, {430, 563}};
// blusher
constexpr Vec2 kCheckPointsTool4[] = {
    {151, 542}, {163, 529}, {179, 519}, {194, 510}, {208, 502}, {222, 495}, {233, 486}, {240, 468},
    {240, 449}, {236, 436}, {227, 415}, {215, 398}, {199, 412}, {185, 428}, {169, 442}, {158, 461},
    {149, 479}, {149, 510}, {150, 524}, {169, 503}, {203, 489}, {184, 488}, {174, 473}, {179, 455},
    {193, 461}, {201, 471}, {214, 470}, {218, 454}, {208, 441}, {212, 423}, {342, 395}, {341, 410},
    {341, 421}, {345, 435}, {348, 449}, {354, 458}, {362, 470}, {371, 476}, {383, 479}, {395, 480},
    {405, 487}, {401, 476}, {399, 461}, {392, 451}, {384, 440}, {375, 433}, {364, 420}, {354, 405},
    {359, 411}, {372, 425}, {389, 469}, {377, 465}, {366, 457}, {363, 446}, {359, 436}, {355, 426},
    {370, 441}, {375, 444}, {379, 455}, {385, 458}};
// lips
constexpr Vec2 kCheckPointsTool5[] = {
    {257, 437}, {269, 430}, {282, 428}, {297, 427}, {311, 429}, {321, 425}, {331, 419}, {340, 407},
    {331, 398}, {325, 390}, {309, 387}, {294, 395}, {283, 403}, {276, 411}, {267, 420}, {280, 422},
    {289, 415}, {294, 406}, {306, 401}, {318, 398}, {324, 402}, {321, 417}, {315, 413}, {315, 413},
    {304, 414}, {332, 409}, {315, 420}, {315, 420}, {305, 391}, {304, 419}};
// eye shadow, second palette
constexpr Vec2 kCheckPointsTool6[] = {
    {302, 523}, {284, 528}, {294, 525}, {274, 527}, {266, 530}, {257, 534}, {248, 539}, {248, 539},
    {239, 543}, {233, 553}, {223, 565}, {223, 575}, {222, 583}, {229, 594}, {235, 587}, {245, 590},
    {252, 591}, {269, 585}, {277, 576}, {289, 564}, {294, 553}, {301, 537}, {290, 546}, {262, 583},
    {285, 566}, {352, 512}, {357, 523}, {366, 530}, {376, 535}, {387, 535}, {400, 534}, {407, 527},
    {414, 521}, {419, 511}, {412, 506}, {404, 500}, {395, 497}, {383, 495}, {374, 495}, {367, 500},
    {358, 505}, {362, 512}, {368, 520}, {388, 519}, {382, 525}, {392, 541}, {404, 513}, {395, 520},
    {401, 507}, {389, 491}};
// Indexed by tool. Each table has an even size, and its halves belong to the two sides: tool 2 has
// 40 points, 1 to 20 for side 1 and 21 to 40 for side 2. testCheckPoints relies on this split, so
// points must be added in pairs, one to each half.
const std::span<const Vec2> kCheckPointTable[] = {
    {},
    kCheckPointsTool1,
    kCheckPointsTool2,
    kCheckPointsTool3,
    kCheckPointsTool4,
    kCheckPointsTool5,
    kCheckPointsTool6,
};

// ---- Helpers -----------------------------------------------------------------------------

std::string numbered(const char* pattern, int a, int b = 0) {
    char name[128];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

Vec2 atLeftEdge(Vec2 design) {
    // On iPhone 5 init shifts the whole layer right by I5_Width, so taking that off again lands at
    // the screen edge and not at the layer's.
    return designPoint(design.x, design.y) - Vec2(float(I5_Width), 0);
}

void playTap() {
    Audio::instance().playEffect("tap button.mp3");
}

// The pulse of tabs and resting tools.
void pulseGently(Node* node) {
    // Stopping the pulse can leave the node at an in-between scale, which is why pickUpStep and
    // tabStep set the scale back to fm() after stopping it.
    node->runAction(pulse(0.95f, 1.05f, 0.5f, kPulseRepeats));
}

void fadeForever(Node* node) {
    node->runAction(
        RepeatForever::create(Sequence::create({FadeOut::create(1.0f), FadeIn::create(1.0f)})));
}

void moveEased(Node* node, Vec2 target, float seconds) {
    node->runAction(EaseBackOut::create(MoveTo::create(seconds, target)));
}

// Draws node alone onto a transparent canvas and saves it; one log line either way.
bool saveDrawing(Node* node, const char* fileName) {
    // The node is drawn at its own place and scale on a canvas of fixed size, so pictures saved by
    // separate calls line up with each other. DoMasking needs this for the stickers and their clip
    // shape.
    RenderTarget* canvas = RenderTarget::create(kCanvasWidth, kCanvasHeight);
    canvas->begin();
    canvas->visit(node);
    canvas->end();
    if (!canvas->saveToFile(fileName)) {
        engine::log(kLogTag, "%s could not be written; the stickers are not kept", fileName);
        return false;
    }
    engine::log(kLogTag, "%s", (Files::instance().writablePath() + fileName).c_str());
    return true;
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------

P2_MakeUp* P2_MakeUp::create() {
    return engine::autoreleased(new P2_MakeUp(), &P2_MakeUp::init);
}

bool P2_MakeUp::init() {
    if (!ActivityLayer::init()) return false;
    toolDone.fill(false);
    GoogleAnalytics::sendScreen("Moonbloom_P2_MakeUp");
    demoClass::ORRPromotion_ShowHomeScreenPopup(false);

    sparkleReady = true;
    penal1State = 2;
    penal2State = 1;
    itemCount = kColourItems;
    currentTool = 0;
    currentColour = 0;
    RunningView = 2;
    setTouchEnabled(true);

    p2_setting = SettingPanel::create();
    addChild(p2_setting, 1000);
    P2_parti = ParticleSetup::create();
    addChild(P2_parti, 1000);
    P2_hint = HintAnimation::create();
    addChild(P2_hint, 1000);

    if (isIphone5) {
        setPosition(float(I5_Width), position().y);
        addSideMasks();
    }
    // This comes first because it creates the face, blush, eye and hint layers to which addEyes,
    // addFeatures, addSideHints, addBrushesAndCover and addCheckPoints attach their sprites.
    addCharacter();
    addEyes();
    addFeatures();
    addSideHints();
    addProgressBar();
    addPanel();
    addPopup();
    addBrushesAndCover();
    addTools();
    addCheckPoints();

    Audio::instance().playEffect("TIME TO APPLY SOME MAKE UP.mp3");
    requestOnce("entrySound", &P2_MakeUp::entrySound, 2.0f);
    requestEveryFrame("ScaleMyView", &P2_MakeUp::ScaleMyView);
    ScaleMyView_Init();
    return true;
}

void P2_MakeUp::addSideMasks() {
    sideMaskLeft = addSpriteAt(this, "P2_character_mask_left.png", Vec2(-29.5f, 160), 0);
    setFullScreenScale(sideMaskLeft);
    sideMaskRight = addSpriteAt(this, "P2_character_mask_right.png", Vec2(507, 161), 0);
    setFullScreenScale(sideMaskRight);
}

void P2_MakeUp::addCharacter() {
    characterSprite = addSprite(this, "P2_character.png", {512, 385}, 0);
    blushShapeSprite = addSprite(this, "dummy_blush.png", {701, 305}, 0);
    faceMaskSprite = addSprite(this, "P2_character_mask.png", {512, 385}, 2);
    // The face, blush, eye and hint layers share one picture, place and scale, so a point in one
    // has the same coordinates in the others. On that footing touchInFace, measured in the face
    // layer, is tested against boxes in the hint layer and places the checker brush in the eye
    // layer.
    faceLayer = addSprite(this, "Character_Layer.png", {670, 200}, 2);
    blushLayer = addSprite(this, "Character_Layer.png", {670, 200}, 1);
    if (isMaskedCerated) restoreStickers();
    eyeLayer = addSprite(this, "Character_Layer.png", {670, 200}, 1);
    hintLayer = addSprite(this, "Character_Layer.png", {670, 200}, 15);
    for (Sprite* s : {characterSprite, blushShapeSprite, faceMaskSprite, faceLayer, blushLayer,
                      eyeLayer, hintLayer})
        setFullScreenScale(s);
}

// The stickers of an earlier visit, clipped to the cheeks, over the blush layer.
void P2_MakeUp::restoreStickers() {
    maskedSprite = composeSavedStickers();
    if (!maskedSprite) return;
    setFullScreenScale(maskedSprite);
    addChild(maskedSprite, 1);
    maskedSprite->setPosition(designPoint(512, 384));
}

void P2_MakeUp::addEyes() {
    eyeWhite1 = addSpriteAt(eyeLayer, "White_Part_1.png", Vec2(259, 553), 2);
    eyeWhite2 = addSpriteAt(eyeLayer, "White_Part_2.png", Vec2(380, 517), 2);
    eyeBall1 = addSpriteAt(eyeLayer, "Eye_Ball_1.png", kEyeBall1Rest, 2);
    eyeBall2 = addSpriteAt(eyeLayer, "Eye_Ball_2.png", kEyeBall2Rest, 2);
    hairSprite = addSpriteAt(faceLayer, "Hair.png", Vec2(255, 729), 5);
}

// Each feature shows the colour its global keeps from earlier visits.
void P2_MakeUp::addFeatures() {
    for (const FeaturePlace& f : kFeaturePlaces) {
        const ToolLook& look = kLooks[f.tool];
        featureSprite[f.tool] = addSpriteAt(f.onBlushLayer ? blushLayer : faceLayer,
                                            numbered(look.feature, *look.global), f.position, f.z);
    }
    // In the layout, never shown.
    addSpriteAt(faceLayer, "Blusher_Mask_Side.png", Vec2(277, 470), 6)->setVisible(false);
}

void P2_MakeUp::addSideHints() {
    for (const SideHintPlace& h : kSideHints) {
        Sprite* hint = addSpriteAt(hintLayer, h.picture, h.position, h.z);
        // Scale 0 keeps an outline out of sight and also empties its bounding box, so the sticker
        // test in touchesBegan finds the cheeks only after colourStep has scaled them up.
        hint->setScale(0);
        sideHint[h.tool][h.side] = hint;
    }
}

void P2_MakeUp::addProgressBar() {
    progressBack = addSpriteAt(this, "progress-bar-back.png", atLeftEdge(kProgressOut), 100);
    progressBack->setScale(fm());
    progressBar = ProgressTimer::create(Sprite::create("progress-bar.png"));
    progressBar->setMidpoint(Vec2(0, 0));
    progressBar->setBarChangeRate(Vec2(0, 1));
    const Size back = progressBack->contentSize();
    progressBar->setPosition(back.width / 2, back.height / 2);
    progressBack->addChild(progressBar, 4);
    progressBar->setPercentage(0);
    progressBar->setOpacity(200);
}

// The tab bar slides up into place.
void P2_MakeUp::addPanel() {
    panelLayer = Layer::create();
    addChild(panelLayer, 10);
    if (isIphone5) {
        panelSprite = addSprite(panelLayer, "spa_Panel_iphone.png", {512, 10}, 10);
    } else {
        panelSprite = addSprite(panelLayer, "Panel.png", {512, 19}, 10);
        setFullScreenScale(panelSprite);
    }
    for (int k = 1; k <= kTabCount; ++k) {
        tabSprite[k] = addSprite(panelLayer, kTabs[k].picture, kTabs[k].position, 10);
        tabSprite[k]->setScale(fm());
    }
    // In the layout, never shown.
    Sprite* spare = addSprite(panelLayer, kTabs[1].picture, kTabs[1].position, 10);
    spare->setScale(fm());
    spare->setVisible(false);

    panelLayer->setPosition(designPoint(0, -500));
    moveEased(panelLayer, designPoint(0, 0), 1.0f);
}

void P2_MakeUp::addPopup() {
    popupPanel = addSpriteAt(this, "Panel_PoP_PoP.png", atLeftEdge(kPopupOut), 10);
    popupPanel->setScale(fm());
    popupPanel->setVisible(false);

    for (int j = 1; j <= kColourItems; ++j) itemSlot[j] = kItemSlots[j];
    for (int t = 1; t <= kToolCount; ++t) {
        const int count = t == 7 ? kStickerItems : kColourItems;
        for (int j = 1; j <= count; ++j) {
            // Sticker 5 takes column (5 - 1) % 3 = 1 and row (5 - 1) / 3 = 1, counted from 0,
            // which is (190, 290).
            const Vec2 slot = t == 7 ? Vec2(kStickerColumns[(j - 1) % 3], kStickerRows[(j - 1) / 3])
                                     : itemSlot[j];
            panelObject[t][j] =
                addSpriteAt(popupPanel, numbered("Panel_Object_%d_%d.png", t, j), slot, 1);
            panelObject[t][j]->setScale(0);
        }
    }

    const Size p = popupPanel->contentSize();
    replayButton =
        addSpriteAt(popupPanel, "p2_Replay.png", Vec2(p.width / 1.02f, p.height / 1.5f), 1);
    penal1Button =
        addSpriteAt(popupPanel, "penal1_1_1.png", Vec2(p.width / 1.02f, p.height * 0.5f), 1);
    penal2Button =
        addSpriteAt(popupPanel, "penal2_1_1.png", Vec2(p.width / 1.02f, p.height / 3), 1);
    for (Sprite* b : {replayButton, penal1Button, penal2Button}) b->setScale(0);
}

// The brushes that rub, the cover they rub away, and the erasers that keep the eyes free.
void P2_MakeUp::addBrushesAndCover() {
    // Multiplies what is already drawn by one minus the brush's alpha: an opaque brush pixel
    // clears, and an alpha of 0.25 leaves 75 percent.
    const BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
    eraserBrush = addSpriteAt(this, "Eye_Ball_1.png", Vec2(100000, 100000), -1);
    eraserBrush->setScale(fm() * 0.6f);
    eraserBrush->setBlendFunc(erase);
    // Stays invisible; it marks the rubbed spot in face coordinates for testCheckPoints, while the
    // eraser brush works in this layer's coordinates on the cover.
    checkerBrush = addSpriteAt(eyeLayer, "Eye_Ball_1.png", Vec2(100000, 100000), -1);
    checkerBrush->setScale(fm() * 0.6f);
    checkerBrush->setVisible(false);

    coverTexture = RenderTarget::create(int(fx() * kCanvasWidth), int(fy() * kCanvasHeight));
    coverTexture->sprite()->setBlendFunc(BlendFunc::normal());
    coverTexture->setPosition(designPoint(512, 384));
    // The cover lies above the character layers, at z 0 to 2, and below the panel, pop-up and
    // hints, so rubbing it uncovers the face and leaves the controls alone.
    addChild(coverTexture, 9);

    // Same pictures and places as the eye whites but behind them, so on screen the whites hide
    // their effect. They matter when reset() draws the eye layer with the eyes hidden.
    whiteEraser1 = addSpriteAt(eyeLayer, "White_Part_1.png", Vec2(259, 553), -1);
    whiteEraser2 = addSpriteAt(eyeLayer, "White_Part_2.png", Vec2(380, 517), -1);
    for (Sprite* s : {whiteEraser1, whiteEraser2}) s->setBlendFunc(erase);
}

void P2_MakeUp::addTools() {
    for (int t = 1; t <= kToolCount; ++t) {
        toolSprite[t] =
            addSprite(this, numbered("P2_Use_Tool_%d.png", kTools[t].picture), kToolAway, 100);
        toolSprite[t]->setScale(kTools[t].shown ? fm() : 0);
        toolSprite[t]->setAnchorPoint(kTools[t].anchor);
    }
}

void P2_MakeUp::addCheckPoints() {
    for (int b = 1; b <= kCheckPoints; ++b) {
        // Check points stay invisible because only their boxes are compared. Their scale does the
        // bookkeeping: 0.25 means not yet rubbed and 0 means rubbed.
        checkPoint[b] = addSpriteAt(hintLayer, "close.png", kParked, 16);
        checkPoint[b]->setScale(0.25f);
        checkPoint[b]->setVisible(false);
    }
}

// ---- Timers ------------------------------------------------------------------------------

void P2_MakeUp::touchEnable() {
    setTouchEnabled(true);
}

void P2_MakeUp::sound_finish() {
    sparkleReady = true;
}

void P2_MakeUp::setTextureBtn() {
    // Runs half a second after a page change, when both buttons have shrunk to nothing, so the
    // change of picture is not seen. State 2 marks the page that is open and 1 the other.
    penal1Button->setTexture(numbered("penal1_%d_%d.png", pageTool(), penal1State));
    penal2Button->setTexture(numbered("penal2_%d_%d.png", pageTool(), penal2State));
}

void P2_MakeUp::setlip_stick_color() {
    toolSprite[5]->setTexture(numbered("p2_Lipstick_USe_%d.png", currentColour));
}

// ---- Leaving -----------------------------------------------------------------------------

// The stickers, without the blusher, and the cheek shape that clips them when restored. The flag
// promises both files, so it is set only once both are written.
void P2_MakeUp::DoMasking() {
    // A restored sprite still in view means the sticker page was not opened, since page2Step hides
    // it. The files on disk are then still current and must not be overwritten by a blush layer
    // that lacks those stickers.
    if (maskedSprite && maskedSprite->isVisible()) return;
    const bool blusherShown = featureSprite[4]->isVisible();
    // The blusher shares the layer with the stickers, but its colour lives in the glow global, so
    // it is hidden for the drawing and then put back as it was.
    featureSprite[4]->setVisible(false);
    const bool stickersSaved = saveDrawing(blushLayer, kStickerLayerFile);
    featureSprite[4]->setVisible(blusherShown);
    // The second file is skipped when the first fails, and the flag then turns false, so the next
    // visit restores nothing instead of pairing files from different visits.
    isMaskedCerated = stickersSaved && saveDrawing(blushShapeSprite, kStickerClipFile);
}

void P2_MakeUp::keyBackClicked() {
    DoMasking();
    backToLevelMenu();
}

// ---- Rules -------------------------------------------------------------------------------

bool P2_MakeUp::allDone(const ToolFlags& done) {
    return done[1] && (done[2] || done[6]) && done[3] && done[4] && (done[5] || done[7]);
}

const char* P2_MakeUp::voiceLine(int tool, uint32_t pick) {
    // Pick 0 gives tool 2 "LOVE THE MASCARA .mp3" and pick 3 gives whatever tool "SUPERB.mp3". A
    // pick of 7 or more gives null, as does pick 0 for a tool outside 1 to 6; completionStep stays
    // in range with % 7.
    if (pick == 0) return tool >= 1 && tool <= 6 ? kLooks[tool].praise : nullptr;
    return pick < std::size(kCompliments) ? kCompliments[pick] : nullptr;
}

// ---- Touch began: choosing, then picking up the tool ---------------------------------------

void P2_MakeUp::touchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    Vec2 view = touches.front()->locationInView;
    view.x += float(I5_Width / 4);
    const Vec2 gl = Director::instance().convertToGL(view);
    prevPaintPoint = gl;
    // One touch, three frames: the face for stickers and check points, the pop-up for its items
    // and buttons, and this layer for tabs and tools.
    touchInFace = faceLayer->convertToNodeSpace(gl);
    touchInPopup = popupPanel->convertToNodeSpace(gl);
    touchPoint = convertToNodeSpace(gl);

    // The panel does not react from the first pick-up of a tool until completionStep, so tool and
    // colour cannot change in the middle of a run.
    if (!panelLocked) {
        for (int k = 1; k <= kTabCount; ++k)
            if (tabSprite[k]->boundingBox().containsPoint(touchPoint)) tabStep(k);
        if (currentTool != 0) {
            // tabStep above still needs the old page's count to shrink its items, so the count is
            // renewed here, after a tab may have changed currentTool.
            itemCount = currentTool == 7 ? kStickerItems : kColourItems;
            for (int j = 1; j <= itemCount; ++j)
                if (panelObject[currentTool][j]->boundingBox().containsPoint(touchInPopup))
                    colourStep(j);
        }
        if (replayButton->boundingBox().containsPoint(touchInPopup))
            replayStep();
        else if (penal1Button->boundingBox().containsPoint(touchInPopup))
            page1Step();
        else if (penal2Button->boundingBox().containsPoint(touchInPopup))
            page2Step();
    }
    // This runs even while the panel is locked, so that a tool laid down in an unfinished run can
    // be taken up again.
    pickUpStep();
    if (currentTool == 7 && currentColour != 0 &&
        (sideHint[4][1]->boundingBox().containsPoint(touchInFace) ||
         sideHint[4][2]->boundingBox().containsPoint(touchInFace)))
        stickerStep();
}

void P2_MakeUp::tabStep(int k) {
    P2_hint->HideHint();
    for (int i = 1; i <= kTabCount; ++i) tabSprite[i]->stopAllActions();
    playTap();
    for (int side = 1; side <= 2; ++side) {
        sideHint[4][side]->setScale(0);
        sideHint[4][side]->stopAllActions();
    }
    // Must run before currentColour and currentTool change, because selectedItem() looks up the
    // old item through both.
    if (currentColour != 0) {
        if (Sprite* item = selectedItem())
            item->setTexture(numbered("Panel_Object_%d_%d.png", currentTool, currentColour));
        currentColour = 0;
    }
    if (currentTool >= 1 && currentTool <= 5) tabSprite[currentTool]->setScale(fm());
    pulseGently(tabSprite[k]);
    touchPause();

    // The old items shrink for 0.5 s while the new ones wait 0.5 s and then grow, so the pages do
    // not overlap and both are done when touches return after 1 s. Choosing the open tab again
    // shrinks and regrows the same items.
    for (int j = 1; j <= itemCount; ++j) {
        if (currentTool == 0 && !popupPanel->isVisible()) {
            popupPanel->setVisible(true);
            moveEased(popupPanel, atLeftEdge(kPopupIn), 1.0f);
        }
        if (currentTool != 0) panelObject[currentTool][j]->runAction(ScaleTo::create(0.5f, 0));
        if (j <= kColourItems)
            panelObject[k][j]->runAction(
                Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, 1)}));
    }
    if (currentTool != 0) sendToolAway(currentTool);
    currentTool = k;

    replayButton->runAction(Sequence::create({ScaleTo::create(0.5f, 0), ScaleTo::create(0.5f, 1)}));
    for (Sprite* b : {penal1Button, penal2Button})
        b->runAction(Sequence::create({DelayTime::create(0), ScaleTo::create(0.5f, 0)}));
    // Tabs 1 and 4 are the ones with a second page, tools 6 and 7; for the others the page buttons
    // stay at scale 0.
    if (k == 1 || k == 4) {
        penal1State = 2;
        penal2State = 1;
        requestOnce("setTextureBtn", &P2_MakeUp::setTextureBtn, 0.5f);
        for (Sprite* b : {penal1Button, penal2Button})
            b->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, 1)}));
    }
}

// Prepares a paint run: a fresh cover, the plain feature, the check points, the tool brought in.
void P2_MakeUp::colourStep(int j) {
    const int t = currentTool;
    P2_hint->HideHint();
    playTap();
    if (t == 7) {
        for (int side = 1; side <= 2; ++side) {
            sideHint[4][side]->setScale(1);
            sideHint[4][side]->setVisible(true);
            fadeForever(sideHint[4][side]);
        }
    }
    if (Sprite* previous = selectedItem())
        previous->setTexture(numbered("Panel_Object_%d_%d.png", t, currentColour));
    coverTexture->clear(Color4B{0, 0, 0, 0});
    // The plain feature must be in place before the pick-up, because reset() copies the face as it
    // then stands onto the cover.
    setPlainFeature(false);
    panelLocked = false;

    Sprite* item = panelObject[t][j];
    item->setTexture(numbered("Selected_Panel_Object_%d_%d.png", t, j));
    item->runAction(Sequence::create({ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1)}));
    currentColour = j;
    // Brings the check points of this tool back to scale 0.25, so a new colour has to be rubbed
    // from the start.
    Set_Dummy_images();
    touchPause();

    // Stops the tool's actions, so it must come before the new move and pulse are started. The
    // tool is gone by 0.5 s and back by 1 s, just as touchPause lets touches in again.
    sendToolAway(t);
    if (t != 7) {
        P2_hint->BlinkHint(designPoint(kToolHint.x, kToolHint.y), 1.0f);
        toolSprite[t]->runAction(
            Sequence::create({DelayTime::create(0.5f),
                              MoveTo::create(0.5f, designPoint(kToolRest.x, kToolRest.y))}));
        if (t == 5) {
            unschedule("setlip_stick_color");
            // The lipstick changes colour at 0.5 s, while it is off at the side, so the swap is
            // not seen.
            requestOnce("setlip_stick_color", &P2_MakeUp::setlip_stick_color, 0.5f);
        }
        pulseGently(toolSprite[t]);
    }
}

void P2_MakeUp::page1Step() {
    P2_hint->HideHint();
    playTap();
    for (int side = 1; side <= 2; ++side) {
        sideHint[4][side]->setScale(0);
        sideHint[4][side]->stopAllActions();
    }
    if (currentTool >= 1 && currentTool <= 6) sendToolAway(currentTool);
    touchPause();
    penal2State = 1;
    penal1State = 2;
    itemCount = kColourItems;
    if (currentTool == 7 || currentTool == 4) {
        currentTool = 4;
        swapPages(4, kColourItems, 7, kStickerItems);
    } else if (currentTool == 6 || currentTool == 1) {
        currentTool = 1;
        swapPages(1, kColourItems, 6, kColourItems);
    }
    buttonTail();
}

// The sticker page starts over: earlier stickers, restored or placed, are gone.
void P2_MakeUp::page2Step() {
    P2_hint->HideHint();
    playTap();
    touchPause();
    if (currentTool >= 1 && currentTool <= 6) sendToolAway(currentTool);
    penal1State = 1;
    penal2State = 2;
    itemCount = kColourItems;
    if (currentTool == 7 || currentTool == 4) {
        if (maskedSprite) maskedSprite->setVisible(false);
        // removeStickers goes by stickerCount, so the count may be zeroed only afterwards.
        removeStickers();
        stickerCount = 0;
        currentTool = 7;
        itemCount = kStickerItems;
        swapPages(7, kStickerItems, 4, kColourItems);
    } else if (currentTool == 6 || currentTool == 1) {
        currentTool = 6;
        swapPages(6, kColourItems, 1, kColourItems);
    }
    buttonTail();
}

void P2_MakeUp::buttonTail() {
    replayButton->runAction(Sequence::create({ScaleTo::create(0.5f, 0), ScaleTo::create(0.5f, 1)}));
    for (Sprite* b : {penal1Button, penal2Button})
        b->runAction(Sequence::create({DelayTime::create(0), ScaleTo::create(0.5f, 0)}));
    if (currentTool == 1 || currentTool == 4 || currentTool == 6 || currentTool == 7) {
        requestOnce("setTextureBtn", &P2_MakeUp::setTextureBtn, 0.5f);
        for (Sprite* b : {penal1Button, penal2Button})
            b->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.5f, 1)}));
    }
}

// Undoes the current feature (or the stickers); the run's flags and progress stay.
void P2_MakeUp::replayStep() {
    P2_hint->HideHint();
    playTap();
    replayButton->runAction(RotateBy::create(0.5f, 360));
    coverTexture->clear(Color4B{0, 0, 0, 0});
    panelLocked = false;
    if (Sprite* item = selectedItem())
        item->setTexture(numbered("Panel_Object_%d_%d.png", currentTool, currentColour));
    if (currentTool >= 1 && currentTool <= 6) {
        *kLooks[currentTool].global = kLooks[currentTool].plainColour;
        setPlainFeature(true);
    } else if (currentTool == 7) {
        if (maskedSprite) maskedSprite->setVisible(false);
        removeStickers();
    }
}

void P2_MakeUp::stickerStep() {
    toolDone[7] = true;
    playTap();
    ++stickerCount;
    // Item 1 uses picture 2, because the sticker files are numbered one higher than the items.
    Sprite* sticker = Sprite::create(numbered("Stickr_Use_ (%d).png", currentColour + 1));
    sticker->setPosition(touchInFace);
    sticker->setTag(stickerCount);
    blushLayer->addChild(sticker, 1);
    if (allDone(toolDone)) startFinishPulse();
}

// ---- Rubbing -----------------------------------------------------------------------------

void P2_MakeUp::pickUpStep() {
    if (currentTool == 0) return;
    const int t = currentTool;
    Sprite* tool = toolSprite[t];
    if (!tool->boundingBox().containsPoint(touchPoint)) return;
    P2_hint->HideHint();
    playTap();
    // Stays set when the finger lifts, so until the run ends a later drag paints from wherever it
    // begins; completionStep clears it.
    paintArmed = true;
    // Only the first pick-up of a run gets in here. Taking the tool up again must not call
    // reset(), which would build a fresh cover from a face that already wears the new colour and
    // lose the rubbed parts.
    if (!panelLocked) {
        panelLocked = true;
        moveEased(progressBack, atLeftEdge(kProgressIn), 1.0f);
        popupPanel->stopAllActions();
        popupPanel->runAction(MoveTo::create(0.5f, atLeftEdge(kPopupOut)));
        reset();
        progressValue = 0;
        progressBar->setPercentage(0);
    }
    tool->stopAllActions();
    tool->setScale(fm());
    tool->setPosition(touchPoint);
    for (int side = 1; side <= 2; ++side) sideHint[t][side]->setScale(1);
}

void P2_MakeUp::reset() {
    const int t = currentTool;
    // The cover's colour is the face exactly as the frame shows it, eyes and all. Its alpha
    // comes from the opaque character, opened by the eye-white erasers and closed again over
    // the eye holes by what the face pictures cover there (lashes, soft shadow edges), so the
    // new colour under them stays hidden until rubbed. Plain blending would thin the alpha
    // at every soft edge; the face pictures add to it instead. Stickers of an earlier visit
    // are part of the face as it is.
    constexpr ColorMask colourOnly{true, true, true, false}, alphaOnly{false, false, false, true};
    // Adds coverage as s + d * (1 - s): with d = 1 and s = 0.5 the alpha stays 0.5 + 0.5 = 1,
    // where normal blending would give 0.25 + 0.5 = 0.75.
    constexpr BlendFunc addCoverage{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    coverTexture->beginWithClear(Color4B{0, 0, 0, 0});
    // The character goes in with all four channels; it gives the cover its alpha, which the
    // colour-only drawings after it leave untouched.
    coverTexture->visit(characterSprite);
    coverTexture->setColorMask(colourOnly);
    // Same order as on screen, since later pictures lie over earlier ones.
    for (Node* n : std::initializer_list<Node*>{blushLayer, maskedSprite, eyeLayer, faceMaskSprite,
                                                faceLayer})
        coverTexture->visit(n);
    coverTexture->setColorMask(alphaOnly);
    // With the eyes hidden, the erasers in this layer cut holes into the alpha, through which the
    // live, moving eyes show during the rubbing.
    for (Sprite* eye : {eyeBall1, eyeBall2, eyeWhite1, eyeWhite2}) eye->setVisible(false);
    coverTexture->visit(eyeLayer);  // its erasers alone
    for (Sprite* eye : {eyeWhite1, eyeWhite2, eyeBall1, eyeBall2}) eye->setVisible(true);
    coverTexture->setBlendOverride(addCoverage);
    coverTexture->visit(faceMaskSprite);
    coverTexture->visit(faceLayer);
    // The override has to go before painting starts, because it would take the place of the eraser
    // brush's own blending.
    coverTexture->setBlendOverride({});
    coverTexture->setColorMask({});
    coverTexture->end();

    if (t < 1 || t > 6) return;
    for (int side = 1; side <= 2; ++side) {
        sideHint[t][side]->setScale(1);
        sideHint[t][side]->setVisible(true);
        fadeForever(sideHint[t][side]);
    }
    // Only now may the new colour go on: the cover already holds the old look, so the change stays
    // unseen until rubbing opens it. Done before the copy, the cover itself would show the new
    // colour at once.
    featureSprite[t]->setVisible(true);
    featureSprite[t]->setTexture(numbered(kLooks[t].feature, currentColour));
}

void P2_MakeUp::touchesMoved(const TouchSet& touches) {
    if (touches.empty()) return;
    const Vec2 gl = touches.front()->location();
    touchPoint = gl;
    if (touchPoint.y > 100) DoEyeRotation();
    touchInFace = faceLayer->convertToNodeSpace(gl);
    engine::log(kLogTag, "face touch %.1f, %.1f", touchInFace.x, touchInFace.y);
    paintPoint = convertToNodeSpace(gl);
    touchPoint = paintPoint;
    const float distance = prevPaintPoint.distance(paintPoint);
    if (!paintArmed) return;

    P2_hint->HideHint();
    toolSprite[currentTool]->setPosition(touchPoint);
    // paint() has to come first, as it places the checker brush that testCheckPoints compares, and
    // countSides must clear the counters before the points are counted again.
    paint(distance);
    countSides();
    testCheckPoints();
}

// One stamp per whole point of the way since the last stamping move, alpha only, at the tip.
void P2_MakeUp::paint(float distance) {
    coverTexture->begin();
    // Shorter moves are not lost: prevPaintPoint stays where it is, so the way from it can grow
    // over several moves until it passes one point.
    if (distance > 1.0f) {
        const float w = toolSprite[currentTool]->contentSize().width;
        const Vec2 from = prevPaintPoint, way = paintPoint - prevPaintPoint;
        // A way of 4.6 points gives four stamps, at about 0, 22, 43 and 65 percent of it; the end
        // point becomes the first stamp of the next stretch.
        for (int i = 0; i < int(distance); ++i) {
            const float f = float(i) / distance;
            // Set to the same spot on each pass: check points are tested at the end of the move,
            // not along it.
            checkerBrush->setPosition(touchInFace.x - w / 1.3f, touchInFace.y);
            // The stamp lies w / 1.25 left of the finger: 80 points for a tool 100 wide, the same
            // share as the 0.8 anchor of tools 1 to 5.
            eraserBrush->setPosition(from.x + way.x * f + 1.5f * float(I5_Width) - w / 1.25f,
                                     from.y + way.y * f);
            eraserBrush->setRotation(float(Random::next31() % 360));
            // With the colour channels shut, the erasing blend lowers alpha alone, and the cover
            // keeps its colour at half-rubbed edges.
            coverTexture->setColorMask({false, false, false, true});
            coverTexture->visit(eraserBrush);
            coverTexture->setColorMask({});
        }
        prevPaintPoint = paintPoint;
    }
    coverTexture->end();
}

// A side counts its hit points afresh on every move until its hint goes out.
void P2_MakeUp::countSides() {
    int* counters[] = {nullptr, &leftHits, &rightHits};
    for (int side = 1; side <= 2; ++side) {
        engine::log(kLogTag, "check[%d]=%d", side, *counters[side]);
        // testCheckPoints counts the rubbed points from scratch on each move, so a side still open
        // has to start at 0. A finished side is not cleared, so its count goes past half and the
        // test for equality does not fire twice.
        if (sideHint[currentTool][side]->isVisible()) *counters[side] = 0;
        engine::log(kLogTag, "check[%d]=%d", side, *counters[side]);
    }
}

void P2_MakeUp::testCheckPoints() {
    const int t = currentTool;
    const int n = checkCount[t];
    const int half = n / 2;
    auto sideDone = [this, t](int side) {
        sideHint[t][side]->stopAllActions();
        sideHint[t][side]->setVisible(false);
    };
    for (int b = 1; b <= n; ++b) {
        Sprite* point = checkPoint[b];
        if (checkerBrush->boundingBox().intersectsRect(point->boundingBox())) {
            // A point counts for the bar once: the lashes have 40, so each adds 2.5 percent, and a
            // second pass over it finds scale 0.
            if (point->scale() != 0) {
                progressValue += 100.0f / float(n);
                progressBar->setPercentage(progressValue);
                if (sparkleReady) {
                    sparkleReady = false;
                    Audio::instance().stopAllEffects();
                    Audio::instance().playEffect("make up sparkle.mp3");
                    requestOnce("sound_finish", &P2_MakeUp::sound_finish, 0.8f);
                }
            }
            point->setScale(0);
        }
        if (point->scale() != 0) continue;
        if (b <= half) {
            // For the lashes the left outline goes out when the count reaches 20, with every point
            // of the first half rubbed.
            if (++leftHits == half) sideDone(1);
        } else if (rightHits <= n) {
            if (++rightHits == half) sideDone(2);
        }
        if (sideHint[t][1]->isVisible() || sideHint[t][2]->isVisible()) continue;
        completionStep();  // once per run: the rest of this move changes nothing
        return;
    }
}

void P2_MakeUp::completionStep() {
    const int t = currentTool;
    toolDone[t] = true;
    const bool everythingDone = allDone(toolDone);
    if (everythingDone) startFinishPulse();

    P2_hint->HideHint();
    progressBack->stopAllActions();
    moveEased(progressBack, atLeftEdge(kProgressOut), 1.0f);
    popupPanel->stopAllActions();
    moveEased(popupPanel, atLeftEdge(kPopupIn), 1.0f);

    const char* voice = everythingDone ? kAllDoneVoice : voiceLine(t, Random::next32() % 7);
    Audio::instance().playEffect(voice);
    // The global is written at completion, so a run left halfway keeps the colour from before.
    if (t >= 1 && t <= 6) *kLooks[t].global = currentColour;

    panelLocked = false;
    paintArmed = false;
    // A timer still pending from the last sparkle would otherwise fire into the next run; the gate
    // is opened here directly.
    unschedule("sound_finish");
    sparkleReady = true;
    // Adding 100 / n again and again may end slightly off 100, so the bar is set outright.
    progressValue = 100;
    progressBar->setPercentage(100);
    for (int side = 1; side <= 2; ++side) sideHint[t][side]->setScale(0);
    P2_parti->ResetParticle(false, faceLayer->position() + Vec2(0, kBurstAboveFace), 0.0001f);
    // With the cover emptied the whole new feature shows, including spots between the check points
    // that were not rubbed.
    coverTexture->clear(Color4B{0, 0, 0, 0});
    touchPause();
    if (t >= 1 && t <= 6) sendToolAway(t);
    StopEyeRotation();
}

void P2_MakeUp::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = convertToNodeSpace(touches.front()->location());
    prevPaintPoint = paintPoint = kParked;
    StopEyeRotation();
    // After a finished run the tool is already on its way out and must not be put back to rest.
    if (!paintArmed) return;
    P2_hint->BlinkHint(designPoint(kToolHint.x, kToolHint.y), 1.0f);
    pulseGently(toolSprite[currentTool]);
    toolSprite[currentTool]->setPosition(designPoint(kToolRest.x, kToolRest.y));
}

void P2_MakeUp::DoEyeRotation() {
    const Vec2 centre(My_ScreenSize.width / 2, My_ScreenSize.height / 2 + 50);
    const float k = isIphone5 ? 0.012f : 0.015f;
    // Measured from the rest place and not from where the ball is now, so moves do not add up. A
    // touch 200 points right of the centre shifts a ball by 200 * 0.015 = 3 points, or 2.4 on
    // iPhone 5.
    eyeBall1->setPosition(kEyeBall1Rest + (touchInFace - centre) * k);
    eyeBall2->setPosition(kEyeBall2Rest + (touchInFace - centre) * k);
}

void P2_MakeUp::StopEyeRotation() {
    eyeBall1->stopAllActions();
    eyeBall2->stopAllActions();
    eyeBall1->runAction(MoveTo::create(0.2f, kEyeBall1Rest));
    eyeBall2->runAction(MoveTo::create(0.2f, kEyeBall2Rest));
}

void P2_MakeUp::Set_Dummy_images() {
    const int t = currentTool;
    if (t >= 1 && t <= 6) {
        const std::span<const Vec2> points = kCheckPointTable[t];
        // Table entries count from 0 and check point sprites from 1. A table must not hold more
        // than kCheckPoints entries; the largest, for tool 1, has 100.
        for (size_t i = 0; i < points.size(); ++i) checkPoint[i + 1]->setPosition(points[i]);
        checkCount[t] = int(points.size());
    }
    for (int b = 1; b <= checkCount[t]; ++b) checkPoint[b]->setScale(0.25f);
}

// ---- Shared moves ------------------------------------------------------------------------

void P2_MakeUp::touchPause() {
    // The second matches the panel moves, two halves of 0.5 s, so touches do not land on items
    // that are still growing or shrinking.
    setTouchEnabled(false);
    requestOnce("touchEnable", &P2_MakeUp::touchEnable, 1.0f);
}

void P2_MakeUp::sendToolAway(int tool) {
    toolSprite[tool]->stopAllActions();
    toolSprite[tool]->runAction(MoveTo::create(0.5f, designPoint(kToolAway.x, kToolAway.y)));
}

// The plain picture of the current feature: at a colour choice shadows and blusher hide until
// painted; replay shows the plain picture.
void P2_MakeUp::setPlainFeature(bool forReplay) {
    const int t = currentTool;
    if (t < 1 || t > 6) return;
    const ToolLook& look = kLooks[t];
    featureSprite[t]->setTexture(numbered(look.feature, look.plainColour));
    if (look.hiddenWhenPlain) featureSprite[t]->setVisible(forReplay);
}

void P2_MakeUp::swapPages(int shownTool, int shownCount, int shrunkTool, int shrunkCount) {
    // The shrink comes first even for items already at 0, which makes them wait 0.5 s until the
    // other page is gone.
    for (int j = 1; j <= shownCount; ++j)
        panelObject[shownTool][j]->runAction(
            Sequence::create({ScaleTo::create(0.5f, 0), ScaleTo::create(0.5f, 1)}));
    for (int j = 1; j <= shrunkCount; ++j)
        panelObject[shrunkTool][j]->runAction(ScaleTo::create(0.5f, 0));
}

void P2_MakeUp::removeStickers() {
    for (int tag = 1; tag <= stickerCount; ++tag) blushLayer->removeChildByTag(tag);
}

// The finished level's next arrow takes the pulse of the resting tools, once.
void P2_MakeUp::startFinishPulse() {
    Node* next = p2_setting->nextItem();
    // stickerStep calls this for every sticker placed once all is done, so without the test the
    // pulses would pile up.
    if (next->numberOfRunningActions() == 0) pulseGently(next);
}

// A colour kept from another page (sticker 12, then page 1) is no item of this tool.
Sprite* P2_MakeUp::selectedItem() const {
    const int count = currentTool == 7 ? kStickerItems : kColourItems;
    if (currentTool < 1 || currentColour < 1 || currentColour > count) return nullptr;
    return panelObject[currentTool][currentColour];
}

int P2_MakeUp::pageTool() const {
    // The page buttons have pictures for each tab, not for each page, so tools 6 and 7 share those
    // of tools 1 and 4.
    if (currentTool == 6) return 1;
    if (currentTool == 7) return 4;
    return currentTool;
}
