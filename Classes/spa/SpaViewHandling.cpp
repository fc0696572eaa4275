// The frame every spa tool shares: the touch handlers, the drag sprites and probes, the sound
// lock, and how a tool goes back to the panel.
#include "engine/audio.h"
#include "engine/log.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

// Design coordinates of the towels' waiting place. dragHome also uses it for the cucumbers, the
// right eye pad and a left eye pad dropped at the bottom edge.
constexpr Vec2 kTowelHome(108, 327);

// A tag listed here is handled as a towel throughout: moveAllowed reads its menu opacity,
// moveHeldTool sends it to towelStep, and putBack returns it with the towel sounds stopped.
bool isTowel(int tag) {
    return tag == SpaView::kTowel1 || tag == SpaView::kTowel2 || tag == SpaView::kTowel3 ||
           tag == SpaView::kTowel4 || tag == SpaView::kTowel6;
}

// Pages 1..3: the cycle a brush or shower belongs to, else -1.
int cycleOf(int tag) {
    switch (tag) {
        case SpaView::kBrush1:
        case SpaView::kShower1:
            return 0;
        case SpaView::kBrush2:
        case SpaView::kShower2:
            return 1;
        case SpaView::kBrush3:
        case SpaView::kShower3:
            return 2;
        default:
            // The callers pass only the six tags above, so -1 does not reach an array index. Keep
            // it that way when adding a call.
            return -1;
    }
}

// The drag sprites as init creates them (the two eye pads share the first pad's sprite).
struct DragSprite {
    int tag;
    const char* picture;
    // Design coordinates before the first use. They need not match dragHome: the dot remover is
    // created at (347, 161) but goes back to (249, 502).
    Vec2 created;
    float rotation;
    bool flipped;
};
// The order of the rows does not matter, since buildDragSprites files each sprite under its tag.
// The cucumber is left out because it needs its own scale and serves two tags.
const DragSprite kDragSprites[] = {
    {SpaView::kBrush1, "spa_Use_brush_1.png", {114, 169}, 30, false},
    {SpaView::kBrush2, "spa_Use_brush_2.png", {114, 169}, 20, true},
    {SpaView::kBrush3, "spa_Use_brush_3.png", {114, 169}, 70, false},
    {SpaView::kTowel1, "spa_Towel_Use.png", kTowelHome, 0, false},
    {SpaView::kTowel2, "spa_Towel_Use.png", kTowelHome, 0, false},
    {SpaView::kTowel3, "spa_Towel_Use.png", kTowelHome, 0, false},
    {SpaView::kTowel4, "spa_Towel_Use.png", kTowelHome, 0, false},
    {SpaView::kTowel6, "spa_Towel_Use.png", kTowelHome, 0, false},
    {SpaView::kShower1, "spa_Shawer_Use.png", {347, 161}, 0, false},
    {SpaView::kShower2, "spa_Shawer_Use.png", {347, 161}, 0, false},
    {SpaView::kShower3, "spa_Shawer_Use.png", {347, 161}, 0, false},
    {SpaView::kShower4, "spa_Shawer_Use.png", {347, 161}, 0, false},
    {SpaView::kPimpleRemover, "spa_Pimple_remover_Use.png", {105, 196}, 0, true},
    {SpaView::kEyebrowRemover, "spa_Eye_Bro_Hair_Remover_Use.png", {102, 310}, 0, false},
    {SpaView::kDotRemover, "spa_Dot_Remover_Use.png", {347, 161}, 100, false},
    {SpaView::kSteamer, "spa_Steamer_Use.png", {249, 502}, 0, false},
    {SpaView::kEyePadLeft, "spa_Eye_Dark_Part_Remover_Use_1.png", {259, 668}, 0, false},
};

// Where a drag sprite waits after use.
Vec2 dragHome(int tag, bool offScreen) {
    // Only kBrush3 and kEyePadLeft have a different home for a drop at the bottom edge. For the
    // other tags offScreen makes no difference.
    switch (tag) {
        case SpaView::kBrush1:
        case SpaView::kBrush2:
            return {114, 169};
        case SpaView::kBrush3:
            return offScreen ? Vec2(89, 199) : Vec2(114, 169);
        case SpaView::kShower1:
        case SpaView::kShower2:
        case SpaView::kShower3:
        case SpaView::kShower4:
            return SpaView::kShowerHome;
        case SpaView::kPimpleRemover:
            return {105, 196};
        case SpaView::kEyebrowRemover:
            return {102, 310};
        case SpaView::kDotRemover:
        case SpaView::kSteamer:
            return {249, 502};
        case SpaView::kEyePadLeft:
            return offScreen ? kTowelHome : Vec2(259, 668);
        default:  // towels, the right eye pad, the cucumbers
            return kTowelHome;
    }
}

}  // namespace

