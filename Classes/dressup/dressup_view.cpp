/*
 * Builds the dress-up screen from constant tables and runs it. init adds the background, the fixed
 * and look layers, the dress pictures, the finishing buttons and then the panel buttons. A tap on
 * a panel button reaches ClickOnPanel, which finds the panel by tag and calls choose or takeOff;
 * both write the look globals, from which addLookLayers draws the girl when the screen is next
 * built. Touches on the layer move the eyes or press the done, previous, share and menu buttons.
 * pressDone clears the panels away and brings in the finishing buttons, after which
 * shareFinishedLook can save the picture.
 */
#include "dressup/dressup_view.h"

#include <cstdio>
#include <span>
#include <string>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render_target.h"
#include "engine/texture_cache.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "makeup/MaskedSprite.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/IrisTransition.h"
#include "shell/LevelRouting.h"
#include "shell/MenuTouchDown2.h"
#include "shell/ParticleSetup.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

namespace {

using View = dressup_view;

// A layer placed differently for a few variants.
struct VariantPlace {
    // Variants without an entry of their own fall back to the layer's rest place in placeFor.
    int variant;
    Vec2 position;
};

}  // namespace

// One panel: its items (how they come in), the layer of the girl they change, and its voice.
struct dressup_view::Panel {
    struct Items {
        const char* picture;  // with the item number
        int tagBase;          // item i has tag tagBase + i and shows variant i
        // A pointer to member, so that one constant table serves whichever view is alive.
        // createPanelTools fills the vector in item order, with item i at [i - 1].
        std::vector<MenuItemImage*> View::*buttons;
        // The length of this list is also the item count, both for building the panel and for
        // matching tags, so another place needs another picture and a free tag.
        std::span<const Vec2> places;  // where items 1... end up
        float insetFactor;             // times I5_Width on x
        float startShiftX;             // plain x offset off item 1's place: where items start
        float moveSeconds;             // 0: placed at once
        float delayStep;               // item i waits delayStep * (i - 1)
        bool invisible;                // touch areas over the dress pictures
    };
    struct Look {
        // Points at a global that outlives the view: 0 means nothing chosen, otherwise it holds
        // the variant number.
        int* global;
        Sprite* View::*layer;
        const char* picture;  // with the variant
        bool hiddenWhenOff;   // taken off: hidden; chosen: shown
        Vec2 restPlace;
        std::span<const VariantPlace> variantPlaces;  // empty: the layer stays where it is
        bool isDress;  // the base dress gives way; the dress picture on the rail wiggles
    };
    struct Voice {
        // Counts choices toward the next spoken line. It is reset only when the panel gets its
        // turn.
        int View::*changes;
        int View::*voiced;
        int View::*chosen;
        const char* line;  // the panel's own line
        float seconds;     // until StartSound
    };
    Items items;
    Look look;
    Voice voice;
};

