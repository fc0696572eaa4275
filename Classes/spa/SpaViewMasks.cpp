// The wash cycles of pages 1..3: the mask painted by scratch reveal, the shower that washes
// it and the dirt away, the water drops, and the towels that wipe them.
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/texture_cache.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

// Added to a kDropAt entry before at() when showDrops places a drop, so {434, 483} goes in as
// (454, 383). buildDrops leaves it out, which does not show, because the drops start hidden and
// showDrops moves them before they appear.
constexpr Vec2 kDropShift(20, -100);

// A one-shot guard is spent only by the path that gives its credit.
bool spend(bool& given, bool condition) {
    // A false condition leaves the guard unspent, so a later call can still give the credit once
    // the condition holds.
    if (given || !condition) return false;
    given = true;
    return true;
}

// What differs between the cycles. The step methods take a cycle index 0..2 and read their row
// here, so one body serves all three pages.
struct CycleRules {
    const char* maskPicture;
    const char* maskSound;
    float checkpointScale;  // at the first pick-up of a fresh mask
    float showerBandX;      // the shower moves only right of this
    int maskVoice;
    float maskVoiceDelay;
    const char* maskCompleteLog;
    // Offsets handed to offsetBy() in brushStep; isPhone() picks probePhone instead of probe.
    Vec2 probe, probePhone;  // mask probe from the touch
    Vec2 brushHomeWhenDone;
    // Key under which the check is both requested and unscheduled, so the two calls must use this
    // same string.
    const char* check;  // the per-frame shower check
    void (SpaView::*checkStep)();
};
// clang-format off
const CycleRules kCycle[SpaView::kCycles] = {
    {"spa_Mask_1.png", "blue mask.mp3", 1.5f, 0, 3, 0.00001f, "Complete",
     {-55, 75}, {-85, 105}, {114, 169}, "checkShower", &SpaView::checkShower},
    {"spa_Mask_2.png", "white mask.mp3", 2, 10, 6, 0.01f, "---------Mask two Complete-------",
     {-45, -25}, {-45, 75}, {114, 169}, "checkShower2", &SpaView::checkShower2},
    {"spa_Mask_3.png", "blue mask.mp3", 2, 100, 19, 0.00001f, "Complete",
     {-15, 60}, {-15, 100}, {89, 199}, "checkShower3", &SpaView::checkShower3},
};
// clang-format on

const Vec2 kCheckpointAt[SpaView::kCheckpoints] = {
    {457, 506}, {550, 249}, {524, 256}, {498, 269}, {475, 285}, {457, 303}, {438, 321}, {422, 340},
    {410, 361}, {399, 387}, {395, 412}, {416, 392}, {438, 378}, {464, 366}, {489, 365}, {515, 378},
    {501, 347}, {483, 336}, {460, 341}, {439, 357}, {475, 319}, {491, 304}, {507, 292}, {528, 279},
    {456, 527}, {450, 474}, {445, 434}, {473, 512}, {421, 422}, {447, 404}, {490, 393}, {438, 507},
    {418, 475}, {403, 446}, {629, 375}, {654, 374}, {680, 453}, {420, 500}, {636, 498}, {620, 471},
    {606, 435}, {680, 483}, {647, 478}, {620, 362}, {618, 338}, {528, 356}, {612, 310}, {644, 349},
    {634, 323}, {559, 372}, {573, 363}, {576, 382}, {561, 398}, {576, 411}, {562, 427}, {577, 446},
    {562, 468}, {586, 473}, {596, 495}, {611, 514}, {637, 529}, {665, 541}, {691, 541}, {694, 559},
    {673, 572}, {651, 583}, {628, 595}, {660, 504}, {468, 409}, {538, 383}, {426, 454}, {496, 508},
    {595, 395}, {503, 250}, {460, 551}, {484, 539}, {508, 529}, {536, 515}, {555, 505}, {577, 508},
    {589, 534}, {610, 549}, {635, 555}, {658, 557}, {627, 575}, {605, 582}, {580, 582}, {589, 563},
    {573, 550}, {561, 567}, {544, 580}, {522, 568}, {500, 558}, {524, 544}, {549, 555}, {559, 534}};

