// The spa scene: its layout, the tool pages and how they turn, the eyes, the face snapshot,
// the timers of the entry.
#include "spa/SpaView.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "front/SettingPanel.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/MenuTouchDown2.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

// Resting place of the pages that are not shown. They stay in the scene, and their position alone
// takes them out of view.
constexpr Vec2 kPageAway(10000, 0);
constexpr int kFirstPageTag = 1001;
constexpr float kPageSlide = 0.3f;

Sprite* addHidden(Node* parent, const char* picture, Vec2 design, int z) {
    Sprite* sprite = addSprite(parent, picture, design, z);
    sprite->setVisible(false);
    return sprite;
}

// A hint arrow pulsing for ever between two sizes (hidden until a tool shows it).
Sprite* addArrow(Node* parent, Vec2 design, float start, float a, float b, bool pause) {
    Sprite* arrow = addHidden(parent, "Indication2.png", design, 100);
    arrow->setScale(fm() * start);
    // The factors are multiples of fm(). With a = 0.5 and b = 0.4 the arrow takes 0.5 s to reach
    // half size and 0.5 s to fall back to 0.4, one pulse a second; pause adds 0.01 s after each
    // step.
    auto step = [pause](float k) -> FiniteTimeAction* {
        FiniteTimeAction* scale = ScaleTo::create(0.5f, fm() * k);
        return pause ? Sequence::create({scale, DelayTime::create(0.01f)}) : scale;
    };
    arrow->runAction(RepeatForever::create(Sequence::create({step(a), step(b)})));
    return arrow;
}

// Waits, then shows (or hides) for 0.3 s, for ever: the blink.
RepeatForever* blink(bool closedLid) {
    // The casts give both branches of the conditional one common type, as Show and Hide are
    // different classes.
    FiniteTimeAction* first = closedLid ? static_cast<FiniteTimeAction*>(Show::create())
                                        : static_cast<FiniteTimeAction*>(Hide::create());
    FiniteTimeAction* second = closedLid ? static_cast<FiniteTimeAction*>(Hide::create())
                                         : static_cast<FiniteTimeAction*>(Show::create());
    return RepeatForever::create(
        Sequence::create({DelayTime::create(5), first, DelayTime::create(0.3f), second}));
}

// The wash-cycle pages: cream bottle and brush share a menu, towel and shower stand alone.
struct CyclePage {
    const char* cream;
    // creamWideAt replaces creamAt on the wide-screen class; the brush has one place for all
    // devices.
    Vec2 creamAt, creamWideAt;
    const char* brush;
    Vec2 brushAt;
};
// clang-format off
const CyclePage kCyclePages[SpaView::kCycles] = {
    {"spa_Cream_Botal_1.png", {144, 122}, {144, 122}, "spa_Use_brush_1.png", {240, 152}},
    {"spa_Cream_Botal_2.png", {170, 168}, {170, 185}, "spa_Use_brush_2.png", {240, 122}},
    {"spa_Cream_Botal_3.png", {144, 122}, {144, 122}, "spa_Use_brush_3.png", {240, 152}},
};
// clang-format on
constexpr Vec2 kTowelItemAt(488, 131), kShowerItemAt(859, 116);

struct Placed {
    // phoneAt is used when isPhone() is true, so it serves the small and the wide-screen class
    // alike.
    Vec2 at, phoneAt;
};
const Placed kMasks[SpaView::kCycles] = {
    {{528, 389}, {523, 394}}, {{526, 390}, {521, 393}}, {{522, 389}, {523, 394}}};
const int kMaskZ[SpaView::kCycles] = {15, 14, 14};
const char* const kMaskPictures[SpaView::kCycles] = {"spa_Mask_1.png", "spa_Mask_2.png",
                                                     "spa_Mask_3.png"};
const char* const kDirtPictures[SpaView::kCycles] = {"spa_Dirty_Mask_1.png", "spa_Dirty_Mask_2.png",
                                                     "spa_Dirty_Mask_3.png"};