namespace {

constexpr Vec2 kHairPlaces[] = {{170, 596}, {119, 575}, {69, 559}, {19, 538},
                                {180, 484}, {122, 465}, {82, 444}, {29, 420}};
constexpr Vec2 kNecklacePlaces[] = {{720, 561}, {720, 474}, {720, 387}, {720, 300}, {721, 213}};
constexpr Vec2 kShoePlaces[] = {{815, 152}, {874, 152}, {929, 145}, {987, 146}};
constexpr Vec2 kDressButtonPlaces[] = {{797, 408}, {852, 435}, {902, 427}, {946, 410}, {1014, 457}};
// Indexed with the dress number minus one, so it needs at least kDressPictures entries.
// kDressButtonPlaces holds the touch areas for the same dresses, centred a little differently.
constexpr Vec2 kDressRail[] = {{813, 407}, {860, 437}, {888, 419}, {966, 399}, {989, 456}};

constexpr Vec2 kHairRest{465, 640}, kNecklaceRest{481, 570}, kShoeRest{453, 108},
    kDressRest{474, 331};
constexpr VariantPlace kHairVariants[] = {{6, {480, 632}}};
constexpr VariantPlace kShoeVariants[] = {{3, {454, 110}}, {2, {455, 111}}, {4, {455, 111}}};
// Read by addLookLayers while the screen is being built; choose places the shoes from
// kShoeVariants instead.
constexpr VariantPlace kShoeVariantsAtEntry[] = {{2, {455, 113}}, {4, {455, 113}}};
constexpr std::span<const VariantPlace> kStays;

using Items = View::Panel::Items;
using Look = View::Panel::Look;
using Voice = View::Panel::Voice;
// Tag ranges must not overlap, because ClickOnPanel takes the first panel that fits: hair owns 101
// to 108, necklaces 201 to 205, shoes 301 to 304 and dresses 401 to 405. Hair has a negative inset
// and start shift since it lies on the left and comes in from there; the other panels lie on the
// right.
const View::Panel kPanels[] = {
    {Items{"P4_Hair_%d.png", 100, &View::hairButtons, kHairPlaces, -1, -1000, 0.5f, 0.1f, false},
     Look{&hair, &View::hairSprite, "Hair_Use_(%d).png", false, kHairRest, kHairVariants, false},
     Voice{&View::hairChanges, &View::hairVoiced, &View::isHairChosen,
           "THE HAIR STYLE IS VERY GOOD .mp3", 1.9f}},
    {Items{"P4_Necklace_Panel_ (%d).png", 200, &View::necklaceButtons, kNecklacePlaces, 1.2f, 1500,
           0.5f, 0.2f, false},
     Look{&Necklace, &View::necklaceSprite, "Necklace_Use_Object_(%d).png", true, kNecklaceRest,
          kStays, false},
     Voice{&View::necklaceChanges, &View::necklaceVoiced, &View::isNecklaceChosen,
           "LOVELY NECKLESS.mp3", 1.49f}},
    {Items{"P4_Shose%d.png", 300, &View::shoeButtons, kShoePlaces, 1, 1500, 0.8f, 0.2f, false},
     Look{&Shoes, &View::shoeSprite, "shoeUse_%d.png", true, kShoeRest, kShoeVariants, false},
     Voice{&View::shoesChanges, &View::shoesVoiced, &View::isShoesChosen,
           "HEY THAT'S MATCHING FOOT WARE .mp3", 1.9f}},
    {Items{"1p4_panel_Dress_ (%d).png", 400, &View::dressButtons, kDressButtonPlaces, 1, 0, 0, 0,
           true},
     Look{&Dress, &View::dressSprite, "Dress_Use_ (%d).png", true, kDressRest, kStays, true},
     Voice{&View::dressChanges, &View::dressVoiced, &View::isDressChosen,
           "WOW THE DRESS IS BEAUTIFUL.mp3", 2}},
};

// A scale as the layout gives it: one number (times fm) or a pair (times fx and fy).
struct LayoutScale {
    // Without pair only x is read, as the factor for both directions, and y has no effect.
    float x, y;
    bool pair;
};
constexpr LayoutScale kUnit{1, 1, false};
constexpr LayoutScale kFullScreen{1, 1, true};

struct FixedLayer {
    Sprite* View::*sprite;
    const char* picture;
    Vec2 position;
    float insetFactor;  // times I5_Width on x
    LayoutScale scale;
};

// Rows are added in this order and all at z 0, so moving a row changes which picture is added over
// which.
const FixedLayer kFixedLayers[] = {
    {&View::cupboardRight, "Capboard.png", {835, 382}, 1.1f, kUnit},
    {&View::cupboardLeft, "Capboard__.png", {128, 293}, -1, kFullScreen},
    {&View::eyeWhite, "White-Part.png", {495, 646}, 0, kUnit},
    {&View::eyeBall, "Eye_Ball.png", {494, 645}, 0, kUnit},
    {&View::floorShadow, "Shadow-2.png", {463, 89}, 0, {1, 2, true}},
    {&View::body, "Character_.png", {485, 397}, 0, kFullScreen},
};

// The girl's look, drawn from the look globals (full-screen scale).
struct LookLayer {
    Sprite* View::*sprite;
    const char* picture;  // with the variant, when there is one
    // Points at the global rather than holding its value, so the table, built once, still gives
    // the current look each time a screen is made.
    const int* variant;   // null: a plain picture
    bool optional;        // variant 0 is none: drawn from picture 1, hidden
    Vec2 position;
    int z;
    std::span<const VariantPlace> variantPlaces = {};
};

// The z values keep the dress (1) over the base dress (0), the necklace (2) over the dress, and
// the hand (10) over both.
const LookLayer kLookLayers[] = {
    {&View::hairSprite, "Hair_Use_(%d).png", &hair, false, kHairRest, 0, kHairVariants},
    {&View::shoeSprite, "shoeUse_%d.png", &Shoes, true, kShoeRest, 0, kShoeVariantsAtEntry},
    {&View::baseDress, "Dress_Use_ (0).png", nullptr, false, {477, 495}, 0},
    {&View::dressSprite, "Dress_Use_ (%d).png", &Dress, true, kDressRest, 1},
    {&View::hand, "Hand.png", nullptr, false, {409, 496}, 10},
    {&View::lipSprite, "Lip_(%d).png", &lips, false, {488, 616}, 0},
    {&View::eyebrowSprite, "Eye_Bro_Dress_Up_View_(%d).png", &eyebrow, false, {497, 658}, 0},
    {&View::eyeshadowSprite, "Eye_Shadow_Dress_UP_View_(%d).png", &eyeshadow, true, {494, 649}, 0},
    {&View::eyelashSprite, "Eye_lash_Use_(%d).png", &eyelash, false, {494, 649}, 0},
    {&View::blusherSprite, "Blusher_Dress_UP__(%d).png", &glow, true, {483, 628}, 0},
    {&View::necklaceSprite, "Necklace_Use_Object_(%d).png", &Necklace, true, kNecklaceRest, 2},
};

struct Compliment {
    const char* sound;
    float seconds;  // until StartSound
};
// The seconds belong to the sound beside them: they decide how long the voice counts as busy, so a
// replaced sound needs its own time.
constexpr Compliment kCompliments[] = {
    {"AW I LOVE IT .mp3", 1.2f}, {"BEAUTIFUL.mp3", 1.07f}, {"FANTASTIC CHOICE .mp3", 1.77f},
    {"GOOD 1 .mp3", 1.12f},      {"SO COOL.mp3", 1.25f},   {"STUNNING .mp3", 1.15f},
    {"VERY PREETY.mp3", 1.28f},
};

// Where the finishing buttons come in when done is pressed.
struct FinishingButton {
    Sprite* View::*sprite;
    const char* picture;
    Vec2 shownAt;  // minus I5_Width on x
};
const FinishingButton kFinishingButtons[] = {
    {&View::menuButton, "menu_button.png", {70, 700}},
    {&View::previousButton, "previous_button.png", {70, 600}},
    {&View::shareButton, "share_button.png", {160, 700}},
};

constexpr Vec2 kDoneButtonPlace{900, 725};
const Vec2 kParkedAway(10000, 10000);  // plain: off the screen for the finished look
// Marks the endless pulse on the done button so that checkLevelComplete can tell it from other
// actions there.
constexpr int kDonePulseTag = 4001;
constexpr const char* kSharePicture = "Image_Save.png";

// Fills the number into a file name: "P4_Hair_%d.png" with 3 gives "P4_Hair_3.png". The format
// must hold exactly one %d, and a name longer than 95 characters is cut off.
std::string picture(const char* format, int variant) {
    char name[96];
    std::snprintf(name, sizeof name, format, variant);
    return name;
}

// Looks for the variant's own place and otherwise gives the rest place. With the hair table,
// variant 6 gives (480, 632) and variant 2 gives (465, 640).
Vec2 placeFor(Vec2 rest, std::span<const VariantPlace> places, int variant) {
    for (const VariantPlace& p : places)
        if (p.variant == variant) return p.position;
    return rest;
}

// A design point, then the wide-screen inset on x.
Vec2 insetPoint(Vec2 design, float insetFactor) {
    // The inset is added after the design point is converted, so it isn't scaled with the screen.
    // With I5_Width at 44, a factor of 1.1 moves the point 48.4 to the right and -1 moves it 44 to
    // the left.
    return designPoint(design.x, design.y) + Vec2(insetFactor * float(I5_Width), 0);
}

// A pair follows the screen's width and height separately and may distort the picture; a single
// factor keeps its proportions.
void applyScale(Node* node, LayoutScale s) {
    if (s.pair) {
        node->setScaleX(fx() * s.x);
        node->setScaleY(fy() * s.y);
    } else {
        node->setScale(fm() * s.x);
    }
}

// Swings to -5, then 5, then back to 0 degrees in 0.3 s. The angles are absolute, so a finished
// wiggle leaves the node upright even if it began tilted.
Sequence* wiggle() {
    return Sequence::create(
        {RotateTo::create(0.1f, -5), RotateTo::create(0.1f, 5), RotateTo::create(0.1f, 0)});
}

}  // namespace

