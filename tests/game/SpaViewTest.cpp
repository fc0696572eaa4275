#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "GameState.h"
#include "LevelRouting.h"
#include "LevelScreen.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "engine/director.h"
#include "engine/particle_system.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

using Spa = SpaView;

// How far each tool's probe (or drag sprite) sits from the finger, on the tablet.
constexpr Vec2 kBrushProbe[Spa::kCycles] = {{-55, 75}, {-45, -25}, {-15, 60}};
constexpr Vec2 kTowelProbe(0, 50);
constexpr Vec2 kPimpleProbe(-80, 130);
constexpr Vec2 kDotProbe(70, 130);
constexpr Vec2 kPadDrag(0, 30);
constexpr Vec2 kCucumberDrag(0, 30);
constexpr Vec2 kOverFace(520, 420);  // inside every wash and lift region

// The spa on its own, on a tablet unless told.
struct SpaScene {
    explicit SpaScene(HarnessOptions options = {}) : game(std::move(options)) {
        game.runScene(SpaView::scene());
        spa = game.layer<SpaView>();
    }

    void start() {  // touches are on after 3 s
        game.advance(3.1);
        forget();
    }
    void forget() {
        game.audio().clear();
        game.log().clear();
    }

    // One finger: down on a tool, moves, up.
    Vec2 itemAt(int tag) const { return game.worldCentre(spa->tools[tag].item); }
    void press(int tag, int finger = 0) {
        game.touchDown(itemAt(tag), finger);
        game.tick();
    }
    void move(Vec2 p, int finger = 0) {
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
    void toPage(int page) {
        while (spa->pageIndex < page) nextPage();
        while (spa->pageIndex > page) prevPage();
    }

    // The whole work of a tool, as a child would do it
    void brushMask(int c) {
        const int tag = kBrushTags[c];
        press(tag);
        for (Sprite* point : spa->checkpoints) {
            if (spa->heldTool != tag) break;
            if (point->scale() > 0) moveProbe(point->position(), kBrushProbe[c]);
        }
        lift();
    }
    void showerUntil(int tag, const std::function<bool()>& done) {
        press(tag);
        move(kOverFace);
        for (int i = 0; i < 600 && !done(); ++i) game.tick();
        lift();
    }
    void wipeDrops(int towel) {
        press(towel);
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
            const Vec2 finger = hair->position() + Vec2(190, -30);
            move(finger);
            move(finger);
        }
        lift();
    }
    void removePimples() {
        press(Spa::kPimpleRemover);
        for (Sprite* pimple : spa->pimples) moveProbe(pimple->position(), kPimpleProbe);
        lift();
    }
    void placePad(int tag, Spa::Side side) {
        press(tag);
        moveProbe(spa->eyeTargets[side]->position(), kPadDrag);
        lift();
    }
    void placeSlice(int tag, Spa::Side side) {
        press(tag);
        moveProbe(spa->cucumberTargets[side]->position(), kCucumberDrag);
        lift();
    }
    void rubSpot(Spa::Side side) {
        press(Spa::kDotRemover);
        const Vec2 spot = spa->darkSpots[side]->position();
        for (int i = 0; i < 60 && spa->heldTool == Spa::kDotRemover; ++i)
            moveProbe(spot, kDotProbe);
        lift();
    }

    int played(const std::string& file) const {
        const auto effects = const_cast<GameHarness&>(game).audio().effectsPlayed();
        return int(std::count(effects.begin(), effects.end(), file));
    }
    // Bursts added to the scene, by their particle picture.
    int bursts(const std::string& picture) const {
        int n = 0;
        for (Node* child : spa->children()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child);
            if (system && system->texture() && system->texture()->name() == picture) ++n;
        }
        return n;
    }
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
        Spa::Completion& d = spa->done;
        d.mask = d.shower = d.towel = {true, true, true};
        d.shower4 = d.towel4 = d.towel6 = d.pimples = d.cucumbers = d.eyePads = d.steam =
            d.eyebrows = d.leftSpot = d.rightSpot = true;
        clear(d);
    }
    // The drops on show with all but `left` of them wiped.
    void dropsLeft(int left) {
        spa->displayDrops();
        for (int i = left; i < Spa::kDrops; ++i) spa->drops[i]->setVisible(false);
        spa->dropsWiped = Spa::kDrops - left;
    }
    bool settingsShown() const { return spaSetting->settingsItem()->isVisible(); }

    static constexpr int kBrushTags[Spa::kCycles] = {Spa::kBrush1, Spa::kBrush2, Spa::kBrush3};
    GameHarness game;
    SpaView* spa = nullptr;
    Vec2 last;
};

