/*
 * Plays the front end and levels 1 to 4 through simulated touches and clock steps, calling a stop
 * callback at named moments, and works out which controls can be touched. scenePlays lists the
 * scripts; a script enters its scene, lets time pass, then taps controls or drags tools so that
 * their working ends meet their targets. For the controls, collect walks the node tree and records
 * a box for the drawn art and one for the touch area, both in world space, and controlsOnScreen
 * and controlsInPlay filter that list in different ways.
 */
#include "SceneTour.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "dressup/dressup_view.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "front/MainScreen.h"
#include "front/SettingPanel.h"
#include "hidden/P1_Hidden_Obj.h"
#include "makeup/P2_MakeUp.h"
#include "shell/GameState.h"
#include "spa/SpaView.h"

using engine::Node;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace tour {
namespace {

// A level already reached another way (through the level menu) is played from there.
template <class Level>
Level* enter(GameHarness& game) {
    if (!game.layer<Level>()) game.runScene(Level::scene());
    return game.layer<Level>();
}

// The settings panel of an activity opened, looked at, and closed again.
void openSettings(GameHarness& game, SettingPanel* panel, const Stop& stop) {
    // One item both opens and closes the panel, so the panel must be closed on entry for the two
    // presses to leave it closed.
    press(game, panel->settingsItem());
    game.advance(1.6);
    stop("settings open");
    press(game, panel->settingsItem());
    game.advance(1.6);
}

// ---- The front end -------------------------------------------------------------------------

void playFrontEnd(GameHarness& game, const Stop& stop) {
    game.advance(1);
    stop("splash");
    game.advance(3);
    stop("title");
    press(game, game.findSprite("mulity_button.png"));
    game.advance(1.5);
    stop("language popup");
    press(game, game.findSprite("Language_10.png"));
    game.advance(2.5);
    stop("title again");
    press(game, game.findSprite("play_button.png"));
    game.advance(2.5);
    stop("level menu");
    // The "level menu" stop has already covered the first card, so four presses of next reach
    // cards 2 to 5.
    for (int level = 2; level <= 5; ++level) {
        press(game, game.findSprite("next_button.png"));
        game.advance(1);
        stop("level menu, card " + std::to_string(level));
    }
}

// ---- Level 1 -------------------------------------------------------------------------------

// How far each tool's working end sits from the finger: on the tablet, and on the phones,
// whose brushes and first cucumber slice are held further from the finger.
constexpr Vec2 kBrushProbe[SpaView::kCycles] = {{-55, 75}, {-45, -25}, {-15, 60}};
constexpr Vec2 kPhoneBrushProbe[SpaView::kCycles] = {{-85, 105}, {-45, 75}, {-15, 100}};
constexpr Vec2 kPhoneCucumberDrag(0, 130);
constexpr Vec2 kTowelProbe(0, 50);
constexpr Vec2 kPimpleProbe(-80, 130);
constexpr Vec2 kDotProbe(70, 130);
constexpr Vec2 kPadDrag(0, 30);
constexpr Vec2 kOverFace(520, 420);

// Works the spa view's tools with one finger: hold, move and lift make up a gesture, and the other
// methods combine them. Only move sets last, so lift lets go at the point of the latest move.
struct Spa {
    GameHarness& game;
    SpaView* spa;
    Vec2 last;

    static bool phone() { return isIphone || isIphone5; }
    void hold(int tag) {
        game.touchDown(game.worldCentre(spa->tools[tag].item));
        game.tick();
    }
    void move(Vec2 p) {
        last = p;
        game.touchMove(p);
        game.tick();
    }
    void moveWorkingEnd(Vec2 target, Vec2 offset) {
        // The finger goes where the offset working end lands on the target: for a target at (400,
        // 300) and kPimpleProbe (-80, 130) it is at (480, 170) in the view's space, then converted
        // to world space.
        move(spa->convertToWorldSpace(target - offset));
    }
    void lift() {
        game.touchUp(last);
        game.tick();
    }
    void toPage(int page) {
        // Moves forward only; a page already reached or passed causes no press.
        while (spa->pageIndex < page) {
            press(game, spa->nextPageItem);
            game.advance(0.55);
        }
    }
    void brushMask(int cycle) {
        const int tag = SpaView::kCycleTags[cycle].brush;
        hold(tag);
        // The held tool is checked before each point, so the strokes end as soon as the view no
        // longer holds this brush. Points scaled to 0 are passed over.
        for (Sprite* point : spa->checkpoints)
            if (spa->heldTool == tag && point->scale() > 0)
                moveWorkingEnd(point->position(),
                               phone() ? kPhoneBrushProbe[cycle] : kBrushProbe[cycle]);
        lift();
    }
    void showerUntil(int tag, const std::function<bool()>& done, const Stop& stop) {
        hold(tag);
        move(kOverFace);
        // Capped at 600 ticks, so a step that never reports done ends the loop instead of hanging
        // the run. The picture is taken after the 21st tick, if the shower lasts that long and the
        // callback is not empty.
        for (int i = 0; i < 600 && !done(); ++i) {
            game.tick();
            if (i == 20 && stop) stop("showering");
        }
        lift();
    }
    void holdOverFace(int tag, double seconds) {
        hold(tag);
        move(kOverFace);
        game.advance(seconds);
        lift();
    }
    void wipeDrops(int towel) {
        hold(towel);
        for (int i = 0; i < 200 && spa->heldTool == towel; ++i) {
            // The first visible drop is looked up afresh on each pass, since wiping changes which
            // drops are visible; one that stays visible is aimed at again. The loop ends when none
            // is left, the towel is no longer held, or 200 moves are spent.
            auto drop = std::find_if(spa->drops.begin(), spa->drops.end(),
                                     [](Sprite* d) { return d->isVisible(); });
            if (drop == spa->drops.end()) break;
            moveWorkingEnd((*drop)->position(), kTowelProbe);
        }
        lift();
    }
    void place(int tag, Vec2 target, Vec2 offset) {
        hold(tag);
        moveWorkingEnd(target, offset);
        lift();
    }
};

void playSpa(GameHarness& game, const Stop& stop) {
    Spa s{game, enter<SpaView>(game), {}};
    SpaView* spa = s.spa;
    game.advance(3.1);
    stop("page 1");
    openSettings(game, spaSetting, stop);
    for (int c = 0; c < SpaView::kCycles; ++c) {
        s.toPage(c);
        if (c > 0) stop("page " + std::to_string(c + 1));
        s.brushMask(c);
        if (c == 0) stop("mask on");
        // The pictures within a cycle are taken in the first one only; later cycles pass an empty
        // Stop, which showerUntil skips.
        s.showerUntil(SpaView::kCycleTags[c].shower, [&] { return spa->done.shower[c]; },
                      c == 0 ? stop : Stop());
        if (c == 0) stop("drops on");
        s.wipeDrops(SpaView::kCycleTags[c].towel);
    }

    // pageIndex counts from 0 while the stop names count from 1, so index 3 is "page 4".
    s.toPage(3);
    stop("page 4");
    s.place(SpaView::kCucumber13, spa->cucumberTargets[SpaView::kLeft]->position(),
            Spa::phone() ? kPhoneCucumberDrag : kPadDrag);
    s.place(SpaView::kCucumber18, spa->cucumberTargets[SpaView::kRight]->position() + Vec2(60, 0),
            kPadDrag);
    stop("cucumbers on");
    s.holdOverFace(SpaView::kShower4, 1.6);
    s.wipeDrops(SpaView::kTowel4);

    s.toPage(4);
    stop("page 5");
    s.hold(SpaView::kEyebrowRemover);
    for (Sprite* hair : spa->browHairs) {  // the pincers reach a hair on the second move
        s.move(spa->convertToWorldSpace(hair->position() + Vec2(190, -30)));
        s.move(spa->convertToWorldSpace(hair->position() + Vec2(190, -30)));
    }
    s.lift();
    s.hold(SpaView::kPimpleRemover);
    for (Sprite* pimple : spa->pimples) s.moveWorkingEnd(pimple->position(), kPimpleProbe);
    s.lift();
    s.place(SpaView::kEyePadLeft, spa->eyeTargets[SpaView::kLeft]->position(), kPadDrag);
    s.place(SpaView::kEyePadRight, spa->eyeTargets[SpaView::kRight]->position(), kPadDrag);
    stop("eye pads on");
    game.advance(4.1);

    s.toPage(5);
    stop("page 6");
    for (int side : {SpaView::kLeft, SpaView::kRight}) {
        s.hold(SpaView::kDotRemover);
        // Keeps moving to the same spot until the view lets go of the remover, 60 times at most.
        // The tool is picked up anew for the other side.
        for (int i = 0; i < 60 && spa->heldTool == SpaView::kDotRemover; ++i)
            s.moveWorkingEnd(spa->darkSpots[side]->position(), kDotProbe);
        s.lift();
    }
    s.holdOverFace(SpaView::kSteamer, 4.1);
    s.wipeDrops(SpaView::kTowel6);
    game.advance(2);
    stop("finished");
}

// ---- Level 2 -------------------------------------------------------------------------------

struct Makeup {
    GameHarness& game;
    P2_MakeUp* m;

    // The scene reads where a touch begins I5_Width / 4 view pixels further right: a finger
    // that wants a control aims that much to its left.
    Vec2 aimed(Vec2 target) const {
        if (I5_Width / 4 == 0) return target;
        const engine::Director& director = engine::Director::instance();
        // The shift is measured in view pixels but targets are world points, so the point goes to
        // UI space, moves left there and is converted back.
        Vec2 pixels = director.convertToUI(target);
        pixels.x -= float(I5_Width / 4);
        return director.convertToGL(pixels);
    }
    // Hides the free press inside this struct, so the scene's own controls get the aimed point,
    // while openSettings goes on using the free one.
    void press(const Node* node) { game.tap(aimed(pressPoint(game, node))); }
    void chooseTab(int k) {
        press(m->tabSprite[k]);
        game.advance(1.1);
    }
    void choose(int item) {
        // Items are looked up in the panel of the scene's current tool, so the matching tab has to
        // be chosen first.
        press(m->panelObject[m->currentTool][item]);
        game.advance(1.1);
    }
    void paint(int tool, int item, const Stop& stop) {
        chooseTab(tool);
        // Tool 1 is left out because playMakeup has already stopped at its popup under the name
        // "colour popup".
        if (tool > 1) stop("palette " + std::to_string(tool));
        choose(item);
        // Only the start of the touch is aimed to the left; the moves that follow use plain world
        // points.
        game.touchDown(aimed(m->convertToWorldSpace(m->toolSprite[tool]->position())));
        game.tick();
        const float w = m->toolSprite[tool]->contentSize().width;
        // Check points are numbered from 1, and checkCount is the last valid index. The finger
        // stays to the right of each by the tool's width over 1.3, about 100 for a tool 130 wide.
        for (int b = 1; b <= m->checkCount[tool]; ++b) {
            game.touchMove(m->hintLayer->convertToWorldSpace(m->checkPoint[b]->position() +
                                                             Vec2(w / 1.3f, 0)));
            game.tick();
        }
        game.touchUp(m->touchPoint);
        game.tick();
        game.advance(1.1);
    }
};

void playMakeup(GameHarness& game, const Stop& stop) {
    Makeup mk{game, enter<P2_MakeUp>(game)};
    game.advance(1.1);
    stop("start");
    openSettings(game, p2_setting, stop);
    mk.chooseTab(1);
    stop("colour popup");
    mk.choose(2);
    stop("tool ready");
    // Indexed by tool number, so entry 0 only fills the place: tool 1 takes item 2 and tool 5
    // takes item 3.
    const int colours[] = {0, 2, 4, 6, 8, 3};
    for (int tool = 1; tool <= 5; ++tool) {
        mk.paint(tool, colours[tool], stop);
        if (tool == 2) stop("half made up");
    }
    // penal2Button serves tab 1 as well as tab 4, so the tab chosen just before decides which
    // second panel opens.
    mk.chooseTab(1);
    mk.press(mk.m->penal2Button);
    game.advance(1.1);
    stop("second eye-shadow palette");
    mk.chooseTab(4);
    mk.press(mk.m->penal2Button);
    game.advance(1.1);
    stop("sticker popup");
    mk.choose(9);
    mk.press(mk.m->sideHint[4][2]);
    game.advance(1.1);
    stop("finished");
}

// ---- Level 3 -------------------------------------------------------------------------------

P1_Hidden_Obj* startSearch(GameHarness& game, const Stop& stop) {
    // The shared opening of the winning and the losing script: it waits out each popup before
    // pressing its button, as the search begins after the second one.
    P1_Hidden_Obj* level = enter<P1_Hidden_Obj>(game);
    game.advance(1.6);
    stop("first popup");
    press(game, level->popupFindButton);
    game.advance(1.9);
    stop("second popup");
    press(game, level->popupBudgetButton);
    game.advance(1);
    stop("searching");
    return level;
}

void playHiddenWon(GameHarness& game, const Stop& stop) {
    P1_Hidden_Obj* level = startSearch(game, stop);
    openSettings(game, setting_hidden, stop);
    for (int i = 0; i < P1_Hidden_Obj::kObjectCount; ++i) {
        // Objects 3 and 4 are pressed through buttons of their own, the others through objects.
        // Index 4 is the fifth find and gets 2.5 seconds instead of 0.2, so that the "five found"
        // stop shows what follows it.
        if (i == 3)
            press(game, level->object3Button);
        else if (i == 4)
            press(game, level->object4Button);
        else
            press(game, level->objects[i]);
        game.advance(i == 4 ? 2.5 : 0.2);
        if (i == 4) stop("five found");
    }
    game.advance(2.6);
    stop("great job");
    game.advance(3);
    stop("finished");
}

void playHiddenFailed(GameHarness& game, const Stop& stop) {
    P1_Hidden_Obj* level = startSearch(game, stop);
    press(game, level->hintButton);
    game.advance(1.2);
    stop("hint given");
    // The hint has been used by now, while the search was still running. These kClicks presses
    // must all miss, so the tapped point has to stay free of objects.
    for (int i = 0; i < P1_Hidden_Obj::kClicks; ++i) {
        game.tap({300, 620});  // bare wall
        game.advance(0.2);
    }
    game.advance(1);
    stop("try again");
}

// ---- Level 4 -------------------------------------------------------------------------------

void playDressup(GameHarness& game, const Stop& stop) {
    dressup_view* view = enter<dressup_view>(game);
    game.advance(2);
    stop("start");
    openSettings(game, Setting_dressup, stop);
    const std::vector<engine::MenuItemImage*>* panels[] = {
        &view->hairButtons, &view->necklaceButtons, &view->shoeButtons, &view->dressButtons};
    for (const auto* buttons : panels) {
        for (engine::MenuItemImage* item : *buttons) {
            press(game, item);
            game.advance(0.2);
        }
        game.advance(2);
    }
    stop("dressed");
    // Done comes before share, with the "finished" stop between them, so that picture shows the
    // view before sharing is asked for.
    press(game, view->doneButton());
    game.advance(1);
    stop("finished");
    press(game, view->shareButton);
    game.advance(1);
}

// ---- Controls ------------------------------------------------------------------------------

bool shownOnScreen(const Node* node) {
    // One hidden or zero-scaled ancestor is enough to hide a node, so the walk goes up to the
    // root. Position and opacity play no part: a node outside the screen or fully transparent
    // still passes.
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return false;
    return true;
}

// The opaque pixels of a picture (alpha at least half), in its pixel rectangle, top-left origin.
Rect opaqueBounds(const engine::Texture& texture) {
    // Bounds are kept by texture name for the life of the process to avoid scanning a picture
    // again, so a name must go on meaning the same pixels. Unnamed textures are scanned on every
    // call.
    static std::map<std::string, Rect> known;
    auto found = known.find(texture.name());
    if (found != known.end() && !texture.name().empty()) return found->second;
    const engine::Image image = engine::Image::fromTexture(texture);
    // The limits start inside out, so the first opaque pixel sets all four, and a right of -1
    // afterwards means that none was found.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] >= 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Both ends are inclusive, hence the added 1: opaque columns 3 to 7 make a width of 5. A
    // picture without opaque pixels gives an empty rectangle.
    const Rect bounds =
        right < 0 ? Rect()
                  : Rect(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
    if (!texture.name().empty()) known[texture.name()] = bounds;
    return bounds;
}

Rect worldBox(const Node* node, Rect local) {
    // All four corners are converted because rotation or a negative scale can make any of them the
    // outermost. A 10 by 20 box turned a quarter round comes back as 20 by 10.
    const Vec2 corners[] = {{local.minX(), local.minY()},
                            {local.maxX(), local.minY()},
                            {local.minX(), local.maxY()},
                            {local.maxX(), local.maxY()}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : corners) {
        const Vec2 w = node->convertToWorldSpace(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect clipped(Rect a, Rect b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that merely share an edge have no overlap and give the empty Rect, which callers
    // recognise by its zero width.
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool isInvisible(const Node* node);

const Sprite* pictureOf(const Node* node) {
    // A menu item is judged by its normal picture, whatever state it is in. The result is null for
    // a node that is neither an image item nor a sprite, so callers check it.
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(node)) return item->normalImage();
    return dynamic_cast<const Sprite*>(node);
}

std::string pictureName(const Node* node) {
    const Sprite* sprite = pictureOf(node);
    return sprite && sprite->texture() ? sprite->texture()->name() : std::string();
}

bool isInvisible(const Node* node) {
    const Sprite* sprite = pictureOf(node);
    // Either the node or the picture inside a menu item may carry the low opacity, so both are
    // looked at; an opacity of 10 already counts as visible.
    return node->opacity() < 10 || (sprite && sprite->opacity() < 10);
}

// Sprites the scenes hit-test by their box themselves, by the start of their picture's name.
const char* const kSpriteControls[] = {
    // title and level menu
    "play_button.png", "sound_on.png", "sound_off.png", "vocal_on_button.png",
    "vocal_off_button.png", "mulity_button.png", "home_button.png", "next_button.png",
    "previous_button.png",
    // makeup: tabs, pop-up items and buttons, the tool at rest
    "1_Eye_Shadow.png", "2_eye_Lash.png", "3_Eyebro.png", "4_Blusher.png", "5_Lips.png",
    "Panel_Object_", "Selected_Panel_Object_", "p2_Replay.png", "penal1_", "penal2_",
    "P2_Use_Tool_", "p2_Lipstick_USe_",
    // hidden objects, dress-up buttons
    "Hidden_Object_Use (", "done_button.png", "menu_button.png", "share_button.png"};

bool isSpriteControl(const std::string& picture) {
    for (const char* prefix : kSpriteControls)
        if (picture.rfind(prefix, 0) == 0) return true;
    return false;
}

bool menuTakesTouches(const Node* item) {
    // The item has to sit directly in a Menu; under any other parent it counts as untouchable.
    auto* menu = dynamic_cast<const engine::Menu*>(item->parent());
    return menu && menu->isEnabled() && menu->isTouchEnabled();
}

// What a control does: the selected picture of a colour does what the plain one does, and a
// spa cream bottle picks up its brush.
std::string functionOf(const std::string& picture) {
    // "Selected_Panel_Object_3.png" becomes "Panel_Object_3.png", and "spa_Cream_Botal_2.png"
    // becomes "spa_Use_brush_2.png"; other names come back unchanged.
    const std::string selected = "Selected_", cream = "spa_Cream_Botal_";
    if (picture.rfind(selected, 0) == 0) return picture.substr(selected.size());
    if (picture.rfind(cream, 0) == 0) return "spa_Use_brush_" + picture.substr(cream.size());
    return picture;
}

// The dimming picture under a popup: nothing drawn before it can be touched.
constexpr const char* kDimming = "Complete_PopupBg.png";

// Goes depth first, a parent before its children, and skips the whole subtree of an invisible
// node. Clearing out at the dimming picture drops what was gathered before it, which relies on
// children() being in drawing order.
void collect(const Node* node, const std::string& titlePicture, std::vector<Control>& out) {
    if (!node->isVisible()) return;
    const std::string picture = pictureName(node);
    if (picture == kDimming && shownOnScreen(node)) out.clear();
    bool control = false;
    // Menu items are accepted by their state, plain sprites by their picture's name. A sprite
    // directly inside a menu item is passed over, since the item already stands for it and the
    // button would count twice.
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node))
        control = item->isEnabled() && menuTakesTouches(item);
    else if (dynamic_cast<const Sprite*>(node) &&
             !dynamic_cast<const engine::MenuItem*>(node->parent()))
        control = isSpriteControl(picture) || (!titlePicture.empty() && picture == titlePicture);
    if (control && shownOnScreen(node)) {
        const Rect art = artBox(node);
        // Art covering more than nine tenths of 1024 by 768, about 707,789 square units, is taken
        // for a backdrop and not for a control.
        const bool backdrop = art.size.width * art.size.height > 0.9f * 1024 * 768;
        if (art.size.width > 0 && !backdrop)
            out.push_back(
                {picture, const_cast<Node*>(node), functionOf(picture), art, touchBox(node)});
    }
    for (const Node* child : node->children()) collect(child, titlePicture, out);
}

std::vector<Control> liveControls(GameHarness& game) {
    std::vector<Control> controls;
    if (!game.scene()) return controls;
    const Node* top = game.topLayer();
    const bool isTitle = top && std::string(top->className()) == "MainScreen";
    // The title picture counts as a control on MainScreen alone; elsewhere the empty string is
    // passed, which collect never matches.
    collect(game.scene(), isTitle ? MainScreen::titlePicture(LanguageID) : "", controls);
    return controls;
}

// Off the screen by at least its own width or height: put away there, not shown by mistake.
bool isParked(const Rect& box) {
    const Rect screen = screenArea();
    const float w = box.size.width, h = box.size.height;
    // With a screen from 0 to 1024, a box 100 wide is parked once its left edge reaches 1124. At
    // 1050 it is out of sight but not parked, so controlsInPlay still reports it.
    return box.minX() >= screen.maxX() + w || box.maxX() <= screen.minX() - w ||
           box.minY() >= screen.maxY() + h || box.maxY() <= screen.minY() - h;
}

}  // namespace

const std::vector<ScenePlay>& scenePlays() {
    // Built on the first call and kept, so references to its entries stay valid. Level 3 has two
    // entries, one for each ending.
    static const std::vector<ScenePlay> plays = {
        {"front end", 0, playFrontEnd},
        {"spa", 1, playSpa},
        {"makeup", 2, playMakeup},
        {"hidden objects, won", 3, playHiddenWon},
        {"hidden objects, failed", 3, playHiddenFailed},
        {"dress-up", 4, playDressup},
    };
    return plays;
}

void arrive(GameHarness& game, const ScenePlay& play) {
    // Level 0 is the front end, whose script starts at the splash and does its own waiting, so no
    // time may pass before it.
    if (play.level > 0) game.advance(2.5);
}

std::string testName(const ScenePlay& play) {
    std::string name;
    for (char c : std::string(play.name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

Rect artBox(const Node* node) {
    const Sprite* sprite = pictureOf(node);
    if (!sprite || !sprite->texture()) return Rect();
    // A control drawn invisibly over other art is as big as its box.
    if (isInvisible(node)) return touchBox(node);
    const Rect texel = sprite->textureRect();
    Rect opaque = opaqueBounds(*sprite->texture());
    // Opaque bounds cover the whole texture, so they are cut to the part this sprite shows;
    // nothing opaque there gives an empty box.
    opaque = clipped(opaque, texel);
    if (opaque.size.width <= 0) return Rect();
    // Pixel rows run down, node space runs up; a flip mirrors inside the content.
    const float w = texel.size.width, h = texel.size.height;
    float x0 = opaque.minX() - texel.minX(), x1 = opaque.maxX() - texel.minX();
    // With a texture rectangle starting at row 10 and 100 high, opaque rows 30 to 50 lie 20 to 40
    // below its top, which is 60 to 80 in node space.
    float y0 = h - (opaque.maxY() - texel.minY()), y1 = h - (opaque.minY() - texel.minY());
    // The ends are swapped before mirroring so that x0 stays the smaller: 10 to 30 in a width of
    // 100 becomes 70 to 90.
    if (sprite->isFlipX()) std::swap(x0, x1), x0 = w - x0, x1 = w - x1;
    if (sprite->isFlipY()) std::swap(y0, y1), y0 = h - y0, y1 = h - y1;
    // Converted from the sprite's space and not the node's, because a menu item's picture is a
    // node with a transform of its own.
    return worldBox(sprite, Rect(x0, y0, x1 - x0, y1 - y0));
}

std::vector<Control> controlsOnScreen(GameHarness& game) {
    std::vector<Control> controls;
    for (Control& c : liveControls(game)) {
        // Only art is cut to the screen, and a control with no art left there is dropped; box
        // keeps its full extent.
        c.art = clipped(c.art, screenArea());
        if (c.art.size.width > 0) controls.push_back(c);
    }
    // An invisible button laid over a picture that does the same is that picture's target.
    std::vector<Control> targets;
    for (const Control& c : controls) {
        // The other control must be visible and have the same function, so an invisible button
        // with no such partner stays in the list.
        const bool doubled = isInvisible(c.node) &&
                             std::any_of(controls.begin(), controls.end(), [&](const Control& d) {
                                 return !isInvisible(d.node) && d.function == c.function;
                             });
        if (!doubled) targets.push_back(c);
    }
    return targets;
}

// Unlike controlsOnScreen, this leaves art uncut and keeps invisible doubles and controls just
// past the edge; only parked ones are dropped.
std::vector<Control> controlsInPlay(GameHarness& game) {
    std::vector<Control> controls;
    for (const Control& c : liveControls(game))
        if (!isParked(c.box)) controls.push_back(c);
    return controls;
}

Rect screenArea() {
    const engine::Director& director = engine::Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const engine::Size size = director.visibleSize();
    return Rect(origin.x, origin.y, size.width, size.height);
}

Rect touchBox(const Node* node) {
    return worldBox(node, Rect(0, 0, node->contentSize().width, node->contentSize().height));
}

Vec2 pressPoint(GameHarness& game, const Node* node) {
    const Rect box = touchBox(node), shown = clipped(box, screenArea());
    // A control partly off the screen is pressed in the middle of what shows: a box from -60 to 40
    // on a screen starting at 0 is pressed at x 20, not at -10. One wholly outside is still
    // pressed at its own centre.
    if (shown == box || shown.isEmpty()) return game.worldCentre(node);
    return Vec2(shown.midX(), shown.midY());
}

void press(GameHarness& game, const Node* node) {
    game.tap(pressPoint(game, node));
}

}  // namespace tour