dressup_view* dressup_view::create() {
    return engine::autoreleased(new dressup_view(), &dressup_view::init);
}

bool dressup_view::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Moonbloom_dressup_view");

    demoClass::ORRPromotion_ShowHomeScreenPopup(false);
    RunningView = 4;

    // At z 1000 the settings panel and the particles lie above the girl and the panels, but below
    // the finishing buttons at 3000.
    Setting_dressup = SettingPanel::create();
    addChild(Setting_dressup, 1000);
    particleDressup = ParticleSetup::create();
    addChild(particleDressup, 1000);

    setTouchEnabled(true);
    // Keeps the eyeball inside the eye: a finger 300 units from the rest point moves it by only
    // 0.9.
    eyeFollow = 0.003f;
    play("TIME TO GET READY NOW.mp3");
    demoClass::ORRPromotion_HideMoreButton();

    // This has to run before any layer is added, because insetPoint reads I5_Width. The whole
    // layer moves right by 44 here, so an inset factor of -1 cancels the shift and a positive one
    // pushes a node further right.
    if (isIphone5) {
        I5_Width = 44;
        setPosition(position().x + float(I5_Width), position().y);
        background = Sprite::create("Dress-Up-VIew-Backgrpund_I_Phone_Size.png");
        background->setPosition(designPoint(512, 384));
    } else {
        background = Sprite::create("Dress-Up-VIew-Backgrpund_I_Pad_Size.png");
        background->setPosition(designPoint(512, 384));
        setFullScreenScale(background);
    }
    addChild(background, 0);

    sparkleBackground = ParticleSystem::create("sparkleBg.plist");
    sparkleBackground->setPosition(designPoint(512, 384));
    addChild(sparkleBackground);

    addFixedLayers();
    addLookLayers();
    addDressPictures();
    addFinishingButtons();
    // Needs the eyeball that addFixedLayers made; each later eye movement is measured from this
    // point.
    eyeHome = eyeBall->position();
    createPanelTools();

    requestOnce("entrySound", &dressup_view::entrySound, 2.0f);
    ScaleMyView_Init();
    requestEveryFrame("ScaleMyView", &dressup_view::ScaleMyView);
    callmasking();
    return true;
}

