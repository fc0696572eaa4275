/*
 * Plays the makeup level through touches and checks it by scene members, sounds, host calls, saved
 * files and captured frames. The Makeup fixture holds the steps of a paint run, which must go in
 * order: choose a tab, choose a colour, pick the tool up, rub the check points, lift. Most choices
 * pause touches for about a second, so the helpers wait 1.1 s before the next one. The chosen look
 * lives in globals such as lips and eyeshadow, and stickers in two files of the data directory, so
 * both outlast the scene; tests of a second visit leave and enter again. Tests that compare
 * pictures hide the moving parts first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "dressup/dressup_view.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "makeup/MaskedSprite.h"
#include "makeup/P2_MakeUp.h"
#include "shell/GameState.h"
#include "shell/HintAnimation.h"
#include "shell/ParticleSetup.h"

using engine::Color4B;
using engine::Image;
using engine::Node;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace {

// The order counts: voiceLine() with pick 1 to 6 must give these in turn. The spaces before some
// extensions belong to the file names.
const std::vector<std::string> kCompliments = {"VERY NICE .mp3", "VERY COOL.mp3", "SUPERB.mp3",
                                               "SO STYLISH.mp3", "SO PRETTY.mp3", "LOVELY .mp3"};
// Indexed by tool number, so entry 0 is a filler. Tool 6 is the second eye shadow palette and
// shares the line of tool 1.
const std::vector<std::string> kPraise = {
    "",
    "LOVELY EYE SHADOW .mp3",
    "LOVE THE MASCARA .mp3",
    "WOW THE EYE BROWS LOOK GOOD .mp3",
    "HEY NICE BLUSH.mp3",
    "GREAT SHADE OF LIPS STICK.mp3",
    "LOVELY EYE SHADOW .mp3",
};
// Heard in place of a praise or compliment when the finished tool completes the set.
constexpr const char* kAllDone = "I AM LOOKING SO BEAUTIFUL NOW .mp3";
constexpr const char* kSparkle = "make up sparkle.mp3";
constexpr const char* kBurst = "particle 1.mp3";

// A design point (y up) of an upright frame or picture.
Color4B pixel(const Image& image, int x, int y) {
    const size_t i = (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

// How far two frame pixels look apart (a frame's alpha is never shown).
int difference(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Image frame() {
    return engine::Director::instance().captureFrame();
}

// The alphas of a sprite's picture around a point of the scene layer (radius in pixels).
std::vector<int> alphasNear(const Sprite* sprite, const Image& picture, int x, int y, int radius) {
    std::vector<int> alphas;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int a =
                alphaUnder(sprite, picture, Vec2(float(x + dx) + 0.5f, float(y + dy) + 0.5f));
            if (a >= 0) alphas.push_back(a);
        }
    return alphas;
}

// Where a node's box lies in the scene layer.
Rect boxInLayer(const Node* node, const Node* layer) {
    const Rect box = node->boundingBox();
    const Vec2 a = layer->convertToNodeSpace(node->parent()->convertToWorldSpace(box.origin));
    const Vec2 b = layer->convertToNodeSpace(
        node->parent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height)));
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

int count(const std::vector<std::string>& played, const std::string& name) {
    return int(std::count(played.begin(), played.end(), name));
}

class Makeup : public ::testing::Test {
protected:
    // Each test begins with touches ready. A fatal failure in enter() during SetUp() makes
    // googletest skip the test body.
    void SetUp() override { enter(); }

    // A fresh makeup scene with its tab bar in place.
    void enter() {
        game.runScene(P2_MakeUp::scene());
        // The earlier scene is replaced, so the old pointer must not be used any more; node
        // pointers taken from it go stale too.
        m = game.layer<P2_MakeUp>();
        ASSERT_NE(m, nullptr);
        // The bar takes one second to slide in; until then its tabs are not at their final places.
        game.advance(1.1);
    }

    void tapNode(Node* node) { game.tap(game.worldCentre(node)); }
    // k counts from 1 to 5. Touches are paused while the pop-up and its items come in, and a tap
    // made sooner would be ignored.
    void chooseTab(int k) {
        tapNode(m->tabSprite[k]);
        game.advance(1.1);
    }
    // Items belong to the current tool, so a tab, and page two where wanted, must be chosen first.
    void choose(int item) {
        tapNode(m->panelObject[m->currentTool][item]);
        game.advance(1.1);
    }
    // Works from tab 1, where it leads to tool 6, and from tab 4, where it leads to the stickers,
    // number 7.
    void pageTwo() {
        tapNode(m->penal2Button);
        game.advance(1.1);
    }
    // Tool 6 has no tab of its own: it is page two of tab 1. The other tools have the tab of their
    // number.
    void chooseColour(int tool, int item) {
        chooseTab(tool == 6 ? 1 : tool);
        if (tool == 6) pageTwo();
        choose(item);
    }

    // The finger position that puts the tool's rubbing spot on a check point.
    Vec2 reach(int b) const {
        const float w = m->toolSprite[m->currentTool]->contentSize().width;
        return m->hintLayer->convertToWorldSpace(m->checkPoint[b]->position() + Vec2(w / 1.3f, 0));
    }
    // Touches the tool where it is now, so it should have come to rest; the tick lets the scene
    // act on the touch.
    void pickUp() {
        game.touchDown(m->toolSprite[m->currentTool]->position());
        game.tick();
    }
    // One move per check point, a tick after each.
    void rub(int first, int last) {
        for (int b = first; b <= last; ++b) {
            game.touchMove(reach(b));
            game.tick();
        }
    }
    // Lets go at the last touch the scene saw, so the lift itself adds no movement.
    void lift() {
        game.touchUp(m->touchPoint);
        game.tick();
    }
    // A whole paint run: colour, pick-up, every check point, and the pause after it.
    void paintTool(int tool, int item) {
        chooseColour(tool, item);
        pickUp();
        rub(1, m->checkCount[tool]);
        lift();
        game.advance(1.1);
    }
    // A cheek zone's box in the scene layer, whether its outline shows or not.
    Rect cheekZone(int side) const {
        Sprite* hint = m->sideHint[4][side];
        const float scale = hint->scale();
        hint->setScale(1);
        const Rect zone = boxInLayer(hint, m);
        hint->setScale(scale);
        return zone;
    }
    // On the top edge of the left cheek zone, far from its mirror image.
    Vec2 cheekTop() const { return Vec2(cheekZone(1).midX(), cheekZone(1).maxY() - 1); }
    // A place in the sound history, taken before an action; playedSince() then returns what was
    // played after it.
    size_t mark() { return game.audio().effectsPlayed().size(); }
    std::vector<std::string> playedSince(size_t from) {
        const auto all = game.audio().effectsPlayed();
        return {all.begin() + long(from), all.end()};
    }
    std::string saved(const char* name) const { return game.dataDir() + "/" + name; }
    bool savedExists(const char* name) const {
        return engine::Files::instance().fileExists(saved(name));
    }

    // Owns the running scene; m merely points into it and is good until the next scene change.
    GameHarness game;
    P2_MakeUp* m = nullptr;
};

// ---- Layout --------------------------------------------------------------------------------

TEST_F(Makeup, StartsWithTheFaceTheSoundAndTheSlidingTabBar) {
    // SetUp() has already entered once. The scene is run again here so that the sounds and host
    // calls checked are those of one entry, seen from its first moment.
    const size_t before = mark();
    game.host().clear();
    game.runScene(P2_MakeUp::scene());
    m = game.layer<P2_MakeUp>();
    EXPECT_EQ(RunningView, 2);
    std::vector<std::string> asked;
    for (const engine::HostCall& c : game.host().calls())
        asked.push_back(c.method.method + (c.args.empty() ? "" : " " + c.args[0]));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "sendScreen Moonbloom_P2_MakeUp"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "mainScreenFalse"), asked.end());
    EXPECT_EQ(playedSince(before), std::vector<std::string>{"TIME TO APPLY SOME MAKE UP.mp3"});
    EXPECT_EQ(p2_setting->parent(), m);
    EXPECT_EQ(P2_parti->parent(), m);
    EXPECT_EQ(P2_hint->parent(), m);
    // The bar starts below the screen and is home after exactly one second.
    EXPECT_LT(m->panelLayer->position().y, -100);
    game.advance(1.0);
    EXPECT_NEAR(m->panelLayer->position().y, 0, 0.01);
    EXPECT_FALSE(m->popupPanel->isVisible());
    EXPECT_EQ(m->progressBack->position(), Vec2(-250, 420));
    EXPECT_EQ(m->progressBar->percentage(), 0);
    EXPECT_EQ(m->currentTool, 0);
}

TEST_F(Makeup, LayersDrawInTheirOrder) {
    // The scene's children in draw order, by the nodes that matter to each other.
    const std::vector<Node*> order = {m->characterSprite, m->blushLayer, m->eyeLayer,
                                      m->faceMaskSprite,  m->faceLayer,  m->coverTexture,
                                      m->popupPanel,      m->hintLayer,  m->progressBack,
                                      m->toolSprite[1],   p2_setting};
    const auto& children = m->children();
    // The position of each listed node may not be lower than that of the one before. Nodes that
    // sit inside a layer are not in this list of children; the parent checks below cover them.
    size_t last = 0;
    for (Node* n : order) {
        const auto at = std::find(children.begin(), children.end(), n);
        ASSERT_NE(at, children.end()) << n->className();
        EXPECT_GE(size_t(at - children.begin()), last);
        last = size_t(at - children.begin());
    }
    EXPECT_EQ(m->featureSprite[4]->parent(), m->blushLayer);
    EXPECT_EQ(m->checkerBrush->parent(), m->eyeLayer);
    EXPECT_EQ(m->checkPoint[110]->parent(), m->hintLayer);
    EXPECT_EQ(m->eraserBrush->zOrder(), -1);
}

TEST_F(Makeup, FeaturesWearTheColoursOfEarlierVisits) {
    // Set before enter(), because the features take their pictures when the scene is built. The
    // lashes, left alone, show picture 1.
    lips = 3;
    eyeshadow = 5;
    enter();
    EXPECT_EQ(m->featureSprite[5]->texture()->name(), "Lips_Use_Character_Object_(3).png");
    EXPECT_EQ(m->featureSprite[1]->texture()->name(), "Eye_Shadow_Use_Character_Object_(5).png");
    EXPECT_EQ(m->featureSprite[2]->texture()->name(), "Eye_Lash__Use_Character_Object_(1).png");
}

// Has its own harness, since the surface size must be known at launch. The layer moves 44 to the
// right, and panels that start off the left edge move 44 the other way: -250 - 44 = -294, and the
// open pop-up stands at 250 - 44 = 206.
TEST(MakeupWidePhone, ShiftsTheSceneAndUsesTheWidePictures) {
    GameHarness game(HarnessOptions{.surface = {1136, 640}});
    ASSERT_TRUE(isIphone5);
    game.runScene(P2_MakeUp::scene());
    auto* m = game.layer<P2_MakeUp>();
    EXPECT_EQ(m->position().x, 44);
    ASSERT_NE(m->sideMaskLeft, nullptr);
    ASSERT_NE(m->sideMaskRight, nullptr);
    EXPECT_EQ(m->sideMaskLeft->position(), Vec2(-29.5f, 160));
    EXPECT_EQ(m->panelSprite->texture()->name(), "spa_Panel_iphone.png");
    EXPECT_EQ(m->panelSprite->scale(), 1);
    EXPECT_EQ(m->progressBack->position(), Vec2(-294, 420));
    EXPECT_EQ(m->popupPanel->position(), Vec2(-294, 480));
    game.advance(1.1);
    game.tap(game.worldCentre(m->tabSprite[2]));
    game.advance(1.1);
    EXPECT_EQ(m->currentTool, 2);
    EXPECT_NEAR(m->popupPanel->position().x, 206, 0.01);
}

TEST_F(Makeup, TheBackKeyWaitsTwoSecondsThenSavesAndLeaves) {
    // A new start, because SetUp() has already used up 1.1 s of the two seconds in which the key
    // is dead.
    game.runScene(P2_MakeUp::scene());
    m = game.layer<P2_MakeUp>();
    game.advance(1.5);
    game.back();
    // The wait goes past two seconds in all and would also show a late exit. At 2.6 s the second
    // press counts, and 0.6 s covers the change of scene.
    game.advance(0.6);
    EXPECT_EQ(game.layer<P2_MakeUp>(), m);
    EXPECT_FALSE(savedExists(kStickerLayerFile));
    game.advance(0.5);
    game.back();
    game.advance(0.6);
    EXPECT_NE(game.layer<LevelScreen>(), nullptr);
    EXPECT_TRUE(savedExists(kStickerLayerFile));
    EXPECT_TRUE(savedExists(kStickerClipFile));
    EXPECT_TRUE(isMaskedCerated);
}

// ---- Resource geometry ---------------------------------------------------------------------

TEST_F(Makeup, EveryCheckPointCanBeReachedOnScreen) {
    for (int tool = 1; tool <= 6; ++tool) {
        // Set_Dummy_images() lays out the points of the current tool, so the tool must be set
        // before it is called. No colour needs to be chosen this way.
        m->currentTool = tool;
        m->Set_Dummy_images();
        for (int b = 1; b <= m->checkCount[tool]; ++b) {
            // The finger position is tested, not the point itself, because the tool's offset can
            // push the finger past the right edge.
            const Vec2 p = reach(b);
            EXPECT_TRUE(p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768)
                << "tool " << tool << " point " << b << " at " << p.x << "," << p.y;
        }
    }
}

// Where the child rubs is where the colour shows: the blusher and the lipstick on her face,
// which the face mask leaves open (the blusher layer lies under it), and no tool under her
// fringe, which covers the layers it paints.
TEST_F(Makeup, EveryCheckPointLiesOnHerFaceAndClearOfHerFringe) {
    const Image mask = resourcePicture("P2_character_mask.png");
    const Image fringe = resourcePicture("Hair.png");
    ASSERT_FALSE(mask.isEmpty());
    ASSERT_FALSE(fringe.isEmpty());
    for (int tool = 1; tool <= 6; ++tool) {
        m->currentTool = tool;
        m->Set_Dummy_images();
        // Tools 4 and 5 are the blusher and the lipstick, where the mask must be fully clear. The
        // fringe may cover a point with an alpha below 64, about a quarter.
        const bool onOpenFace = tool == 4 || tool == 5;
        for (int b = 1; b <= m->checkCount[tool]; ++b) {
            const Vec2 p = m->hintLayer->convertToWorldSpace(m->checkPoint[b]->position());
            EXPECT_LT(alphaUnder(m->hairSprite, fringe, p), 64)
                << "tool " << tool << " point " << b << " under the fringe";
            if (onOpenFace)
                EXPECT_EQ(alphaUnder(m->faceMaskSprite, mask, p), 0)
                    << "tool " << tool << " point " << b << " off her face";
        }
    }
}

TEST_F(Makeup, TheRestingToolIsClearOfTabsAndPopUpControls) {
    // Tab 1 has a second page, so this one choice brings every control the tool could cover.
    chooseColour(1, 1);  // pop-up in, page buttons shown
    for (int tool = 1; tool <= 5; ++tool) {
        Sprite* t = m->toolSprite[tool];
        // The pulse would go on changing the scale, so it is stopped before the tool is put at its
        // resting place in its largest size.
        t->stopAllActions();
        t->setPosition(950, 250);
        t->setScale(1.05f);  // the largest pulse
        const Rect box = t->boundingBox();
        for (int k = 1; k <= P2_MakeUp::kTabCount; ++k)
            EXPECT_FALSE(box.intersectsRect(boxInLayer(m->tabSprite[k], m))) << tool << "/" << k;
        for (Node* control :
             {static_cast<Node*>(m->popupPanel), static_cast<Node*>(m->replayButton),
              static_cast<Node*>(m->penal1Button), static_cast<Node*>(m->penal2Button),
              static_cast<Node*>(p2_setting->nextItem())})
            EXPECT_FALSE(box.intersectsRect(boxInLayer(control, m))) << tool;
    }
}

TEST(MakeupPictures, TheFaceLayersAreTransparent) {
    // Nothing but a resource picture is read, so the game is not launched.
    GameHarness game(HarnessOptions{.launch = false});
    const Image layer = resourcePicture("Character_Layer.png");
    ASSERT_FALSE(layer.isEmpty());
    // Index 3 is the alpha of the first pixel, and every fourth byte after it is an alpha too.
    // ASSERT stops at the first bad pixel, named by its number, where EXPECT would print one line
    // for each.
    for (size_t i = 3; i < layer.pixels.size(); i += 4) ASSERT_EQ(layer.pixels[i], 0) << i / 4;
}

TEST_F(Makeup, TheBlushShapeIsOpaqueOverBothCheekZones) {
    const Image shape = resourcePicture("dummy_blush.png");
    ASSERT_FALSE(shape.isEmpty());
    for (int side = 1; side <= 2; ++side) {
        const Rect zone = cheekZone(side);
        ASSERT_GT(zone.size.width, 100);
        int holes = 0;
        for (int y = int(std::ceil(zone.minY())); y < int(zone.maxY()); ++y)
            for (int x = int(std::ceil(zone.minX())); x < int(zone.maxX()); ++x) {
                // Each pixel centre of the zone is taken into the shape's own space, then its row
                // is flipped, as pictures are stored from the top. A pixel beyond the shape's edge
                // counts as a hole, the same as one that is not fully opaque.
                const Vec2 local =
                    m->blushShapeSprite->convertToNodeSpace(Vec2(x + 0.5f, y + 0.5f));
                const int px = int(local.x), row = shape.height - 1 - int(local.y);
                const bool inside = px >= 0 && px < shape.width && row >= 0 && row < shape.height;
                holes += !inside || shape.pixels[(size_t(row) * shape.width + px) * 4 + 3] < 255;
            }
        EXPECT_EQ(holes, 0) << "cheek " << side;
    }
}

// ---- Choosing ------------------------------------------------------------------------------

TEST_F(Makeup, TheFirstTabBringsThePopUpAndItsItemsAndPausesTouches) {
    tapNode(m->tabSprite[1]);
    EXPECT_EQ(m->currentTool, 1);
    EXPECT_TRUE(m->popupPanel->isVisible());
    EXPECT_GT(m->tabSprite[1]->numberOfRunningActions(), 0);  // pulsing
    EXPECT_FALSE(m->isTouchEnabled());
    // At 0.4 s the pop-up is still coming in and the items have not begun to grow. At 1.1 s
    // everything is in place and touches work again.
    game.advance(0.4);
    EXPECT_EQ(m->panelObject[1][1]->scale(), 0);
    tapNode(m->tabSprite[3]);  // ignored: touches are paused
    EXPECT_EQ(m->currentTool, 1);
    game.advance(0.7);
    EXPECT_TRUE(m->isTouchEnabled());
    EXPECT_NEAR(m->popupPanel->position().x, 250, 0.01);
    for (int j = 1; j <= 8; ++j) EXPECT_FLOAT_EQ(m->panelObject[1][j]->scale(), 1) << j;
    EXPECT_EQ(m->penal1Button->texture()->name(), "penal1_1_2.png");
    EXPECT_EQ(m->penal2Button->texture()->name(), "penal2_1_1.png");
    EXPECT_FLOAT_EQ(m->penal1Button->scale(), 1);
}

TEST_F(Makeup, AnotherTabStopsTheSecondPalettesPulseWhereItWas) {
    chooseTab(1);
    pageTwo();
    ASSERT_EQ(m->currentTool, 6);
    // Tool 6 pulses the sprite of tab 1. A quarter second in, its scale is off 1, so the test can
    // tell a pulse that is merely stopped from one that is also reset.
    game.advance(0.25);  // mid-pulse
    const float scaleThen = m->tabSprite[1]->scale();
    ASSERT_NE(scaleThen, 1.0f);
    tapNode(m->tabSprite[2]);
    EXPECT_EQ(m->tabSprite[1]->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(m->tabSprite[1]->scale(), scaleThen);
}

TEST_F(Makeup, AColourBringsTheToolToRestPulsingWithTheHint) {
    chooseTab(2);
    tapNode(m->panelObject[2][5]);
    EXPECT_EQ(m->panelObject[2][5]->texture()->name(), "Selected_Panel_Object_2_5.png");
    EXPECT_EQ(m->currentColour, 5);
    EXPECT_EQ(m->checkCount[2], 40);
    // 0.25 is the scale of a check point still waiting to be rubbed; a hit sets it to 0.
    EXPECT_FLOAT_EQ(m->checkPoint[40]->scale(), 0.25f);
    EXPECT_EQ(m->checkPoint[1]->position(), Vec2(274, 525));
    game.advance(1.1);
    EXPECT_NEAR(m->toolSprite[2]->position().x, 950, 0.01);
    EXPECT_NEAR(m->toolSprite[2]->position().y, 250, 0.01);
    EXPECT_GT(m->toolSprite[2]->numberOfRunningActions(), 0);
    // The hint's hand sits 20 to the right of the resting tool and 50 below it: 950 + 20 and 250 -
    // 50.
    EXPECT_EQ(P2_hint->hand()->position(), Vec2(970, 200));
}

TEST_F(Makeup, TheLipstickTakesItsColourHalfASecondAfterTheChoice) {
    chooseTab(5);
    tapNode(m->panelObject[5][4]);
    // 0.4 s and then 0.6 s lie on either side of the half second.
    game.advance(0.4);
    EXPECT_EQ(m->toolSprite[5]->texture()->name(), "P2_Use_Tool_5.png");
    game.advance(0.2);
    EXPECT_EQ(m->toolSprite[5]->texture()->name(), "p2_Lipstick_USe_4.png");
}

TEST_F(Makeup, PageTwoAgainRemovesEveryPlacedSticker) {
    chooseTab(4);
    pageTwo();
    choose(3);
    for (int i = 0; i < 3; ++i) {
        // The sides go 1, 2, 1, so one cheek takes two stickers, and both count.
        tapNode(m->sideHint[4][1 + i % 2]);
    }
    EXPECT_EQ(m->stickerCount, 3);
    EXPECT_TRUE(m->toolDone[7]);
    // Sticker pictures are numbered one above their item: item 3 is picture 4.
    EXPECT_NE(game.findSprite("Stickr_Use_ (4).png", m->blushLayer), nullptr);
    pageTwo();
    EXPECT_EQ(m->stickerCount, 0);
    EXPECT_EQ(game.findSprite("Stickr_Use_ (4).png", m->blushLayer), nullptr);
}

TEST_F(Makeup, AStickerOutsideTheCheeksDoesNothing) {
    chooseTab(4);
    pageTwo();
    choose(1);
    game.tap(Vec2(700, 650));  // the forehead
    EXPECT_EQ(m->stickerCount, 0);
    EXPECT_FALSE(m->toolDone[7]);
}

// Replay takes the stickers off her face and the selected look off the item, yet toolDone[7] and
// the chosen item number stay. Compare the replay of a paint tool, which resets the feature and
// its global.
TEST_F(Makeup, ReplayOnTheStickerPageClearsStickersButKeepsTheirFlag) {
    chooseTab(4);
    pageTwo();
    choose(2);
    tapNode(m->sideHint[4][2]);
    ASSERT_EQ(m->stickerCount, 1);
    tapNode(m->replayButton);
    EXPECT_EQ(game.findSprite("Stickr_Use_ (3).png", m->blushLayer), nullptr);
    EXPECT_TRUE(m->toolDone[7]);
    EXPECT_EQ(m->panelObject[7][2]->texture()->name(), "Panel_Object_7_2.png");
    EXPECT_EQ(m->currentColour, 2);
}

// Choosing a colour begins a new run at once: plain lashes show and the cover is emptied to zero
// bytes. The global changes only when a run is finished, so it still holds 6 after colour 3 is
// chosen.
TEST_F(Makeup, ANewLashColourShowsPlainLashesAtOnceButKeepsTheOldColourUntilDone) {
    paintTool(2, 6);
    ASSERT_EQ(eyelash, 6);
    chooseTab(2);
    tapNode(m->panelObject[2][3]);
    EXPECT_EQ(m->featureSprite[2]->texture()->name(), "Eye_Lash__Use_Character_Object_(1).png");
    const Image cover = Image::fromTexture(*m->coverTexture->texture());
    EXPECT_TRUE(
        std::all_of(cover.pixels.begin(), cover.pixels.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(eyelash, 6);
}

TEST_F(Makeup, ReplayPutsTheFeatureAndItsGlobalBackToPlain) {
    paintTool(1, 4);
    ASSERT_EQ(eyeshadow, 4);
    chooseTab(1);
    choose(2);
    // After the choice the old shadow is hidden, so replay has to show the feature again as well
    // as change its picture.
    EXPECT_FALSE(m->featureSprite[1]->isVisible());
    tapNode(m->replayButton);
    // Plain means 0 for the eye shadow but picture 1 for the lashes. toolDone[1] stays set
    // although the colour is gone.
    EXPECT_EQ(eyeshadow, 0);
    EXPECT_TRUE(m->featureSprite[1]->isVisible());
    EXPECT_EQ(m->featureSprite[1]->texture()->name(), "Eye_Shadow_Use_Character_Object_(0).png");
    EXPECT_TRUE(m->toolDone[1]);
}

// A sticker number kept from the sticker page is no item of the blusher page.
TEST_F(Makeup, AColourKeptFromAnotherPageSelectsNothing) {
    chooseTab(4);
    pageTwo();
    // The sticker page goes beyond the eight items of the blusher page, so 12 has no match there.
    // The number lasts through the change of page and replay; the next choice replaces it, and
    // another tab sets it to 0.
    choose(12);
    tapNode(m->penal1Button);
    game.advance(1.1);
    ASSERT_EQ(m->currentTool, 4);
    ASSERT_EQ(m->currentColour, 12);
    tapNode(m->replayButton);
    game.advance(0.6);
    choose(2);
    EXPECT_EQ(m->currentColour, 2);
    chooseTab(3);
    EXPECT_EQ(m->currentColour, 0);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(m->panelObject[4][j]->texture()->name(),
                  "Panel_Object_4_" + std::to_string(j) + ".png");
}

// ---- Rubbing -------------------------------------------------------------------------------

TEST_F(Makeup, PickingUpArmsTheRunAndMovesThePanels) {
    chooseColour(1, 2);
    pickUp();
    EXPECT_TRUE(m->paintArmed);
    EXPECT_TRUE(m->panelLocked);
    EXPECT_EQ(m->toolSprite[1]->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(m->sideHint[1][1]->scale(), 1);
    EXPECT_TRUE(m->sideHint[1][2]->isVisible());
    // The new colour is already on the feature at this moment; the cover above it is what hides it
    // until it is rubbed free.
    EXPECT_TRUE(m->featureSprite[1]->isVisible());
    EXPECT_EQ(m->featureSprite[1]->texture()->name(), "Eye_Shadow_Use_Character_Object_(2).png");
    game.advance(1.0);
    // The bar and the pop-up change places: the bar comes from -250 to 30 while the pop-up goes
    // from 250 to -250.
    EXPECT_NEAR(m->progressBack->position().x, 30, 0.01);
    EXPECT_NEAR(m->popupPanel->position().x, -250, 0.01);
    // The panel ignores touches while painting.
    lift();
    tapNode(m->tabSprite[3]);
    EXPECT_EQ(m->currentTool, 1);
}

// The nodes that move on their own or blink over the face, hidden to compare faces.
void hideMovingParts(P2_MakeUp* m, bool hidden) {
    for (Node* n : std::initializer_list<Node*>{m->hintLayer, m->popupPanel, m->progressBack,
                                                m->panelLayer, p2_setting, P2_hint})
        n->setVisible(!hidden);
    for (int t = 1; t <= P2_MakeUp::kToolCount; ++t) m->toolSprite[t]->setVisible(!hidden);
}

TEST_F(Makeup, AStampKeepsTheCoverColourAndThinsItsAlpha) {
    chooseColour(4, 3);
    pickUp();
    const Image before = Image::fromTexture(*m->coverTexture->texture());
    const Vec2 start = m->toolSprite[4]->position();
    // A move must be longer than one point to stamp; 1.5 is enough for a single stamp.
    game.touchMove(start + Vec2(-1.5f, 0));  // one whole point: one stamp
    game.tick();
    const Image after = Image::fromTexture(*m->coverTexture->texture());
    const Vec2 centre = m->eraserBrush->position();

    int thinned = 0;
    for (size_t i = 0; i < before.pixels.size(); i += 4) {
        // The three colour bytes must match exactly and the alpha may only go down: rubbing makes
        // the cover thinner and does not repaint it.
        ASSERT_EQ(before.pixels[i], after.pixels[i]);
        ASSERT_EQ(before.pixels[i + 1], after.pixels[i + 1]);
        ASSERT_EQ(before.pixels[i + 2], after.pixels[i + 2]);
        ASSERT_LE(after.pixels[i + 3], before.pixels[i + 3]);
        thinned += after.pixels[i + 3] < before.pixels[i + 3];
    }
    // For scale, a disc of radius 10 has about 314 pixels. The last check shows that 40 to the
    // right the cover is untouched, so the brush is smaller than that.
    EXPECT_GT(thinned, 300);  // about the brush's disc
    EXPECT_EQ(pixel(before, int(centre.x), int(centre.y)).a, 255);
    EXPECT_EQ(pixel(after, int(centre.x), int(centre.y)).a, 0);  // opaque middle of the brush
    EXPECT_EQ(pixel(after, int(centre.x) + 40, int(centre.y)).a, 255);
}

TEST_F(Makeup, AStrokeOverTheLeftEyeShowsTheColourOnlyAlongItAndOnTheShadow) {
    chooseColour(1, 7);
    pickUp();
    lift();  // the tool stays armed: the stroke can start anywhere
    hideMovingParts(m, true);
    game.tick();
    const Image before = frame();

    const float w = m->toolSprite[1]->contentSize().width;
    const Vec2 from(590, 505), to(690, 505);  // where the tip rubs
    // The tip rubs to the left of the finger, so each finger position is the wanted spot plus this
    // offset.
    const Vec2 tip(w / 1.25f, 0);
    game.touchDown(from + tip);
    game.tick();
    for (int i = 1; i <= 10; ++i) {
        game.touchMove(from + (to - from) * (float(i) / 10) + tip);
        game.tick();
    }
    lift();
    game.advance(0.2);  // the eyes are back at rest
    // Hidden a second time, as the stroke may have brought some of the parts back.
    hideMovingParts(m, true);
    game.tick();
    const Image after = frame();

    const Image shadow = resourcePicture("Eye_Shadow_Use_Character_Object_(7).png");
    // Looks one pixel around as well, because the sprite's pixels need not line up with those of
    // the frame. An empty list counts as no shadow.
    auto shadowAlphaNear = [&](int x, int y) {
        const std::vector<int> a = alphasNear(m->featureSprite[1], shadow, x, y, 1);
        return a.empty() ? 0 : *std::max_element(a.begin(), a.end());
    };
    int changed = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            if (difference(pixel(before, x, y), pixel(after, x, y)) <= 3) continue;
            ++changed;
            // Gives the nearest point of the stroke, ends included. For pixel (700, 510), along is
            // 690 and the distance is hypot(10, 5), about 11.2, which is under 18.
            const float along = std::clamp(float(x), from.x, to.x);
            EXPECT_LT(std::hypot(float(x) - along, float(y) - from.y), 18.0f) << x << "," << y;
            EXPECT_GT(shadowAlphaNear(x, y), 0) << x << "," << y;
        }
    // Without a lower bound, a stroke that uncovered nothing would pass the checks above.
    EXPECT_GT(changed, 300);
}

TEST_F(Makeup, OneSideOnlyFillsHalfTheBarAndHidesOnlyItsHint) {
    chooseColour(1, 2);
    pickUp();
    const size_t before = mark();
    // Tool 1 has 100 points, 1 to 50 on the left eye and 51 to 100 on the right, so each is worth
    // one percent and one eye gives 50. Half a run sets no flag, changes no global and brings no
    // voice or burst.
    rub(1, 50);
    lift();
    game.advance(1.0);
    EXPECT_NEAR(m->progressValue, 50, 0.01);
    EXPECT_FLOAT_EQ(m->progressBar->percentage(), m->progressValue);
    EXPECT_FALSE(m->sideHint[1][1]->isVisible());
    EXPECT_TRUE(m->sideHint[1][2]->isVisible());
    EXPECT_FALSE(m->toolDone[1]);
    EXPECT_EQ(eyeshadow, 0);
    const auto played = playedSince(before);
    EXPECT_EQ(count(played, kBurst), 0);
    for (const std::string& voice : kCompliments) EXPECT_EQ(count(played, voice), 0) << voice;
    EXPECT_EQ(count(played, kPraise[1]), 0);
}

TEST_F(Makeup, AMoveOfOnePointOrLessStampsNothingButStillTests) {
    chooseColour(1, 2);
    pickUp();
    rub(1, 1);
    const Vec2 checker = m->checkerBrush->position();
    const Image before = Image::fromTexture(*m->coverTexture->texture());
    const float progress = m->progressValue;
    m->checkPoint[1]->setScale(0.25f);  // armed again under the brush
    // hypot(0.7, 0.7) is about 0.99, just under the one point a stamp needs. The hit test still
    // runs, so the point armed again by hand is hit and adds its one percent.
    game.touchMove(reach(1) + Vec2(0.7f, 0.7f));
    game.tick();
    EXPECT_EQ(m->checkerBrush->position(), checker);
    EXPECT_EQ(Image::fromTexture(*m->coverTexture->texture()).pixels, before.pixels);
    EXPECT_EQ(m->checkPoint[1]->scale(), 0);
    EXPECT_NEAR(m->progressValue, progress + 1, 0.01);
}

TEST_F(Makeup, TheSparklePlaysAtMostEveryEightTenthsWhileNewPointsAreHit) {
    chooseColour(1, 2);
    pickUp();
    // A reference to the live list, so its size grows during the loop; seen marks where the events
    // of this move begin.
    const auto& events = game.audio().events();
    auto sparkles = [&](int ticks, bool newHits) {
        std::vector<int> at;
        for (int i = 0; i < ticks; ++i) {
            if (newHits) m->Set_Dummy_images();  // every move finds armed points
            const size_t seen = events.size();
            // Goes back and forth between points 1 and 10, so each move is a real one.
            game.touchMove(reach(1 + (i % 2) * 9));
            game.tick();
            for (size_t e = seen; e < events.size(); ++e) {
                if (events[e].kind != engine::AudioEventKind::EffectPlayed ||
                    events[e].file != kSparkle)
                    continue;
                at.push_back(i);
                // Earlier effects are stopped just before the sparkle starts, so that must be the
                // event directly ahead of it.
                EXPECT_EQ(events[e - 1].kind, engine::AudioEventKind::AllEffectsStopped);
            }
        }
        return at;
    };
    const std::vector<int> at = sparkles(120, true);
    // At 60 ticks a second, 0.8 s is 48 ticks, so 120 ticks have room for sparkles near 0, 48 and
    // 96.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 0);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 48, 1);
    // The next sparkle would be due at about tick 144, inside these 60 ticks. The two spots are
    // not armed again, so the silence comes from having nothing new to hit.
    EXPECT_TRUE(sparkles(60, false).empty());  // nothing new under the brush
}

// The parameter is the tool number, 1 to 6, since the end of Range() is left out. Stickers, number
// 7, are placed and not rubbed, so they have tests of their own.
class MakeupTool : public Makeup, public ::testing::WithParamInterface<int> {};

TEST_P(MakeupTool, RubbingEveryPointCompletesTheTool) {
    const int tool = GetParam();
    // Gives colours 3 to 6, for example 4 for tool 1 and 3 for tool 4, so the result can't be
    // mistaken for a plain 0 or 1.
    const int colour = 3 + tool % 4;
    const std::vector<int*> globals = {nullptr, &eyeshadow, &eyelash,   &eyebrow,
                                       &glow,   &lips,      &eyeshadow2};
    chooseColour(tool, colour);
    pickUp();
    const size_t before = mark();
    rub(1, m->checkCount[tool]);
    // The finger is still down: the last hit finishes the tool, not the lift.
    EXPECT_FALSE(m->paintArmed);
    EXPECT_FALSE(m->panelLocked);
    EXPECT_TRUE(m->toolDone[tool]);
    EXPECT_EQ(*globals[tool], colour);
    EXPECT_EQ(m->progressBar->percentage(), 100);
    EXPECT_EQ(m->sideHint[tool][1]->scale(), 0);
    const Image cover = Image::fromTexture(*m->coverTexture->texture());
    EXPECT_TRUE(
        std::all_of(cover.pixels.begin(), cover.pixels.end(), [](uint8_t v) { return v == 0; }));
    game.advance(1.1);
    // 1500 is well beyond the right edge of the 1024-wide screen.
    EXPECT_NEAR(m->toolSprite[tool]->position().x, 1500, 0.01);
    EXPECT_NEAR(m->popupPanel->position().x, 250, 0.01);
    EXPECT_EQ(m->eyeBall1->position(), Vec2(260, 555));

    const auto played = playedSince(before);
    // The voice is drawn at random from the tool's own line and the six shared ones, so the test
    // adds them all up and expects one in total.
    int voices = count(played, kPraise[tool]);
    for (const std::string& v : kCompliments) voices += count(played, v);
    EXPECT_EQ(voices, 1);
    EXPECT_EQ(count(played, kBurst), 1);
    const auto& bursts = P2_parti->children();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->position(), Vec2(670, 350));
    // One finished tool does not complete the set, so the next arrow stays still.
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 0);
}

// A point already hit adds nothing: the bar grows once per point however often it is rubbed,
// and picking the tool up again in the same run goes on from where the bar stood.
TEST_P(MakeupTool, RubbingEveryPointTwiceFillsTheBarOnce) {
    const int tool = GetParam();
    chooseColour(tool, 2);
    pickUp();
    const int n = m->checkCount[tool];
    float last = 0;
    auto rubEachTwice = [&](int first, int end) {
        // toolDone is checked before and after the first rub, as the last point ends the run and
        // nothing may be rubbed after that.
        for (int b = first; b <= end && !m->toolDone[tool]; ++b) {
            rub(b, b);
            const float once = m->progressValue;
            EXPECT_GE(once, last) << b;
            last = once;
            if (m->toolDone[tool]) break;
            rub(b, b);  // the same spot again
            EXPECT_EQ(m->progressValue, once) << b;
            EXPECT_EQ(m->progressBar->percentage(), once) << b;
        }
    };
    // With 40 points, 40 / 3 is 13, so the first pick-up rubs 1 to 13 and the second goes on from
    // 14 after repeating those 13.
    rubEachTwice(1, n / 3);
    ASSERT_FALSE(m->toolDone[tool]);
    lift();
    pickUp();
    rub(1, n / 3);  // the same points again, on a second pick-up
    EXPECT_EQ(m->progressValue, last);
    EXPECT_EQ(m->progressBar->percentage(), last);
    rubEachTwice(n / 3 + 1, n);
    EXPECT_TRUE(m->toolDone[tool]);
    EXPECT_EQ(m->progressBar->percentage(), 100);
}

// The cover hides the new colour before any rubbing. The frame may change only inside the eye
// holes, where the soft edges of the lashes and shadows over them let at most a quarter of the
// new colour through; the other features change nothing.
TEST_P(MakeupTool, AfterTheResetTheFaceLooksUnchanged) {
    const int tool = GetParam();
    chooseColour(tool, 6);
    hideMovingParts(m, true);
    game.tick();
    const Image before = frame();
    hideMovingParts(m, false);
    pickUp();
    hideMovingParts(m, true);
    game.tick();
    const Image after = frame();

    const Image whites[] = {resourcePicture("White_Part_1.png"),
                            resourcePicture("White_Part_2.png")};
    const Sprite* eyes[] = {m->eyeWhite1, m->eyeWhite2};
    // A pixel counts as inside an eye hole when either white has some alpha within two pixels of
    // it. Pixels off both pictures give empty lists and so count as outside.
    auto inAnEyeHole = [&](int x, int y) {
        for (int e = 0; e < 2; ++e)
            for (int a : alphasNear(eyes[e], whites[e], x, y, 2))
                if (a > 0) return true;
        return false;
    };
    int changed = 0, outside = 0, worst = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const int d = difference(pixel(before, x, y), pixel(after, x, y));
            if (d <= 3) continue;
            ++changed;
            worst = std::max(worst, d);
            if (!inAnEyeHole(x, y)) ++outside;
        }
    EXPECT_EQ(outside, 0);
    // 64 is about a quarter of 255, the most that may shine through. The count of changed pixels
    // is limited too, so a faint change over a whole eye would fail.
    EXPECT_LE(worst, 64);
    EXPECT_LT(changed, 300);
    // Tools 1, 2 and 6 are the two shadow palettes and the lashes. The brows, blusher and lipstick
    // are clear of the holes and must not alter a single pixel.
    const bool overTheEyes = tool == 1 || tool == 2 || tool == 6;
    if (!overTheEyes) EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, MakeupTool, ::testing::Range(1, 7));

TEST(MakeupRules, EachToolHasItsOwnComplimentAndSixShared) {
    for (int tool = 1; tool <= 6; ++tool) {
        // Pick 0 is the tool's own line; 1 to 6 lead to the shared list, whichever the tool.
        EXPECT_EQ(P2_MakeUp::voiceLine(tool, 0), kPraise[tool]) << tool;
        for (uint32_t pick = 1; pick <= 6; ++pick)
            EXPECT_EQ(P2_MakeUp::voiceLine(tool, pick), kCompliments[pick - 1]);
    }
}

// As a formula: 1 and 3 and 4, and (2 or 6), and (5 or 7). {1, 2, 3, 4, 7} passes, because
// stickers stand in for the lipstick, while {1, 3, 4, 5} fails for want of 2 or 6. Leaving out 1,
// 3 or 4 fails whatever else is done.
TEST(MakeupRules, AllDoneNeedsShadowBrowsAndBlusherWithLashesOrPaletteTwoAndLipsOrStickers) {
    struct Case {
        std::set<int> done;
        bool allDone;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, true}, {{1, 6, 3, 4, 5}, true},     {{1, 2, 3, 4, 7}, true},
        {{1, 3, 4, 5, 6}, true}, {{2, 3, 4, 5, 6, 7}, false}, {{1, 2, 3, 5, 6, 7}, false},
        {{1, 3, 4, 5}, false},   {{1, 2, 3, 4}, false},       {{1, 2, 4, 5}, false},
    };
    for (const Case& c : cases) {
        P2_MakeUp::ToolFlags flags{};
        for (int t : c.done) flags[size_t(t)] = true;
        EXPECT_EQ(P2_MakeUp::allDone(flags), c.allDone) << ::testing::PrintToString(c.done);
    }
}

// Rubbing the right side backwards finishes on its first point: the points after it in the
// same move are hit already and must not finish the tool again.
TEST_F(Makeup, TheCompletionRunsOncePerRunAndTheArrowPulsesOnce) {
    // With these flags set by hand, the shadow of tool 1 is all the set still lacks.
    for (int t : {2, 3, 4, 5}) m->toolDone[size_t(t)] = true;
    chooseColour(1, 1);
    pickUp();
    rub(1, 50);
    // Taken after the left side, so the counts below cover the side that finishes the tool and the
    // moves made after that.
    const size_t before = mark();
    for (int b = 100; b >= 51; --b) {
        game.touchMove(reach(b));
        game.tick();
    }
    game.advance(0.1);
    const auto played = playedSince(before);
    EXPECT_EQ(count(played, kAllDone), 1);
    EXPECT_EQ(count(played, kBurst), 1);
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 1);
    game.advance(1.0);

    paintTool(1, 5);  // all done again: the arrow keeps its one pulse
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 1);
}

TEST_F(Makeup, AStickerCanBeTheLastThingToDo) {
    // Tools 1 to 4 are done and the lipstick is not, so a sticker fills the last place. Choosing
    // one is not enough: the arrow starts when it is placed.
    for (int t : {1, 2, 3, 4}) m->toolDone[size_t(t)] = true;
    chooseTab(4);
    pageTwo();
    choose(5);
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 0);
    tapNode(m->sideHint[4][1]);
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 1);
    game.advance(0.5);
    EXPECT_LT(p2_setting->nextItem()->scale(), 1.2f);
}

// Whatever finishes the set, the next arrow takes the tools' pulse, not the panel's own.
TEST_F(Makeup, TheFinishedLevelsNextArrowPulsesLikeTheRestingTools) {
    for (bool bySticker : {false, true}) {
        enter();
        // Every flag is set but the one this round will earn: tool 5 when a sticker stands in for
        // it, otherwise tool 1.
        for (int t : {1, 2, 3, 4, 5}) m->toolDone[size_t(t)] = t != (bySticker ? 5 : 1);
        if (bySticker) {
            chooseTab(4);
            pageTwo();
            choose(5);
            // The finger goes down and stays there. The pulse is timed from this tick, as in the
            // other branch, where rubbing stops at the point that completes the tool.
            game.touchDown(game.worldCentre(m->sideHint[4][1]));
            game.tick();
        } else {
            chooseColour(1, 1);
            pickUp();
            for (int b = 1; b <= m->checkCount[1] && !m->toolDone[1]; ++b) rub(b, b);
        }
        Node* next = p2_setting->nextItem();
        ASSERT_EQ(next->numberOfRunningActions(), 1) << bySticker;
        game.advance(0.5);
        // The pulse is at its smallest after half a second and back at its largest after one.
        EXPECT_NEAR(next->scale(), 0.95f, 0.01f) << bySticker;
        game.advance(0.5);
        EXPECT_NEAR(next->scale(), 1.05f, 0.01f) << bySticker;
        game.touchUp(m->touchPoint);
        game.tick();
    }
}

TEST_F(Makeup, LiftingTheFingerSendsTheToolBackToRest) {
    chooseColour(3, 2);
    pickUp();
    rub(1, 3);
    // Makes sure the eyes have moved, or the return to rest below would prove nothing.
    ASSERT_NE(m->eyeBall1->position(), Vec2(260, 555));
    lift();
    EXPECT_EQ(m->toolSprite[3]->position(), Vec2(950, 250));
    EXPECT_GT(m->toolSprite[3]->numberOfRunningActions(), 0);
    // A place off the screen stands for no previous point, so nothing of the last stroke's
    // position is left. paintArmed stays set, and the run can go on with the next touch.
    EXPECT_EQ(m->prevPaintPoint, Vec2(-100, -100));
    EXPECT_TRUE(m->paintArmed);
    game.advance(0.2);
    EXPECT_EQ(m->eyeBall1->position(), Vec2(260, 555));
    EXPECT_EQ(m->eyeBall2->position(), Vec2(380, 518));
    game.advance(1.0);
    EXPECT_EQ(P2_hint->hand()->position(), Vec2(970, 200));
}

TEST_F(Makeup, TheEyesFollowDragsAboveTheBottomStrip) {
    game.touchDown(Vec2(600, 400));
    game.tick();
    game.touchMove(Vec2(700, 450));
    game.tick();
    // The eyes use the previous touch, in the face layer, against the screen's middle.
    const Vec2 offset = (Vec2(600 - 380, 400 + 65) - Vec2(512, 434)) * 0.015f;
    EXPECT_NEAR(m->eyeBall1->position().x, 260 + offset.x, 0.01);
    EXPECT_NEAR(m->eyeBall2->position().y, 518 + offset.y, 0.01);
    game.touchUp(Vec2(700, 450));
    game.advance(0.3);
    // Both touches lie in the bottom strip, so the eyes stay at rest.
    game.touchDown(Vec2(600, 60));
    game.tick();
    game.touchMove(Vec2(620, 80));
    game.tick();
    EXPECT_EQ(m->eyeBall1->position(), Vec2(260, 555));
}

// ---- Saved stickers ------------------------------------------------------------------------

class MakeupStickers : public Makeup {
protected:
    // A sticker from the sticker page at a point of the scene layer.
    void placeSticker(int item, Vec2 at) {
        chooseTab(4);
        pageTwo();
        choose(item);
        game.tap(at);
    }
    // Saves the stickers and goes to the level menu. m belongs to the scene that has gone, so take
    // the positions you need beforehand and call enter() before using m again.
    void leave() {
        game.advance(2.0);  // the back key waits two seconds
        game.back();
        game.advance(0.6);
    }
    Vec2 cheek() const { return game.worldCentre(m->sideHint[4][2]); }
};

TEST_F(MakeupStickers, LeavingWritesTheStickersUprightAndTheClipShape) {
    EXPECT_EQ(m->maskedSprite, nullptr);
    // The top edge makes the test sensitive to direction: the sticker lies on both sides of it,
    // while the clip shape must end there.
    const Vec2 c = cheekTop();
    placeSticker(1, c);
    game.log().clear();
    leave();
    EXPECT_TRUE(isMaskedCerated);
    EXPECT_TRUE(game.log().contains(saved(kStickerLayerFile)));
    EXPECT_TRUE(game.log().contains(saved(kStickerClipFile)));
    EXPECT_FALSE(savedExists("Image_Save.png"));  // the share picture's name stays free

    const Image stickers = Image::loadPngFile(saved(kStickerLayerFile));
    const Image clip = Image::loadPngFile(saved(kStickerClipFile));
    ASSERT_EQ(stickers.width, 1024);
    ASSERT_EQ(stickers.height, 768);
    ASSERT_EQ(clip.width, 1024);
    EXPECT_GT(pixel(stickers, int(c.x), int(c.y) - 5).a, 200);  // upright: where it was placed
    // This is the mirror image of the pixel above: y - 5 turned over in 768 rows is 767 - y + 5. A
    // picture saved upside down would have the sticker here.
    EXPECT_EQ(pixel(stickers, int(c.x), 767 - int(c.y) + 5).a, 0);
    EXPECT_EQ(pixel(clip, int(c.x), int(c.y) - 5).a, 255);
    EXPECT_EQ(pixel(clip, int(c.x), int(c.y) + 5).a, 0);
    EXPECT_EQ(pixel(clip, 100, 700).a, 0);
}

TEST_F(MakeupStickers, TheBlusherIsNeverPartOfTheStickerLayer) {
    // The blusher sits in blushLayer, the same layer the stickers are put in, so the saved picture
    // has to leave it out. Every alpha must be 0, as no sticker was placed.
    paintTool(4, 6);
    ASSERT_EQ(glow, 6);
    leave();
    const Image stickers = Image::loadPngFile(saved(kStickerLayerFile));
    ASSERT_FALSE(stickers.isEmpty());
    for (size_t i = 3; i < stickers.pixels.size(); i += 4) ASSERT_EQ(stickers.pixels[i], 0);
}

TEST_F(MakeupStickers, ASecondVisitShowsTheStickersAndKeepsTheFiles) {
    placeSticker(2, cheek());
    hideMovingParts(m, true);
    game.tick();
    const Image placed = frame();
    leave();

    enter();
    ASSERT_NE(m->maskedSprite, nullptr);
    EXPECT_TRUE(m->maskedSprite->isVisible());
    EXPECT_EQ(m->maskedSprite->parent(), m);
    hideMovingParts(m, true);
    game.tick();
    const Vec2 c = cheek();
    EXPECT_LE(difference(pixel(frame(), int(c.x), int(c.y)), pixel(placed, int(c.x), int(c.y))), 3);

    // The files are deleted so that writing them again would show. A visit that does not open the
    // sticker page writes nothing and leaves the flag set.
    std::filesystem::remove(saved(kStickerLayerFile));
    std::filesystem::remove(saved(kStickerClipFile));
    leave();
    EXPECT_FALSE(savedExists(kStickerLayerFile));
    EXPECT_FALSE(savedExists(kStickerClipFile));
    EXPECT_TRUE(isMaskedCerated);
}

TEST_F(MakeupStickers, RestoredStickersStayInSightWhilePainting) {
    const Vec2 c = cheek();
    placeSticker(4, c);
    leave();
    enter();
    hideMovingParts(m, true);
    game.tick();
    const Color4B shown = pixel(frame(), int(c.x), int(c.y));
    // The panel must be visible again before a colour is chosen from it.
    hideMovingParts(m, false);
    // Starting a run with another tool resets the cover and the feature, and the restored sticker
    // must look the same through it.
    chooseColour(3, 2);
    pickUp();
    hideMovingParts(m, true);
    game.tick();
    EXPECT_LE(difference(pixel(frame(), int(c.x), int(c.y)), shown), 3);
}

TEST_F(MakeupStickers, OpeningTheStickerPageReplacesTheEarlierStickers) {
    // Both places are worked out now, before leave() takes the scene and its hints away.
    const Vec2 first = game.worldCentre(m->sideHint[4][1]), second = cheek();
    placeSticker(1, first);
    leave();
    enter();
    placeSticker(3, second);
    // Opening the sticker page hides the restored picture; the next save must then hold the new
    // sticker and no trace of the first.
    EXPECT_FALSE(m->maskedSprite->isVisible());
    leave();
    const Image stickers = Image::loadPngFile(saved(kStickerLayerFile));
    EXPECT_EQ(pixel(stickers, int(first.x), int(first.y)).a, 0);
    EXPECT_GT(pixel(stickers, int(second.x), int(second.y)).a, 200);
}

// A sticker on the top edge of the left cheek zone shows whole when placed and cut after.
TEST_F(MakeupStickers, ARestoredStickerIsCutAtTheCheekEdge) {
    hideMovingParts(m, true);
    game.tick();
    const Image plain = frame();
    hideMovingParts(m, false);
    // The zone is copied from this scene; it is still needed after leaving, when the comparison is
    // made.
    const Rect zone = cheekZone(1);
    const Vec2 at = cheekTop();
    placeSticker(8, at);
    hideMovingParts(m, true);
    game.tick();
    const Image placed = frame();
    leave();
    enter();
    hideMovingParts(m, true);
    game.tick();
    const Image restored = frame();

    int inside = 0, outside = 0;
    for (int y = int(at.y) - 20; y <= int(at.y) + 20; ++y)
        for (int x = int(at.x) - 20; x <= int(at.x) + 20; ++x) {
            // Compares three faces: plain, with the sticker just placed, and restored. A pixel
            // that the sticker changed by 10 or less tells nothing and is skipped.
            if (difference(pixel(plain, x, y), pixel(placed, x, y)) <= 10) continue;  // no sticker
            const bool shown = difference(pixel(restored, x, y), pixel(placed, x, y)) <= 3;
            // Two rows on either side of the edge are left out. Below them the restored pixel
            // should match the placed one; above them it should look like the plain face again.
            if (y < int(zone.maxY()) - 2) inside += shown;
            if (y > int(zone.maxY()) + 2) outside += !shown;
            if (y > int(zone.maxY()) + 2)
                EXPECT_LE(difference(pixel(restored, x, y), pixel(plain, x, y)), 3);
        }
    // The two counts show that the sticker really covered both sides of the edge.
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 50);
}

// ---- Mends ---------------------------------------------------------------------------------

TEST_F(MakeupStickers, AFailedWriteClearsTheFlagAndNamesTheFile) {
    for (const char* blocked : {kStickerLayerFile, kStickerClipFile}) {
        // Set to true first, so that a false afterwards must come from the failed write. Each of
        // the two files is blocked in turn, since either failure has to clear the flag.
        isMaskedCerated = true;
        std::filesystem::remove(saved(blocked));
        std::filesystem::create_directory(saved(blocked));  // a file cannot replace it
        m->DoMasking();
        EXPECT_FALSE(isMaskedCerated) << blocked;
        EXPECT_TRUE(game.log().contains(std::string(blocked) + " could not be written"));
        enter();
        EXPECT_EQ(m->maskedSprite, nullptr) << blocked;
        // Takes the directory away again, so the next round has just its own file blocked.
        std::filesystem::remove(saved(blocked));
    }
}

TEST_F(MakeupStickers, AMissingFileSkipsTheRestoreWithOneLine) {
    // The flag says there are saved stickers, but no file was written in this test, so the restore
    // has to give up.
    isMaskedCerated = true;
    game.log().clear();
    enter();
    EXPECT_EQ(m->maskedSprite, nullptr);
    const auto entries = game.log().entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const engine::LogEntry& e) {
                                return e.line.find(kStickerLayerFile) != std::string::npos;
                            }),
              1);
    // The controls that hide the restored stickers cope with their absence.
    placeSticker(1, cheek());
    pageTwo();
    tapNode(m->replayButton);
    EXPECT_EQ(m->stickerCount, 0);
}

TEST_F(MakeupStickers, ShareAsksTheHostOnlyAfterThePictureIsWritten) {
    // SaveImageAndroidJNI is the call that asks the host to share the picture.
    auto shareCalls = [this] {
        int n = 0;
        for (const auto& c : game.host().calls()) n += c.method.method == "SaveImageAndroidJNI";
        return n;
    };
    auto share = [this] {
        tapNode(p2_setting->settingsItem());
        // The settings panel needs this time to open before its share button can be tapped.
        game.advance(1.6);
        tapNode(p2_setting->shareItem());
    };
    placeSticker(1, cheek());
    leave();
    enter();
    // A copy of the bytes, compared at the end: sharing must not touch the saved sticker files.
    const std::vector<uint8_t> clip = *engine::Files::instance().readFile(saved(kStickerClipFile));

    // A directory with the picture's name makes the write fail, and the host must then hear
    // nothing.
    std::filesystem::create_directory(saved("Image_Save.png"));
    share();
    EXPECT_EQ(shareCalls(), 0);
    EXPECT_FALSE(game.log().contains("Image Captured Successfully"));
    EXPECT_TRUE(game.log().contains("Image_Save.png could not be written"));

    std::filesystem::remove(saved("Image_Save.png"));
    game.advance(1.1);
    // The panel is still open from the first try, so the share button is tapped directly.
    tapNode(p2_setting->shareItem());
    EXPECT_EQ(shareCalls(), 1);
    EXPECT_TRUE(game.log().contains("Image Captured Successfully"));
    EXPECT_EQ(*engine::Files::instance().readFile(saved(kStickerClipFile)), clip);
}

TEST_F(Makeup, PrevGoesBackToTheSpaWithThePlainLookAndSavesNothing) {
    paintTool(5, 7);
    ASSERT_EQ(lips, 7);
    tapNode(p2_setting->previousItem());
    game.advance(0.6);
    // Lips go back to 1 and the blusher to 0, their plain values, although the lipstick was
    // finished.
    EXPECT_EQ(lips, 1);
    EXPECT_EQ(glow, 0);
    EXPECT_EQ(manage_level, 1);
    EXPECT_EQ(RunningView, 1);
    EXPECT_FALSE(savedExists(kStickerLayerFile));
}

// ---- The whole level -----------------------------------------------------------------------

TEST_F(Makeup, TheWholeLevelCarriesItsLookOn) {
    // Indexed by tool, with a filler at 0. The colours differ from each other, so a global that
    // took another tool's colour would show at the end.
    const int colours[] = {0, 2, 4, 6, 8, 3};
    for (int tool = 1; tool <= 5; ++tool) {
        const size_t before = mark();
        paintTool(tool, colours[tool]);
        const auto played = playedSince(before);
        EXPECT_EQ(count(played, kBurst), 1) << tool;
        // Tools 1 to 4 each bring one voice, their own line or a shared one. The lipstick
        // completes the set, so its voice is the all-done line.
        if (tool < 5) {
            int voices = count(played, kPraise[tool]);
            for (const std::string& v : kCompliments) voices += count(played, v);
            EXPECT_EQ(voices, 1) << tool;
            EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 0);
        } else {
            EXPECT_EQ(count(played, kAllDone), 1);
        }
    }
    EXPECT_EQ(p2_setting->nextItem()->numberOfRunningActions(), 1);

    chooseTab(4);
    pageTwo();
    choose(9);
    tapNode(m->sideHint[4][2]);
    EXPECT_NE(game.findSprite("Stickr_Use_ (10).png", m->blushLayer), nullptr);

    // The next arrow saves the stickers and leads on to view 3, while the five colours stay in
    // their globals.
    tapNode(p2_setting->nextItem());
    game.advance(0.6);
    EXPECT_EQ(manage_level, 3);
    EXPECT_EQ(RunningView, 3);
    EXPECT_TRUE(isMaskedCerated);
    EXPECT_TRUE(savedExists(kStickerLayerFile));
    EXPECT_EQ(eyeshadow, 2);
    EXPECT_EQ(eyelash, 4);
    EXPECT_EQ(eyebrow, 6);
    EXPECT_EQ(glow, 8);
    EXPECT_EQ(lips, 3);
}

// ---- The look in the dress-up --------------------------------------------------------------

// A colour painted with every tool is the look the dress-up shows when the level menu leads
// there, and two stickers of the page go on her cheek. One run a colour: together the runs choose
// every item of the panel.
class MakeupColour : public Makeup, public ::testing::WithParamInterface<int> {};

TEST_P(MakeupColour, PaintedWithEveryToolIsTheDressUpLook) {
    const int colour = GetParam();
    manage_level = 2;  // as the level menu sets it when it starts the makeup
    for (int tool = 1; tool <= 6; ++tool) {
        paintTool(tool, colour);
        EXPECT_TRUE(m->toolDone[tool]) << tool;
    }
    chooseTab(4);
    pageTwo();
    // Each run takes two items, colour and colour + 7: 1 and 8 in the first, 8 and 15 in the last.
    // Over the eight runs that covers stickers 1 to 15.
    for (int sticker : {colour, colour + 7}) {
        choose(sticker);
        tapNode(m->sideHint[4][2]);
        const std::string placed = "Stickr_Use_ (" + std::to_string(sticker + 1) + ").png";
        EXPECT_NE(game.findSprite(placed, m->blushLayer), nullptr) << placed;
    }

    game.back();
    game.advance(2.5);
    auto* menu = game.layer<LevelScreen>();
    ASSERT_NE(menu, nullptr);
    for (int turn = 0; turn < 2; ++turn) {  // from the makeup's card to the dress-up's
        tapNode(game.findSprite("next_button.png", menu));
        game.advance(1);
    }
    // Card 4 is the dress-up's and can be tapped once two turns have brought it forward.
    game.tap(menu->levelMenu(4)->position());
    game.advance(2.5);
    ASSERT_NE(game.layer<dressup_view>(), nullptr);
    for (const char* look :
         {"Lip_(%d).png", "Eye_Bro_Dress_Up_View_(%d).png", "Eye_Shadow_Dress_UP_View_(%d).png",
          "Eye_lash_Use_(%d).png", "Blusher_Dress_UP__(%d).png"}) {
        char picture[64];
        // Each pattern takes the colour as its number, and snprintf cuts the name off at 64 bytes
        // instead of writing past the buffer.
        std::snprintf(picture, sizeof picture, look, colour);
        const Sprite* sprite = game.findSprite(picture);
        ASSERT_NE(sprite, nullptr) << picture;
        EXPECT_TRUE(sprite->isVisible()) << picture;
    }
}

// Runs colours 1 to 8; the end value 9 is left out.
INSTANTIATE_TEST_SUITE_P(Colours, MakeupColour, ::testing::Range(1, 9));

}  // namespace