// ---- Building: probes, eye targets, drag sprites ---------------------------------------------

void SpaView::buildProbes() {
    // Probes are created hidden and serve as shapes for overlap tests. Their scale therefore sets
    // how far a tool reaches, not how anything looks.
    auto probe = [this](const char* picture, float scale, Vec2 design) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setScale(fm() * scale);
        sprite->setPosition(at(design));
        sprite->setVisible(false);
        addChild(sprite, 3000);
        return sprite;
    };
    // The huge start position keeps this probe away from the face until eyebrowStep places it.
    maskProbe = probe("spa_pimple_single.png", 0.7f, {200000, 200000});
    dotProbe = probe("spa_pimple_single.png", 1, {639, 360});
    pimpleProbe = probe("Brush.png", 1, {2077000, 2077000});
    towelProbe = probe("Phase1_water-drop.png", 1.5f, {207000, 207000});
    eyeTargets[kLeft] = probe("spa_pimple_single.png", 0.7f, {499, 404});
    eyeTargets[kRight] = probe("spa_pimple_single.png", 0.7f, {639, 360});
}

void SpaView::buildDragSprites() {
    // The lambda sets no scale, so a sprite that needs one gets it afterwards, as the cucumber
    // does below.
    auto drag = [this](const char* picture, Vec2 design, int z) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setPosition(at(design));
        sprite->setVisible(false);
        addChild(sprite, z);
        return sprite;
    };
    for (const DragSprite& d : kDragSprites) {
        Sprite* sprite = drag(d.picture, d.created, 200);
        sprite->setRotation(d.rotation);
        sprite->setFlipX(d.flipped);
        tools[d.tag].drag = sprite;
    }
    // Has to follow the loop, which creates the left pad's sprite. As the two tags share it,
    // hiding or moving one pad's drag sprite does the same to the other's.
    tools[kEyePadRight].drag = tools[kEyePadLeft].drag;

    const bool phone = isPhone();
    placedPads[kLeft] =
        drag("spa_Eye_Dark_Part_Remover_Use_1.png", phone ? Vec2(503, 413) : Vec2(503, 411), 80);
    placedPads[kRight] =
        drag("spa_Eye_Dark_Part_Remover_Use_2.png", phone ? Vec2(629, 369) : Vec2(635, 369), 80);

    Sprite* cucumber = drag("spa_Cocumber_Use_left.png", kTowelHome, 150);
    cucumber->setScaleX(fm() * 0.9f);
    cucumber->setScaleY(fm());
    // Both cucumber tags drag this one sprite, so a change made for one page shows on the other as
    // well.
    tools[kCucumber13].drag = tools[kCucumber18].drag = cucumber;

    // These two stay hidden on the eyes until placeSlice shows them. Their z of 150 keeps them
    // under the drag sprites at 200.
    placedSlices[kLeft] = drag("spa_Cocumber_Use_left.png", {506, 446}, 150);
    placedSlices[kRight] = drag("spa_Cocumber_Use_right.png", {646, 397}, 150);
}

// ---- Touches ---------------------------------------------------------------------------------

void SpaView::touchesBegan(const TouchSet& touches) {
    const Touch* touch = touches.front();
    // One finger at a time: while a tool is in hand, other fingers change nothing.
    if (heldTool != kNoTool && !pickedThisTouch) return;
    // The finger that picked up the tool becomes its owner. While a tool is held, touchesMoved and
    // touchesEnded ignore every other id.
    if (pickedThisTouch) toolTouch = touch->id;
    pickedThisTouch = false;

    touchPoint = convertTouchToNodeSpace(*touch);
    lastStrokePoint = offsetBy({2, 91});
    // moveAllowed keeps the page-4 shower still until a touch has begun on its panel item. The
    // flag is cleared when the touch ends or the slices are back.
    if (tools[kShower4].item->boundingBox().containsPoint(touchPoint)) shower4Armed = true;
    engine::log(kLogTag, "tag :: %d", heldTool);
}

void SpaView::touchesMoved(const TouchSet& touches) {
    const Touch* touch = touches.front();
    if (heldTool != kNoTool && touch->id != toolTouch) return;
    touchPoint = convertTouchToNodeSpace(*touch);
    moveHeldTool();
    // Runs after the tool's step, so a flag set by this move is seen at once. One set by a timer,
    // such as done.steam, can wait here for the next move.
    checkLevelEnd();
}