void dressup_view::addFixedLayers() {
    for (const FixedLayer& f : kFixedLayers) {
        Sprite* sprite = Sprite::create(f.picture);
        sprite->setPosition(insetPoint(f.position, f.insetFactor));
        applyScale(sprite, f.scale);
        addChild(sprite, 0);
        // Stores the sprite in the view's own field through the pointer to member, so the rest of
        // the class can reach it by name.
        this->*f.sprite = sprite;
    }
}

void dressup_view::addLookLayers() {
    for (const LookLayer& l : kLookLayers) {
        // A plain picture has no variant and counts as 0. Its optional flag is false, so it is
        // still drawn and visible.
        const int variant = l.variant ? *l.variant : 0;
        const bool none = l.optional && variant == 0;
        // An optional layer with nothing chosen still gets a sprite, so choose only has to show it
        // and swap its texture. With Shoes at 0, shoeUse_1.png is loaded, placed at the rest place
        // and hidden. Hair isn't optional, so 0 loads picture 0 and shows it.
        Sprite* sprite = Sprite::create(l.variant ? picture(l.picture, none ? 1 : variant)
                                                  : std::string(l.picture));
        setFullScreenScale(sprite);
        const Vec2 place = placeFor(l.position, l.variantPlaces, variant);
        sprite->setPosition(designPoint(place.x, place.y));
        sprite->setVisible(!none);
        addChild(sprite, l.z);
        this->*l.sprite = sprite;
    }
    // The base dress shows only while no dress is worn. This must follow the loop, which creates
    // the sprite.
    baseDress->setVisible(Dress == 0);
}

