// Tools for single features of the face: the eyebrow hair remover and the pimple remover of
// page 5, the steamer and the dark-spot remover of page 6.
#include <algorithm>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using namespace engine;

namespace {

// So far away that the parked probe overlaps no pimple. buildProbes and putBack write the same
// numbers out, so change them together.
constexpr Vec2 kPimpleProbeParked(2077000, 2077000);

// Creates a new particle system on each call, so one burst does not cut off another. The position
// is used as it stands, so pass node coordinates and not design coordinates.
void newBurst(Node* parent, Vec2 position, int z) {
    ParticleSystem* burst = ParticleSystem::create("ToolCompleteParticle.plist");
    burst->setScale(fm());
    burst->setPosition(position);
    parent->addChild(burst, z);
}

}  // namespace

// ---- Eyebrow hair remover --------------------------------------------------------------------

void SpaView::eyebrowStep() {
    PanelTool& remover = tools[kEyebrowRemover];
    Sprite* drag = remover.drag;
    padsBackToPanel();
    settingNonVisible();
    pickUpOnFirstMove(kEyebrowRemover);
    if (meets(drag, markers[kMarkerA]) || meets(drag, markers[kMarkerB])) {
        eyeClose();
        for (Sprite* arrow : eyebrowArrows) arrow->setVisible(false);
    }
    // This release comes before the arrows are switched on below, so they do not reappear after
    // putBack has hidden them.
    if (touchPoint.y < 0) return releaseAtBottom(kEyebrowRemover);

    // The probe is shrunk to a fifth so that it touches few of the closely set hairs at once.
    maskProbe->setScale(fm() * 0.2f);
    for (Side side : {kLeft, kRight}) {
        if (!browStarted[side]) eyebrowArrows[side]->setVisible(true);
    }
    // The probe trails the pincers: it sits where they were before this move.
    maskProbe->setPosition(drag->position() + at({-100, 10}));
    followFinger(kEyebrowRemover);
    // The resting picture is restored on every move before the hairs are tested. cutHair then
    // swaps in the cutting picture, which therefore lasts until the next move.
    drag->setTexture(TextureCache::instance().addImage("spa_Eye_Bro_Hair_Remover_Use.png"));

    for (Side side : {kLeft, kRight}) {
        for (int n = 0; n < kHairsPerBrow; ++n) {
            // Both brows share one array, one brow after the other. For the second brow, n = 3
            // gives kHairsPerBrow + 3.
            const int hair = side * kHairsPerBrow + n;
            if (!meets(browHairs[hair], maskProbe)) continue;
            eyebrowArrows[side]->setVisible(false);
            browStarted[side] = true;
            // A hair already cut still marks its brow as started, but the search goes on, so it
            // does not use up this move's one cut.
            if (hairCut[hair]) continue;
            if (side == kRight) engine::log(kLogTag, "RightEye %d", n + 1);
            cutHair(hair, side);
            break;  // one new hair per brow per move
        }
    }

    const bool allCut = std::all_of(hairCut.begin(), hairCut.end(), [](bool cut) { return cut; });
    // The cut flags stay set, so allCut holds on every later move too. The guard makes the finish
    // below run once.
    if (!allCut || !eyebrowGuard) return;
    done.eyebrows = true;
    if (!done.pimples) speakSoon(8);
    for (Sprite* arrow : eyebrowArrows) arrow->setVisible(false);
    // The remover is put back by hand because tool_finish_prtcl empties the hand, and the putBack
    // at the end of the touch then has no tool to return.
    remover.menu->setVisible(true);
    drag->setVisible(false);
    drag->setPosition(at({102, 310}));
    tool_finish_prtcl();
    eyebrowGuard = false;
}

// Expects a hair that is not cut yet, which eyebrowStep checks first. A repeated call would play
// the sound and start the fall again.
void SpaView::cutHair(int hair, Side side) {
    Sprite* sprite = browHairs[hair];
    Audio::instance().playEffect("eyebrow cutter.mp3");
    tools[kEyebrowRemover].drag->setTexture(
        TextureCache::instance().addImage("spa_Eye_Bro_Hair_Remover_Use1.png"));
    const Vec2 p = sprite->position();
    // The hair hops on the spot for 0.3 s, falls for 0.5 s and hides. Its flag is set right away,
    // so it cannot be cut again during those 0.8 s.
    sprite->runAction(
        Sequence::create({JumpTo::create(0.3f, p, fy() * 50, 1),
                          MoveTo::create(0.5f, Vec2(p.x, p.y - fy() * 500)), Hide::create()}));
    hairCut[hair] = true;
    // This looks at the hairs of both brows, so the code below runs for the very last hair only,
    // and the burst appears on the side where that hair was.
    if (!std::all_of(hairCut.begin(), hairCut.end(), [](bool cut) { return cut; })) return;
    if (side == kRight) {
        settingVisible();
        eyeOpen();
    }
    Audio::instance().playEffect("particle 2.mp3");
    newBurst(this, markers[side == kLeft ? kMarkerC : kMarkerD]->position(), 400);
}

// ---- Pimple remover --------------------------------------------------------------------------

