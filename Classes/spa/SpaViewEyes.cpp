// Tools laid on the eyes: the cucumber slices of page 4 (lifted again by that page's shower)
// and the eye pads of page 5 that take the dark shadows away.
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using namespace engine;

// Reuses the one toolBurst system. Stopping and resetting it after the move makes it start over at
// this marker, even if a burst for the other side is still running.
void SpaView::sideBurst(Sprite* marker) {
    toolBurst->setPosition(marker->position());
    toolBurst->stopSystem();
    toolBurst->resetSystem();
    Audio::instance().playEffect("particle 2.mp3");
}

// ---- Cucumber slices -------------------------------------------------------------------------

void SpaView::cucumberStep(int tag) {
    PanelTool& cucumber = tools[tag];
    Sprite* drag = cucumber.drag;
    settingNonVisible();
    // Until the cucumbers are done these flags are cleared on every move, so each new placement
    // gets its burst. After that a set flag lasts, and its side bursts no more.
    if (!done.cucumbers) sliceBurstGiven = {false, false};
    engine::log(kLogTag, "------------tool %d----------", tag);
    if (cucumber.item->isVisible()) {
        reorderChild(drag, 4000);
        drag->setVisible(true);
        cucumber.item->setVisible(false);
        tools[kTowel4].menu->setOpacity(kTowelResting);
        Audio::instance().playEffect("tap button.mp3");
    }
    // Leaving here keeps the tests below from running with a cucumber that has just gone back to
    // the panel.
    if (touchPoint.y < 0) return releaseAtBottom(tag);
    followFinger(tag);

    if (meets(drag, cycles[2].mask)) hideDrops(false);
    if (meets(drag, markers[kMarkerA]) || meets(drag, markers[kMarkerB])) eyeClose();
    // A slice already on the eye is not laid again. When the left slice is placed, hideAndHome
    // moves the drag sprite at once, so the right-hand test in the same pass uses the home
    // position and not the finger's.
    for (Side side : {kLeft, kRight}) {
        if (!placedSlices[side]->isVisible() && meets(drag, cucumberTargets[side]))
            placeSlice(tag, side);
    }
}

void SpaView::placeSlice(int tag, Side side) {
    // Counts placements, not slices now on the eyes: liftSlice does not lower it. The sounds and
    // the done flag below are tied to exact values of this count.
    ++slicesPlaced;
    Audio::instance().playEffect("Cucumber put.mp3");
    eyeClose();
    placedSlices[side]->setVisible(true);
    hideAndHome(tag, Release::TouchEnded);
    if (!sliceBurstGiven[side]) {
        sideBurst(markers[side == kLeft ? kMarkerC : kMarkerD]);
        sliceBurstGiven[side] = true;
    }
    if (tag == kCucumber13 && slicesPlaced == 2) {
        done.cucumbers = true;
        if (side == kLeft)
            speakSoon(13 + int(Random::next32() & 1));
        else
            Audio::instance().playEffect("VERY GOOD .mp3");
    }
    if (tag == kCucumber18 && slicesPlaced == 1) Audio::instance().playEffect("APPLY A MASK .mp3");
    if (tag == kCucumber18 && slicesPlaced == 2) done.cucumbers = true;
    // With the hand empty, the end of this touch reaches putBack with kNoTool and changes nothing.
    // Otherwise putBack would show the cucumber on the panel again although its slice is on the
    // eye.
    heldTool = kNoTool;
}

// ---- The page-4 shower lifts the slices ------------------------------------------------------