// Each slides in from the right onto its place on the rail.
void dressup_view::addDressPictures() {
    for (int i = 1; i <= kDressPictures; ++i) {
        Sprite* dress = Sprite::create(picture("p4_panel_Dress_ (%d).png", i));
        setFullScreenScale(dress);
        addChild(dress, 0);
        // The 1500 isn't scaled to the screen. All dresses start from one point, and dress i waits
        // 0.2 * (i - 1) s: dress 5 sets off after 0.8 s and arrives after 1.6 s.
        dress->setPosition(designPoint(813, 407) + Vec2(1500, 0));
        dress->runAction(
            Sequence::create({DelayTime::create(0.2f * float(i - 1)),
                              MoveTo::create(0.8f, insetPoint(kDressRail[i - 1], 1))}));
        dressPictures[i - 1] = dress;
    }
}

// Parked off the screen until done is pressed.
void dressup_view::addFinishingButtons() {
    for (const FinishingButton& b : kFinishingButtons) {
        Sprite* button = Sprite::create(b.picture);
        button->setScale(fm() * 1.2f);
        // Far outside the screen, the buttons can't be hit by the bounding box tests in
        // touchesBegan, so they need no separate check for being hidden.
        button->setPosition(designPoint(207000, 207000));
        addChild(button, 3000);
        this->*b.sprite = button;
    }
    doneButton_ = Sprite::create("done_button.png");
    doneButton_->setScale(fm() * 1.2f);
    const Vec2 donePlace = insetPoint(kDoneButtonPlace, 1);
    doneButton_->setPosition(donePlace);
    addChild(doneButton_, 3000);
    doneButton_->runAction(MoveTo::create(0.8f, donePlace));
}

// Items start off the screen and come in one after the other; each is alone in a touch-down
// menu at (0, 0), so it fires the moment a finger lands on it.
void dressup_view::createPanelTools() {
    for (const Panel& panel : kPanels) {
        const Panel::Items& p = panel.items;
        // All items of a panel share one starting point, measured from item 1's place. Hair starts
        // 1000 to the left of it, and its eighth item waits 0.7 s and arrives after 1.2 s.
        const Vec2 start = designPoint(p.places[0].x, p.places[0].y) + Vec2(p.startShiftX, 0);
        for (int i = 1; i <= int(p.places.size()); ++i) {
            const std::string name = picture(p.picture, i);
            MenuItemImage* item =
                MenuItemImage::create(name, name, [this](MenuItem* m) { ClickOnPanel(m); });
            setFullScreenScale(item);
            // The tag is all ClickOnPanel has to identify the panel and the variant, so it must
            // stay tagBase plus the item number.
            item->setTag(p.tagBase + i);
            const Vec2 place = insetPoint(p.places[i - 1], p.insetFactor);
            if (p.moveSeconds > 0) {
                item->setPosition(start);
                item->runAction(Sequence::create({DelayTime::create(p.delayStep * float(i - 1)),
                                                  MoveTo::create(p.moveSeconds, place)}));
            } else {
                // The dress buttons have no move time and lie in place at once, while the pictures
                // they belong to are still sliding in.
                item->setPosition(place);
            }
            MenuTouchDown2* menu = MenuTouchDown2::create(item);
            // With the menu at the layer's origin, item positions are layer coordinates and need
            // no conversion.
            menu->setPosition(0, 0);
            if (p.invisible) menu->setOpacity(0);
            addChild(menu);
            (this->*p.buttons).push_back(item);
        }
    }
}

