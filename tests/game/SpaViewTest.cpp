/*
 * Plays the spa level through touches on a stepped clock and checks what the SpaView then shows,
 * says and records. SpaScene holds the harness and the view, and its helpers build up from one
 * finger's press, move and lift to the whole work of a tool. Tests reach into the view's public
 * state to read it or to jump close to an ending, such as one drop left. Touches count only after
 * the first three seconds, so most tests call start() first, and a page must be turned with no
 * tool in hand. The later tests cover the routes into the level and one full run of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "shell/GameState.h"
#include "shell/LevelRouting.h"
#include "shell/ScreenMetrics.h"
#include "spa/SpaView.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

using Spa = SpaView;

// How far each tool's probe (or drag sprite) sits from the finger, on the tablet.
constexpr Vec2 kBrushProbe[Spa::kCycles] = {{-55, 75}, {-45, -25}, {-15, 60}};
constexpr Vec2 kTowelProbe(0, 50);
// An offset is the probe's place minus the finger's. To bring this probe to (500, 300) the finger
// goes to (580, 170).
constexpr Vec2 kPimpleProbe(-80, 130);
constexpr Vec2 kDotProbe(70, 130);
constexpr Vec2 kPadDrag(0, 30);
constexpr Vec2 kCucumberDrag(0, 30);
constexpr Vec2 kOverFace(520, 420);  // inside every wash and lift region

// The spa on its own, on a tablet unless told.
struct SpaScene {
    // The clock still stands at the start here, so touches are not accepted yet. The view pointer
    // holds only while this scene runs.
    explicit SpaScene(HarnessOptions options = {}) : game(std::move(options)) {
        game.runScene(SpaView::scene());
        spa = game.layer<SpaView>();
    }

    void start() {  // touches are on after 3 s
        // Touches are still dead at 2.9 s, so 3.1 s is just past the wait. The entry line is
        // spoken on the way, which is why the sounds are forgotten afterwards.
        game.advance(3.1);
        forget();
    }
    // Makes played() and the log checks count from this moment on.
    void forget() {
        game.audio().clear();
        game.log().clear();
    }

    // One finger: down on a tool, moves, up.
    Vec2 itemAt(int tag) const { return game.worldCentre(spa->tools[tag].item); }
    // Touches the tool's item on the panel. It does not change `last`, so a lift straight after a
    // press is reported at the point of the latest move.
    void press(int tag, int finger = 0) {
        game.touchDown(itemAt(tag), finger);
        game.tick();
    }
    void move(Vec2 p, int finger = 0) {
        // Remembered for lift(), because a touch end needs a place of its own. The fingers share
        // it: after two fingers have moved, a lift of either is reported at the later point.
        last = p;
        game.touchMove(p, finger);
        game.tick();
    }
    // A move that brings a tool's probe (at offset from the finger) onto a point of the scene.
    void moveProbe(Vec2 target, Vec2 offset) { move(spa->convertToWorldSpace(target - offset)); }
    void lift(int finger = 0) {
        game.touchUp(last, finger);
        game.tick();
    }

    // Pages (each press waits out the squash of the button)
    void nextPage() {
        game.tap(game.worldCentre(spa->nextPageItem));
        game.advance(0.55);
    }
    void prevPage() {
        game.tap(game.worldCentre(spa->prevPageItem));
        game.advance(0.55);
    }
    // Turns one page at a time, so each page on the way is left properly and resets its tools. The
    // page must exist and no tool may be in hand: a press that turns nothing would keep the loop
    // going.
    void toPage(int page) {
        while (spa->pageIndex < page) nextPage();
        while (spa->pageIndex > page) prevPage();
    }

    // The whole work of a tool, as a child would do it
    void brushMask(int c) {
        const int tag = kBrushTags[c];
        press(tag);
        // A covered checkpoint has scale 0. One stroke can cover several, so those already gone
        // are skipped, and the loop stops once the finished mask has taken the brush out of the
        // hand.
        for (Sprite* point : spa->checkpoints) {
            if (spa->heldTool != tag) break;
            if (point->scale() > 0) moveProbe(point->position(), kBrushProbe[c]);
        }
        lift();
    }
    void showerUntil(int tag, const std::function<bool()>& done) {
        press(tag);
        move(kOverFace);
        // Gives up after 600 ticks, ten seconds of play, so that a wash that never finishes fails
        // the test's checks instead of hanging it.
        for (int i = 0; i < 600 && !done(); ++i) game.tick();
        lift();
    }
    void wipeDrops(int towel) {
        press(towel);
        // Each move wipes one drop at most, so the first visible one is looked up again every
        // time, at the place it has run to by then. The loop ends when no drop is visible, when
        // the towel is let go, or after 200 moves.
        for (int i = 0; i < 200 && spa->heldTool == towel; ++i) {
            auto drop = std::find_if(spa->drops.begin(), spa->drops.end(),
                                     [](Sprite* d) { return d->isVisible(); });
            if (drop == spa->drops.end()) break;
            moveProbe((*drop)->position(), kTowelProbe);
        }
        lift();
    }
    void cutAllHairs() {
        press(Spa::kEyebrowRemover);
        // The probe trails the pincers: it reaches a hair on the second move to its place.
        for (Sprite* hair : spa->browHairs) {
            // The finger sits 190 to the right of the hair and 30 below it: for a hair at (400,
            // 500) that is (590, 470). Unlike moveProbe this does not convert to world points, so
            // it fits a scene that is neither shifted nor scaled.
            const Vec2 finger = hair->position() + Vec2(190, -30);
            move(finger);
            move(finger);
        }
        lift();
    }
    // One move a pimple is enough here, as the remover takes one pimple a move and the pimples
    // stay in place.
    void removePimples() {
        press(Spa::kPimpleRemover);
        for (Sprite* pimple : spa->pimples) moveProbe(pimple->position(), kPimpleProbe);
        lift();
    }
    // The item and the eye are chosen apart, so a test can name any pairing of the two.
    void placePad(int tag, Spa::Side side) {
        press(tag);
        moveProbe(spa->eyeTargets[side]->position(), kPadDrag);
        lift();
    }
    // The left target is tested first: the right slice goes on from a little further right.
    void placeSlice(int tag, Spa::Side side) {
        press(tag);
        const Vec2 aside = side == Spa::kRight ? Vec2(60, 0) : Vec2(0, 0);
        moveProbe(spa->cucumberTargets[side]->position() + aside, kCucumberDrag);
        lift();
    }
    void steamFace() {
        press(Spa::kSteamer);
        move(kOverFace);
        // The steam is complete four seconds after it first reaches the face, so the steamer is
        // held just beyond that.
        game.advance(4.1);
        lift();
    }
    void rubSpot(Spa::Side side) {
        press(Spa::kDotRemover);
        // Copied before the rubbing starts, because a finished spot is moved far off the screen.
        // The loop ends when the finished spot lets go of the remover, or after 60 moves.
        const Vec2 spot = spa->darkSpots[side]->position();
        for (int i = 0; i < 60 && spa->heldTool == Spa::kDotRemover; ++i)
            moveProbe(spot, kDotProbe);
        lift();
    }

    // Counts exact file names since the last forget(). Several names have a blank before the .mp3,
    // which must be kept.
    int played(const std::string& file) {
        const auto effects = game.audio().effectsPlayed();
        return int(std::count(effects.begin(), effects.end(), file));
    }
    // Bursts added to the scene, by their particle picture.
    int bursts(const std::string& picture) const {
        // Looks at the direct children of the scene. The count includes the view's reusable
        // toolBurst when it shows this picture, so a finished mask gives 2.
        int n = 0;
        for (Node* child : spa->children()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child);
            if (system && system->texture() && system->texture()->name() == picture) ++n;
        }
        return n;
    }
    // Leaves out the reusable toolBurst, so it counts only the systems added for a burst at
    // exactly this point.
    int toolBurstsAt(Vec2 p) const {
        int n = 0;
        for (Node* child : spa->children()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child);
            if (system && system != spa->toolBurst && system->position() == p &&
                system->texture()->name() == "ToolCompleteParticle.png")
                ++n;
        }
        return n;
    }

    // Every completion flag set but the ones the test finishes itself.
    void allDoneBut(const std::function<void(Spa::Completion&)>& clear) {
        // Sets flags and nothing else: pictures, counters and levelOpen stay as they are. The next
        // completion in play then finds the level finished, provided the test has cleared just
        // that one flag.
        Spa::Completion& d = spa->done;
        d.mask = d.shower = d.towel = {true, true, true};
        d.shower4 = d.towel4 = d.towel6 = d.pimples = d.cucumbers = d.eyePads = d.steam =
            d.eyebrows = d.leftSpot = d.rightSpot = true;
        clear(d);
    }
    // The drops on show with all but `left` of them wiped.
    void dropsLeft(int left) {
        // Shows all the drops first and then hides those from index `left` on, with the count set
        // to match. With left = 1 only drop 0 remains and the next wipe is the last. The drops
        // keep running, so a test that needs them still has to stop them.
        spa->displayDrops();
        for (int i = left; i < Spa::kDrops; ++i) spa->drops[i]->setVisible(false);
        spa->dropsWiped = Spa::kDrops - left;
    }
    // The panel goes away while a tool is being dragged, which makes this a sign of whether one
    // is.
    bool settingsShown() const { return spaSetting->settingsItem()->isVisible(); }

    static constexpr int kBrushTags[Spa::kCycles] = {Spa::kBrush1, Spa::kBrush2, Spa::kBrush3};
    GameHarness game;
    SpaView* spa = nullptr;
    Vec2 last;
};

// ---- Entry and pages -------------------------------------------------------------------------

// What the tools work on lies on her face: every checkpoint under each of the three masks, the
// pimples and dark spots on the skin the first mask covers, and the drops on that skin or on
// her lids, which the shower closes.
TEST(SpaPictures, EverythingTheToolsTreatLiesOnHerFace) {
    SpaScene s;
    auto covers = [](const Sprite* sprite, const Sprite* point) {
        const engine::Image picture = resourcePicture(sprite->texture()->name());
        // The point goes through its parent to world coordinates, since the mask and the point
        // need not share a parent.
        const Vec2 at = point->parent()->convertToWorldSpace(point->position());
        return alphaUnder(sprite, picture, at) > 200;
    };
    for (int c = 0; c < Spa::kCycles; ++c)
        for (size_t i = 0; i < s.spa->checkpoints.size(); ++i)
            EXPECT_TRUE(covers(s.spa->cycles[c].mask, s.spa->checkpoints[i]))
                << "mask " << c + 1 << ", checkpoint " << i;
    const Sprite* skin = s.spa->cycles[0].mask;
    std::vector<const Sprite*> onSkin(s.spa->pimples.begin(), s.spa->pimples.end());
    onSkin.insert(onSkin.end(), s.spa->darkSpots.begin(), s.spa->darkSpots.end());
    for (const Sprite* point : onSkin)
        EXPECT_TRUE(covers(skin, point)) << point->texture()->name() << " at "
                                         << point->position().x << ", " << point->position().y;
    for (size_t i = 0; i < s.spa->drops.size(); ++i) {
        const Sprite* drop = s.spa->drops[i];
        // A drop may lie on the skin or on either closed lid; one of the three is enough.
        EXPECT_TRUE(covers(skin, drop) || covers(s.spa->closedEyes[Spa::kLeft], drop) ||
                    covers(s.spa->closedEyes[Spa::kRight], drop))
            << "drop " << i;
    }
}

TEST(SpaEntry, TouchesWaitThreeSecondsAndTheBackKeyTwo) {
    SpaScene s;
    s.game.advance(1.05);
    // The entry line has been started once by now, and is not repeated.
    EXPECT_EQ(s.played("TIME TO TAKE A SPA TREATMENT.mp3"), 1);

    s.game.advance(0.85);  // 1.9 s: the back key is still dead
    s.game.back();
    // A scene change takes about half a second, so by now it would be over if the key had been
    // accepted at 1.9 s.
    s.game.advance(0.6);
    ASSERT_EQ(s.game.layer<SpaView>(), s.spa);

    s.game.advance(0.35);  // 2.9 s: a tool touched now is not taken in hand
    s.press(Spa::kBrush1);
    EXPECT_EQ(s.spa->heldTool, Spa::kNoTool);
    s.move({500, 400});
    EXPECT_FALSE(s.spa->tools[Spa::kBrush1].drag->isVisible());
    s.lift();

    s.game.advance(0.2);  // 3.1 s
    s.press(Spa::kBrush1);
    EXPECT_EQ(s.spa->heldTool, Spa::kBrush1);
    s.lift();

    // Clears the sounds, so that the stop found below can only come from the back key.
    s.forget();
    s.game.back();
    const auto& events = s.game.audio().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const engine::AudioEvent& e) {
        return e.kind == engine::AudioEventKind::AllEffectsStopped;
    }));
    s.game.advance(0.6);
    EXPECT_NE(s.game.layer<LevelScreen>(), nullptr);
}

TEST(SpaEntry, FivePressesShowPagesTwoToSixAndASixthIsSilent) {
    SpaScene s;
    s.start();
    s.prevPage();  // page 1 has no previous page
    EXPECT_EQ(s.spa->pageIndex, 0);
    for (int page = 1; page < Spa::kPages; ++page) {
        s.nextPage();
        ASSERT_EQ(s.spa->pageIndex, page);
        // The page on show rests at (0, 0), and every other one waits 10000 points to the right.
        for (int p = 0; p < Spa::kPages; ++p)
            EXPECT_EQ(s.spa->pages[p]->position(), p == page ? Vec2(0, 0) : Vec2(10000, 0)) << p;
    }
    // Five sounds for five turned pages, so the press for a previous page at the start was silent
    // too.
    EXPECT_EQ(s.played("Other button.mp3"), 5);
    // On the last page the next button is dimmed to 100, and the press that follows neither turns
    // a page nor makes a sound.
    EXPECT_EQ(s.spa->nextPageItem->opacity(), 100);
    s.nextPage();
    EXPECT_EQ(s.spa->pageIndex, 5);
    EXPECT_EQ(s.played("Other button.mp3"), 5);
}

TEST(SpaEntry, APressDuringTheSquashTurnsNothing) {
    SpaScene s;
    s.start();
    s.game.tap(s.game.worldCentre(s.spa->nextPageItem));
    // No time passes between the two taps, so this one meets the button still squashed and is
    // dropped: the index stays at 1 instead of reaching 2.
    s.game.tap(s.game.worldCentre(s.spa->nextPageItem));
    EXPECT_EQ(s.spa->pageIndex, 1);
}

TEST(SpaEntry, APageStillSlidingInStaysAwayWhenTheOtherButtonTurnsOn) {
    SpaScene s;
    s.start();
    s.nextPage();
    s.game.tap(s.game.worldCentre(s.spa->prevPageItem));
    s.game.advance(0.1);  // page 1 is halfway in
    // The other button is not held back by the first one's squash. If the slide begun by the
    // previous button ran on, it would bring the first page back over the second.
    s.game.tap(s.game.worldCentre(s.spa->nextPageItem));
    s.game.advance(0.6);
    ASSERT_EQ(s.spa->pageIndex, 1);
    for (int p = 0; p < Spa::kPages; ++p)
        EXPECT_EQ(s.spa->pages[p]->position(), p == 1 ? Vec2(0, 0) : Vec2(10000, 0)) << p;
}

// The page buttons ignore their anchor: their boxes start at their menus' places.
TEST(SpaEntry, PageButtonBoxesStartAtTheirMenus) {
    struct Case {
        Vec2 tap;
        int page;
    };
    // On the tablet the next button's menu stands at (954, 200), 70 points from the right edge.
    // The first two taps lie right of and above that corner and hit; (960, 170) lies below it and
    // (950, 230) left of it, and both would hit a box centred on the menu.
    const Case cases[] = {{{956, 202}, 1}, {{1016, 266}, 1}, {{960, 170}, 0}, {{950, 230}, 0}};
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        s.game.tap(c.tap);
        EXPECT_EQ(s.spa->pageIndex, c.page) << c.tap.x << "," << c.tap.y;
    }
}

TEST(SpaEntry, LeavingPageOneHalfBrushedStartsItsMaskAfresh) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.press(Spa::kBrush1);
    // Ten strokes are far from the 85 covered checkpoints that finish a mask, so the page is left
    // with its work half done.
    for (int i = 0; i < 10; ++i) s.moveProbe(spa->checkpoints[i]->position(), kBrushProbe[0]);
    s.lift();
    ASSERT_GT(spa->coveredCount, 0);
    ASSERT_EQ(spa->cycles[0].mask->opacity(), 255);

    s.nextPage();
    EXPECT_EQ(spa->cycles[0].mask->opacity(), 0);
    EXPECT_EQ(spa->coveredCount, 0);
    EXPECT_FALSE(spa->cycles[0].brushed);
    // A checkpoint's scale tells its state: 2 after a reset, 1.5 once the brush has been taken up,
    // and 0 when covered.
    for (Sprite* point : spa->checkpoints) EXPECT_FLOAT_EQ(point->scale(), 2);

    s.prevPage();
    s.press(Spa::kBrush1);
    s.moveProbe(spa->checkpoints[1]->position(), kBrushProbe[0]);
    // The counter has to agree with the checkpoints that are really covered, so nothing from
    // before the page turn may be left in it.
    const int covered = int(std::count_if(spa->checkpoints.begin(), spa->checkpoints.end(),
                                          [](Sprite* p) { return p->scale() == 0; }));
    EXPECT_EQ(spa->coveredCount, covered);
    for (Sprite* point : spa->checkpoints)
        if (point->scale() != 0) EXPECT_FLOAT_EQ(point->scale(), 1.5f);
}

TEST(SpaEntry, LeavingAPagePutsItsRowOfToolsBack) {
    struct Case {
        int page;
        std::function<void(Spa*)> use;
        std::function<void(Spa*)> expectBack;
    };
    // The first number is a page index counted from 0. `use` puts the page by hand into the state
    // that work on it would leave, and `expectBack` checks it after the page has been left.
    const Case cases[] = {
        {2,
         [](Spa* spa) {
             spa->tools[Spa::kTowel2].menu->setOpacity(255);
             spa->tools[Spa::kTowel3].menu->setOpacity(255);
         },
         [](Spa* spa) {
             // Leaving sets these towels to 155, not to the 150 shown before a first shower. Only
             // 255 means that a towel can be used.
             EXPECT_EQ(spa->tools[Spa::kTowel2].menu->opacity(), 155);
             EXPECT_EQ(spa->tools[Spa::kTowel3].menu->opacity(), 155);
         }},
        {3,
         [](Spa* spa) {
             spa->tools[Spa::kCucumber13].item->setVisible(false);
             spa->cucumberMenu->setEnabled(false);
             spa->tools[Spa::kTowel4].menu->setOpacity(255);
             spa->placedSlices[Spa::kLeft]->setVisible(true);
         },
         [](Spa* spa) {
             EXPECT_TRUE(spa->tools[Spa::kCucumber13].item->isVisible());
             EXPECT_TRUE(spa->cucumberMenu->isEnabled());
             EXPECT_EQ(spa->tools[Spa::kTowel4].menu->opacity(), 155);
             EXPECT_FALSE(spa->placedSlices[Spa::kLeft]->isVisible());
         }},
        {4,
         [](Spa* spa) {
             spa->cycles[2].mask->setOpacity(200);
             spa->tools[Spa::kTowel6].menu->setOpacity(255);
             spa->coveredCount = 40;
         },
         [](Spa* spa) {
             EXPECT_EQ(spa->cycles[2].mask->opacity(), 0);
             EXPECT_EQ(spa->tools[Spa::kTowel6].menu->opacity(), 155);
             EXPECT_EQ(spa->coveredCount, 0);
         }},
    };
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        s.toPage(c.page);
        c.use(s.spa);
        // Drops are shown on each of these pages, to check that leaving takes them away along with
        // the page's own tools.
        s.spa->displayDrops();
        s.nextPage();
        c.expectBack(s.spa);
        EXPECT_FALSE(s.spa->dropsShown) << c.page;
        EXPECT_FALSE(s.spa->drops[0]->isVisible()) << c.page;
    }
}

TEST(SpaEntry, TheGirlBlinksEveryFiveSecondsUnlessAToolHoldsHerEyesShut) {
    SpaScene s;
    Spa* spa = s.spa;
    // The blink starts at 5 s, so at 5.1 s the lids are shut and the lashes hidden; by 5.4 s the
    // eyes are open again.
    s.game.advance(5.1);
    EXPECT_TRUE(spa->closedEyes[Spa::kLeft]->isVisible());
    EXPECT_FALSE(spa->eyelashes->isVisible());
    s.game.advance(0.3);
    EXPECT_FALSE(spa->closedEyes[Spa::kLeft]->isVisible());
    EXPECT_TRUE(spa->eyelashes->isVisible());

    spa->eyeClose();
    // The clock reaches about 10.7 s here, past the time of a second blink. Had that blink run,
    // its end would have opened the eyes that eyeClose() holds shut.
    s.game.advance(5.3);  // the blink waits while the eyes are held shut
    EXPECT_TRUE(spa->closedEyes[Spa::kRight]->isVisible());
    spa->eyeOpen();
    EXPECT_FALSE(spa->closedEyes[Spa::kRight]->isVisible());
    EXPECT_TRUE(spa->eyelashes->isVisible());
}

// The wide screen shows 1112 points across: the scene sits in the middle, its page arrows at
// the same distance from the screen's edges as on a tablet.
TEST(SpaEntry, TheWidePhoneShiftsTheSceneAndUsesItsOwnPictures) {
    HarnessOptions wide;
    wide.surface = {1136, 640};
    SpaScene s(wide);
    Spa* spa = s.spa;
    // Half of what the screen shows beyond the 1024 points of the scene: (1112 - 1024) / 2 = 44.
    EXPECT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(spa->position().x, 44);
    EXPECT_EQ(spa->background->texture()->name(), "spa_Bg_I_phone.png");
    EXPECT_EQ(spa->panel->texture()->name(), "spa_Panel_iphone.png");
    // These places are relative to the shifted scene. -22 + 44 puts the previous button 22 points
    // from the left edge, and 998 + 44 = 1042 puts the next one 70 points from the right edge at
    // 1112.
    EXPECT_EQ(spa->prevPageMenu->position(), Vec2(-22, 200));
    EXPECT_EQ(spa->nextPageMenu->position(), Vec2(998, 200));
    EXPECT_EQ(spa->cycles[0].mask->position(), Vec2(523, 394));
    EXPECT_EQ(spa->cycles[1].cream->position(), Vec2(170, 185));
    EXPECT_EQ(spa->browHairs[0]->position(), Vec2(497, 538));
}

// ---- Picking up, dragging and putting back ---------------------------------------------------

TEST(SpaHandling, TheCreamBottlePicksUpTheBrushLikeTheBrush) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    // The touch lands on the bottle, not on the brush's item, and yet takes the brush in hand.
    s.game.touchDown(s.game.worldCentre(spa->cycles[0].cream));
    s.game.tick();
    EXPECT_EQ(spa->heldTool, Spa::kBrush1);
    s.move({600, 400});
    EXPECT_TRUE(spa->tools[Spa::kBrush1].drag->isVisible());
    // The brush's item makes way for the sprite that follows the finger, while the bottle stays on
    // the panel.
    EXPECT_FALSE(spa->tools[Spa::kBrush1].item->isVisible());
    EXPECT_TRUE(spa->cycles[0].cream->isVisible());
    EXPECT_FALSE(s.settingsShown());
    EXPECT_EQ(s.played("tap button.mp3"), 1);
}

TEST(SpaHandling, AMoveBelowTheScreenPutsTheToolBack) {
    struct Case {
        int tag, page;
        bool homed;  // the showers stay where they left the screen
        Vec2 home;
        const char* logLine;
    };
    const Case cases[] = {
        {Spa::kBrush1, 0, true, {114, 169}, "Back to pos mask1"},
        {Spa::kTowel1, 0, true, {108, 327}, "Back to pos towel1"},
        {Spa::kShower1, 0, false, {}, nullptr},
        {Spa::kBrush3, 2, true, {89, 199}, nullptr},
        {Spa::kCucumber13, 3, true, {108, 327}, nullptr},
        {Spa::kEyebrowRemover, 4, true, {102, 310}, nullptr},
        {Spa::kPimpleRemover, 4, true, {105, 196}, nullptr},
        {Spa::kEyePadLeft, 4, true, {108, 327}, nullptr},
        {Spa::kSteamer, 5, true, {249, 502}, nullptr},
        {Spa::kDotRemover, 5, true, {249, 502}, nullptr},
        {Spa::kTowel6, 5, true, {108, 327}, "Back to pos towel5"},
    };
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.page);
        // A dim towel follows no finger, so both towels of the table are made usable by hand,
        // after toPage, since leaving a page dims some towels.
        spa->tools[Spa::kTowel1].menu->setOpacity(255);
        spa->tools[Spa::kTowel6].menu->setOpacity(255);
        s.press(c.tag);
        s.move({640, 600});
        ASSERT_TRUE(spa->tools[c.tag].drag->isVisible()) << c.tag;
        // One point below the bottom edge is enough: the tool is put back although the finger was
        // never lifted.
        s.move({640, -1});
        EXPECT_EQ(spa->heldTool, Spa::kNoTool) << c.tag;
        EXPECT_FALSE(spa->tools[c.tag].drag->isVisible()) << c.tag;
        if (c.homed) EXPECT_EQ(spa->tools[c.tag].drag->position(), c.home) << c.tag;
        EXPECT_TRUE(s.settingsShown()) << c.tag;
        if (c.logLine) EXPECT_TRUE(s.game.log().contains(c.logLine)) << c.tag;
        // The finger comes back without a new press. The tool has been let go, so the move must
        // not bring its sprite back.
        s.move({640, 600});
        EXPECT_FALSE(spa->tools[c.tag].drag->isVisible()) << c.tag;
    }
}

TEST(SpaHandling, ShowersMoveOnlyInsideTheirBands) {
    struct Case {
        int cycle;
        Vec2 finger;
        bool moves;
    };
    // The left limits differ by cycle: x = 5 is inside the first shower's band but outside the
    // second's, which takes 15, and the third refuses 90 and takes 110. The band has a top as
    // well, as the first shower refuses y = 700.
    const Case cases[] = {{0, {5, 400}, true},   {1, {5, 400}, false},  {1, {15, 400}, true},
                          {2, {90, 400}, false}, {2, {110, 400}, true}, {0, {400, 700}, false},
                          {2, {110, -1}, true}};  // inside the band, the bottom edge releases
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.cycle);
        const int tag = Spa::kCycleTags[c.cycle].shower;
        s.press(tag);
        // Brings the shower to a point that every band accepts, so that `before` is a place it was
        // really moved to.
        s.move({400, 400});
        const Vec2 before = spa->tools[tag].drag->position();
        s.move(c.finger);
        const bool moved =
            spa->tools[tag].drag->position() != before || !spa->tools[tag].drag->isVisible();
        EXPECT_EQ(moved, c.moves) << c.cycle << " " << c.finger.x << "," << c.finger.y;
    }
}

// Small and wide phones carry the brushes and the first cucumber higher above the finger.
TEST(SpaHandling, PhonesHoldSomeToolsFurtherFromTheFinger) {
    struct Case {
        int tag, page;
        Vec2 offset;
    };
    // With the finger at (300, 200) the first brush must be at (270, 270). The first slice is held
    // 130 above the finger, while the second stays at the 30 it has on the tablet.
    const Case cases[] = {{Spa::kBrush1, 0, {-30, 70}},
                          {Spa::kBrush2, 1, {-30, 85}},
                          {Spa::kBrush3, 2, {-10, 70}},
                          {Spa::kCucumber13, 3, {0, 130}},
                          {Spa::kCucumber18, 3, {0, 30}}};
    for (const Case& c : cases) {
        HarnessOptions phone;
        phone.surface = {960, 640};
        SpaScene s(phone);
        s.start();
        s.toPage(c.page);
        s.press(c.tag);
        s.move({300, 200});
        EXPECT_EQ(s.spa->tools[c.tag].drag->position(), Vec2(300, 200) + c.offset) << c.tag;
    }
}

TEST(SpaHandling, AnUnusableTowelFollowsNoFinger) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    ASSERT_EQ(spa->tools[Spa::kTowel1].menu->opacity(), 150);
    s.press(Spa::kTowel1);
    s.move({520, 400});
    // The press takes the towel in hand all the same. It is the move that looks at the dim menu
    // and does nothing, so the settings stay and no sound starts.
    EXPECT_EQ(spa->heldTool, Spa::kTowel1);
    EXPECT_FALSE(spa->tools[Spa::kTowel1].drag->isVisible());
    EXPECT_TRUE(s.settingsShown());
    EXPECT_EQ(s.played("towel.mp3"), 0);
}

TEST(SpaHandling, TheTowelSoundStartsAtMostEveryHalfSecond) {
    SpaScene s;
    s.start();
    // Made usable by hand, as no shower has run in this test.
    s.spa->tools[Spa::kTowel1].menu->setOpacity(255);
    s.press(Spa::kTowel1);
    s.move({520, 400});
    EXPECT_EQ(s.played("towel.mp3"), 1);
    // The moves come at about 0, 0.3 and 0.6 s. The second is within half a second of the first
    // sound and starts none; the third is beyond it and starts another.
    s.game.advance(0.3);
    s.move({522, 400});
    EXPECT_EQ(s.played("towel.mp3"), 1);
    s.game.advance(0.3);
    s.move({524, 400});
    EXPECT_EQ(s.played("towel.mp3"), 2);
}

TEST(SpaHandling, PadsAndCucumbersWaitForTheViewScaleToSettle) {
    struct Case {
        int tag, page;
        Vec2 offset;
    };
    for (const Case& c :
         {Case{Spa::kEyePadLeft, 4, kPadDrag}, Case{Spa::kCucumber13, 3, kCucumberDrag}}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.page);
        Sprite* target = c.tag == Spa::kEyePadLeft ? spa->eyeTargets[Spa::kLeft]
                                                   : spa->cucumberTargets[Spa::kLeft];
        Sprite* placed =
            c.tag == Spa::kEyePadLeft ? spa->placedPads[Spa::kLeft] : spa->placedSlices[Spa::kLeft];
        // Starts a change of the view's height. While it is under way, a pad or a slice in hand
        // ignores the moves, even one that ends on the eye.
        requestViewScale("89");
        s.game.tick();
        s.press(c.tag);
        s.moveProbe(target->position(), c.offset);
        EXPECT_FALSE(spa->tools[c.tag].drag->isVisible()) << c.tag;
        EXPECT_FALSE(placed->isVisible()) << c.tag;
        s.game.advance(0.5);
        EXPECT_FLOAT_EQ(spa->scaleY(), 0.9f);
        // The finger's place is worked out anew: moveProbe converts through the scene's present
        // scale, and the eye's world point has changed with it.
        s.moveProbe(target->position(), c.offset);
        EXPECT_TRUE(placed->isVisible()) << c.tag;
    }
}

TEST(SpaHandling, WhileAToolIsInHandOtherFingersChangeNothing) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    Sprite* brush = spa->tools[Spa::kBrush1].drag;
    s.press(Spa::kBrush1, 0);
    s.move({600, 300}, 0);
    // The later checks compare with this place, to show that only finger 0 can move the brush.
    const Vec2 held = brush->position();

    s.press(Spa::kShower1, 1);  // picks nothing
    EXPECT_EQ(spa->heldTool, Spa::kBrush1);
    s.move({300, 500}, 1);  // moves nothing
    EXPECT_EQ(brush->position(), held);
    s.lift(1);  // puts nothing back
    EXPECT_TRUE(brush->isVisible());
    // The page button is a menu item and not a tool, yet it is dead too as long as a tool is in
    // hand.
    s.game.touchDown(s.game.worldCentre(spa->nextPageItem), 2);  // turns no page
    s.game.tick();
    s.game.touchUp(s.game.worldCentre(spa->nextPageItem), 2);
    s.game.tick();
    EXPECT_EQ(spa->pageIndex, 0);
    EXPECT_EQ(spa->heldTool, Spa::kBrush1);

    // The first finger has kept its hold through all this: it still moves the brush, and its lift
    // is the one that puts it back.
    s.move({610, 300}, 0);
    EXPECT_NE(brush->position(), held);
    s.lift(0);
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    EXPECT_FALSE(brush->isVisible());
}

// A second finger landing while a tool is in hand starts no stroke and arms no shower.
TEST(SpaHandling, ASecondFingerDownWhileAToolIsInHandLeavesTheStrokeAndTheShowerAlone) {
    struct Case {
        int page, tool;
        Vec2 held;              // where the first finger holds the tool
        bool onPageFourShower;  // the second finger lands there, else on the face
    };
    const Case cases[] = {
        {0, Spa::kBrush1, {600, 300}, false},
        {3, Spa::kCucumber13, {880, 620}, true},
        {3, Spa::kTowel4, {880, 620}, true},
        {3, Spa::kTowel4, {600, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tool << " " << c.onPageFourShower);
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.page);
        s.press(c.tool, 0);
        s.move(c.held, 0);
        ASSERT_EQ(spa->heldTool, c.tool);
        ASSERT_FALSE(spa->shower4Armed);
        // Copied before the second finger lands. Overwriting either would make the next stroke
        // start from the wrong finger's place.
        const Vec2 touchPoint = spa->touchPoint, stroke = spa->lastStrokePoint;

        // On page index 3 the second finger may land on the shower itself, where a first finger
        // would arm it.
        const Vec2 second = c.onPageFourShower ? s.itemAt(Spa::kShower4) : Vec2(300, 500);
        s.game.touchDown(second, 1);
        s.game.tick();
        EXPECT_EQ(spa->heldTool, c.tool);
        EXPECT_EQ(spa->touchPoint, touchPoint);
        EXPECT_EQ(spa->lastStrokePoint, stroke);
        EXPECT_FALSE(spa->shower4Armed);
        s.game.touchUp(second, 1);
        s.game.tick();
        EXPECT_EQ(spa->heldTool, c.tool);
    }
}

TEST(SpaHandling, ACancelledTouchPutsTheToolBack) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.press(Spa::kBrush1);
    s.move({600, 300});
    // A cancelled touch gets no later touch end, so the cancel itself has to put the tool back and
    // show the settings again.
    s.game.touchCancel({600, 300});
    s.game.tick();
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    EXPECT_FALSE(spa->tools[Spa::kBrush1].drag->isVisible());
    EXPECT_TRUE(spa->tools[Spa::kBrush1].item->isVisible());
    EXPECT_TRUE(s.settingsShown());
}

// A shower that leaves at the bottom edge must not go on washing the face by itself.
TEST(SpaHandling, AShowerLeavingAtTheBottomStopsItsWashCheck) {
    // The scheduled checks go by these names; the first one carries no number.
    const char* checks[Spa::kCycles] = {"checkShower", "checkShower2", "checkShower3"};
    for (int c = 0; c < Spa::kCycles; ++c) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c);
        // Gives the shower something to wash, so that a check still running would show as a
        // falling opacity.
        spa->cycles[c].mask->setOpacity(200);
        s.press(Spa::kCycleTags[c].shower);
        s.move({520, 400});
        ASSERT_TRUE(spa->isScheduled(checks[c])) << c;
        s.move({520, -1});
        // The finger goes up after the edge has already taken the shower away; this must not start
        // the check again.
        s.lift();
        EXPECT_FALSE(spa->isScheduled(checks[c])) << c;

        const uint8_t opacity = spa->cycles[c].mask->opacity();
        s.game.touchDown({950, 500});  // a finger without a tool, passing over the face
        s.game.tick();
        s.move({520, 400});
        s.game.advance(0.5);
        EXPECT_EQ(spa->cycles[c].mask->opacity(), opacity) << c;
    }
}

// ---- Masks, showers and towels ---------------------------------------------------------------

// Brings brush c into hand on its page with every checkpoint closed but `open`, and `covered`
// counted already.
void brushReady(SpaScene& s, int c, std::vector<int> open, int covered) {
    // The page comes first, since the page buttons do nothing once the brush is in hand.
    s.toPage(c);
    s.press(Spa::kCycleTags[c].brush);
    s.moveProbe({200, 400}, kBrushProbe[c]);  // picked up, off the mask
    for (int i = 0; i < Spa::kCheckpoints; ++i)
        if (std::find(open.begin(), open.end(), i) == open.end())
            s.spa->checkpoints[i]->setScale(0);
    // Set directly and last, so the count need not match the number of checkpoints closed above.
    s.spa->coveredCount = covered;
}

TEST(SpaWash, TheMaskIsCompleteAtEightyFiveCheckpoints) {
    struct Case {
        int cycle;
        const char* voice;
        int countAfter;
    };
    // The counts start at 83, so checkpoint 1 makes 84, one short, and checkpoint 36 makes 85 and
    // ends the mask. The first cycle keeps its 85, while the other two then raise the count to 95.
    const Case cases[] = {{0, "I LOVE THIS MASK .mp3", 85},
                          {1, "I LOVE THIS MASK .mp3", 95},
                          {2, "I LOVE THIS MASK .mp3", 95}};
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        brushReady(s, c.cycle, {1, 36}, 83);
        s.moveProbe(spa->checkpoints[1]->position(), kBrushProbe[c.cycle]);
        EXPECT_EQ(spa->coveredCount, 84) << c.cycle;
        EXPECT_FALSE(spa->done.mask[c.cycle]) << c.cycle;
        s.moveProbe(spa->checkpoints[36]->position(), kBrushProbe[c.cycle]);
        EXPECT_TRUE(spa->done.mask[c.cycle]) << c.cycle;
        EXPECT_EQ(spa->coveredCount, c.countAfter) << c.cycle;
        EXPECT_EQ(spa->heldTool, Spa::kNoTool) << c.cycle;
        EXPECT_TRUE(spa->tools[Spa::kCycleTags[c.cycle].brush].item->isVisible()) << c.cycle;
        EXPECT_EQ(s.bursts("ToolCompleteParticle.png"), 2) << c.cycle;  // the side system too
        // The voice line is started a little after the mask is done, so the clock moves on before
        // the sounds are counted.
        s.game.advance(0.05);
        EXPECT_EQ(s.played(c.voice), 1) << c.cycle;
    }
}

TEST(SpaWash, CycleOnesDirtFadesOnlyFromNinetyFiveCheckpoints) {
    for (int covered : {85, 95}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.brushMask(0);
        ASSERT_TRUE(spa->done.mask[0]);
        // Replaces the count left by brushing, so that the two runs differ in this number alone.
        spa->coveredCount = covered;
        s.press(Spa::kShower1);
        s.move(kOverFace);
        s.game.advance(1);
        EXPECT_LT(spa->cycles[0].mask->opacity(), 255) << covered;
        // With 85 the dirt still has its full 255 after a second of washing; with 95 it fades
        // along with the mask.
        EXPECT_EQ(spa->cycles[0].dirt->opacity() < 255, covered == 95) << covered;
        s.game.advance(3.5);  // the mask wash end clears the dirt either way
        EXPECT_EQ(spa->cycles[0].mask->opacity(), 0) << covered;
        EXPECT_EQ(spa->cycles[0].dirt->opacity(), 0) << covered;
        EXPECT_TRUE(spa->done.shower[0]) << covered;
        EXPECT_EQ(spa->tools[Spa::kTowel1].menu->opacity(), 255) << covered;
    }
}

TEST(SpaWash, AMoveOfHalfAPointStampsNothing) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.press(Spa::kBrush1);
    const Vec2 finger(560, 330);
    s.move(finger);
    // Holds the point of the last real stroke. A move too short to stamp must leave it alone, or
    // many tiny moves would add up to no stroke at all.
    const Vec2 stroke = spa->lastStrokePoint;
    const std::vector<uint8_t> before = spa->cover->newImage().pixels;
    s.move(finger + Vec2(0.5f, 0));
    EXPECT_EQ(spa->lastStrokePoint, stroke);
    EXPECT_EQ(spa->cover->newImage().pixels, before);
    // This one is long enough. The stroke point ends exactly 2.5 from the first, so the skipped
    // move has left no trace in it.
    s.move(finger + Vec2(2.5f, 0));
    EXPECT_EQ(spa->lastStrokePoint, stroke + Vec2(2.5f, 0));
}

TEST(SpaWash, TheEraserThinsOnlyTheCoversAlpha) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    auto coverPixel = [spa](Vec2 p) {
        const engine::Image image = spa->cover->newImage();
        // Turns a point counted from the bottom into a byte of the picture, whose rows start at
        // the top. For (470, 330) that is row 437, pixel 437 * 1024 + 470 = 447958 and byte
        // 1791832.
        const size_t i = (size_t(767 - int(p.y)) * 1024 + size_t(p.x)) * 4;
        return std::vector<uint8_t>(image.pixels.begin() + long(i),
                                    image.pixels.begin() + long(i) + 4);
    };
    const Vec2 spot(470, 330);
    const std::vector<uint8_t> before = coverPixel(spot);
    // The cover has to be nearly opaque here at the start, or there would be little alpha left to
    // thin.
    ASSERT_GT(before[3], 200);
    s.press(Spa::kBrush1);
    s.moveProbe(spot, kBrushProbe[0]);
    // A second move 20 points on gives a stroke of some length that begins at the spot.
    s.moveProbe(spot + Vec2(20, 0), kBrushProbe[0]);
    const std::vector<uint8_t> after = coverPixel(spot);
    EXPECT_LT(after[3], before[3]);
    // The three colour bytes must stay the same to the last bit; only the fourth, alpha, may fall.
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 3),
              std::vector<uint8_t>(before.begin(), before.begin() + 3));
}

// Moves that come faster than frames end the wash in the move step rather than the check.
TEST(SpaWash, AWashEndedByMovesSpeaksAsItsCycleSays) {
    struct Case {
        int cycle;
        int refreshing, nice;  // "WOW REFRESHING .mp3", "HMM NICE .mp3"
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 0}, Case{2, 1, 0}}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.cycle);
        s.brushMask(c.cycle);
        s.forget();
        s.press(Spa::kCycleTags[c.cycle].shower);
        // Sends 300 moves with no tick in between, so the scheduled check gets no turn and the
        // moves alone wash mask and dirt down to 0.
        for (int i = 0; i < 300; ++i) s.game.touchMove(kOverFace);
        s.game.tick();
        EXPECT_EQ(spa->cycles[c.cycle].mask->opacity(), 0) << c.cycle;
        EXPECT_EQ(spa->cycles[c.cycle].dirt->opacity(), 0) << c.cycle;
        EXPECT_TRUE(spa->done.shower[c.cycle]) << c.cycle;
        EXPECT_EQ(spa->heldTool, Spa::kNoTool) << c.cycle;
        EXPECT_EQ(spa->tools[Spa::kCycleTags[c.cycle].towel].menu->opacity(), 255) << c.cycle;
        EXPECT_TRUE(spa->dropsShown) << c.cycle;
        s.game.advance(0.05);
        // The first and third cycles say the refreshing line once. The second says neither of the
        // two lines, and no cycle says the other one.
        EXPECT_EQ(s.played("WOW REFRESHING .mp3"), c.refreshing) << c.cycle;
        EXPECT_EQ(s.played("HMM NICE .mp3"), c.nice) << c.cycle;
    }
}

// The shower's drops fade out and in and stay wipeable; those after the steam hide.
TEST(SpaWash, ShowerDropsFadeWhereOtherDropsHide) {
    for (bool shower : {true, false}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        if (shower) {
            s.press(Spa::kShower1);
            s.move(kOverFace);
        } else {
            spa->displayDrops();
        }
        s.game.advance(1.05);  // drop 2 has run down and waits 0.2 s
        // Between two runs a drop from the shower stays visible at opacity 0, so a towel can still
        // wipe it. One shown by displayDrops() is invisible, and a towel passes over it.
        EXPECT_EQ(spa->drops[2]->isVisible(), shower) << shower;
        if (shower) EXPECT_EQ(spa->drops[2]->opacity(), 0);
        s.game.advance(0.5);
        EXPECT_TRUE(spa->drops[2]->isVisible()) << shower;
        EXPECT_EQ(spa->drops[2]->opacity(), 255) << shower;
    }
}

TEST(SpaWash, AShowerOnAnUnbrushedFaceShowsTheDropsAtOnce) {
    struct Case {
        int cycle;
        float liftY;
        uint8_t towel;  // the page's towel menu after the release
    };
    // The towel becomes usable at the release, not before. The first cycle accepts a release at y
    // = 300; the third refuses it there and accepts it at 420.
    const Case cases[] = {{0, 300, 255}, {2, 300, 150}, {2, 420, 255}};
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(c.cycle);
        s.press(Spa::kCycleTags[c.cycle].shower);
        s.move(kOverFace);
        EXPECT_TRUE(spa->dropsShown) << c.cycle;
        EXPECT_TRUE(spa->drops[0]->isVisible()) << c.cycle;
        // The first drop is there with the first move, while the next ones follow with delays; the
        // second is out by now.
        s.game.advance(0.35);
        EXPECT_TRUE(spa->drops[1]->isVisible()) << c.cycle;
        EXPECT_EQ(spa->tools[Spa::kCycleTags[c.cycle].towel].menu->opacity(), 150) << c.cycle;
        s.game.touchUp({520, c.liftY});
        s.game.tick();
        EXPECT_EQ(spa->tools[Spa::kCycleTags[c.cycle].towel].menu->opacity(), c.towel) << c.cycle;
    }
}

TEST(SpaWash, ATowelWipesOneVisibleDropAMoveInDropOrder) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    spa->displayDrops();
    // Running drops would leave their places between two moves, so they are halted where they are.
    for (Sprite* drop : spa->drops) drop->stopAllActions();
    spa->drops[5]->setPosition(spa->drops[3]->position());
    spa->drops[7]->setOpacity(0);  // faded out, but still shown
    spa->tools[Spa::kTowel1].menu->setOpacity(255);
    s.press(Spa::kTowel1);

    s.moveProbe(spa->drops[3]->position(), kTowelProbe);
    EXPECT_FALSE(spa->drops[3]->isVisible());
    EXPECT_TRUE(spa->drops[5]->isVisible());
    EXPECT_EQ(spa->dropsWiped, 1);
    // The same point again: drop 3 is gone, so the towel now takes drop 5, which lies there too.
    // Where drops overlap, the lower index goes first.
    s.moveProbe(spa->drops[3]->position(), kTowelProbe);
    EXPECT_FALSE(spa->drops[5]->isVisible());
    s.moveProbe(spa->drops[7]->position(), kTowelProbe);
    // What counts is being visible, not the opacity, so the drop that has faded to 0 is wiped as
    // well.
    EXPECT_FALSE(spa->drops[7]->isVisible());
    EXPECT_EQ(spa->dropsWiped, 3);
}

TEST(SpaWash, TheSeventeenthDropEndsTheTowel) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    spa->done.mask[0] = true;
    s.dropsLeft(1);
    for (Sprite* drop : spa->drops) drop->stopAllActions();
    spa->tools[Spa::kTowel1].menu->setOpacity(255);
    s.press(Spa::kTowel1);
    s.moveProbe(spa->drops[0]->position(), kTowelProbe);
    EXPECT_TRUE(spa->done.towel[0]);
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    // The count is not set back to 0 at the end; dropsShown is what tells that the drops are gone.
    EXPECT_EQ(spa->dropsWiped, 16);
    EXPECT_FALSE(spa->dropsShown);
    EXPECT_EQ(spa->tools[Spa::kTowel1].menu->opacity(), 150);
    EXPECT_FALSE(spa->tools[Spa::kTowel1].drag->isVisible());
    s.game.advance(0.05);
    EXPECT_EQ(s.played("FEELING FRESH.mp3"), 1);
    // The towel has already been let go by the last wipe, so this lift ends the touch and nothing
    // more.
    s.lift();

    s.press(Spa::kTowel1);  // a second pass waits for a shower
    s.move({520, 400});
    EXPECT_FALSE(spa->tools[Spa::kTowel1].drag->isVisible());
}

// ---- Cucumbers and eye pads ------------------------------------------------------------------

// A placed slice's item stays off the panel, so the second slice comes from the other item.
TEST(SpaEyes, TheSlicesSpeakByTheItemAndTheEye) {
    struct Case {
        int first;
        Spa::Side firstSide;
        std::vector<std::string> afterFirst, afterSecond;  // "compliment": line 13 or 14
    };
    // The second slice is always the other item on the other eye. Item 18 placed first brings the
    // mask line, and then item 13 says one line on the right eye and a compliment on the left.
    // With item 13 first, none of the watched lines is heard.
    const Case cases[] = {
        {Spa::kCucumber18, Spa::kLeft, {"APPLY A MASK .mp3"}, {"VERY GOOD .mp3"}},
        {Spa::kCucumber18, Spa::kRight, {"APPLY A MASK .mp3"}, {"compliment"}},
        {Spa::kCucumber13, Spa::kLeft, {}, {}},
    };
    auto spoken = [](SpaScene& s) {
        std::vector<std::string> said;
        for (const char* line : {"APPLY A MASK .mp3", "VERY GOOD .mp3"})
            if (s.played(line) > 0) said.push_back(line);
        // Either of two files can serve as the compliment, so their counts are added and reported
        // under one word.
        if (s.played("LOVELY .mp3") + s.played("THAT'S SO NICE .mp3") > 0)
            said.push_back("compliment");
        return said;
    };
    for (const Case& c : cases) {
        SpaScene s;
        s.start();
        s.toPage(3);
        s.placeSlice(c.first, c.firstSide);
        s.game.advance(0.05);
        EXPECT_EQ(spoken(s), c.afterFirst) << c.first << c.firstSide;
        // One slice is not enough for the credit; it comes with the second, whichever item went
        // first.
        EXPECT_FALSE(s.spa->done.cucumbers);
        s.forget();
        const int second = c.first == Spa::kCucumber13 ? Spa::kCucumber18 : Spa::kCucumber13;
        s.placeSlice(second, c.firstSide == Spa::kLeft ? Spa::kRight : Spa::kLeft);
        s.game.advance(0.05);
        EXPECT_EQ(spoken(s), c.afterSecond) << c.first << c.firstSide;
        EXPECT_TRUE(s.spa->done.cucumbers);
        EXPECT_TRUE(s.spa->placedSlices[Spa::kLeft]->isVisible());
        EXPECT_TRUE(s.spa->placedSlices[Spa::kRight]->isVisible());
    }
}

TEST(SpaEyes, OneShoweredSliceComesBackWithoutTheShowerCredit) {
    struct Case {
        Spa::Side side;
        double returnsAfter;
    };
    // The left slice comes back after 1.5 s and the right one after 1.7 s. The test stops 0.1 s
    // before that and then goes 0.02 s beyond it.
    for (const Case& c : {Case{Spa::kLeft, 1.5}, Case{Spa::kRight, 1.7}}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(3);
        s.placeSlice(Spa::kCucumber13, c.side);
        s.press(Spa::kShower4);
        s.move(kOverFace);
        s.game.advance(c.returnsAfter - 0.1);
        EXPECT_FALSE(spa->tools[Spa::kCucumber13].item->isVisible()) << c.side;
        s.game.advance(0.12);
        EXPECT_TRUE(spa->tools[Spa::kCucumber13].item->isVisible()) << c.side;
        EXPECT_FALSE(spa->placedSlices[c.side]->isVisible()) << c.side;
        EXPECT_EQ(s.played("Cucumber pick out.mp3"), 1) << c.side;
        // The return of a single slice gives no credit for the shower, which needs both slices in
        // place.
        EXPECT_FALSE(spa->done.shower4) << c.side;
    }
}

// The return of the slices finishes the page-4 shower; it lets go of no other tool.
TEST(SpaEyes, TheSliceReturnLetsGoOfThePageFourShowerOnly) {
    for (bool keepShower : {true, false}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(3);
        s.placeSlice(Spa::kCucumber13, Spa::kLeft);
        s.placeSlice(Spa::kCucumber18, Spa::kRight);
        s.press(Spa::kShower4);
        s.move(kOverFace);
        if (!keepShower) {
            // The shower is put back, the page turned and another tool taken up while the slices
            // are still due to return. Neither step calls the return off, so the shower still gets
            // its credit.
            s.lift();
            s.nextPage();
            s.press(Spa::kPimpleRemover);
            s.move({200, 500});
        }
        s.game.advance(1.6);
        EXPECT_TRUE(spa->done.shower4) << keepShower;
        EXPECT_EQ(spa->heldTool, keepShower ? Spa::kNoTool : Spa::kPimpleRemover) << keepShower;
    }
}

TEST(SpaEyes, AnEyePadTakesItsShadowAwayAfterFourSeconds) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    s.placePad(Spa::kEyePadLeft, Spa::kLeft);
    EXPECT_TRUE(spa->placedPads[Spa::kLeft]->isVisible());
    EXPECT_EQ(s.toolBurstsAt(spa->markers[2]->position()), 0);  // the side burst reuses its system
    EXPECT_EQ(spa->toolBurst->position(), spa->markers[2]->position());
    s.game.advance(3.9);
    EXPECT_EQ(spa->eyeShadows[Spa::kLeft]->opacity(), 255);
    s.game.advance(0.2);
    // The shadow goes at four seconds, and only on the eye with the pad; the other one keeps its
    // 255. The pad itself leaves a little later, and its item returns to the panel after that.
    EXPECT_EQ(spa->eyeShadows[Spa::kLeft]->opacity(), 0);
    EXPECT_EQ(spa->eyeShadows[Spa::kRight]->opacity(), 255);
    s.game.advance(0.5);
    EXPECT_FALSE(spa->placedPads[Spa::kLeft]->isVisible());
    s.game.advance(0.3);
    EXPECT_TRUE(spa->tools[Spa::kEyePadLeft].item->isVisible());
}

TEST(SpaEyes, ThePageFiveRemoversTakeThePadsOffUnfinished) {
    for (int remover : {Spa::kEyebrowRemover, Spa::kPimpleRemover}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(4);
        s.placePad(Spa::kEyePadLeft, Spa::kLeft);
        s.press(remover);
        // The first move of either remover takes the pad off and gives its item back at once.
        s.move({200, 500});
        EXPECT_FALSE(spa->placedPads[Spa::kLeft]->isVisible()) << remover;
        EXPECT_TRUE(spa->tools[Spa::kEyePadLeft].item->isVisible()) << remover;
        s.lift();
        // This is past the time at which the pad would have cleared the shadow. The full opacity
        // shows that the pending work was dropped together with the pad.
        s.game.advance(4.1);
        EXPECT_EQ(spa->eyeShadows[Spa::kLeft]->opacity(), 255) << remover;
    }
}

// ---- Completion ------------------------------------------------------------------------------

// With other tools still to do, the steam's drops wiped by towel 6 bring its own line.
TEST(SpaCompletion, TowelSixAfterTheSteamSaysItsOwnLineWhileToolsAreLeft) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(5);
    s.steamFace();
    ASSERT_TRUE(spa->done.steam);
    // Drops the steam's own sounds, so that the counts below belong to the towel alone.
    s.forget();
    s.wipeDrops(Spa::kTowel6);
    s.game.advance(0.05);
    EXPECT_TRUE(spa->done.towel6);
    // Still true, since the other tools have not been finished; this is what lets the towel say
    // its own line.
    EXPECT_TRUE(spa->done.levelOpen);
    EXPECT_EQ(s.played("SO NATURAL AND GOOD .mp3"), 1);
    EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), 0);
}

TEST(SpaCompletion, TowelSixLastSaysTheEndLineInsteadOfItsOwnOnce) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(5);
    s.allDoneBut([](Spa::Completion& d) { d.towel6 = false; });
    s.dropsLeft(1);
    for (Sprite* drop : spa->drops) drop->stopAllActions();
    spa->tools[Spa::kTowel6].menu->setOpacity(255);
    s.press(Spa::kTowel6);
    s.moveProbe(spa->drops[0]->position(), kTowelProbe);
    // levelOpen turns false when the last completion ends the level. The burst and the pulse of
    // the next arrow come with it, and the end line takes the place of the towel's line.
    EXPECT_FALSE(spa->done.levelOpen);
    EXPECT_EQ(s.bursts("PhaseCompleteParticle.png"), 1);
    EXPECT_GT(spaSetting->nextItem()->numberOfRunningActions(), 0);
    s.game.advance(0.05);
    EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), 1);
    EXPECT_EQ(s.played("SO NATURAL AND GOOD .mp3"), 0);

    s.lift();  // no second end
    // Sets a flag that was already set and moves another tool, which gives the view a fresh chance
    // to look at a finished level. The number of bursts must stay at 1.
    spa->done.mask[0] = true;
    s.press(Spa::kSteamer);
    s.move({300, 200});
    EXPECT_EQ(s.bursts("PhaseCompleteParticle.png"), 1);
}

// The first shower's compliment waits for the frame, so the level end of the same move can
// turn it into the end line; the dirt wash's two voice clauses give one compliment.
TEST(SpaCompletion, TheFirstShowerLastSaysOnlyTheEndLineWhicheverWashEndsIt) {
    struct Case {
        const char* wash;
        int maskOpacity, dirtOpacity;  // one move from the end of that wash
    };
    // In the first row the mask is at 10 and its end also clears the untouched dirt. In the second
    // the mask is gone and the dirt is at 10. Either way a single move finishes the shower.
    const Case cases[] = {{"mask", 10, 255}, {"dirt", 0, 10}};
    for (const Case& c : cases) {
        for (bool last : {true, false}) {
            SpaScene s;
            s.start();
            Spa* spa = s.spa;
            s.allDoneBut([&](Spa::Completion& d) {
                d.shower[0] = false;
                // Decides whether the shower is the last thing to do: with false the towel is
                // still left, so the level stays open and the shower says its own line.
                d.towel[0] = last;
            });
            spa->cycles[0].brushed = spa->washVoice1 = true;
            // The first cycle's dirt fades only from 95 covered checkpoints on, so a lower count
            // would keep the second row from finishing.
            spa->coveredCount = 95;
            spa->cycles[0].mask->setOpacity(uint8_t(c.maskOpacity));
            spa->cycles[0].dirt->setOpacity(uint8_t(c.dirtOpacity));
            s.press(Spa::kShower1);
            s.move(kOverFace);
            ASSERT_TRUE(spa->done.shower[0]) << c.wash;
            EXPECT_EQ(spa->done.levelOpen, !last) << c.wash;
            s.game.advance(0.05);
            EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), last ? 1 : 0) << c.wash;
            EXPECT_EQ(s.played("WOW REFRESHING .mp3"), last ? 0 : 1) << c.wash;
        }
    }
}

TEST(SpaCompletion, TheRightEyePadLastEndsTheLevelWithoutTheEndLine) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    s.allDoneBut([](Spa::Completion& d) { d.eyePads = false; });
    s.placePad(Spa::kEyePadLeft, Spa::kLeft);
    // One pad does not finish the pads, so the level stays open until the second is placed.
    ASSERT_TRUE(spa->done.levelOpen);
    s.game.advance(0.05);
    s.forget();
    s.placePad(Spa::kEyePadRight, Spa::kRight);
    EXPECT_FALSE(spa->done.levelOpen);
    EXPECT_EQ(s.played("VERY GOOD .mp3"), 1);
    EXPECT_EQ(spa->voiceLine, 16);
    // Gives a delayed end line a whole second to be heard. The voice line stands at 16, yet the
    // file is not played.
    s.game.advance(1);
    EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), 0);
}

// ---- Eyebrows, pimples, steam and spots ------------------------------------------------------

TEST(SpaFeatures, TheLastHairsOfBothBrowsInOneMoveGiveOneBurstAtTheRightEye) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    // Hairs lie in one row, the left brow's first and the right brow's after it. With n hairs a
    // brow, the last ones are n - 1 and 2n - 1.
    const int lastLeft = Spa::kHairsPerBrow - 1, lastRight = 2 * Spa::kHairsPerBrow - 1;
    spa->hairCut.fill(true);
    spa->hairCut[lastLeft] = spa->hairCut[lastRight] = false;
    // Puts both remaining hairs in one place, so that a single move cuts the last of each brow.
    spa->browHairs[lastLeft]->setPosition(spa->browHairs[lastRight]->position());
    s.press(Spa::kEyebrowRemover);
    const Vec2 finger = spa->browHairs[lastRight]->position() + Vec2(190, -30);
    // The probe trails by one move, so the first brings it to the hairs and the second cuts.
    s.move(finger);
    s.move(finger);
    EXPECT_TRUE(spa->hairCut[lastLeft]);
    EXPECT_TRUE(spa->hairCut[lastRight]);
    EXPECT_TRUE(spa->done.eyebrows);
    EXPECT_EQ(s.toolBurstsAt(spa->markers[3]->position()), 1);
    EXPECT_EQ(s.toolBurstsAt(spa->markers[2]->position()), 0);
    EXPECT_EQ(s.toolBurstsAt(Vec2(500, 330)), 1);
    // Both brows are finished, so a further move over the same place must not add another burst.
    s.move(finger);
    EXPECT_EQ(s.toolBurstsAt(Vec2(500, 330)), 1);
    s.game.advance(0.05);
    EXPECT_EQ(s.played("THE EYE BROWS ARE IN SHAPE NOW .mp3"), 1);
}

TEST(SpaFeatures, TheBrowProbeTrailsAndTakesOneHairPerBrowAMove) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    spa->browHairs[1]->setPosition(spa->browHairs[0]->position());
    s.press(Spa::kEyebrowRemover);
    const Vec2 finger = spa->browHairs[0]->position() + Vec2(190, -30);
    s.move(finger);  // the probe is still where the pincers waited
    EXPECT_FALSE(spa->hairCut[0]);
    // Both hairs lie under the probe, but a move takes one from each brow at most. Hair 0 goes now
    // and hair 1 with the next move.
    s.move(finger);
    EXPECT_TRUE(spa->hairCut[0]);
    EXPECT_FALSE(spa->hairCut[1]);
    EXPECT_EQ(s.played("eyebrow cutter.mp3"), 1);
    s.move(finger);
    EXPECT_TRUE(spa->hairCut[1]);
    EXPECT_TRUE(spa->browStarted[Spa::kLeft]);
    EXPECT_FALSE(spa->browStarted[Spa::kRight]);
}

// The jump and the fall are heights of the design space, so both follow the vertical factor.
TEST(SpaFeatures, ACutHairFallsFiveHundredDesignPoints) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    Sprite* hair = spa->browHairs[0];
    const Vec2 from = hair->position();
    s.press(Spa::kEyebrowRemover);
    const Vec2 finger = from + Vec2(190, -30);
    // Made while the screen still has its normal size, so that only the cut and the fall see the
    // halved height.
    s.move(finger);
    My_ScreenSize = engine::Size(1024, 384);  // half as tall: fy is 0.5
    s.move(finger);
    ASSERT_TRUE(spa->hairCut[0]);
    s.game.advance(1);
    // 500 design points times the factor 0.5 give 250.
    EXPECT_NEAR(hair->position().y, from.y - 250, 1);
    EXPECT_FLOAT_EQ(hair->position().x, from.x);
    // A global shared with the tests that run later, so the normal size is put back.
    My_ScreenSize = engine::Size(1024, 768);
}

TEST(SpaFeatures, ThePimpleRemoverTakesOnePimpleAMove) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(4);
    spa->pimples[1]->setPosition(spa->pimples[0]->position());
    s.press(Spa::kPimpleRemover);
    s.moveProbe(spa->pimples[0]->position(), kPimpleProbe);
    EXPECT_EQ(spa->pimplesRemoved, 1);
    EXPECT_FALSE(spa->pimples[0]->isVisible());
    EXPECT_TRUE(spa->pimples[1]->isVisible());
    // Stands in for five more removals: with 6 counted, the next pimple makes 7 and finishes the
    // work.
    spa->pimplesRemoved = 6;  // the others went long before
    s.moveProbe(spa->pimples[1]->position(), kPimpleProbe);
    EXPECT_FALSE(spa->pimples[1]->isVisible());
    EXPECT_TRUE(spa->done.pimples);
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    s.game.advance(0.05);
    EXPECT_EQ(s.played("NO MORE PIMPLES ON MY FACE .mp3"), 1);
}

TEST(SpaFeatures, ASpotAtFiveGoesToZeroAndTheNextMoveFinishesIt) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(5);
    Sprite* spot = spa->darkSpots[Spa::kLeft];
    // One rub takes this to 0, but the spot is finished only by a move that finds it at 0 already.
    // So two moves are needed.
    spot->setOpacity(5);
    s.press(Spa::kDotRemover);
    s.moveProbe(spot->position(), kDotProbe);
    EXPECT_EQ(spot->opacity(), 0);
    EXPECT_FALSE(spa->done.leftSpot);
    // Copied, so that the second move aims at a fixed point and not at a spot that may have been
    // moved away.
    const Vec2 at = spot->position();
    s.moveProbe(at, kDotProbe);
    EXPECT_TRUE(spa->done.leftSpot);
    EXPECT_FALSE(spa->done.rightSpot);
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    s.game.tick();
    // A finished spot is moved far outside the screen, so no later rub can reach it.
    EXPECT_EQ(spot->position(), Vec2(200000, 200000));
}

TEST(SpaFeatures, TheSteamCompletesFourSecondsAfterTheFirstReachOfTheFace) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    s.toPage(5);
    s.press(Spa::kSteamer);
    s.move(kOverFace);
    s.game.advance(3);
    // Moves over the face again at 3 s. If this restarted the wait, the steam would not be
    // complete at a little over 4 s.
    s.move(kOverFace + Vec2(4, 0));
    s.game.advance(0.9);
    EXPECT_FALSE(spa->done.steam);
    s.game.advance(0.15);
    EXPECT_TRUE(spa->done.steam);
    EXPECT_EQ(spa->heldTool, Spa::kNoTool);
    EXPECT_TRUE(spa->dropsShown);
    EXPECT_EQ(spa->tools[Spa::kTowel6].menu->opacity(), 255);
    s.game.advance(0.05);
    EXPECT_EQ(s.played("LOVE THE STEAM .mp3"), 1);
}

// A pending steam completion is cancelled by the dot remover and by turning the page.
TEST(SpaFeatures, TheDotRemoverOrAPageTurnCancelsThePendingSteam) {
    for (bool byPage : {false, true}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(5);
        s.press(Spa::kSteamer);
        s.move(kOverFace);
        // Lifting the steamer does not cancel the steam by itself, as the next test shows; it
        // takes one of the two acts below.
        s.lift();
        if (byPage) {
            s.prevPage();
        } else {
            s.press(Spa::kDotRemover);
            s.move({300, 200});
            s.lift();
        }
        s.game.advance(4.1);
        EXPECT_FALSE(spa->done.steam) << byPage;
        // The waiting call itself must be gone, not just its effect, or it could still fire later.
        EXPECT_FALSE(spa->isScheduled("displaySteamDrops")) << byPage;
    }
}

// The steam completion lets go of the steamer, but not of another tool in hand.
TEST(SpaFeatures, TheSteamCompletionLetsGoOfTheSteamerOnly) {
    for (bool keepSteamer : {true, false}) {
        SpaScene s;
        s.start();
        Spa* spa = s.spa;
        s.toPage(5);
        s.press(Spa::kSteamer);
        s.move(kOverFace);
        if (!keepSteamer) {
            s.lift();
            // Towel 6 leaves the pending steam alone, unlike the dot remover. The steam completes
            // while the towel is in hand and must not take it away.
            s.press(Spa::kTowel6);
        }
        s.game.advance(4.1);
        EXPECT_TRUE(spa->done.steam) << keepSteamer;
        EXPECT_EQ(spa->heldTool, keepSteamer ? Spa::kNoTool : Spa::kTowel6) << keepSteamer;
    }
}

// ---- Routing into the spa --------------------------------------------------------------------

engine::Node* findPanel(Node* root) {
    // Searches depth first and returns the first panel found, or null when the tree below `root`
    // holds none.
    if (dynamic_cast<SettingPanel*>(root)) return root;
    for (Node* child : root->children())
        if (Node* found = findPanel(child)) return found;
    return nullptr;
}

TEST(SpaRouting, LevelOneOfTheCarouselStartsTheSpa) {
    GameHarness game;
    // Set before the screen is built, so that it opens with level 1 in view for the tap.
    manage_level = 1;
    game.runScene(LevelScreen::scene());
    auto* screen = game.layer<LevelScreen>();
    game.advance(0.1);
    game.tap(game.worldCentre(screen->levelMenu(1)->children().front()));
    game.advance(0.7);
    EXPECT_NE(game.layer<SpaView>(), nullptr);
    EXPECT_EQ(RunningView, 1);
}

TEST(SpaRouting, PrevFromLevelTwoStartsTheSpa) {
    GameHarness game;
    game.runScene(activityScene(2));
    game.advance(2.5);
    // The cast holds because findPanel returns only nodes that have passed its dynamic_cast, and a
    // null stays null for the check below.
    auto* panel = static_cast<SettingPanel*>(findPanel(game.scene()));
    ASSERT_NE(panel, nullptr);
    game.tap(game.worldCentre(panel->previousItem()));
    game.advance(0.7);
    EXPECT_NE(game.layer<SpaView>(), nullptr);
    EXPECT_EQ(RunningView, 1);
    EXPECT_EQ(manage_level, 1);
}

// ---- The whole level -----------------------------------------------------------------------

TEST(SpaLevel, EveryToolFinishedEndsTheLevelAndTheNextArrowLeadsToLevelTwo) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    for (int c = 0; c < Spa::kCycles; ++c) {
        s.toPage(c);
        s.brushMask(c);
        EXPECT_TRUE(spa->done.mask[c]) << c;
        // The order within a page is fixed: the shower washes off the mask that was brushed on,
        // and brings the drops that the towel needs.
        s.showerUntil(Spa::kCycleTags[c].shower, [&] { return spa->done.shower[c]; });
        EXPECT_TRUE(spa->done.shower[c]) << c;
        s.wipeDrops(Spa::kCycleTags[c].towel);
        EXPECT_TRUE(spa->done.towel[c]) << c;
    }

    s.toPage(3);
    // Both slices have to lie on the eyes before the shower starts, since the credit for this
    // shower comes with their return.
    s.placeSlice(Spa::kCucumber13, Spa::kLeft);
    s.placeSlice(Spa::kCucumber18, Spa::kRight);
    EXPECT_TRUE(spa->done.cucumbers);
    s.press(Spa::kShower4);
    s.move(kOverFace);
    s.game.advance(1.6);
    s.lift();
    EXPECT_TRUE(spa->done.shower4);
    s.wipeDrops(Spa::kTowel4);
    EXPECT_TRUE(spa->done.towel4);

    s.toPage(4);
    // Hairs and pimples come before the pads, because either remover would take the pads off again
    // with their work undone.
    s.cutAllHairs();
    EXPECT_TRUE(spa->done.eyebrows);
    s.removePimples();
    EXPECT_TRUE(spa->done.pimples);
    s.placePad(Spa::kEyePadLeft, Spa::kLeft);
    s.placePad(Spa::kEyePadRight, Spa::kRight);
    EXPECT_TRUE(spa->done.eyePads);
    // The pads need four seconds before the shadows go, so the page is not left earlier.
    s.game.advance(4.1);
    EXPECT_EQ(spa->eyeShadows[Spa::kLeft]->opacity(), 0);
    EXPECT_EQ(spa->eyeShadows[Spa::kRight]->opacity(), 0);

    s.toPage(5);
    // The spots come before the steam, because taking up the dot remover cancels a steam that is
    // still pending.
    s.rubSpot(Spa::kLeft);
    s.rubSpot(Spa::kRight);
    EXPECT_TRUE(spa->done.leftSpot);
    EXPECT_TRUE(spa->done.rightSpot);
    s.steamFace();
    EXPECT_TRUE(spa->done.steam);
    s.forget();
    // The last open completion: its final wipe ends the level, and the end line is heard in place
    // of the towel's own.
    s.wipeDrops(Spa::kTowel6);

    EXPECT_FALSE(spa->done.levelOpen);
    EXPECT_EQ(s.bursts("PhaseCompleteParticle.png"), 1);
    engine::MenuItemImage* next = spaSetting->nextItem();
    s.game.advance(0.5);  // the next arrow pulses: down to 1.1 in half a second, then back
    EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), 1);
    EXPECT_NEAR(next->scale(), 1.1f, 0.01f);
    s.game.advance(0.5);
    EXPECT_NEAR(next->scale(), 1.2f, 0.01f);

    s.game.tap(s.game.worldCentre(next));
    // Long enough for the scene change to be over, so the spa is no longer found among the layers.
    s.game.advance(0.7);
    EXPECT_EQ(RunningView, 2);
    EXPECT_EQ(manage_level, 2);
    EXPECT_EQ(s.game.layer<SpaView>(), nullptr);
}

}  // namespace