// The index matters as well as the place: showDrops derives each drop's timing from i and its
// parity, so reordering the list changes the animation.
const Vec2 kDropAt[SpaView::kDrops] = {{434, 483}, {438, 596}, {415, 543}, {536, 609}, {606, 599},
                                       {548, 535}, {500, 448}, {556, 464}, {400, 460}, {596, 542},
                                       {481, 613}, {542, 392}, {465, 507}, {470, 450}, {468, 374},
                                       {580, 449}, {501, 382}};

}  // namespace

// ---- Building --------------------------------------------------------------------------------

void SpaView::buildCheckpoints() {
    for (int i = 0; i < kCheckpoints; ++i) {
        Sprite* point = Sprite::create("Brush.png");
        point->setPosition(at(kCheckpointAt[i]));
        point->setScale(fm() * 2);
        // Hidden, yet still in use: brushStep tests just the bounding box and the scale. A scale
        // of 0 marks a point as already covered, so the scale is state here and not mere looks.
        point->setVisible(false);
        character->addChild(point, 800);
        checkpoints[i] = point;
    }
}

void SpaView::buildDrops() {
    for (int i = 0; i < kDrops; ++i) {
        Sprite* drop = Sprite::create("Phase1_water-drop.png");
        drop->setPosition(at(kDropAt[i]));
        drop->setScale(fm() * 0.7f);
        drop->setVisible(false);
        addChild(drop, 102);
        drops[i] = drop;
    }
}

void SpaView::buildCover() {
    eraser = Sprite::create("Brush.png");
    eraser->setScale(fm() * 3);
    // With these factors a stamp adds no colour and multiplies what is already there by (1 -
    // source alpha): an opaque brush pixel clears the target, a half transparent one halves it.
    eraser->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    // Parked far outside the picture; eraserStroke moves it to each stamp position.
    eraser->setPosition(at({100000, 100000}));
    addChild(eraser, -1);

    cover = RenderTarget::create(1024, 768);
    // Half of 1024 x 768, so the target is centred on its own area.
    cover->setPosition(at({512, 384}));
    cover->sprite()->setBlendFunc(BlendFunc::normal());
    // One above the 13 that brushStep gives the mask, so the cover is drawn over the mask.
    addChild(cover, 14);
}

// ---- Shared pieces ---------------------------------------------------------------------------

Menu* SpaView::towelMenuOfCycle(int cycle) const {
    return tools[kCycleTags[cycle].towel].menu;
}

void SpaView::openCheckpoints(float scale) {
    // Any positive scale makes a point countable again after brushStep has set it to 0. A larger
    // scale also widens its box, so the brush can pass further away and still cover it.
    for (Sprite* point : checkpoints) point->setScale(fm() * scale);
}

void SpaView::scheduleShowerCheck(int cycle) {
    requestEveryFrame(kCycle[cycle].check, kCycle[cycle].checkStep);
}

void SpaView::unscheduleShowerCheck(int cycle) {
    unschedule(kCycle[cycle].check);
}

void SpaView::unscheduleShowerChecks() {
    for (int c = 0; c < kCycles; ++c) unscheduleShowerCheck(c);
}

// ---- Brush -----------------------------------------------------------------------------------