void SpaView::touchesEnded(const TouchSet& touches) {
    const Touch* touch = touches.front();
    if (heldTool != kNoTool && touch->id != toolTouch) return;
    touchPoint = convertTouchToNodeSpace(*touch);
    Audio::instance().stopEffect(showerSound);
    engine::log(kLogTag, "x = %f y = %f", touchPoint.x, touchPoint.y);
    // Settles the eyes for a touch that ends with an empty hand. If a tool is held, putBack may
    // set them again for that tool.
    eyesBySlices();
    settingVisible();
    // Needs the tag, so it comes before heldTool is cleared. A tool that finished during the touch
    // has already left the hand, and putBack then does nothing.
    putBack(heldTool, Release::TouchEnded);
    heldTool = kNoTool;
    toolTouch = -1;
}

void SpaView::touchesCancelled(const TouchSet& touches) {
    // A cancelled touch gets no later end event, so without this the tool would stay in hand and
    // block the next touches.
    touchesEnded(touches);
}

// ---- The move step ---------------------------------------------------------------------------

bool SpaView::moveAllowed(int tag) const {
    // A towel's menu opacity doubles as its state: above 250 the towel works, at or below that it
    // is seen on the panel but does not move.
    if (isTowel(tag)) return tools[tag].menu->opacity() > 250;
    switch (tag) {
        case kEyePadLeft:
        case kEyePadRight:
        case kCucumber13:
        case kCucumber18:
            return numberOfRunningActions() == 0;  // not while the view scales
        case kShower4:
            return shower4Armed;
        default:
            return true;
    }
}

void SpaView::moveHeldTool() {
    const int tag = heldTool;
    if (!moveAllowed(tag)) return;
    // Towels are sorted out first because they share one step. For an empty hand the switch falls
    // through to its default and the move has no effect.
    if (isTowel(tag)) return towelStep(tag);
    switch (tag) {
        case kBrush1:
        case kBrush2:
        case kBrush3:
            return brushStep(cycleOf(tag));
        case kShower1:
        case kShower2:
        case kShower3:
            return showerStep(cycleOf(tag));
        case kShower4:
            return page4ShowerStep();
        case kCucumber13:
        case kCucumber18:
            return cucumberStep(tag);
        case kEyePadLeft:
        case kEyePadRight:
            return eyePadStep(tag);
        case kEyebrowRemover:
            return eyebrowStep();
        case kPimpleRemover:
            return pimpleStep();
        case kSteamer:
            return steamerStep();
        case kDotRemover:
            return dotRemoverStep();
        default:
            return;
    }
}

// Picks the node that stands for a tool on the panel. pickUpOnFirstMove hides it and putBack shows
// it again, so both must agree on item or menu, or the tool would not reappear.
Node* SpaView::onPanel(int tag) const {
    switch (tag) {
        case kBrush1:
        case kBrush2:
        case kBrush3:
        case kCucumber13:
        case kCucumber18:
        case kEyePadLeft:
        case kEyePadRight:
            return tools[tag].item;
        default:
            return tools[tag].menu;
    }
}

void SpaView::pickUpOnFirstMove(int tag) {
    Sprite* drag = tools[tag].drag;
    // A visible drag sprite means the tool is already in hand. The steps can thus call this on
    // every move and still get one swap and one tap sound.
    if (drag->isVisible()) return;
    onPanel(tag)->setVisible(false);
    drag->setVisible(true);
    Audio::instance().playEffect("tap button.mp3");
}

Vec2 SpaView::offsetBy(Vec2 design) const {
    // touchPoint is in node coordinates already, so only the design offset goes through at().
    return touchPoint + at(design);
}

// Lifts the sprite clear of the finger, by an amount that can depend on the device: kBrush1 sits
// 70 above it on a phone and 40 elsewhere.
Vec2 SpaView::dragOffset(int tag) const {
    const bool phone = isPhone();
    if (isTowel(tag)) return {0, 40};
    switch (tag) {
        case kBrush1:
            return phone ? Vec2(-30, 70) : Vec2(-20, 40);
        case kBrush2:
            return phone ? Vec2(-30, 85) : Vec2(-30, -15);
        case kBrush3:
            return phone ? Vec2(-10, 70) : Vec2(-10, 20);
        case kShower1:
        case kShower2:
        case kShower3:
        case kShower4:
            return {110, -500};
        case kEyebrowRemover:
            return {-90, 20};
        case kPimpleRemover:
            return {-30, 40};
        case kDotRemover:
            return {20, 50};
        case kSteamer:
            return {0, 50};
        case kCucumber13:
            return phone ? Vec2(0, 130) : Vec2(0, 30);
        default:  // eye pads, cucumber 18
            return {0, 30};
    }
}