void dressup_view::callmasking() {
    // Without saved stickers nothing is added and stickerSprite stays null, so code that uses it
    // must check first.
    if (!isMaskedCerated) return;
    stickerSprite = composeSavedStickers();
    if (!stickerSprite) {
        engine::log(kLogTag, "dress-up: saved stickers unavailable, none shown");
        return;
    }
    stickerSprite->setScaleX(fx() * 0.2f);
    stickerSprite->setScaleY(fy() * 0.2f);
    // The same z as the hand, above the face layers, the dress and the necklace.
    addChild(stickerSprite, 10);
    stickerSprite->setPosition(designPoint(447, 642));
}

// ---- Choosing ------------------------------------------------------------------------------

void dressup_view::ClickOnPanel(MenuItem* item) {
    const int tag = item->tag();
    for (const Panel& p : kPanels) {
        // Tag 203 gives 103 for hair, which is more than its 8 items, and then 3 for necklaces,
        // which fits. Tag 101 fits hair as variant 1, and the loop stops there.
        const int variant = tag - p.items.tagBase;
        if (variant < 1 || variant > int(p.items.places.size())) continue;
        play("tap button.mp3");
        // Tapping what she already wears takes it off; another variant replaces the old one
        // directly, without a removal in between.
        if (*p.look.global == variant)
            takeOff(p, item);
        else
            choose(p, variant, item);
        return;
    }
}

void dressup_view::choose(const Panel& p, int variant, MenuItem* item) {
    voiceTurn(p);
    // Must be set before the delayed check runs, because checkLevelComplete looks at the four
    // chosen flags.
    this->*p.voice.chosen = 1;
    requestOnce("checkLevelComplete", &dressup_view::checkLevelComplete, 0.1f);

    const Panel::Look& look = p.look;
    Sprite* layer = this->*look.layer;
    ParticleSystem* burst = ParticleSystem::create("ToolCompleteParticle.plist");
    // Taken before the layer is moved below, so the sparkle appears where the previous variant
    // sat.
    burst->setPosition(layer->position());
    burst->setScale(fm());
    burst->setAutoRemoveOnFinish(true);  // endless choosing must not pile up spent bursts
    addChild(burst, 150);
    play("dress up sparkle.mp3");

    *look.global = variant;
    // The layer may still be hidden from the entry or from a removal. Hair is never hidden, so it
    // skips this.
    if (look.hiddenWhenOff) layer->setVisible(true);
    if (look.isDress) baseDress->setVisible(false);
    // Also runs for variants without a place of their own: going from hair 6 to hair 2 brings the
    // layer back from (480, 632) to (465, 640).
    if (!look.variantPlaces.empty()) {
        const Vec2 place = placeFor(look.restPlace, look.variantPlaces, variant);
        layer->setPosition(designPoint(place.x, place.y));
    }
    layer->setTexture(picture(look.picture, variant));

    if (look.isDress) {
        // The tapped button is transparent, so a wiggle on it would not be seen; the picture on
        // the rail moves instead.
        Sprite* onRail = dressPictures[variant - 1];  // the picture under the invisible button
        onRail->runAction(wiggle());
        // Lifts the picture above its neighbours, which were added at z 0.
        onRail->setZOrder(150);
    } else {
        item->runAction(wiggle());
    }
}

// Removal counts for nothing: no voice turn, no sparkle, the chosen flag stays.
void dressup_view::takeOff(const Panel& p, MenuItem* item) {
    const Panel::Look& look = p.look;
    Sprite* layer = this->*look.layer;
    *look.global = 0;
    // Necklace, shoes and dress vanish, while hair stays visible and changes to picture 0 below,
    // so she is never without hair.
    if (look.hiddenWhenOff) layer->setVisible(false);
    // Picture 0 has no place of its own, so a layer that a variant had moved returns to the rest
    // place.
    if (!look.variantPlaces.empty())
        layer->setPosition(designPoint(look.restPlace.x, look.restPlace.y));
    layer->setTexture(picture(look.picture, 0));
    // The base dress was hidden when the dress was chosen and has to come back, or she would stand
    // without one.
    if (look.isDress)
        baseDress->setVisible(true);
    else
        item->runAction(wiggle());
}