void SpaView::brushStep(int c) {
    // Runs for a brush move: picks the brush up on the first move, then places the probe, counts
    // the checkpoints it touches and rubs the cover away along its path.
    const CycleRules& rules = kCycle[c];
    WashCycle& cycle = cycles[c];
    const int tag = kCycleTags[c].brush;
    PanelTool& brush = tools[tag];

    settingNonVisible();
    // True just for the first move of a pick-up, since the block swaps both visibilities.
    if (!brush.drag->isVisible() && brush.item->isVisible()) {
        brush.item->setVisible(false);
        brush.drag->setVisible(true);
        reorderChild(cycle.mask, 13);
        // Opacity 255 means the mask is still whole, so painting resumes with the points already
        // covered. Anything lower, such as 180 after a partial wash, starts a fresh mask with the
        // count at 0 and the checkpoints reopened.
        if (cycle.mask->opacity() != 255) {
            coveredCount = 0;
            // A check left running would go on lowering the opacity of the mask while it is being
            // painted.
            unscheduleShowerCheck(c);
            openCheckpoints(rules.checkpointScale);
            if (c == 0) cycle.mask->setOpacity(255);
            reset();
            cycle.mask->setOpacity(255);
        }
        cycle.mask->setTexture(TextureCache::instance().addImage(rules.maskPicture));
        Audio::instance().playEffect("tap button.mp3");
    }
    if (touchPoint.y < 0) return releaseAtBottom(tag);
    followFinger(tag);
    maskProbe->setScale(fm() * 1.2f);
    maskProbe->setPosition(offsetBy(isPhone() ? rules.probePhone : rules.probe));

    const Rect probe = maskProbe->boundingBox();
    // Away from the mask a move just carries the brush: no sound, no points, no erasing.
    if (!probe.intersectsRect(cycle.mask->boundingBox())) return;
    startLoopSound(rules.maskSound, maskSound);

    // This pass ignores the scale: touching a checkpoint makes the towel unusable and removes the
    // drops, because a new mask has to be washed before it can be wiped.
    for (Sprite* point : checkpoints) {
        if (!point->boundingBox().intersectsRect(probe)) continue;
        towelMenuOfCycle(c)->setOpacity(kTowelUnusable);
        hideDrops(true);
        if (c == 2) engine::log(kLogTag, "Insideee  dotss");
    }
    for (Sprite* point : checkpoints) {
        // A covered point keeps its place with a box shrunk to nothing; the scale test keeps it
        // from being counted twice.
        if (!point->boundingBox().intersectsRect(probe) || point->scale() <= 0) continue;
        // Lets dirtFade work and keeps showerStep from showing drops, until a towel of this cycle
        // clears it again.
        cycle.brushed = true;
        if (c == 0) washVoice1 = true;
        point->setScale(0);
        ++coveredCount;
        // The probe can cover several points in one move, so completeMask may run more than once;
        // its guard holds the voice, the particles and done.mask to the first run.
        if (coveredCount >= kMaskCompleteAt) completeMask(c);
    }
    eraserStroke();
}

void SpaView::completeMask(int c) {
    const CycleRules& rules = kCycle[c];
    WashCycle& cycle = cycles[c];
    PanelTool& brush = tools[kCycleTags[c].brush];
    // Sets the count to the lowest value that dirtFade accepts, so the shower can remove the dirt
    // from now on. Cycle 0 keeps the count it has reached.
    if (c > 0) coveredCount = kDirtFadesFrom;
    // Alpha 0 everywhere: nothing of the cover is left to hide the mask, including spots between
    // checkpoints that the brush missed.
    cover->clear(Color4B{0, 0, 0, 0});
    settingVisible();
    brush.item->setVisible(true);
    eyeOpen();
    // The condition is plain true, so the guard alone decides: finishing the same mask again gives
    // no second voice or particles.
    if (spend(cycle.maskVoiceGiven, true)) {
        speakSoon(rules.maskVoice, rules.maskVoiceDelay);
        tool_finish_prtcl();
        done.mask[c] = true;
    }
    engine::log(kLogTag, "%s", rules.maskCompleteLog);
    heldTool = kNoTool;
    brush.drag->setVisible(false);
    brush.drag->setPosition(at(rules.brushHomeWhenDone));
}

void SpaView::eraserStroke() {
    // Draws the brush once per unit of distance from the last point to the new one, so a quick
    // finger leaves a line and not separate dots. From (0, 0) to (10, 0), d is 10 and the stamps
    // fall at x = 0 to 9.
    strokePoint = maskProbe->position();
    const float d = lastStrokePoint.distance(strokePoint);
    // Returns without updating lastStrokePoint, so tiny moves add up until they exceed 1. It also
    // keeps d from being zero in the division below.
    if (d <= 1) return;
    cover->begin();
    for (int i = 0; i < int(d); ++i) {
        eraser->setPosition(lastStrokePoint + (strokePoint - lastStrokePoint) * (float(i) / d));
        eraser->setRotation(float(Random::next31() % 360));
        drawTexture();
    }
    // The end point is set but not drawn; the next stroke starts there with i = 0.
    eraser->setPosition(strokePoint);
    lastStrokePoint = strokePoint;
    cover->end();
}

// ---- Shower ----------------------------------------------------------------------------------