// ---- The whole level -----------------------------------------------------------------------

TEST(SpaLevel, EveryToolFinishedEndsTheLevelAndTheNextArrowLeadsToLevelTwo) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    for (int c = 0; c < Spa::kCycles; ++c) {
        s.toPage(c);
        s.brushMask(c);
        EXPECT_TRUE(spa->done.mask[c]) << c;
        s.showerUntil(Spa::kCycleTags[c].shower, [&] { return spa->done.shower[c]; });
        EXPECT_TRUE(spa->done.shower[c]) << c;
        s.wipeDrops(Spa::kCycleTags[c].towel);
        EXPECT_TRUE(spa->done.towel[c]) << c;
    }

    s.toPage(3);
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
    s.cutAllHairs();
    EXPECT_TRUE(spa->done.eyebrows);
    s.removePimples();
    EXPECT_TRUE(spa->done.pimples);
    s.placePad(Spa::kEyePadLeft, Spa::kLeft);
    s.placePad(Spa::kEyePadRight, Spa::kRight);
    EXPECT_TRUE(spa->done.eyePads);
    s.game.advance(4.1);
    EXPECT_EQ(spa->eyeShadows[Spa::kLeft]->opacity(), 0);
    EXPECT_EQ(spa->eyeShadows[Spa::kRight]->opacity(), 0);

    s.toPage(5);
    s.rubSpot(Spa::kLeft);
    s.rubSpot(Spa::kRight);
    EXPECT_TRUE(spa->done.leftSpot);
    EXPECT_TRUE(spa->done.rightSpot);
    s.press(Spa::kSteamer);
    s.move(kOverFace);
    s.game.advance(4.1);
    s.lift();
    EXPECT_TRUE(spa->done.steam);
    s.forget();
    s.wipeDrops(Spa::kTowel6);

    EXPECT_FALSE(spa->done.levelOpen);
    EXPECT_EQ(s.bursts("PhaseCompleteParticle.png"), 1);
    s.game.advance(0.1);
    EXPECT_EQ(s.played("MY FACE LOOKS BEAUTIFUL.mp3"), 1);
    SettingPanel* panel = spaSetting;
    EXPECT_GT(panel->nextItem()->numberOfRunningActions(), 0);

    s.game.advance(1.0);
    s.game.tap(s.game.worldCentre(panel->nextItem()));
    s.game.advance(0.7);
    EXPECT_EQ(RunningView, 2);
    EXPECT_EQ(manage_level, 2);
}


void shot(const char* name) {
    engine::Image frame = engine::Director::instance().captureFrame();
    for (size_t i = 3; i < frame.pixels.size(); i += 4) frame.pixels[i] = 255;  // as a screen shows it
    frame.savePngFile(std::string("/tmp/spa-") + name + ".png");
}
TEST(SpaScratch, Shots) {
    SpaScene s;
    s.start();
    Spa* spa = s.spa;
    shot("1-start");
    s.press(Spa::kBrush1);
    int n = 0;
    for (Sprite* point : spa->checkpoints) {
        if (n++ > 45) break;
        if (point->scale() > 0) s.moveProbe(point->position(), kBrushProbe[0]);
    }
    shot("2-half-brushed");
    s.lift();
    s.brushMask(0);
    s.game.tick();
    shot("3-mask-done");
    s.press(Spa::kShower1);
    s.move(kOverFace);
    s.game.advance(2);
    shot("4-showering");
    s.game.advance(2.5);
    s.lift();
    s.game.advance(0.5);
    shot("5-drops");
    s.press(Spa::kTowel1);
    s.move(kOverFace);
    shot("6-towel");
    s.lift();
    s.toPage(3);
    s.placeSlice(Spa::kCucumber13, Spa::kLeft);
    s.placeSlice(Spa::kCucumber18, Spa::kRight);
    shot("7-cucumbers");
    s.toPage(4);
    s.press(Spa::kEyebrowRemover);
    s.move({700, 480});
    s.move({720, 470});
    shot("8-eyebrow");
    s.lift();
    s.placePad(Spa::kEyePadLeft, Spa::kLeft);
    s.placePad(Spa::kEyePadRight, Spa::kRight);
    shot("9-pads");
    s.toPage(5);
    s.press(Spa::kSteamer);
    s.move(kOverFace);
    s.game.advance(1);
    shot("10-steam");
    s.lift();
}

}  // namespace