void SpaView::followFinger(int tag) {
    tools[tag].drag->setPosition(offsetBy(dragOffset(tag)));
}

// ---- Sounds ----------------------------------------------------------------------------------

void SpaView::startLoopSound(const char* file, unsigned& id) {
    // The steps call this on every move, and without the lock each call would start another copy.
    // soundReset opens it after half a second, so a moving finger renews the sound at most about
    // twice a second.
    if (toolSoundLock != 0) return;
    toolSoundLock = 1;
    // id keeps the latest start only. An earlier copy that is still playing can no longer be
    // stopped by its id, but stopAllEffects still reaches it.
    id = Audio::instance().playEffect(file);
    requestOnce("soundReset", &SpaView::soundReset, 0.5f);
}

void SpaView::soundReset() {
    toolSoundLock = 0;
}

void SpaView::stopSound() {
    Audio::instance().stopEffect(showerSound);
}

bool SpaView::sliceOnEye() const {
    return placedSlices[kLeft]->isVisible() || placedSlices[kRight]->isVisible();
}

// The eyes must stay shut under a slice, so page-4 code uses this where other tools simply call
// eyeOpen.
void SpaView::eyesBySlices() {
    if (sliceOnEye())
        eyeClose();
    else
        eyeOpen();
}

// ---- Putting a tool back ---------------------------------------------------------------------

void SpaView::releaseAtBottom(int tag) {
    putBack(tag, Release::OffScreen);
    settingVisible();
    // The finger is still down at this point. With the hand empty, moving it back up does not
    // bring the tool with it.
    heldTool = kNoTool;
}

void SpaView::hideAndHome(int tag, Release how) {
    Sprite* drag = tools[tag].drag;
    drag->setVisible(false);
    drag->setPosition(at(dragHome(tag, how == Release::OffScreen)));
}

// Used both when the finger lifts and when a tool is dragged off the bottom edge, and how tells
// the cases apart. An empty hand ends in the default branch and changes nothing.
void SpaView::putBack(int tag, Release how) {
    const bool offScreen = how == Release::OffScreen;
    if (isTowel(tag)) {
        toolSoundLock = 0;
        Audio::instance().stopEffect(towelSound);
        Audio::instance().stopAllEffects();
        // Towel 4 shares its page with the cucumber slices, so the eyes open only if no slice is
        // lying on them.
        if (tag == kTowel4)
            eyesBySlices();
        else
            eyeOpen();
        tools[tag].menu->setVisible(true);
        hideAndHome(tag, how);
        if (offScreen && tag == kTowel1) engine::log(kLogTag, "Back to pos towel1");
        if (offScreen && tag == kTowel6) engine::log(kLogTag, "Back to pos towel5");
        return;
    }
    switch (tag) {
        case kBrush1:
        case kBrush2:
        case kBrush3:
            eyeOpen();
            tools[tag].item->setVisible(true);
            hideAndHome(tag, how);
            Audio::instance().stopEffect(maskSound);
            if (offScreen && tag == kBrush1) engine::log(kLogTag, "Back to pos mask1");
            return;
        case kShower1:
        case kShower2:
        case kShower3:
            return putBackShower(cycleOf(tag), how);
        case kShower4:
            return putBackPage4Shower(how);
        case kEyebrowRemover:
            eyeOpen();
            tools[tag].menu->setVisible(true);
            hideAndHome(tag, how);
            for (Sprite* arrow : eyebrowArrows) arrow->setVisible(false);
            return;
        case kPimpleRemover:
            for (Sprite* arrow : pimpleArrows) arrow->setVisible(false);
            tools[tag].menu->setVisible(true);
            hideAndHome(tag, how);
            // Parks the probe off the face, so that it does not rest on a pimple between two uses.
            pimpleProbe->setPosition(at({2077000, 2077000}));
            return;
        case kEyePadLeft:
        case kEyePadRight:
            hideAndHome(tag, how);
            tools[tag].item->setVisible(true);
            for (Sprite* arrow : eyePadArrows) arrow->setVisible(false);
            return;
        case kCucumber13:
        case kCucumber18:
            eyesBySlices();
            tools[tag].item->setVisible(true);
            hideAndHome(tag, how);
            return;
        case kSteamer:
            return putBackSteamer(how);
        case kDotRemover:
            return putBackDotRemover(how);
        default:
            return;
    }
}