void SpaView::showerStep(int c) {
    const int tag = kCycleTags[c].shower;
    WashCycle& cycle = cycles[c];

    settingNonVisible();
    // The hidden drag sprite marks the first move of a pick-up, when the spray has to start
    // afresh.
    if (!tools[tag].drag->isVisible()) {
        showerSpray->resetSystem();
        pickUpOnFirstMove(tag);
    }
    if (toolSoundLock == 0) {
        Audio::instance().stopEffect(showerSound);
        startLoopSound("shower.mp3", showerSound);
    }
    // Cycle 1 asks for its check before the bottom release below can return, the others after it,
    // so a move that releases the shower requests the check in cycle 1 alone.
    if (c == 1) scheduleShowerCheck(c);
    // Outside this band the shower stays where it was while the rest of the method still runs. In
    // cycle 2, for example, a touch at x = 80 does not move it, as the band starts at 100.
    if (touchPoint.y < 700 && touchPoint.x > kCycle[c].showerBandX) {
        if (touchPoint.y < 0) return releaseAtBottom(tag);
        followFinger(tag);
        showerSpray->setPosition(offsetBy({-65, 120}));
    }
    if (c != 1) scheduleShowerCheck(c);

    const bool overFace = cycle.mask->boundingBox().containsPoint(touchPoint) ||
                          towelSprite->boundingBox().containsPoint(touchPoint);
    // The finger must also be within x 300..700 and at y 250 or higher for a move to wash.
    if (!overFace || touchPoint.y < 250 || touchPoint.x < 300 || touchPoint.x > 700) return;
    eyeClose();
    // Without a mask brushed on since the last towel, the shower just wets the face: drops appear,
    // and dirtFade refuses to run.
    if (!cycle.brushed && !dropsShown) {
        dropsWiped = 0;
        if (c == 0) engine::log(kLogTag, "On loc display drops");
        showDrops(DropStyle::Faded, c < 2 ? 0.3f : 0);
        dropsShown = true;
    }
    // The order decides who ends first when both overlays run out on one move. The end handlers
    // test and set the same done.shower flag, so the first one can take the credit and leave the
    // second without it.
    if (c == 0) {
        maskFade(c, false);
        dirtFade(c, false);
    } else {
        dirtFade(c, false);
        maskFade(c, false);
    }
}

// The scheduler takes a member function without arguments, so each cycle needs its own entry point
// to pass its index on.
void SpaView::checkShower() {
    washCheck(0);
}

void SpaView::checkShower2() {
    washCheck(1);
}

void SpaView::checkShower3() {
    washCheck(2);
}

void SpaView::washCheck(int c) {
    // Works from the last touchPoint, so the wash continues while the finger rests. The area
    // reaches further right than in showerStep (1000, not 700) but starts higher (300, not 250).
    if (touchPoint.x < 300 || touchPoint.y < 300 || touchPoint.x > 1000) return;
    eyeClose();
    if (c == 0) engine::log(kLogTag, "checkShower.....");
    // Dirt goes first here for every cycle, also for cycle 0, where showerStep fades the mask
    // first.
    dirtFade(c, true);
    maskFade(c, true);
}

void SpaView::maskFade(int c, bool perFrame) {
    Sprite* mask = cycles[c].mask;
    // One step per call: from 255 it takes 245 calls to reach 10, and the next call ends the wash.
    // The end handler sets 0, after which neither branch runs until the mask is painted again.
    if (mask->opacity() > 10)
        mask->setOpacity(mask->opacity() - 1);
    else if (mask->opacity() > 0)
        maskWashEnd(c, perFrame);
}

void SpaView::dirtFade(int c, bool perFrame) {
    // Dirt yields only after enough of the mask was painted and while it has not been towelled
    // off; water alone leaves it.
    if (coveredCount < kDirtFadesFrom || !cycles[c].brushed) return;
    if (c < 2 && touchPoint.y <= 100) return;
    eyeClose();
    Sprite* dirt = cycles[c].dirt;
    if (dirt->opacity() > 10)
        dirt->setOpacity(dirt->opacity() - 1);
    else if (dirt->opacity() > 0)
        dirtWashEnd(c, perFrame);
}