// The first line of a panel comes on its fourth choice, later ones every third; a turn that
// meets a busy voice lets the counter run past 4, and that panel stays silent from then on.
void dressup_view::voiceTurn(const Panel& p) {
    int& changes = this->*p.voice.changes;
    changes += 1;
    if (changes != 4 || isVoiceBusy != 0) return;
    // One flag serves all four panels, so two lines never overlap through this path. It is cleared
    // only by StartSound, which speak schedules.
    isVoiceBusy = 1;
    // Restarting at 1 instead of 0 is what makes later turns come after three choices: 2, 3, 4.
    changes = 1;
    int& voiced = this->*p.voice.voiced;
    // The panel's own line is spoken once per visit to the screen; every later turn of that panel
    // gives a random compliment.
    if (voiced == 0) {
        voiced = 1;
        speak(p.voice.line, p.voice.seconds);
    } else {
        randomSound();
    }
}

// Neither checks nor sets isVoiceBusy; voiceTurn does that before the call. Without the delayed
// StartSound the flag would stay set and all panels would fall silent.
void dressup_view::speak(const char* line, float seconds) {
    play(line);
    requestOnce("StartSound", &dressup_view::StartSound, seconds);
}

void dressup_view::randomSound() {
    // The remainder keeps the index within the table, 0 to 6 for its seven entries, and follows
    // the table if it grows.
    const Compliment& c = kCompliments[Random::next32() % std::size(kCompliments)];
    speak(c.sound, c.seconds);
}

void dressup_view::StartSound() {
    // Frees the voice for all panels, not just the one that spoke last.
    isVoiceBusy = 0;
}

// One pulse: a later check leaves a running one alone.
void dressup_view::checkLevelComplete() {
    // All four panels must have been used at least once, in any order. Taking an item off again
    // doesn't undo this.
    if (!(isHairChosen == 1 && isNecklaceChosen == 1 && isShoesChosen == 1 && isDressChosen == 1))
        return;
    if (doneButton_->getActionByTag(kDonePulseTag)) return;
    Action* pulse = RepeatForever::create(pop(1, 1.2f, 0.5f));
    pulse->setTag(kDonePulseTag);
    doneButton_->runAction(pulse);
}

// ---- Finishing -----------------------------------------------------------------------------

void dressup_view::touchesBegan(const TouchSet& touches) {
    // Only the first touch of the set counts. It is converted to layer coordinates because the
    // bounding boxes below are in them.
    touchPoint = convertTouchToNodeSpace(*touches.front());

    // pressDone sends the done button away, and the flag keeps the finishing steps from running a
    // second time.
    if (doneButton_->boundingBox().containsPoint(touchPoint) && isDonePressed == 0) pressDone();

    // Taps are ignored while the button slides in or pops, so a quick second tap doesn't start
    // another scene change. activityScene(3) leads to P1_Hidden_Obj.
    if (previousButton->boundingBox().containsPoint(touchPoint) &&
        previousButton->numberOfRunningActions() == 0) {
        play("Other button.mp3");
        previousButton->runAction(pop(1, 1.2f, 0.3f));
        replaceSceneWithIris(activityScene(3), 0.5f);
    }

    // The share button only works after done was pressed and once it has finished moving; its own
    // pop then blocks repeated taps.
    if (shareButton->boundingBox().containsPoint(touchPoint) && isEndingShown == 1 &&
        shareButton->numberOfRunningActions() == 0)
        shareFinishedLook();

    if (menuButton->boundingBox().containsPoint(touchPoint)) {
        play("Other button.mp3");
        menuButton->runAction(pop(1, 1.2f, 0.5f));
        replaceSceneWithIris(LevelScreen::scene(), 0.5f);
    }
}