const Vec2 kDirtAt[SpaView::kCycles] = {{540, 378}, {530, 388}, {530, 388}};

// Shared by the pimples and their arrows, so index k names the same spot in both arrays.
const Vec2 kPimpleAt[SpaView::kPimples] = {{622, 502}, {422, 434}, {487, 373}, {575, 346},
                                           {628, 320}, {479, 264}, {427, 330}};

// Brow hairs: position, rotation and the phone position.
struct Hair {
    Vec2 at;
    float rotation;
    Vec2 phoneAt;
};
const Hair kRightBrow[SpaView::kHairsPerBrow] = {
    {{649, 466}, 0, {649, 469}},  {{659, 465}, 0, {659, 468}},  {{679, 463}, 0, {679, 466}},
    {{691, 457}, 0, {691, 460}},  {{649, 443}, 50, {649, 446}}, {{658, 448}, 20, {658, 451}},
    {{671, 446}, 20, {671, 449}}, {{680, 445}, 30, {680, 448}}};
const Hair kLeftBrow[SpaView::kHairsPerBrow] = {
    {{497, 525}, 0, {497, 538}},   {{532, 522}, 0, {532, 525}}, {{554, 518}, 40, {554, 521}},
    {{574, 498}, 120, {574, 501}}, {{563, 487}, 0, {563, 490}}, {{546, 499}, 0, {546, 502}},
    {{521, 513}, 0, {521, 516}},   {{502, 510}, 0, {502, 523}}};

}  // namespace

// ---- Design points and classes ---------------------------------------------------------------

Vec2 SpaView::at(Vec2 design) {
    return designPoint(design.x, design.y);
}