// Puts the shower back on its panel after a wash. With homeAndLetGo false, heldTool stays set, so
// the next move finds the drag sprite hidden and picks the shower up again.
void SpaView::showerBackAfterWash(int c, float stopSoundDelay, bool homeAndLetGo) {
    PanelTool& shower = tools[kCycleTags[c].shower];
    toolSoundLock = 0;
    Audio::instance().stopEffect(showerSound);
    requestOnce("stopSound", &SpaView::stopSound, stopSoundDelay);
    showerSpray->setPosition(at(kParkedFar));
    shower.menu->setVisible(true);
    shower.drag->setVisible(false);
    if (homeAndLetGo) {
        shower.drag->setPosition(at(kShowerHome));
        heldTool = kNoTool;
    }
}

void SpaView::maskWashEnd(int c, bool perFrame) {
    WashCycle& w = cycles[c];
    w.mask->setOpacity(0);
    float stopSoundDelay = 0;
    // Moves and frames each have their own guard. It is taken by reference so that spend() marks
    // the one in the cycle and not a copy.
    bool& given = perFrame ? w.maskWashFrameGiven : w.maskWashMoveGiven;
    switch (c) {
        case 0:
            // A mask that was never completed washes off without taking the dirt along.
            if (done.mask[0]) w.dirt->setOpacity(0);
            reset();
            if (!perFrame && spend(given, done.mask[0] && !done.shower[0])) {
                speakSoon(4, 0);
                tool_finish_prtcl();
                done.shower[0] = true;
            }
            if (perFrame && spend(given, true)) {
                speakSoon(4);
                tool_finish_prtcl();
                done.shower[0] = true;
            }
            break;
        case 1:
            if (perFrame) {
                if (done.mask[1]) w.dirt->setOpacity(0);
                reset();
                if (spend(given, true)) {
                    // The guard is spent either way; the particles appear only for a completed
                    // mask whose shower step has not been credited.
                    if (done.mask[1] && !done.shower[1]) tool_finish_prtcl();
                    done.shower[1] = true;
                }
            } else {
                if (spend(given, done.mask[1] && !done.shower[1])) {
                    tool_finish_prtcl();
                    done.shower[1] = true;
                }
                if (done.mask[1]) w.dirt->setOpacity(0);
                reset();
                // Handed to showerBackAfterWash, which requests stopSound after this delay.
                stopSoundDelay = 0.5f;
                Audio::instance().stopAllEffects();
            }
            break;
        default:  // the dirt overlay of cycle 3 stays
            reset();
            if (spend(given, done.mask[2] && !done.shower[2])) {
                tool_finish_prtcl();
                done.shower[2] = true;
            }
            stopSoundDelay = 0.5f;
            break;
    }
    showerBackAfterWash(c, stopSoundDelay, true);
    towelMenuOfCycle(c)->setOpacity(kTowelUsable);
    // Drops that are already out keep their wiped count; otherwise a full new set appears for the
    // towel.
    if (!dropsShown) {
        dropsWiped = 0;
        if (c == 0) engine::log(kLogTag, "On Finish Mask Display drops");
        showDrops(DropStyle::Faded, !perFrame && c < 2 ? 0.3f : 0);
        dropsShown = true;
    }
}