void SpaView::page4ShowerStep() {
    settingNonVisible();
    // The hidden drag sprite marks the first move of a pick-up. The spray has to be restarted
    // before pickUpOnFirstMove shows the sprite, because that closes this branch.
    if (!tools[kShower4].drag->isVisible()) {
        showerSpray->resetSystem();
        pickUpOnFirstMove(kShower4);
    }
    // soundReset clears the lock half a second after each start, so during a long stroke the old
    // sound is cut and a new one begun at most about twice a second, not on every move.
    if (toolSoundLock == 0) {
        Audio::instance().stopEffect(showerSound);
        startLoopSound("shower.mp3", showerSound);
    }
    // Outside this area the shower and its spray stay where they were, while the tests below go on
    // using the finger's own position.
    if (touchPoint.y < 700 && touchPoint.x > 0) {
        if (touchPoint.y < 0) return releaseAtBottom(kShower4);
        followFinger(kShower4);
        showerSpray->setPosition(offsetBy({-65, 120}));
    }
    const bool overFace = cycles[2].mask->boundingBox().containsPoint(touchPoint) ||
                          towelSprite->boundingBox().containsPoint(touchPoint);
    if (overFace && touchPoint.y >= 100 && touchPoint.x >= 300) {
        eyeClose();
        if (!dropsShown) {
            dropsWiped = 0;
            showDrops(DropStyle::Faded, 0);
            dropsShown = true;
        }
    }
    // The finger's position decides, not the slice it is over: from x 300 and y 350 upwards both
    // slices are lifted in the same move.
    if (touchPoint.y >= 350 && touchPoint.x >= 300) {
        liftSlice(kLeft);
        liftSlice(kRight);
    }
}

void SpaView::liftSlice(Side side) {
    Sprite* slice = placedSlices[side];
    if (!slice->isVisible()) return;
    cucumberMenu->setEnabled(false);
    tools[kTowel4].menu->setEnabled(false);
    // The slice stays visible until its flight ends, so later moves still get this far. The flag
    // keeps them from starting a second flight on top of the first.
    if (!sliceLifted[side]) {
        sliceLifted[side] = true;
        // The shifts move the resting place away from the eye. If I5_Height were 800, shiftX would
        // be 100 and shiftY about 348, and the left slice would rest at about (406, 98).
        const float shiftX = float(I5_Height / 8), shiftY = float(I5_Height) / 2.3f;
        const Vec2 away = side == kLeft ? Vec2(500, -20) : Vec2(650, -20);
        const Vec2 rest =
            side == kLeft ? Vec2(506 - shiftX, 446 - shiftY) : Vec2(646 + shiftX, 397 - shiftY);
        // The slice waits 1 s, flies for 0.5 s and hides. The last, almost instant move happens
        // unseen and leaves it at its resting place.
        slice->runAction(Sequence::create({DelayTime::create(1), MoveTo::create(0.5f, at(away)),
                                           Hide::create(), MoveTo::create(0.000001f, at(rest))}));
    }
    // Both sides ask for the same timed step. The left delay of 1.5 s equals the slice's wait and
    // flight together, so the panel is restored as it disappears.
    requestOnce("showCucumberOnPannel", &SpaView::showCucumberOnPannel,
                side == kLeft ? 1.5f : 1.7f);
}

void SpaView::showCucumberOnPannel() {
    cucumberMenu->setEnabled(true);
    tools[kTowel4].menu->setEnabled(true);
    toolSoundLock = 0;
    Audio::instance().stopEffect(showerSound);
    Audio::instance().stopAllEffects();
    eyeOpen();
    // The finger may still be down when this timer fires. Once disarmed, moveAllowed refuses the
    // shower until a touch begins on its panel item again.
    shower4Armed = false;
    tools[kTowel4].menu->setOpacity(kTowelUsable);

    if (!dropsShown) {
        dropsWiped = 0;
        showDrops(DropStyle::Faded, 0);
        dropsShown = true;
    }
    // The lift flags are cleared at the end of each run, so both slices must have been lifted
    // before the same run. One slice lifted alone does not finish the shower.
    if (!done.shower4 && sliceLifted[kLeft] && sliceLifted[kRight]) {
        tool_finish_prtcl(kShower4);
        // No new line is chosen here: this speaks only a compliment that is still waiting in
        // voiceLine.
        requestOnce("audioSound", &SpaView::audioSound, 0.01f);
        done.shower4 = true;
    }

    showerSpray->setPosition(at(kParkedFar));
    tools[kShower4].menu->setVisible(true);
    tools[kShower4].drag->setVisible(false);
    tools[kShower4].drag->setPosition(at(kShowerHome));
    settingVisible();

    for (int tag : {kCucumber13, kCucumber18}) tools[tag].item->setVisible(true);
    Audio::instance().playEffect("Cucumber pick out.mp3");
    sliceLifted = {false, false};
}

// ---- Eye pads --------------------------------------------------------------------------------