void SpaView::putBackShower(int cycle, Release how) {
    const int tag = kCycleTags[cycle].shower;
    Menu* towelMenu = tools[kCycleTags[cycle].towel].menu;
    if (how == Release::TouchEnded) {
        // Drops on the face are what the towel wipes, so the first two cycles make it usable as
        // soon as some are there. The third has to pass the test below.
        if (dropsShown && cycle < 2) towelMenu->setOpacity(kTowelUsable);
        Sprite* mask = cycles[cycle].mask;
        // A mask at opacity 4 or less counts as washed off and is set to 0, provided the finger
        // lifts at 400 or higher. At 5 it stays, and the shower has to go on.
        if (touchPoint.y >= 400 && mask->opacity() <= 4) {
            mask->setOpacity(0);
            displayDrops();
            towelMenu->setOpacity(kTowelUsable);
        }
    }
    eyeOpen();
    toolSoundLock = 0;
    Audio::instance().stopEffect(showerSound);
    unscheduleShowerCheck(cycle);  // at the bottom edge too, or it would go on washing
    tools[tag].menu->setVisible(true);
    if (how == Release::OffScreen) {
        requestOnce("stopSound", &SpaView::stopSound, 0);
        showerSpray->stopSystem();
        tools[tag].drag->setVisible(false);
        // This path hides the sprite without moving it home, and stops the spray where it is
        // instead of parking it.
        return;
    }
    // Cycle 0 stops its shower sound once more after half a second. The other cycles silence every
    // effect right away.
    if (cycle == 0)
        requestOnce("stopSound", &SpaView::stopSound, 0.5f);
    else
        Audio::instance().stopAllEffects();
    hideAndHome(tag, how);
    showerSpray->setPosition(at(kParkedFar));
}

void SpaView::putBackPage4Shower(Release how) {
    toolSoundLock = 0;
    Audio::instance().stopEffect(showerSound);
    Audio::instance().stopAllEffects();
    eyesBySlices();
    if (how == Release::TouchEnded) {
        for (Sprite* drop : drops) {
            // One visible drop is enough to make the towel usable. Clearing dropsShown lets the
            // next shower over the face lay fresh drops.
            if (!drop->isVisible()) continue;
            tools[kTowel4].menu->setOpacity(kTowelUsable);
            dropsShown = false;
        }
        shower4Armed = false;
    }
    showerSpray->setPosition(at(kParkedFar));
    tools[kShower4].menu->setVisible(true);
    hideAndHome(kShower4, how);
}

void SpaView::putBackSteamer(Release how) {
    Menu* towel6 = tools[kTowel6].menu;
    eyeOpen();
    if (how == Release::OffScreen) {
        tools[kSteamer].menu->setVisible(true);
        towel6->setOpacity(kTowelUsable);
        hideAndHome(kSteamer, how);
        // Parked off the screen, or the steam would stay where the steamer was let go.
        steam->setPosition(at(kParkedFar));
        return;
    }
    resetTools();
    toolSoundLock = 0;
    Audio::instance().stopEffect(machineSound);
    Audio::instance().stopAllEffects();
    tools[kSteamer].menu->setVisible(true);
    // The last drop stands for the whole set: if it is visible there is something to wipe, and the
    // towel becomes usable.
    towel6->setOpacity(drops[kDrops - 1]->isVisible() ? kTowelUsable : kTowelUnusable);
    hideAndHome(kSteamer, how);
    steam->setPosition(at({20000, 20000}));
}

void SpaView::putBackDotRemover(Release how) {
    Menu* towel6 = tools[kTowel6].menu;
    eyeOpen();
    // The bottom edge makes the towel usable without looking at the drops, unlike the lifted
    // finger below.
    if (how == Release::OffScreen) {
        tools[kSteamer].menu->setVisible(true);
        towel6->setOpacity(kTowelUsable);
        tools[kDotRemover].menu->setVisible(true);
        hideAndHome(kDotRemover, how);
        return;
    }
    toolSoundLock = 0;
    Audio::instance().stopEffect(machineSound);
    Audio::instance().stopAllEffects();
    tools[kDotRemover].menu->setVisible(true);
    // dotRemoverStep shows an arrow again on the next use if its spot is still at full opacity.
    for (Sprite* arrow : darkSpotArrows) arrow->setVisible(false);
    towel6->setOpacity(drops[kDrops - 1]->isVisible() ? kTowelUsable : kTowelUnusable);
    hideAndHome(kDotRemover, how);
}