void SpaView::dirtWashEnd(int c, bool perFrame) {
    WashCycle& w = cycles[c];
    bool& given = perFrame ? w.dirtWashFrameGiven : w.dirtWashMoveGiven;
    // Read before the branches below can set done.shower[0], so it still tells whether the credit
    // was open on entry.
    const bool shower1Due = done.mask[0] && !done.shower[0];
    bool letGo = true;
    switch (c) {
        case 0:
            eyeOpen();
            if (!perFrame) {
                if (washVoice1 && shower1Due) {
                    speakSoon(4, 0);
                    washVoice1 = false;
                }
                w.dirt->setOpacity(0);
                w.mask->setOpacity(0);
                unscheduleShowerCheck(0);
                if (spend(given, done.mask[0] && !done.shower[0])) {
                    speakSoon(4, 0);
                    tool_finish_prtcl();
                    done.shower[0] = true;
                }
            } else {
                if (washVoice1) {
                    if (spend(dirtWashFrameVoice1, shower1Due)) {
                        speakSoon(4);
                        tool_finish_prtcl();
                    }
                    washVoice1 = false;
                }
                unscheduleShowerCheck(0);
                w.dirt->setOpacity(0);
                w.mask->setOpacity(0);
                if (spend(given, done.mask[0] && !done.shower[0])) {
                    speakSoon(4);
                    tool_finish_prtcl();
                    done.shower[0] = true;
                }
                letGo = false;  // the shower stays in hand, hidden, until the next move
            }
            break;
        case 1:
            if (!perFrame) {
                if (done.mask[1]) w.dirt->setOpacity(0);
                reset();
                if (spend(given, w.brushed && done.mask[1])) {
                    tool_finish_prtcl();
                    done.shower[1] = true;
                }
                requestOnce("audioSound", &SpaView::audioSound, 0.01f);
            } else {
                settingVisible();
                eyeOpen();
                speakSoon(10);
                if (spend(given, done.mask[1] && !done.shower[1])) {
                    tool_finish_prtcl();
                    done.shower[1] = true;
                }
                w.dirt->setOpacity(0);
                reset();
            }
            settingVisible();
            eyeOpen();
            engine::log(kLogTag, "---------Shower two Complete-------");
            unscheduleShowerCheck(1);
            if (!perFrame) Audio::instance().stopAllEffects();
            break;
        default:
            w.dirt->setOpacity(0);
            if (!perFrame) {
                // Tested outside the guard, so the voice depends on the shower credit still being
                // open, and the particles on the guard as well.
                if (done.mask[2] && !done.shower[2]) {
                    speakSoon(4);
                    if (spend(given, true)) {
                        tool_finish_prtcl();
                        done.shower[2] = true;
                    }
                }
                engine::log(kLogTag, "Complete Mask3333 shower particle");
            } else {
                // The frame path marks the step as done without particles.
                if (spend(given, true)) done.shower[2] = true;
                speakSoon(4);
            }
            settingVisible();
            eyeOpen();
            unscheduleShowerCheck(2);
            break;
    }
    showerBackAfterWash(c, 0, letGo);
    if (perFrame) towelMenuOfCycle(c)->setOpacity(kTowelUsable);
}

// ---- Drops -----------------------------------------------------------------------------------

void SpaView::displayDrops() {
    showDrops(DropStyle::Plain, 0);
}

void SpaView::showDrops(DropStyle style, float oddShowDelay) {
    // A set already on show is left alone, so repeated calls neither restart the animation nor
    // reset dropsWiped.
    if (dropsShown) return;
    dropsWiped = 0;
    const bool faded = style == DropStyle::Faded;
    for (int i = 0; i < kDrops; ++i) {
        Sprite* drop = drops[i];
        if (drop->isVisible()) continue;
        const bool odd = i % 2 == 1;
        // With a delay, odd drops start their loop while hidden and appear later, so the set does
        // not come up all at once.
        const bool showLater = faded && odd && oddShowDelay > 0;
        if (!showLater) drop->setVisible(true);
        drop->stopAllActions();
        const Vec2 home = at(kDropAt[i] + kDropShift);
        drop->setPosition(home);
        // Staggers the loops so the drops do not fall in step. Drop 4 slides down for 1 s, goes
        // out, waits 0.4 s and takes 0.4 s back; drop 3 waits 0.45 s and returns almost at once.
        const float wait = odd ? i * 0.15f : i * 0.1f;
        const float back = odd ? 0.00001f : i * 0.1f;
        // Fading changes opacity and leaves isVisible() true, so a towel can wipe such a drop even
        // while it is transparent. Hide and Show change the visibility that towelStep tests.
        FiniteTimeAction* off = faded ? static_cast<FiniteTimeAction*>(FadeOut::create(0.001f))
                                      : static_cast<FiniteTimeAction*>(Hide::create());
        FiniteTimeAction* on = faded ? static_cast<FiniteTimeAction*>(FadeIn::create(0.001f))
                                     : static_cast<FiniteTimeAction*>(Show::create());
        drop->runAction(RepeatForever::create(
            Sequence::create({MoveTo::create(1, Vec2(home.x, home.y - 30)), off,
                              DelayTime::create(wait), MoveTo::create(back, home), on})));
        if (showLater)
            drop->runAction(Sequence::create({DelayTime::create(oddShowDelay), Show::create()}));
    }
    dropsShown = true;
}