void SpaView::eyePadStep(int tag) {
    PanelTool& pad = tools[tag];
    Sprite* drag = pad.drag;
    settingNonVisible();
    engine::log(kLogTag, "------------tool 9----------");
    if (pad.item->isVisible()) {
        reorderChild(drag, 4000);
        drag->setVisible(true);
        pad.item->setVisible(false);
        Audio::instance().playEffect("tap button.mp3");
        requestEveryFrame("manageEyeBlackage", &SpaView::manageEyeBlackage);
    }
    if (touchPoint.y < 0) return releaseAtBottom(tag);
    for (Side side : {kLeft, kRight}) {
        if (!padPlaced[side]) eyePadArrows[side]->setVisible(true);
    }
    followFinger(tag);

    if (meets(drag, eyeTargets[kLeft]) || meets(drag, eyeTargets[kRight])) {
        eyeClose();
        for (Sprite* arrow : eyePadArrows) arrow->setVisible(false);
    }
    for (Side side : {kLeft, kRight}) {
        if (!placedPads[side]->isVisible() && meets(drag, eyeTargets[side])) placePad(tag, side);
    }
}

void SpaView::placePad(int tag, Side side) {
    ++padsPlaced;
    heldTool = kNoTool;
    Audio::instance().playEffect("Cucumber put.mp3");
    eyeClose();
    eyePadArrows[side]->setVisible(false);
    placedPads[side]->setVisible(true);
    markers[side == kLeft ? kMarkerA : kMarkerB]->setVisible(false);
    tools[tag].drag->setVisible(false);
    tools[tag].drag->setPosition(at({108, 327}));
    eyePadArrows[side == kLeft ? kRight : kLeft]->setVisible(false);
    // Gives each side its burst once, and also keeps eyePadStep from showing that side's arrow
    // again.
    if (!padPlaced[side]) {
        sideBurst(markers[side == kLeft ? kMarkerC : kMarkerD]);
        padPlaced[side] = true;
    }
    if (padsPlaced == 2) {
        done.eyePads = true;
        if (side == kLeft)
            speakSoon(13);
        else
            Audio::instance().playEffect("VERY GOOD .mp3");
    }
    // The pads have to stay on for four seconds before the shadow goes. Moving the eyebrow or
    // pimple remover earlier cancels the wait through padsBackToPanel.
    requestOnce("checkEyeBlackageComplete", &SpaView::checkEyeBlackageComplete, 4);
}

void SpaView::manageEyeBlackage() {
    if (!eyeShadows[kLeft]->isVisible()) tools[kEyePadLeft].item->setVisible(true);
    if (!eyeShadows[kRight]->isVisible()) tools[kEyePadRight].item->setVisible(true);
}

void SpaView::checkEyeBlackageComplete() {
    for (Side side : {kLeft, kRight}) {
        // A side finishes once, and only with its pad on the eye. With just the left pad laid,
        // this run clears the left shadow and the right one waits for a later run.
        if (padFinished[side] || !placedPads[side]->isVisible()) continue;
        padFinished[side] = true;
        eyeShadows[side]->setOpacity(0);
        tool_finish_prtcl();
    }
    const Vec2 rest[2] = {at({503, 413}), at({629, 369})};
    // Both pads make the trip, and one not laid makes it unseen. Each drops for 0.2 s, hides, and
    // takes another 0.2 s back to the eye, where placePad can show it again.
    for (Side side : {kLeft, kRight}) {
        Sprite* placed = placedPads[side];
        placed->runAction(
            Sequence::create({MoveTo::create(0.2f, Vec2(placed->position().x, fy() * -100)),
                              Hide::create(), MoveTo::create(0.2f, rest[side])}));
    }
    tools[kEyePadLeft].drag->setVisible(false);
    // The 0.7 s delay outlasts the 0.4 s flight above, so the panel items return after the pads
    // have gone from the face.
    for (int tag : {kEyePadLeft, kEyePadRight})
        tools[tag].item->runAction(Sequence::create({DelayTime::create(0.7f), Show::create()}));
}

// The page-5 removers take the pads off before they are finished.
void SpaView::padsBackToPanel() {
    // Cancelling the timer means pads taken off early do not clear the shadows. The two removers
    // call this on every move, so it must stay harmless when no pad is laid.
    unschedule("checkEyeBlackageComplete");
    for (Sprite* placed : placedPads) placed->setVisible(false);
    for (int tag : {kEyePadLeft, kEyePadRight}) tools[tag].item->setVisible(true);
}