// Boxes are compared, not pixels, so two pictures can meet by their transparent corners.
bool SpaView::meets(const Node* a, const Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

// ---- Life ------------------------------------------------------------------------------------

SpaView* SpaView::create() {
    return engine::autoreleased(new SpaView(), &SpaView::init);
}

bool SpaView::init() {
    if (!ActivityLayer::init()) return false;
    demoClass::ORRPromotion_HideMoreButton();
    demoClass::ORRPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Moonbloom_SpaView");

    // The wide screen shows I5_Width more at each side: the scene moves to its middle, as
    // every scene does (a shift by twice that would push the right-edge controls off).
    if (isIphone5) {
        // classifyDevice() fills I5_Height instead of I5_Width for a portrait surface, so the
        // width is written here before the shift and buildPageButtons() read it.
        I5_Width = 44;
        setPosition(position().x + float(I5_Width), position().y);
    }

    // 1. State and the settings panel
    pageIndex = 0;
    RunningView = 1;
    isMaskedCerated = false;
    spaSetting = SettingPanel::create();
    addChild(spaSetting, 100);
    done = Completion{};
    done.levelOpen = true;
    eyebrowGuard = true;

    // 2. The opening line, touches on
    requestOnce("mainsound", &SpaView::mainsound, 1);
    setTouchEnabled(true);

    // 3. The layout, in the order of creation
    buildBackground();
    // The order of these calls carries dependencies: the pages must exist before tools are added
    // to them, and the character before the dirt, eyes and pimples that hang on it.
    buildPages();
    buildPageTools();
    buildCharacter();
    buildFaceOverlays();
    buildCheckpoints();
    buildDrops();
    towelSprite = addSprite(this, "spa_Towel.png", isPhone() ? Vec2(570, 595) : Vec2(572, 571), 16);
    buildPageButtons();
    buildMarkers();
    buildEyes();
    buildBrowHairs();
    buildRemoverArrows();
    buildCover();
    buildProbes();
    buildDragSprites();
    buildParticles();

    // 4. Touches wait 3 s, the back key 2 s
    layerTouchOff();
    // Button_Action() checks isTouchEnabled(), so this switch holds back tool picks as well;
    // turnPage() makes no such check.
    requestOnce("layerTouchOn", &SpaView::layerTouchOn, 3);
    // Draws the background, the character and the eye cut-out into cover, so it has to come after
    // the layout is complete.
    reset();
    requestOnce("entrySound", &SpaView::entrySound, 2);
    requestEveryFrame("ScaleMyView", &SpaView::ScaleMyView);
    ScaleMyView_Init();
    return true;
}

// ---- Building --------------------------------------------------------------------------------

void SpaView::buildBackground() {
    if (isIphone5) {
        background = addSprite(this, "spa_Bg_I_phone.png", {518, 384}, 0);
        panel = addSprite(this, "spa_Panel_iphone.png", {517, 30}, 20);
    } else {
        background = addSprite(this, "spa_Bg_I_Pad.png", {512, 384}, 0);
        // The tablet pictures are stretched to the full screen by fx() and fy(), while the wide
        // pair keeps the scale that addSprite() leaves it with.
        setFullScreenScale(background);
        panel = addSprite(this, "spa_Panel.png", {511, 43}, 20);
        setFullScreenScale(panel);
    }
    sparkle = ParticleSystem::create("sparkleBg.plist");
    sparkle->setPosition(at({512, 384}));
    addChild(sparkle, 0);
}

void SpaView::buildPages() {
    for (int p = 0; p < kPages; ++p) {
        pages[p] = Layer::create();
        pages[p]->setTag(kFirstPageTag + p);
        // Page 0 starts in view and the others wait at kPageAway. They share one z order, so being
        // parked is what keeps them from covering each other.
        pages[p]->setPosition(p == 0 ? Vec2(0, 0) : kPageAway);
        addChild(pages[p], 100);
    }
}

// Builds a tool's button with the same picture for both states, so a press does not change its
// look. The tag tells Button_Action() which tool was taken.
MenuItemImage* SpaView::toolItem(const char* picture, int tag, Vec2 design) {
    MenuItemImage* item =
        MenuItemImage::create(picture, picture, [this](MenuItem* m) { Button_Action(m); });
    item->setTag(tag);
    item->setPosition(at(design));
    return item;
}

Menu* SpaView::addToolMenu(int page, std::initializer_list<MenuItemImage*> items) {
    // This menu type fires on touch-down and does not swallow the touch, so the finger that picks
    // a tool can go on to the scene and drag it in one movement.
    MenuTouchDown2* menu = MenuTouchDown2::createWithArray({items.begin(), items.end()});
    menu->setPosition(0, 0);
    pages[page]->addChild(menu, 4);
    // Positive tags enter the tools table. When two items of a menu share a tag, the later one
    // replaces the earlier.
    for (MenuItemImage* item : items)
        if (item->tag() > 0) tools[item->tag()] = {item, menu, nullptr};
    return menu;
}

void SpaView::buildPageTools() {
    auto towel = [this](int page, int tag) {
        // The opacity is set on the menu, not on the item; resetTools() changes it at the same
        // place through tools[tag].menu.
        addToolMenu(page, {toolItem("spa_Towel_Panel.png", tag, kTowelItemAt)})
            ->setOpacity(kTowelUnusable);
    };
    auto shower = [this](int page, int tag) {
        addToolMenu(page, {toolItem("spa_Shawer.png", tag, kShowerItemAt)});
    };
    auto dish = [this](const char* picture, Vec2 design) {
        MenuItemImage* item = toolItem(picture, kNoTool, design);
        // Disabled, so the dish is just a picture inside the menu and cannot be picked.
        item->setEnabled(false);
        return item;
    };

    // One index c ties together the page, its pictures, its tags and its entry in cycles, so these
    // tables must keep the same order.
    for (int c = 0; c < kCycles; ++c) {
        const CyclePage& p = kCyclePages[c];
        const CycleTags& tags = kCycleTags[c];
        MenuItemImage* cream = toolItem(p.cream, tags.brush, isIphone5 ? p.creamWideAt : p.creamAt);
        MenuItemImage* brush = toolItem(p.brush, tags.brush, p.brushAt);
        addToolMenu(c, {cream, brush});
        // Cream and brush carry the same tag, so touching either one takes the brush tool. The
        // table entry is set to the brush picture, and the cream is kept in cycles, since the
        // table has room for one item per tag.
        tools[tags.brush].item = brush;
        cycles[c].cream = cream;
        towel(c, tags.towel);
        shower(c, tags.shower);
    }

    // Page 4: the two slices in their dish
    MenuItemImage* slice18 = toolItem("spa_Cocumber_Panel.png", kCucumber18, {180, 115});
    MenuItemImage* slice13 = toolItem("spa_Cocumber_Panel.png", kCucumber13, {130, 115});
    // The smaller Y factor flattens the slices a little: with fm() at 2 they get 2 across and 1.8
    // down.
    for (MenuItemImage* slice : {slice18, slice13}) {
        slice->setScaleX(fm());
        slice->setScaleY(fm() * 0.9f);
    }
    // The menu is kept because resetTools() enables it as a whole.
    cucumberMenu =
        addToolMenu(3, {dish("spa_Cocumber_Panel_dish.png", {150, 105}), slice18, slice13});
    towel(3, kTowel4);
    shower(3, kShower4);

    // Page 5: brow and pimple removers, the two eye pads on their plate
    addToolMenu(4, {toolItem("spa_Eye_Bro_Hair_Remover_Panel.png", kEyebrowRemover, {225, 120})});
    addToolMenu(4, {toolItem("spa_Pimple_remover_Panel.png", kPimpleRemover, {532, 130})});
    MenuItemImage* pad9 =
        toolItem("spa_Eye_Dark_Part_Remover_IN_Plate.png", kEyePadLeft, {813, 95});
    MenuItemImage* pad20 =
        toolItem("spa_Eye_Dark_Part_Remover_IN_Plate.png", kEyePadRight, {853, 115});
    pad9->setScale(fm() * 1.2f);
    pad20->setScale(fm() * 1.2f);
    pad20->setRotation(180);
    eyePadMenu =
        addToolMenu(4, {dish("spa_Eye_Dark_Part_Remover_Plate.png", {833, 105}), pad9, pad20});

    // Page 6: dot remover, steamer and towel
    addToolMenu(5, {toolItem("spa_Dot_Remover_Panel.png", kDotRemover, {859, 100})});
    addToolMenu(5, {toolItem("spa_Steamer_Panel.png", kSteamer, {170, 150})});
    towel(5, kTowel6);
}

void SpaView::buildCharacter() {
    // What hangs on this layer becomes part of the snapshot that reset() draws into cover.
    // Pictures added to the scene itself, such as the masks, stay out of it.
    character = Layer::create();
    addChild(character, 13);
    girl = addSprite(character, "spa_mainCharacter.png", {509, 300}, 3);
}

void SpaView::buildFaceOverlays() {
    eyeShadows[kLeft] = addSprite(this, "spa_eye_blakage_left.png", {513, 431}, 15);
    eyeShadows[kRight] = addSprite(this, "spa_eye_blakage_right.png",
                                   isPhone() ? Vec2(630, 383) : Vec2(636, 383), 15);
    darkSpots[kLeft] = addSprite(this, "spa_Dot_remover_left.png", {496, 368}, 15);
    darkSpots[kRight] = addSprite(this, "spa_Dot_remover_right.png", {616, 346}, 15);
    // The z of 15 counts inside character, whose own z is 13. The masks are added to the scene at
    // 14 and 15 and therefore still lie above the dirt.
    for (int c = 0; c < kCycles; ++c)
        cycles[c].dirt = addSprite(character, kDirtPictures[c], kDirtAt[c], 15);
    for (int c = 0; c < kCycles; ++c) {
        cycles[c].mask = addSprite(this, kMaskPictures[c],
                                   isPhone() ? kMasks[c].phoneAt : kMasks[c].at, kMaskZ[c]);
        // The mask is in place from the start but fully transparent; resetTools() hides it again
        // the same way, by opacity.
        cycles[c].mask->setOpacity(0);
    }
    faceArea = addSprite(this, "face_hidden.png", {531, 380}, 220);
    faceArea->setScale(fm() * 3.5f);
    // Fully transparent, so it adds a bounding box to the scene rather than a visible picture.
    faceArea->setOpacity(0);
}

void SpaView::buildPageButtons() {
    auto pageButton = [this](const char* picture, Vec2 anchor, void (SpaView::*turn)(MenuItem*)) {
        MenuItemImage* item = MenuItemImage::create(
            picture, picture, [this, turn](MenuItem* sender) { (this->*turn)(sender); });
        // The anchor is the point that stays put when turnPage() squeezes the arrow sideways: the
        // right edge of the previous arrow, the left edge of the next one. The line below keeps it
        // from shifting the position too.
        item->setAnchorPoint(anchor);
        item->ignoreAnchorPointForPosition(true);
        return item;
    };
    prevPageItem = pageButton("prev_dummy.png", {1, 0.5f}, &SpaView::Prev_Menu);
    prevPageMenu = MenuTouchDown2::createWithArray({prevPageItem});
    // On the wide screen at the tablet's distance from the edge, like the next arrow.
    const Vec2 prevAt = isIphone5  ? Vec2(22 - float(I5_Width), 200)
                        : isIphone ? Vec2(-15, 200)
                                   : Vec2(22, 200);
    prevPageMenu->setPosition(at(prevAt));
    addChild(prevPageMenu, 200);
    // Opacity doubles as the enabled state, because turnPage() refuses an arrow that is not at
    // 255. The scene opens on the first page, so there is nothing to go back to yet.
    prevPageItem->setOpacity(100);

    nextPageItem = pageButton("next_dummy.png", {0, 0.5f}, &SpaView::Next_Menu);
    nextPageMenu = MenuTouchDown2::createWithArray({nextPageItem});
    nextPageMenu->setPosition(at(isIphone5 ? Vec2(998, 200) : Vec2(954, 200)));
    addChild(nextPageMenu, 200);
    nextPageItem->setOpacity(255);
}

void SpaView::buildMarkers() {
    const Vec2 places[4] = {{295, 563}, {493, 564}, {499, 404}, {639, 360}};
    for (int i = 0; i < 4; ++i) markers[i] = addHidden(this, "Brush.png", places[i], 100);
}

void SpaView::buildEyes() {
    eyeWhites =
        addSprite(character, "spa_White_part.png", isPhone() ? Vec2(563, 423) : Vec2(564, 416), 1);
    eyeWhitesCutOut = addSprite(character, "spa_White_part.png", {569, 416}, -1);
    // This blend adds no colour and scales down what is already there: a source alpha of 1 leaves
    // nothing, 0.25 leaves three quarters. reset() uses it to cut the eyes out of the snapshot.
    eyeWhitesCutOut->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    eyeBalls =
        addSprite(character, "spa_Eye_Ball.png", isPhone() ? Vec2(564, 413) : Vec2(570, 413), 1);

    for (int k = 0; k < kPimples; ++k)
        pimples[k] = addSprite(character, "spa_pimple_single.png", kPimpleAt[k], 14);

    eyelashes =
        addSprite(this, "spa_Eye_Lash.png", isPhone() ? Vec2(562, 426) : Vec2(566, 419), 100);

    cucumberTargets[kRight] = addArrow(this, {536, 391}, 0.4f, 0.5f, 0.4f, false);
    cucumberTargets[kLeft] = addArrow(this, {509, 436}, 0.4f, 0.5f, 0.4f, false);
    spareArrows[0] = addArrow(this, {691, 457}, 0.4f, 0.5f, 0.4f, false);
    spareArrows[1] = addArrow(this, {574, 498}, 0.4f, 0.5f, 0.4f, false);

    closedEyes[kLeft] =
        addHidden(this, "spa_CLoseEye_left.png", isPhone() ? Vec2(497, 448) : Vec2(501, 442), 101);
    closedEyes[kRight] =
        addHidden(this, "spa_CLoseEye_right.png", isPhone() ? Vec2(631, 400) : Vec2(639, 395), 101);
    // Lids and lashes start together and both cycles last 5.3 s, so the lashes vanish just while
    // the lids show. An action added to one of them alone would pull the blink apart.
    for (Sprite* lid : closedEyes) lid->runAction(blink(true));
    eyelashes->runAction(blink(false));

    eyePadArrows[kRight] = addArrow(this, {639, 348}, 0.3f, 0.4f, 0.3f, false);
    eyePadArrows[kLeft] = addArrow(this, {499, 390}, 0.3f, 0.4f, 0.3f, false);
    darkSpotArrows[kLeft] = addArrow(this, {496, 368}, 0.3f, 0.4f, 0.3f, false);
    darkSpotArrows[kRight] = addArrow(this, {616, 346}, 0.3f, 0.4f, 0.3f, false);
}

void SpaView::buildBrowHairs() {
    auto hair = [this](int n, const Hair& h, bool flipped) {
        // n counts from 0 and the picture names from 1. Both brows use the same pictures, and the
        // left one mirrors them.
        const std::string picture = "character_eyeBrow_Hair" + std::to_string(n + 1) + ".png";
        Sprite* sprite = addSprite(this, picture.c_str(), isPhone() ? h.phoneAt : h.at, 100);
        sprite->setRotation(h.rotation);
        sprite->setFlipX(flipped);
        return sprite;
    };
    // The right brow fills the upper half of browHairs and the left brow the lower half. With 8
    // hairs per brow, right hair n = 2 lands in slot 10 and left hair n = 2 in slot 2.
    for (int n = 0; n < kHairsPerBrow; ++n)
        browHairs[kHairsPerBrow + n] = hair(n, kRightBrow[n], false);
    for (int n = 0; n < kHairsPerBrow; ++n) browHairs[n] = hair(n, kLeftBrow[n], true);
}

void SpaView::buildRemoverArrows() {
    for (int k = 0; k < kPimples; ++k)
        pimpleArrows[k] = addArrow(this, kPimpleAt[k], 0.4f, 0.3f, 0.4f, true);
    // A start factor of 0 lets these arrows grow from nothing to 0.4 on their first step; after
    // that they pulse between 0.3 and 0.4.
    eyebrowArrows[kRight] = addArrow(this, {675, 457}, 0, 0.4f, 0.3f, false);
    eyebrowArrows[kLeft] = addArrow(this, {560, 498}, 0, 0.4f, 0.3f, false);
}

void SpaView::buildParticles() {
    showerSpray = ParticleSystem::create("shower_view1_particle.plist");
    // The plist sizes are in design units, so the start and end sizes and their variances are all
    // multiplied by fy(). Leaving out the variances would keep the spread at design size: at fy()
    // = 2, a size of 40 becomes 80 and a variance of 10 becomes 20.
    showerSpray->setStartSize(showerSpray->startSize() * fy());
    showerSpray->setEndSize(showerSpray->endSize() * fy());
    showerSpray->setStartSizeVar(showerSpray->startSizeVar() * fy());
    showerSpray->setEndSizeVar(showerSpray->endSizeVar() * fy());
    // Stopped before it is added, so no water runs when the scene opens.
    showerSpray->stopSystem();
    addChild(showerSpray, 300);

    pimplePop = ParticleSystem::create("pimple_parti.plist");
    pimplePop->setScale(fm() * 0.7f);
    // This system and the two after it are not stopped like the shower. They are parked far
    // outside the screen instead, so showing one means moving it.
    pimplePop->setPosition(at({20000, 20000}));
    addChild(pimplePop, 33300);

    toolBurst = ParticleSystem::create("ToolCompleteParticle.plist");
    toolBurst->setPosition(at({20000, 20000}));
    addChild(toolBurst, 33301);

    steam = ParticleSystem::create("Steam.plist");
    steam->setPosition(at({20000, 20000}));
    addChild(steam, 300);
}

// ---- The settings panel ----------------------------------------------------------------------

void SpaView::settingVisible() {
    spaSetting->SettingShow();
}

void SpaView::settingNonVisible() {
    spaSetting->SettingHide();
}

// ---- Picking a tool and turning pages --------------------------------------------------------

void SpaView::Button_Action(MenuItem* item) {
    // A tool waits for touches to be on, and a second finger takes none while one is in hand.
    if (!isTouchEnabled() || heldTool != kNoTool) return;
    // heldTool works as a lock: until it is kNoTool again, neither another tool nor a page turn is
    // accepted.
    heldTool = item->tag();
    // The same touch goes on to the scene's handlers, and this marks it as the one that took the
    // tool.
    pickedThisTouch = true;
    engine::log(kLogTag, "--------Tool Tag: %d", heldTool);
}

void SpaView::Next_Menu(MenuItem*) {
    turnPage(true);
}

void SpaView::Prev_Menu(MenuItem*) {
    turnPage(false);
}

// Moves one page forward or back. The page being left is cleaned first, then the index changes,
// the other pages are parked and the new page slides in.
void SpaView::turnPage(bool forward) {
    MenuItemImage* pressed = forward ? nextPageItem : prevPageItem;
    MenuItemImage* other = forward ? prevPageItem : nextPageItem;
    if (heldTool != kNoTool) return;  // a page never turns under a tool in hand
    // The press animation lasts 0.5 s and blocks its own arrow for that time, so a quick double
    // tap turns one page. The opposite arrow is not blocked and can be pressed while the page is
    // still sliding.
    if (pressed->opacity() != 255 || pressed->numberOfRunningActions() > 0) return;

    pressed->runAction(Sequence::create(
        {ScaleTo::create(0.2f, 0.7f, 1), ScaleTo::create(0.3f, 1), MoveBy::create(0, Vec2(0, 0))}));
    // Any turn moves away from the limit on the other side, so the opposite arrow becomes usable:
    // going from page 0 to 1 opens the way back.
    other->setOpacity(255);
    // Must run before pageIndex changes, since resetTools() chooses its work by that index and has
    // to clean the old page.
    resetTools();
    unschedule("manageEyeBlackage");
    unschedule("displaySteamDrops");  // the steam completes only on the page it was started
    if (pressed->opacity() != 100) {
        Audio::instance().playEffect("Other button.mp3");
        pageIndex += forward ? 1 : -1;
    }
    engine::log(kLogTag, "%d :: which_page", pageIndex);

    for (int p = 0; p < kPages; ++p) {
        if (p == pageIndex) continue;
        pages[p]->stopAllActions();  // a page still sliding in must not come back
        pages[p]->setPosition(kPageAway);
    }
    // The move of zero duration puts the page beside the screen on the side it enters from, right
    // when going forward and left when going back. The second move then brings it to the origin in
    // 0.3 s.
    pages[pageIndex]->runAction(
        Sequence::create({MoveTo::create(0, at(forward ? Vec2(2000, 0) : Vec2(-1000, 0))),
                          MoveTo::create(kPageSlide, Vec2(0, 0))}));
    // These two lines keep pageIndex within 0 to kPages - 1. No other range check is made: the
    // dimmed arrow is refused at the top of the next call.
    if (forward && pageIndex == kPages - 1) pressed->setOpacity(100);
    if (!forward && pageIndex == 0) pressed->setOpacity(100);
}

// Common start for the wash pages and index 4 in resetTools(). Index 3 and 5 also open the eyes
// and put the tool down, but leave coveredCount as it is.
void SpaView::resetWashPage() {
    eyeOpen();
    heldTool = kNoTool;
    coveredCount = 0;
}

// Brings the tools of the page in pageIndex back to rest. The placed slices and pads are hidden
// first, whichever page is current.
void SpaView::resetTools() {
    for (int side : {kLeft, kRight}) {
        placedSlices[side]->setVisible(false);
        placedPads[side]->setVisible(false);
    }
    unschedule("checkEyeBlackageComplete");

    auto towelMenu = [this](int tag) { tools[tag].menu->setOpacity(kTowelResting); };
    switch (pageIndex) {
        case 0:
        case 1:
        case 2: {
            resetWashPage();
            cycles[pageIndex].mask->setOpacity(0);
            if (pageIndex == 0) towelMenu(kTowel2);
            if (pageIndex == 1) towelMenu(kTowel1);
            if (pageIndex == 2) {
                towelMenu(kTowel3);
                towelMenu(kTowel2);
            }
            hideDrops(true);
            unscheduleShowerChecks();
            // Paints the snapshot afresh, so the places that the eraser had thinned are filled
            // again.
            reset();
            openCheckpoints(2);
            if (pageIndex == 0) cycles[0].brushed = false;
            break;
        }
        case 3:
        case 5:
            heldTool = kNoTool;
            towelMenu(kTowel4);
            // Leaving index 3 or 5 can lead to index 4, so the tools made ready here include that
            // page's removers and eye pads.
            for (int tag : {kTowel4, kEyebrowRemover, kPimpleRemover})
                tools[tag].menu->setEnabled(true);
            cucumberMenu->setEnabled(true);
            eyeOpen();
            unscheduleShowerChecks();
            // Counterpart to hiding the placed copies at the top: the slices and pads are back in
            // their dishes and can be picked again.
            for (int tag : {kCucumber13, kCucumber18, kEyePadLeft, kEyePadRight})
                tools[tag].item->setVisible(true);
            hideDrops(true);
            break;
        case 4:
            resetWashPage();
            cycles[2].mask->setOpacity(0);
            towelMenu(kTowel3);
            towelMenu(kTowel6);
            hideDrops(true);
            unscheduleShowerChecks();
            unschedule("displaySteamDrops");
            reset();
            openCheckpoints(2);
            break;
        default:
            break;
    }
}

// ---- The face --------------------------------------------------------------------------------

void SpaView::eyeClose() {
    // The blink is paused before visibility is set; if it kept running, its next Hide would open
    // the lids again after a few seconds.
    for (Sprite* lid : closedEyes) {
        lid->pauseSchedulerAndActions();
        lid->setVisible(true);
    }
    eyelashes->pauseSchedulerAndActions();
    eyelashes->setVisible(false);
}

void SpaView::eyeOpen() {
    // Also called when the eyes were not closed, where it cuts a blink in progress short. The
    // paused cycles resume from where they stopped, so lids and lashes stay in step.
    for (Sprite* lid : closedEyes) lid->setVisible(false);
    eyelashes->setVisible(true);
    for (Sprite* lid : closedEyes) lid->resumeSchedulerAndActions();
    eyelashes->resumeSchedulerAndActions();
}

void SpaView::reset() {
    cover->setColorMask(ColorMask{});
    // Starts from full alpha, so that the cut-out and the eraser have something to thin.
    cover->beginWithClear(Color4B{0, 0, 0, 255});
    cover->visit(background);
    cover->visit(character);
    // Has to be drawn last: it removes what lies beneath it, and a character drawn afterwards
    // would paint the eye openings shut.
    cover->visit(eyeWhitesCutOut);
    cover->end();
}

void SpaView::drawTexture() {
    // Colour writes off: the stamp only thins the snapshot where it lands.
    cover->setColorMask(ColorMask{false, false, false, true});
    cover->visit(eraser);
    // Without this, later drawing into cover would change alpha and leave the colours untouched.
    cover->setColorMask(ColorMask{});
}

// ---- Timers of the entry ---------------------------------------------------------------------

void SpaView::mainsound() {
    Audio::instance().playEffect("TIME TO TAKE A SPA TREATMENT.mp3");
}

// Ends the wait that init() begins with layerTouchOff(); from here on Button_Action() accepts
// tools.
void SpaView::layerTouchOn() {
    setTouchEnabled(true);
}

void SpaView::layerTouchOff() {
    setTouchEnabled(false);
}