void SpaView::hideDrops(bool restoreOpacity) {
    for (Sprite* drop : drops) {
        drop->stopAllActions();
        drop->setVisible(false);
        // Stopping the actions in the middle of a fade would leave the drop transparent the next
        // time it is shown.
        if (restoreOpacity) drop->setOpacity(255);
    }
    dropsShown = false;
}

// ---- Towel -----------------------------------------------------------------------------------

void SpaView::towelStep(int tag) {
    PanelTool& towel = tools[tag];
    settingNonVisible();
    pickUpOnFirstMove(tag);
    if (touchPoint.y < 0) return releaseAtBottom(tag);
    followFinger(tag);
    towelProbe->setPosition(offsetBy({0, 50}));

    // Taking up a towel ends the brushed state: dirtFade stops, and the shower shows drops again
    // until the next mask.
    if (tag == kTowel1) cycles[0].brushed = false;
    if (tag == kTowel2) cycles[1].brushed = false;
    if (tag == kTowel3 || tag == kTowel4) cycles[2].brushed = false;

    const Rect dragBox = towel.drag->boundingBox();
    // The first towel needs the finger itself on the face and the towel over the mask; for the
    // others it is enough that the towel touches the face.
    const bool onFace = tag == kTowel1 ? cycles[0].mask->boundingBox().intersectsRect(dragBox) &&
                                             faceArea->boundingBox().containsPoint(touchPoint)
                                       : faceArea->boundingBox().intersectsRect(dragBox);
    if (onFace) {
        eyeClose();
        startLoopSound("towel.mp3", towelSound);
    } else {
        // Frees the lock so that the towel loop can start again when the towel comes back to the
        // face.
        toolSoundLock = 0;
        Audio::instance().stopEffect(towelSound);
    }

    const Rect probe = towelProbe->boundingBox();
    for (Sprite* drop : drops) {
        if (!drop->isVisible() || !drop->boundingBox().intersectsRect(probe)) continue;
        drop->stopAllActions();
        drop->setVisible(false);
        ++dropsWiped;
        // One drop per move at most, so wiping them all takes at least kDrops moves.
        break;
    }
    if (dropsWiped != kDrops) return;

    const bool creditFirst = tag == kTowel6;  // the last towel speaks before the panel returns
    if (!creditFirst) settingVisible();
    toolSoundLock = 0;
    Audio::instance().stopEffect(towelSound);
    Audio::instance().stopAllEffects();
    if (!creditFirst) eyeOpen();
    towelCredit(tag);
    if (creditFirst) {
        settingVisible();
        eyeOpen();
    }
    dropsShown = false;
    towel.menu->setVisible(true);
    towel.menu->setOpacity(kTowelUnusable);
    towel.drag->setVisible(false);
    // Left at kDrops, the count would pass the test above on the next towel move and finish again.
    // showDrops sets it back to 0 for the next set.
    dropsWiped = kDrops - 1;
    heldTool = kNoTool;
}

void SpaView::towelCredit(int tag) {
    switch (tag) {
        case kTowel1:
            // Wiping before the first mask is complete removes the drops but earns nothing, and
            // leaves the credit open for later.
            if (!done.towel[0] && done.mask[0]) {
                eyeOpen();
                speakSoon(5);
                done.towel[0] = true;
                tool_finish_prtcl();
            }
            break;
        case kTowel2:
            if (cycles[1].maskVoiceGiven && !done.towel[1]) {
                speakSoon(7);
                tool_finish_prtcl();
                done.towel[1] = true;
            }
            break;
        case kTowel3:
            if (!done.towel[2] && done.shower[2] && done.mask[2]) {
                done.towel[2] = true;
                tool_finish_prtcl();
            }
            // Outside the guard, so this voice comes each time the third towel finishes, credited
            // or not.
            speakSoon(12);
            break;
        case kTowel4:
            if (!done.towel4) tool_finish_prtcl();
            done.towel4 = true;
            break;
        case kTowel6:
            if (!done.towel6) {
                speakSoon(18);
                tool_finish_prtcl();
            }
            done.towel6 = true;
            break;
        default:
            break;
    }
}