// Only the girl and the background stay; the finishing buttons come in.
void dressup_view::pressDone() {
    isDonePressed = 1;
    particleDressup->ResetParticle(true, designPoint(512, 384), 0.5f);
    play("Other button.mp3");
    play(Random::next32() % 2 == 1 ? "I AM READY FOR THE PARTY NOW .mp3"
                                   : "WOW I AM READY NOW .mp3");
    Setting_dressup->SettingHide();
    // Opens the way for the share button in touchesBegan.
    isEndingShown = 1;

    // What is parked stops first, so no entrance or pulse still running brings it back.
    auto park = [](Node* node) {
        node->stopAllActions();
        node->setPosition(kParkedAway);
    };
    park(doneButton_);
    // The factor of -1 takes back the layer's own shift on the wide screen, so the buttons keep
    // their distance from the left edge.
    for (const FinishingButton& b : kFinishingButtons)
        (this->*b.sprite)->runAction(MoveTo::create(0.5f, insetPoint(b.shownAt, -1)));
    for (const Panel& p : kPanels)
        for (MenuItemImage* item : this->*p.items.buttons) park(item);
    // The pictures are separate from the invisible buttons parked above, so both have to go.
    for (Sprite* dress : dressPictures) park(dress);
    // With the cupboards gone, touchesMoved no longer finds a finger over them, and the eyes
    // follow it across the whole screen.
    park(cupboardRight);
    park(cupboardLeft);
}

// The settings panel stays hidden afterwards: shown, its buttons would lie over the menu and
// share buttons and take their taps.
void dressup_view::shareFinishedLook() {
    shareButton->runAction(pop(1, 1.2f, 0.5f));
    play("Other button.mp3");
    // On failure the share sheet stays closed, so a missing or outdated picture isn't offered; the
    // screen itself remains usable.
    if (!saveFinishedLook()) {
        engine::log(kLogTag, "%s could not be written; nothing shared", kSharePicture);
        return;
    }
    demoClass::Open_Share_Sheet();
}

bool dressup_view::saveFinishedLook() {
    TextureCache::instance().removeAllTextures();
    // Covers the whole design area of 1024 by 768 at the current screen factors, with fractions
    // cut off.
    RenderTarget* target = RenderTarget::create(int(fx() * 1024), int(fy() * 768));
    // Leaves before anything is hidden or rescaled, so there is nothing to restore on this path.
    if (!target || !parent()) return false;
    target->setPosition(designPoint(512, 384));

    for (const FinishingButton& b : kFinishingButtons) (this->*b.sprite)->setVisible(false);
    Setting_dressup->SettingHide();
    // The view's vertical scale is set to 1 only for the drawing and put back afterwards, so the
    // picture has full height and the screen looks as before.
    const float viewScaleY = scaleY();
    setScaleY(1);
    target->beginWithClear(Color4B{0, 0, 0, 0});
    // Visits the parent instead of this layer, so whatever else hangs in the scene is drawn too.
    target->visit(parent());
    target->end();
    setScaleY(viewScaleY);
    // The buttons return before the file is written, so they are visible again even when saving
    // fails.
    for (const FinishingButton& b : kFinishingButtons) (this->*b.sprite)->setVisible(true);

    return target->saveToFile(kSharePicture);
}

// ---- Eyes ----------------------------------------------------------------------------------

void dressup_view::touchesMoved(const TouchSet& touches) {
    touchPoint = convertTouchToNodeSpace(*touches.front());
    if (cupboardRight->boundingBox().containsPoint(touchPoint) ||
        cupboardLeft->boundingBox().containsPoint(touchPoint)) {
        // Stops an earlier return first, so that moves over the cupboard don't pile up actions on
        // the eyeball.
        eyeBall->stopAllActions();
        eyeBall->runAction(MoveTo::create(0.2f, eyeHome));
        return;
    }
    // Always worked out from the rest point, so errors don't add up: a finger 200 to the right and
    // 100 below gives an offset of 0.6 and -0.3.
    eyeBall->setPosition(eyeHome + (touchPoint - eyeHome) * eyeFollow);
}

void dressup_view::touchesEnded(const TouchSet& touches) {
    touchPoint = convertTouchToNodeSpace(*touches.front());
    engine::log(kLogTag, "x = %f y = %f", touchPoint.x, touchPoint.y);
    // Lifting the finger brings the eyeball back to rest in 0.2 s from wherever it is.
    eyeBall->stopAllActions();
    eyeBall->runAction(MoveTo::create(0.2f, eyeHome));
}