void SpaView::pimpleStep() {
    PanelTool& remover = tools[kPimpleRemover];
    Sprite* drag = remover.drag;
    padsBackToPanel();
    settingNonVisible();
    pickUpOnFirstMove(kPimpleRemover);
    if (touchPoint.y < 0) return releaseAtBottom(kPimpleRemover);
    pimpleProbe->setScale(fm() * 0.5f);
    // The probe goes to the remover's working end, up and to the left of the finger, so pimples
    // react there and not under the fingertip.
    pimpleProbe->setPosition(offsetBy({-80, 130}));
    followFinger(kPimpleRemover);

    for (int k = 0; k < kPimples; ++k) {
        Sprite* pimple = pimples[k];
        // Runs before the overlap test, so the arrow of the pimple being removed is switched on
        // here and off again further down.
        if (pimple->isVisible()) pimpleArrows[k]->setVisible(true);
        if (!meets(pimpleProbe, pimple)) continue;
        ++pimplesRemoved;
        Audio::instance().playEffect("pimple remove.mp3");
        pimplePop->setPosition(pimple->position());
        pimplePop->stopSystem();
        pimplePop->resetSystem();
        drag->runAction(
            Sequence::create({ScaleTo::create(0.1f, fm() * 0.8f), ScaleTo::create(0.1f, fm())}));
        pimpleArrows[k]->setVisible(false);
        // Moved far off the face as well as hidden, because the loop tests every pimple against
        // the probe, visible or not, and a second hit would be counted.
        pimple->setPosition(at(kParkedFar));
        pimple->setVisible(false);
        reset();
        if (pimplesRemoved == kPimples) {
            // Asks for the flag before it is set, so the burst comes with the first completion
            // only.
            if (!done.pimples) tool_finish_prtcl();
            done.pimples = true;
            for (Sprite* arrow : pimpleArrows) arrow->setVisible(false);
            engine::log(kLogTag, "pimple remover tool done");
            remover.menu->setVisible(true);
            drag->setVisible(false);
            drag->setPosition(at({105, 196}));
            pimpleProbe->setPosition(at(kPimpleProbeParked));
            speakSoon(9);
        }
        break;  // one pimple per move
    }
}

// ---- Steamer ---------------------------------------------------------------------------------

void SpaView::steamerStep() {
    settingNonVisible();
    pickUpOnFirstMove(kSteamer);
    tools[kTowel6].menu->setOpacity(kTowelResting);
    hideDrops(false);
    if (touchPoint.y < 0) {
        releaseAtBottom(kSteamer);
    } else {
        followFinger(kSteamer);
        steam->setPosition(offsetBy({0, 70}));
    }
    eyeClose();
    startLoopSound("steam machine.mp3", machineSound);
    // The wait begins only when the steamer overlaps the face and the finger is at 350 or higher.
    // Four seconds later displaySteamDrops ends the step, whether or not the finger is still down.
    if (touchPoint.y >= 350 && meets(tools[kSteamer].drag, cycles[0].mask))
        requestOnce("displaySteamDrops", &SpaView::displaySteamDrops, 4);
}

void SpaView::displaySteamDrops() {
    Audio::instance().stopAllEffects();
    settingVisible();
    eyeOpen();
    // Burst and compliment belong to the first steaming. The clean-up below runs after every one,
    // so the steamer also goes back to the panel on a repeat.
    if (!done.steam) {
        tool_finish_prtcl(kSteamer);
        speakSoon(15);
    }
    done.steam = true;
    tools[kSteamer].menu->setVisible(true);
    tools[kTowel6].menu->setOpacity(kTowelUsable);
    tools[kSteamer].drag->setVisible(false);
    tools[kSteamer].drag->setPosition(at({249, 502}));
    steam->setPosition(at({20000, 20000}));
    toolSoundLock = 0;
    Audio::instance().stopEffect(machineSound);
    if (heldTool == kSteamer) heldTool = kNoTool;  // a timed step lets go of its own tool only
    if (!dropsShown) displayDrops();
}

// ---- Dark-spot remover -----------------------------------------------------------------------

void SpaView::dotRemoverStep() {
    // Stops a steaming that is still waiting to finish, or its clean-up would open the eyes and
    // silence all sounds in the middle of the spot work.
    unschedule("displaySteamDrops");
    settingNonVisible();
    pickUpOnFirstMove(kDotRemover);
    tools[kTowel6].menu->setOpacity(kTowelResting);
    hideDrops(false);
    if (touchPoint.y < 0) {
        releaseAtBottom(kDotRemover);
    } else {
        for (Side side : {kLeft, kRight}) {
            // Opacity 255 means the spot has not been worked on, so an arrow is not switched on
            // again once fading has begun.
            if (darkSpots[side]->opacity() == 255) darkSpotArrows[side]->setVisible(true);
        }
        followFinger(kDotRemover);
        dotProbe->setPosition(offsetBy({70, 130}));
    }
    eyeClose();
    startLoopSound("dot Remover.mp3", machineSound);
    // At most one spot fades per move: the right one is tried only when the probe does not meet
    // the left one.
    if (!workOnSpot(kLeft)) workOnSpot(kRight);
}

bool SpaView::workOnSpot(Side side) {
    Sprite* spot = darkSpots[side];
    if (!meets(dotProbe, spot)) return false;
    // The opacity goes 255, 250, 245, 240, 235, so the arrow disappears on the fifth working move.
    if (spot->opacity() <= 239) darkSpotArrows[side]->setVisible(false);
    if (spot->opacity() != 0) {
        // Each move over the spot takes 5 off, so 255 needs 51 moves and the 52nd finds zero and
        // finishes. The lower bound matters for values that are not multiples of 5: 3 would
        // otherwise wrap round to 254.
        spot->setOpacity(uint8_t(std::max(0, spot->opacity() - 5)));
        return true;
    }
    tool_finish_prtcl();
    tools[kDotRemover].menu->setVisible(true);
    heldTool = kNoTool;
    tools[kDotRemover].drag->setVisible(false);
    tools[kDotRemover].drag->setPosition(at({249, 502}));
    // The finished spot is sent far off the face, so the probe cannot meet it there and finish it
    // a second time.
    spot->runAction(
        Sequence::create({MoveTo::create(0, at({200000, 200000})), FadeTo::create(0.3f, 10)}));
    (side == kLeft ? done.leftSpot : done.rightSpot) = true;
    return true;
}
