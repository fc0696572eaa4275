/*
 * Drives the real game through scripted touches and fixed time steps, to bring each scene to a
 * chosen moment or to fill a minute of play. The scripts act through Player, whose tick() is the
 * one place where time moves: it steps the harness, counts the frame and runs the caller's
 * callback. The waits in the scripts let a scene settle before the next touch, so their order and
 * lengths matter. benchScenes() hands the scripts out in pairs, while savedPictures() replays
 * several of the busiest moments and loads the pictures the game then writes.
 */
#include "BenchScenes.h"

#include <algorithm>
#include <cmath>

#include "dressup/dressup_view.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "front/SettingPanel.h"
#include "hidden/P1_Hidden_Obj.h"
#include "makeup/MaskedSprite.h"
#include "makeup/P2_MakeUp.h"
#include "shell/GameState.h"
#include "spa/SpaView.h"

namespace bench {

namespace {

using engine::Node;
using engine::Vec2;

constexpr double kTick = 1.0 / 60;
// 60 seconds of 60 ticks, counted from the Player's creation, so the time spent entering a scene
// is included.
constexpr long kMinuteTicks = 3600;

// The title's play button and the level menu's next arrow and centred card, in design points.
constexpr Vec2 kPlayButton(707, 393), kNextLevel(657, 112), kCentredLevel(514, 408);

// Does nothing if the script has already used up its minute.
void restOfMinute(Player& p) {
    while (p.ticks() < kMinuteTicks) p.tick();
}

// Title: the girl and her sparkles after the splash.
void titleBusiest(Player& p) {
    p.advance(4.5);
}
void titleMinute(Player& p) {
    restOfMinute(p);
}

// Level menu: the carousel half way through a turn.
void toLevelMenu(Player& p) {
    p.advance(4.5);
    p.tap(kPlayButton);
    p.advance(2.5);
}
void levelsBusiest(Player& p) {
    toLevelMenu(p);
    p.tap(kNextLevel);
    p.advance(0.2);
}
void levelsMinute(Player& p) {
    toLevelMenu(p);
    // A round is 90 ticks, two for the tap and 88 of waiting, and starts only if it fits whole.
    // The menu is reached at tick 422, so 35 rounds end at tick 3572 and restOfMinute() fills the
    // last 28.
    while (p.ticks() + 90 <= kMinuteTicks) {
        p.tap(kNextLevel);
        p.advance(1.5 - 2 * kTick);
    }
    restOfMinute(p);
}

// Spa: page one with the mask half brushed on and the shower running over the face.
SpaView* enterSpa(Player& p) {
    p.game().runScene(SpaView::scene());
    p.advance(3.1);  // touches are on
    return p.game().layer<SpaView>();
}
constexpr Vec2 kBrushProbe(-55, 75), kTowelProbe(0, 50), kOverFace(520, 420);
// Leaves the finger down, so the moves that follow drag the tool.
void pressTool(Player& p, SpaView* spa, int tag) {
    p.down(p.game().worldCentre(spa->tools[tag].item));
    p.tick();
}
// Moves the brush's probe onto `count` of the checkpoints, every `step`-th from `first`.
void brushCheckpoints(Player& p, SpaView* spa, int first, int count, int step) {
    for (int i = 0, k = first; i < count && k < SpaView::kCheckpoints; ++i, k += step) {
        p.move(spa->convertToWorldSpace(spa->checkpoints[k]->position() - kBrushProbe));
    }
}
void spaBusiest(Player& p) {
    SpaView* spa = enterSpa(p);
    pressTool(p, spa, SpaView::kBrush1);
    // Half the count at a step of two spreads the strokes over the whole range: checkpoints 0, 2,
    // 4 and so on.
    brushCheckpoints(p, spa, 0, SpaView::kCheckpoints / 2, 2);
    p.up(kOverFace);
    p.tick();
    pressTool(p, spa, SpaView::kShower1);
    p.move(kOverFace);
    p.advance(0.5);
}
void spaMinute(Player& p) {
    SpaView* spa = enterSpa(p);
    pressTool(p, spa, SpaView::kBrush1);
    brushCheckpoints(p, spa, 0, SpaView::kCheckpoints, 1);
    p.up(kOverFace);
    p.advance(1);
    pressTool(p, spa, SpaView::kShower1);
    p.move(kOverFace);
    // Waits for the shower to be marked done, but for 600 ticks (10 s) at the most, so the script
    // ends even if the flag is never set.
    for (int i = 0; i < 600 && !spa->done.shower[0]; ++i) p.tick();
    p.up(kOverFace);
    p.advance(1);
    pressTool(p, spa, SpaView::kTowel1);
    for (Node* drop : spa->drops) {
        // Once the towel is no longer the held tool, further moves would wipe nothing.
        if (spa->heldTool != SpaView::kTowel1) break;
        if (drop->isVisible()) p.move(spa->convertToWorldSpace(drop->position() - kTowelProbe));
    }
    p.up(kOverFace);
    restOfMinute(p);
}

// Makeup: eye shadow being rubbed on, the finger still down.
P2_MakeUp* enterMakeup(Player& p) {
    p.game().runScene(P2_MakeUp::scene());
    p.advance(1.1);
    return p.game().layer<P2_MakeUp>();
}
// The tab has to be tapped first, because the item is looked up under currentTool as it stands
// after that tap.
void chooseColour(Player& p, P2_MakeUp* m, int tab, int item) {
    p.tapNode(m->tabSprite[tab]);
    p.advance(1.1);
    p.tapNode(m->panelObject[m->currentTool][item]);
    p.advance(1.1);
}
// Check points are numbered from `first` to `last` inclusive, starting at 1 in the calls here. The
// finger stays down at the end, and the caller lifts it where needed.
void rub(Player& p, P2_MakeUp* m, int first, int last) {
    p.down(m->toolSprite[m->currentTool]->position());
    p.tick();
    for (int b = first; b <= last; ++b) p.move(rubbingFinger(m, b));
}
void makeupBusiest(Player& p) {
    P2_MakeUp* m = enterMakeup(p);
    chooseColour(p, m, 1, 7);
    rub(p, m, 1, m->checkCount[1] / 2);
}
void makeupMinute(Player& p) {
    P2_MakeUp* m = enterMakeup(p);
    for (const auto& [tab, item] : {std::pair{1, 7}, {2, 3}, {3, 2}, {4, 5}, {5, 1}}) {
        chooseColour(p, m, tab, item);
        // currentTool is read after chooseColour(), so the count belongs to the tool just picked.
        rub(p, m, 1, m->checkCount[m->currentTool]);
        p.up(m->touchPoint);
        p.advance(1.1);
    }
    restOfMinute(p);
}

// Hidden objects: a hint wiggling and the burst of a find.
P1_Hidden_Obj* enterHidden(Player& p) {
    p.game().runScene(P1_Hidden_Obj::scene());
    P1_Hidden_Obj* level = p.game().layer<P1_Hidden_Obj>();
    p.advance(1.6);
    p.tapNode(level->popupFindButton);
    p.advance(1.9);
    p.tapNode(level->popupBudgetButton);
    p.advance(0.6);
    return level;
}
// Objects 3 and 4 are tapped through buttons of their own, the others directly.
void find(Player& p, P1_Hidden_Obj* level, int i) {
    if (i == 3) {
        p.tapNode(level->object3Button);
    } else if (i == 4) {
        p.tapNode(level->object4Button);
    } else {
        p.tapNode(level->objects[i]);
    }
}
void hiddenBusiest(Player& p) {
    P1_Hidden_Obj* level = enterHidden(p);
    p.tapNode(level->hintButton);
    p.advance(0.2);
    find(p, level, 0);
    p.advance(0.1);
}
void hiddenMinute(Player& p) {
    P1_Hidden_Obj* level = enterHidden(p);
    for (int i = 0; i < P1_Hidden_Obj::kObjectCount; ++i) {
        // Asks for a hint before objects 0, 3, 6 and so on.
        if (i % 3 == 0) {
            p.tapNode(level->hintButton);
            p.advance(1.5);
        }
        find(p, level, i);
        p.advance(2.5);
    }
    restOfMinute(p);
}

// Dress-up: hair, necklace, shoes and dress all chosen.
dressup_view* enterDressup(Player& p) {
    p.game().runScene(dressup_view::scene());
    p.advance(2.0);
    return p.game().layer<dressup_view>();
}
void dressupBusiest(Player& p) {
    dressup_view* view = enterDressup(p);
    for (auto* buttons :
         {&view->hairButtons, &view->necklaceButtons, &view->shoeButtons, &view->dressButtons}) {
        p.tapNode(buttons->at(1));
        p.advance(0.6);
    }
}
void dressupMinute(Player& p) {
    dressup_view* view = enterDressup(p);
    // Eight rounds of four taps at 98 ticks each make 3136, which with the 120 of entering stays
    // within the minute.
    for (size_t k = 0; k < 8; ++k) {
        for (auto* buttons : {&view->hairButtons, &view->necklaceButtons, &view->shoeButtons,
                              &view->dressButtons}) {
            // The remainder wraps round short lists: with five buttons, rounds 5 to 7 tap 0 to 2
            // again.
            p.tapNode(buttons->at(k % buttons->size()));
            p.advance(1.6);
        }
    }
    restOfMinute(p);
}

}  // namespace

Player::Player(std::function<void()> afterTick)
    : game_(std::make_unique<GameHarness>()), afterTick_(std::move(afterTick)) {}

// The count goes up before the callback, so ticks() there already includes the frame just run.
void Player::tick() {
    game_->tick();
    ++ticks_;
    if (afterTick_) afterTick_();
}

void Player::advance(double seconds) {
    // Rounded to the nearest tick, as a quotient such as 0.2 / kTick may fall just short of 12 and
    // truncating would lose a frame.
    const long steps = std::lround(seconds / kTick);
    for (long i = 0; i < steps; ++i) tick();
}

// Takes two ticks, so the game runs a frame with the finger down and another after its release.
void Player::tap(Vec2 p) {
    down(p);
    tick();
    up(p);
    tick();
}

void Player::tapNode(const Node* node) {
    tap(game_->worldCentre(node));
}

void Player::down(Vec2 p) {
    game_->touchDown(p);
}

// Ticks by itself, unlike down() and up(), so successive moves land in separate frames.
void Player::move(Vec2 p) {
    game_->touchMove(p);
    tick();
}

void Player::up(Vec2 p) {
    game_->touchUp(p);
}

// Callers may pick a scene by its position, as the frame benchmark does with index 2 for the spa,
// so keep the order.
const std::vector<BenchScene>& benchScenes() {
    static const std::vector<BenchScene> scenes = {
        {"title", titleBusiest, titleMinute},    {"levels", levelsBusiest, levelsMinute},
        {"spa", spaBusiest, spaMinute},          {"makeup", makeupBusiest, makeupMinute},
        {"hidden", hiddenBusiest, hiddenMinute}, {"dressup", dressupBusiest, dressupMinute},
    };
    return scenes;
}

// The finger goes to the right of the point by the tool's width / 1.3: 100 units for a tool 130
// wide. The sum is in the hint layer's space and is converted to world space for the touch.
Vec2 rubbingFinger(P2_MakeUp* m, int checkPoint) {
    const float w = m->toolSprite[m->currentTool]->contentSize().width;
    return m->hintLayer->convertToWorldSpace(m->checkPoint[checkPoint]->position() +
                                             Vec2(w / 1.3f, 0));
}

// Returns with the finger still down on the tool, ready for moves. The scene belongs to the
// player's game, so the player must outlive the pointer's use.
P2_MakeUp* makeupToolInHand(Player& p, int tab, int item) {
    P2_MakeUp* m = enterMakeup(p);
    chooseColour(p, m, tab, item);
    p.down(m->toolSprite[m->currentTool]->position());
    p.tick();
    return m;
}

std::vector<SavedPicture> savedPictures() {
    std::vector<SavedPicture> pictures;
    auto load = [&](Player& p, const std::string& file, const std::string& name) {
        pictures.push_back({name, engine::Image::loadPngFile(p.game().dataDir() + "/" + file)});
    };
    // Opens the settings panel, gives it 1.6 s, taps share and then reads the file. The name is
    // the same for each activity, so it has to be loaded before the next share.
    auto share = [&](Player& p, SettingPanel* panel, const std::string& name) {
        p.tapNode(panel->settingsItem());
        p.advance(1.6);
        p.tapNode(panel->shareItem());
        load(p, "Image_Save.png", name);
    };
    {
        // Each activity gets a Player of its own, gone at the end of its block before the next one
        // starts.
        Player p;
        spaBusiest(p);
        // The busiest moment leaves the finger down; it is lifted before the panel is tapped.
        p.up(kOverFace);
        p.advance(1);
        share(p, spaSetting, "spa share");
    }
    {
        Player p;
        makeupBusiest(p);
        P2_MakeUp* m = p.game().layer<P2_MakeUp>();
        p.up(m->touchPoint);
        p.advance(1.1);
        share(p, p2_setting, "makeup share");
        // A sticker on each cheek, from the sticker page of the blusher tab.
        p.tapNode(m->tabSprite[4]);
        p.advance(1.1);
        p.tapNode(m->penal2Button);
        p.advance(1.1);
        for (int side = 1; side <= 2; ++side) {
            // Items 3 and 6 of the panel, one for each side.
            p.tapNode(m->panelObject[m->currentTool][side * 3]);
            p.advance(1.1);
            p.tapNode(m->sideHint[4][side]);
            p.advance(0.5);
        }
        // Called directly, after both stickers are placed and before the two files are read.
        m->DoMasking();
        load(p, kStickerLayerFile, "makeup sticker layer");
        load(p, kStickerClipFile, "makeup sticker clip");
    }
    {
        Player p;
        hiddenBusiest(p);
        p.advance(1);
        share(p, setting_hidden, "hidden share");
    }
    {
        Player p;
        dressupBusiest(p);
        share(p, Setting_dressup, "dressup share");
    }
    return pictures;
}

}  // namespace bench
