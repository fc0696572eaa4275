/*
 * Runs a level in which ten hidden objects must be found before the clicks run out. init builds
 * the scene up front with its popups at scale 0, and two introduction popups lead to
 * startSearching, which lifts isPlayBlocked. A find comes from a tap on the layer or from one of
 * two faint buttons; both routes mark isFound, launch the flight in sendToPanel and ask countFind
 * whether it was the last. Running out of clicks leads to failureSteps, a full set to
 * successSteps, and both leave the closing popup to end_popu, which reads isAllFound and tapCount.
 */
#include "hidden/P1_Hidden_Obj.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/random.h"
#include "front/SettingPanel.h"
#include "shell/ButtonFeedback.h"
#include "shell/GameState.h"
#include "shell/GoogleAnalytics.h"
#include "shell/IrisTransition.h"
#include "shell/OrrMultiLanguageString.h"
#include "shell/ParticleSetup.h"
#include "shell/ScreenMetrics.h"
#include "shell/demoClass.h"

using namespace engine;

// Seconds for the stages of the flight in flyTo. The object reaches its slot after pop + settle +
// fly, which for kTapFly is 0.4 + 0.5 + 0.6 = 1.5 s.
struct P1_Hidden_Obj::FlyTimings {
    float pop, settle, fly, shrink;
};

// The menu is a pointer to member, so a constant table can name it and findByButton applies it to
// the scene it runs on.
struct P1_Hidden_Obj::ObjectButton {
    int tag, object;
    Menu* P1_Hidden_Obj::*menu;
    FlyTimings fly;
    float burstDelay;
    // Object 3's button: sparkle before the click counts, its own burst sound, and the exit
    // sound when it finds the last object.
    bool extraSounds;
};

namespace {

using Obj = P1_Hidden_Obj;

constexpr Obj::FlyTimings kTapFly{0.4f, 0.5f, 0.6f, 0.6f};
// The tags must match those set in addObjects, or mainaction finds no row. Each burstDelay equals
// the landing time of its row: 0.4 + 0.5 + 0.6 = 1.5 for object 4 and 0.3 + 0.5 + 0.5 = 1.3 for
// object 3.
constexpr Obj::ObjectButton kObjectButtons[] = {
    {1000, 4, &Obj::object4Menu, {0.4f, 0.5f, 0.6f, 0.4f}, 1.5f, false},
    {1001, 3, &Obj::object3Menu, {0.3f, 0.5f, 0.5f, 0.3f}, 1.3f, true},
};
constexpr int kFindPopupTag = 1002, kBudgetPopupTag = 1003, kHintTag = 100;
// This is 0.2 s less than the landing time of kTapFly, so the delay ends just before a tapped
// object reaches its slot.
constexpr float kTapBurstDelay = 1.3f;

const Vec2 kStarPositions[Obj::kStarCount] = {
    {531, 416}, {275, 581}, {759, 328}, {591, 646}, {554, 163}};

// r = random mod 5: one star twinkles at once, a second one (if any) after a delay.
struct Twinkle {
    int now, later;  // later -1: none
    float delay;
};
// Row 0 starts star 0 at once and star 4 a second later, while row 3 starts star 3 alone.
// randm_star picks a row modulo kStarCount, so the table needs one row per star.
const Twinkle kTwinkles[Obj::kStarCount] = {
    {0, 4, 1.0f}, {1, 3, 1.5f}, {2, 0, 1.0f}, {3, -1, 0}, {4, 2, 1.0f}};

struct ObjectPlace {
    Vec2 position;
    float rotation;
};
const ObjectPlace kObjectPlaces[Obj::kObjectCount] = {
    {{531, 515}, 0}, {{782, 223}, 0}, {{885, 319}, 5}, {{227, 409}, 0}, {{183, 387}, 0},
    {{911, 158}, 0}, {{519, 306}, 0}, {{616, 523}, 0}, {{711, 242}, 0}, {{632, 164}, 0}};

constexpr float kPanelItemY = 66;
// Slot centres from left to right, indexed by object number. The wide row spreads them further and
// begins left of the design origin, at -24.
const float kPanelItemX[Obj::kObjectCount] = {45, 148, 256, 371, 485, 592, 684, 778, 869, 973};
const float kWidePanelItemX[Obj::kObjectCount] = {-24, 98, 216, 351, 475, 602, 710, 808, 909, 1023};

// Budget-line changes by device class and language; the first matching row applies.
struct BudgetLines {
    bool phone;
    int languages[2];      // -1: any language
    float fontSize;        // of line 1; 0 keeps it
    float line1X, line2X;  // plain x inside the popup before I5_Width; 0 keeps it
};
// Order matters, because the any-language row would hide the tablet rows if it stood before them.
// A tablet with language 1 stops at the third row and gets size 35 with x 260 and 261. A phone
// with language 0 matches nothing and keeps the values from addIntroductionPopups.
const BudgetLines kBudgetLines[] = {
    {true, {9, 9}, 0, 223, 231},      // phone, Hindi
    {true, {1, 4}, 35, 0, 0},         // phone, French or Russian
    {false, {0, 1}, 35, 260, 261},    // tablet, Chinese or French
    {false, {2, 4}, 30, 0, 0},        // tablet, German or Russian
    {false, {-1, -1}, 37, 260, 261},  // tablet, the others
};
constexpr float kBudgetLine1Y = 186, kBudgetLine2Y = 131;

const char* const kCompliments[] = {"AMAZING .mp3",      "AWESOME.mp3",           "FANTASTIC .mp3",
                                    "GOOD JOB .mp3",     "LOVELY .mp3",           "SO QUICK.mp3",
                                    "THAT'S NICE .mp3",  "VERY INTELLIGENT .mp3", "WOW .mp3",
                                    "YOU FOUND IT .mp3", "TOO GOOD.mp3"};

constexpr const char* kFont = "Arial";
constexpr float kFontSize = 40;
constexpr Color3B kCounterColour{237, 44, 188};
constexpr const char* kSparkle = "object tap sparkle.mp3";

// A right-edge control: the design position converted, then the wide-screen inset added.
Vec2 atRight(float x, float y) {
    return designPoint(x, y) + Vec2(float(I5_Width), 0);
}

// The factors multiply the screen's own fx() and fy(), so 1, 1 means the normal size on this
// device rather than the raw picture size.
ScaleTo* scalePairTo(float duration, float a, float b) {
    return ScaleTo::create(duration, fx() * a, fy() * b);
}

ScaleTo* scaleMeanTo(float duration, float k) {
    return ScaleTo::create(duration, fm() * k);
}

Sequence* afterDelay(float delay, FiniteTimeAction* action) {
    return Sequence::create({DelayTime::create(delay), action});
}

ActionInterval* bounce(ActionInterval* action) {
    return EaseBounceInOut::create(action);
}

// The popup-button press: plain, since buttons live inside their popups.
Action* press() {
    return plainPop(0.8f, 1.0f, 0.3f);
}

Sequence* twinkle() {
    // The star turns one way while growing and back while shrinking, 2 + 2 = 4 s in all. It ends
    // at scale 0, unseen again and ready for the next draw.
    return Sequence::create({Spawn::create({RotateBy::create(2, 360), scaleMeanTo(2, 1)}),
                             Spawn::create({RotateBy::create(2, -360), scaleMeanTo(2, 0)})});
}

// Pop, settle, spin over to the panel, shrink, then park far off screen so it is never hit.
Sequence* flyTo(Vec2 target, const Obj::FlyTimings& t) {
    // The shrink only takes the width to 0, so the object seems to turn edge-on in its slot. The
    // parking step is essential: once the sequence ends no action is running, and touchesBegan
    // does not look at isFound, so an object left in its slot could be found again.
    return Sequence::create(
        {EaseBounceOut::create(scalePairTo(t.pop, 1.2f, 1.2f)), scalePairTo(t.settle, 1, 1),
         Spawn::create({RotateBy::create(t.fly, 360), MoveTo::create(t.fly, target)}),
         scalePairTo(t.shrink, 0, 1), MoveTo::create(0, designPoint(2000, 1))});
}

MenuItemImage* imageItem(const char* picture, MenuItem::Callback callback) {
    return MenuItemImage::create(picture, picture, std::move(callback));
}

Menu* addInMenu(Node* parent, MenuItem* item, Vec2 position, int z) {
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(position);
    parent->addChild(menu, z);
    return menu;
}

Label* addLabel(Node* parent, const std::string& text, Vec2 position) {
    Label* label = Label::create(text, kFont, kFontSize);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

Label* addCounterLabel(Node* parent, const std::string& text, Vec2 position) {
    Label* label = addLabel(parent, text, position);
    setFullScreenScale(label);
    label->setColor(kCounterColour);
    return label;
}

// The popup stays unseen until an action enlarges it. Its children are placed in the popup's own
// coordinates and grow and shrink with it.
Sprite* addPopup(Node* parent, Vec2 position, int z) {
    Sprite* popup = Sprite::create("pop_up.png");
    popup->setPosition(position);
    popup->setScale(0);
    parent->addChild(popup, z);
    return popup;
}

// Both targets are absolute sizes, so bounces that overlap after quick taps still finish at the
// normal size.
void bounceCounter(Label* label, int value) {
    label->setString(std::to_string(value));
    label->runAction(Sequence::create({scalePairTo(0.5f, 1.2f, 1.2f), scalePairTo(0.5f, 1, 1)}));
}

}  // namespace

P1_Hidden_Obj* P1_Hidden_Obj::create() {
    return engine::autoreleased(new P1_Hidden_Obj(), &P1_Hidden_Obj::init);
}

bool P1_Hidden_Obj::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Moonbloom_P1_Hidden_Obj");
    demoClass::ORRPromotion_ShowHomeScreenPopup(false);

    RunningView = 3;
    manage_level = 3;
    // Until startSearching clears this, no click is spent and no find or hint is accepted. That
    // also protects setting_hidden, which is created there: the failure and success paths that use
    // it cannot be reached earlier.
    isPlayBlocked = true;
    isFound.fill(false);
    hintCount = kHints;
    tapCount = kClicks;
    hintTarget = 0;
    demoClass::ORRPromotion_HideMoreButton();

    obj_particle = ParticleSetup::create();
    addChild(obj_particle, 1000);

    // One burst serves all finds. It waits stopped until sendToPanel moves it to the found object
    // and restarts it.
    findBurst = ParticleSystem::create("ToolCompleteParticle.plist");
    setFullScreenScale(findBurst);
    findBurst->stopSystem();
    addChild(findBurst, 10000);
    setTouchEnabled(true);

    addStars();

    if (isIphone5) {
        background = Sprite::create("Background_I_Phone_Phase1.png");
        background->setPosition(designPoint(512, 384));
    } else {
        background = Sprite::create("Background_I_Pad_Size_hidden.png");
        background->setPosition(designPoint(512, 384));
        setFullScreenScale(background);
    }
    addChild(background, 0);

    sparkleBackground = ParticleSystem::create("sparkleBg.plist");
    setFullScreenScale(sparkleBackground);
    sparkleBackground->setPosition(designPoint(512, 385));
    addChild(sparkleBackground, 0);

    addObjects();
    addPanel();
    addCounters();
    addIntroductionPopups();
    // This needs the labels made by addIntroductionPopups, so it must stay after that call.
    adjustBudgetLines();
    addArrows();

    // Dims the room until searching starts; disabled, so taps pass through it.
    overlay = MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", nullptr);
    setFullScreenCoverScale(overlay);
    overlay->setEnabled(false);
    overlayMenu = addInMenu(this, overlay, designPoint(512, 384), 0);
    overlayMenu->setEnabled(false);

    addEndPopup();

    requestEveryFrame("ScaleMyView", &P1_Hidden_Obj::ScaleMyView);
    ScaleMyView_Init();

    adjustForPhones();
    adjustFontSizes();

    requestOnce("entrySound", &P1_Hidden_Obj::entrySound, 2.0f);
    requestOnce("random_sound", &P1_Hidden_Obj::random_sound, 1.0f);
    return true;
}

void P1_Hidden_Obj::addStars() {
    for (int i = 0; i < kStarCount; ++i) {
        stars[i] = Sprite::create("star1.png");
        stars[i]->setScale(0);
        addChild(stars[i], 20);
        stars[i]->setPosition(designPoint(kStarPositions[i].x, kStarPositions[i].y));
    }
    schedule(
        "randm_star", [this](float) { randm_star(); }, 5.0f);
}

void P1_Hidden_Obj::addObjects() {
    for (int i = 0; i < kObjectCount; ++i) {
        objects[i] = Sprite::create("Hidden_Object_Use (" + std::to_string(i) + ").png");
        setFullScreenScale(objects[i]);
        objects[i]->setTag(i);
        addChild(objects[i]);
    }
    for (int i = 0; i < kObjectCount; ++i) {
        const ObjectPlace& place = kObjectPlaces[i];
        objects[i]->setPosition(designPoint(place.position.x, place.position.y));
        if (place.rotation != 0) objects[i]->setRotation(place.rotation);
    }

    // Nearly invisible buttons over the overlapping mirror and ribbon.
    auto objectButton = [this](int object, int tag) {
        // The button uses the same picture as the object, so its pressable area has the object's
        // shape size. The tag, not the object number, is what mainaction receives.
        const std::string picture = "Hidden_Object_Use (" + std::to_string(object) + ").png";
        MenuItemImage* item =
            MenuItemImage::create(picture, picture, [this](MenuItem* m) { mainaction(m); });
        item->setTag(tag);
        item->setOpacity(1);
        return item;
    };
    object3Button = objectButton(3, 1001);
    object3Menu = addInMenu(this, object3Button, designPoint(220, 424), 0);
    object3Menu->setScale(fm());
    object4Button = objectButton(4, 1000);
    object4Menu = addInMenu(this, object4Button, designPoint(180, 385), 0);
    object4Menu->setScale(fm());
}

void P1_Hidden_Obj::addPanel() {
    auto popIn = [](float end) {
        // After a second's wait the panel overshoots to 1.1 and settles half a second later. Only
        // the width varies with the end value; the height settles at 1.
        return Sequence::create(
            {DelayTime::create(1), scalePairTo(0.5f, 1.1f, 1.1f), scalePairTo(0.5f, end, 1)});
    };
    panel = Sprite::create("NEW_Panel_IN_Hiddden.png");
    panel->setPosition(designPoint(513, 77));
    panel->setScale(0);
    addChild(panel, 1);
    panel->runAction(popIn(isPhone() ? 1.2f : 1));  // both phone classes end wider

    for (int i = 0; i < kObjectCount; ++i) {
        panelItems[i] = Sprite::create("Hidden_Object_Panel_(" + std::to_string(i) + ").png");
        setFullScreenScale(panelItems[i]);
        panelItems[i]->setTag(i);
        // The item stays hidden until sendToPanel shows it, but its position already serves as the
        // target of the flight.
        panelItems[i]->setVisible(false);
        addChild(panelItems[i], 20);
        panelItems[i]->setPosition(designPoint(kPanelItemX[i], kPanelItemY));
    }

    if (isIphone5) {
        for (int i = 0; i < kObjectCount; ++i)
            panelItems[i]->setPosition(designPoint(kWidePanelItemX[i], kPanelItemY));
    }

    for (int i = 0; i < kObjectCount; ++i) {
        shadows[i] = Sprite::create("shadow_Object_Panel_(" + std::to_string(i) + ").png");
        shadows[i]->setScale(0);
        // The position is copied after the wide-screen correction, so each shadow lies under its
        // item on either layout. Running this loop earlier would leave the shadows at the narrow
        // positions.
        shadows[i]->setPosition(panelItems[i]->position());
        shadows[i]->runAction(Sequence::create(
            {DelayTime::create(1), scaleMeanTo(0.5f, 1.1f), scaleMeanTo(0.5f, 1)}));
        addChild(shadows[i], 3);
    }
}

void P1_Hidden_Obj::addCounters() {
    hintButton = imageItem("Hint_Img.png", [this](MenuItem*) { cound_hint(); });
    hintButton->setTag(kHintTag);
    hintButton->setScale(fm());
    hintMenu = addInMenu(this, hintButton, atRight(753, 710), 0);
    hintLabel = addCounterLabel(this, std::to_string(kHints), atRight(752, 710));

    clickIcon = imageItem("Click_img.png", [this](MenuItem*) { count_tap(); });
    clickIcon->setScale(fm());
    clickMenu = addInMenu(this, clickIcon, atRight(870, 710), 0);
    tapLabel = addCounterLabel(this, std::to_string(kClicks), atRight(869, 710));
}

void P1_Hidden_Obj::addIntroductionPopups() {
    auto onPress = [this](MenuItem* m) { mainaction(m); };
    const float inset = float(I5_Width);

    popupFind = addPopup(this, designPoint(501, 537), 10);
    popupFind->runAction(afterDelay(1, bounce(scalePairTo(0.5f, 1, 1))));
    requestOnce("entry_sound", &P1_Hidden_Obj::entry_sound, 1.3f);
    popupFindButton = imageItem("PopUpbutton.png", onPress);
    popupFindButton->setTag(kFindPopupTag);
    popupFindMenu = addInMenu(popupFind, popupFindButton, Vec2(280, 20), 5);
    popupFindLabel =
        addLabel(popupFind, OrrMultiLanguageString("Find these items!"), Vec2(271, 162));

    // Unlike the first popup, this one gets no opening action here. It and its button wait at
    // scale 0 until closeFindPopup enlarges them.
    popupBudget = addPopup(this, designPoint(501, 437), 10);
    popupBudgetButton = imageItem("PopUpbutton.png", onPress);
    popupBudgetButton->setScale(0);
    popupBudgetButton->setTag(kBudgetPopupTag);
    popupBudgetMenu = addInMenu(popupBudget, popupBudgetButton, Vec2(280, 20), 50);
    popupBudgetLine1 = addLabel(popupBudget, OrrMultiLanguageString("you have 3 hints and"),
                                Vec2(inset + 263, kBudgetLine1Y));
    popupBudgetLine2 = addLabel(popupBudget, OrrMultiLanguageString("15 clicks!"),
                                Vec2(inset + 271, kBudgetLine2Y));
}

void P1_Hidden_Obj::adjustBudgetLines() {
    const bool phone = isPhone();
    const float inset = float(I5_Width);
    for (const BudgetLines& row : kBudgetLines) {
        const bool anyLanguage = row.languages[0] < 0;
        if (row.phone != phone ||
            !(anyLanguage || LanguageID == row.languages[0] || LanguageID == row.languages[1]))
            continue;
        if (row.fontSize > 0) popupBudgetLine1->setFontSize(row.fontSize);
        // setPosition replaces the whole position, so the inset has to be added again to the
        // table's plain x.
        if (row.line1X > 0) popupBudgetLine1->setPosition(inset + row.line1X, kBudgetLine1Y);
        if (row.line2X > 0) popupBudgetLine2->setPosition(inset + row.line2X, kBudgetLine2Y);
        return;
    }
}

void P1_Hidden_Obj::addArrows() {
    for (Sprite*& arrow : arrows) {
        arrow = Sprite::create("arrow.png");
        arrow->setScale(0);
        addChild(arrow, 11);
    }
    arrows[0]->setRotation(90);
    // Two actions run side by side: one enlarges the arrow once, the other moves it between y 280
    // and 212 in a cycle of 1.1 s. closeFindPopup later hides the arrow by scale alone, so the
    // movement does not need stopping.
    arrows[0]->runAction(afterDelay(1, bounce(scalePairTo(0.5f, 1, 1))));
    arrows[0]->runAction(
        RepeatForever::create(Sequence::create({MoveTo::create(0.55f, designPoint(497, 212)),
                                                MoveTo::create(0.55f, designPoint(497, 280))})));
    arrows[0]->setPosition(designPoint(497, 280));
    arrows[1]->setPosition(designPoint(763, 538));
    arrows[1]->setScale(0);
}

void P1_Hidden_Obj::addEndPopup() {
    const float inset = float(I5_Width);
    popupEnd = addPopup(this, designPoint(512, 420), 0);
    retryButton = imageItem("try-again.png", [this](MenuItem*) { retry_btn(); });
    retryButton->setScale(0);
    retryMenu = addInMenu(popupEnd, retryButton, Vec2(273, 2), 50);
    // Both result labels share one spot and start at scale 0; end_popu enlarges the one that fits
    // the outcome.
    greatJobLabel = addLabel(popupEnd, OrrMultiLanguageString("Great Job"), Vec2(inset + 271, 161));
    greatJobLabel->setScale(0);
    tryAgainLabel =
        addLabel(popupEnd, OrrMultiLanguageString("TRY AGAIN!"), Vec2(inset + 271, 161));
    tryAgainLabel->setScale(0);
}

void P1_Hidden_Obj::adjustForPhones() {
    if (!isPhone()) return;
    const float inset = float(I5_Width);
    greatJobLabel->setPosition(inset + 231, 161);
    tryAgainLabel->setPosition(inset + 231, 161);
    // Keep this factor equal to the end width that addPanel gives phones, since the pop-in action
    // also drives the panel's width.
    panel->setScaleX(fx() * 1.2f);
    // This shifts the whole layer with its children. The touch handlers convert to node space
    // first, so taps still line up with the objects' boxes.
    setPosition(position().x + inset, position().y);
    hintLabel->setPosition(atRight(752, 700));
    hintMenu->setPosition(atRight(753, 700));
    clickMenu->setPosition(atRight(870, 700));
    tapLabel->setPosition(atRight(869, 700));
}

// German and Japanese run long.
void P1_Hidden_Obj::adjustFontSizes() {
    if (LanguageID != 2 && LanguageID != 6) return;
    popupFindLabel->setFontSize(27);
    popupBudgetLine1->setFontSize(29);
    popupBudgetLine2->setFontSize(29);
}

// ---- Buttons -------------------------------------------------------------------------------

void P1_Hidden_Obj::mainaction(MenuItem* item) {
    // The object buttons and both popup buttons share this callback and are told apart by tag. For
    // the popup buttons, a running action means the press animation or the scaling is still under
    // way, and the press is ignored.
    const int tag = item->tag();
    for (const ObjectButton& button : kObjectButtons) {
        if (tag == button.tag) findByButton(button);
    }
    if (tag == kFindPopupTag && popupFindButton->numberOfRunningActions() == 0) closeFindPopup();
    // Once only: a second press while the popup shrinks would add a second settings panel.
    if (tag == kBudgetPopupTag && popupBudgetButton->numberOfRunningActions() == 0 && isPlayBlocked)
        startSearching();
}

// Swaps the first popup for the second on overlapping timers. The first shrinks from 0.5 to 1.5 s
// while the second opens from 1.3 to 1.8 s, which is when the entry sound plays.
void P1_Hidden_Obj::closeFindPopup() {
    play("Other button.mp3");
    requestOnce("entry_sound", &P1_Hidden_Obj::entry_sound, 1.8f);
    requestOnce("exit_sound", &P1_Hidden_Obj::exit_sound, 0.5f);
    popupFindButton->runAction(press());
    popupFind->runAction(afterDelay(0.5f, bounce(scalePairTo(1, 0, 0))));
    popupFindButton->runAction(afterDelay(0.5f, bounce(ScaleTo::create(1, 0))));
    arrows[0]->runAction(afterDelay(1, bounce(scalePairTo(0.5f, 0, 0))));

    // The second arrow points up at the counters.
    arrows[1]->setRotation(-45);
    arrows[1]->runAction(afterDelay(1.5f, bounce(scalePairTo(0.5f, 1, 1))));
    arrows[1]->runAction(
        RepeatForever::create(Sequence::create({MoveTo::create(0.6f, designPoint(828, 619)),
                                                MoveTo::create(0.6f, designPoint(763, 538))})));

    popupBudget->runAction(afterDelay(1.3f, bounce(scalePairTo(0.5f, 1, 1))));
    popupBudgetButton->runAction(afterDelay(1.3f, bounce(ScaleTo::create(0.5f, 1))));
}

// Creates the settings panel and opens the search. The block is lifted at once, while the popup
// and overlay are still waiting to shrink.
void P1_Hidden_Obj::startSearching() {
    setting_hidden = SettingPanel::create();
    addChild(setting_hidden, 1);
    setting_hidden->nextItem()->parent()->setPosition(atRight(980, 720));

    play("Other button.mp3");
    requestOnce("exit_sound", &P1_Hidden_Obj::exit_sound, 0.5f);
    popupBudgetButton->runAction(press());
    arrows[1]->runAction(afterDelay(0.3f, bounce(scalePairTo(0.5f, 0, 0))));
    popupBudget->runAction(afterDelay(0.3f, bounce(scalePairTo(0.5f, 0, 0))));
    // With a duration of 0 the overlay disappears in a single step after half a second. It is
    // kept, because end_popu scales it up again for the result.
    overlay->runAction(afterDelay(0.5f, scalePairTo(0, 0, 0)));
    isPlayBlocked = false;
}

// The button's opacity doubles as the flag for remaining hints: the last hint drops it to 100, and
// later presses stop here. The draw repeats until it hits an unfound object, so it relies on one
// being left; successSteps turns the hint menu off for that reason.
void P1_Hidden_Obj::cound_hint() {
    if (isPlayBlocked || hintButton->opacity() != 255) return;
    do {
        randomHint();
    } while (isFound[hintTarget]);

    // The wiggle lasts 0.4 + 0.2 + 0.2 + 0.2 = 1 s, as the spawn takes as long as its longer part.
    // During that time touchesBegan skips this object.
    objects[hintTarget]->runAction(Sequence::create(
        {Spawn::create({scalePairTo(0.4f, 1.3f, 1.3f), RotateTo::create(0.2f, 70)}),
         RotateTo::create(0.2f, -40), RotateTo::create(0.2f, 0), scalePairTo(0.2f, 1, 1)}));
    hintCount -= 1;
    play("Other button.mp3");
    hintButton->runAction(Sequence::create(
        {scaleMeanTo(0.2f, 0.7f), scaleMeanTo(0.3f, 1), MoveBy::create(0, Vec2(0, 0))}));
    hintLabel->setString(std::to_string(hintCount));
    engine::log(kLogTag, "Hint Count %d", hintCount);
    if (hintCount == 0) hintButton->setOpacity(100);
}

void P1_Hidden_Obj::randomHint() {
    hintTarget = int(Random::next32() % kObjectCount);
}

// Pressing the click icon only logs the count; clicks are spent in touchesBegan and spendClick.
void P1_Hidden_Obj::count_tap() {
    if (tapCount >= 0) engine::log(kLogTag, "Tap %d", tapCount);
}

void P1_Hidden_Obj::retry_btn() {
    play("Other button.mp3");
    retryButton->runAction(
        Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 0.5f)}));
    // The next scene is created right here, while this one keeps running. The exit sound at 2 s
    // and the popup's 2.5 s shrink both fit within the 3 s passed to the transition.
    replaceSceneWithIris(P1_Hidden_Obj::scene(), 3.0f);
    requestOnce("exit_sound", &P1_Hidden_Obj::exit_sound, 2.0f);
    popupEnd->runAction(bounce(scalePairTo(2.5f, 0, 0)));
}

// ---- Searching -----------------------------------------------------------------------------

void P1_Hidden_Obj::touchesBegan(const TouchSet& touches) {
    // Taps on the panel cost nothing because they return before the count. Elsewhere a click is
    // spent before it is known what was hit, so misses are charged too. While play is blocked the
    // counter bounces but keeps its value.
    touchPoint = convertTouchToNodeSpace(*touches.front());
    if (panel->boundingBox().containsPoint(touchPoint)) return;

    if (!isPlayBlocked) tapCount -= 1;
    bounceCounter(tapLabel, tapCount);
    engine::log(kLogTag, "Tap Count %d", tapCount);
    if (tapCount == 0) failureSteps();

    if (isPlayBlocked) return;
    // Every object is tested: one tap may find several that overlap.
    for (int i = 0; i < kObjectCount; ++i) {
        if (!objects[i]->boundingBox().containsPoint(touchPoint)) {
            requestOnce("vocal_true", &P1_Hidden_Obj::vocal_true, 0.1f);
            continue;
        }
        // Still flying, or wiggling under a hint.
        if (objects[i]->numberOfRunningActions() > 0) continue;
        findByTap(i);
    }
}

void P1_Hidden_Obj::touchesMoved(const TouchSet& touches) {
    touchPoint = convertTouchToNodeSpace(*touches.front());
    engine::log(kLogTag, "x = %f y = %f", touchPoint.x, touchPoint.y);
}

void P1_Hidden_Obj::touchesEnded(const TouchSet& touches) {
    touchPoint = convertTouchToNodeSpace(*touches.front());
    engine::log(kLogTag, "x = %f y = %f", touchPoint.x, touchPoint.y);
}

// Only even object numbers earn a spoken compliment, so object 6 gets one and object 7 just the
// sparkle. isTapHit tells the delayed vocal_true to play that sparkle instead of the wrong-tap
// sound.
void P1_Hidden_Obj::findByTap(int i) {
    isFound[i] = true;
    isTapHit = true;
    requestOnce("vocal_true", &P1_Hidden_Obj::vocal_true, 0);
    if (i % 2 == 0) {
        unschedule("random_sound");
        vocal();
    }
    sendToPanel(i, kTapFly, kTapBurstDelay);
    engine::log(kLogTag, "Tag random == %d", i);
    if (countFind()) successSteps(true);
}

// The button route charges its own click through spendClick, as touchesBegan does for layer taps.
// isFound turns away an object already found by tapping, which keeps countFind from counting it
// twice. Afterwards the button's menu stops taking touches.
void P1_Hidden_Obj::findByButton(const ObjectButton& button) {
    const int i = button.object;
    // The buttons are menus the failure leaves on: once the clicks are spent they do nothing.
    if (isPlayBlocked || isFound[i] || tapCount <= 0) return;
    isFound[i] = true;
    if (button.extraSounds) play(kSparkle);
    spendClick();
    if (!button.extraSounds) play(kSparkle);
    sendToPanel(i, button.fly, button.burstDelay);
    if (button.extraSounds) requestOnce("particl_sound", &P1_Hidden_Obj::particl_sound, 1.3f);
    (this->*button.menu)->setTouchEnabled(false);
    if (!countFind()) return;
    successSteps(false);
    if (button.extraSounds) requestOnce("exit_sound", &P1_Hidden_Obj::exit_sound, 0.1f);
}

// Reaching exactly 0 starts the failure, so the count must drop one at a time.
void P1_Hidden_Obj::spendClick() {
    tapCount -= 1;
    bounceCounter(tapLabel, tapCount);
    engine::log(kLogTag, "Tap Count %d", tapCount);
    if (tapCount == 0) failureSteps();
}

// The found object flies to its place on the panel, which lights up as it lands.
void P1_Hidden_Obj::sendToPanel(int i, const FlyTimings& timings, float burstDelay) {
    const Vec2 slot = panelItems[i]->position();
    findBurst->setPosition(objects[i]->position());
    findBurst->resetSystem();
    // The panel item appears 2 s after the find, close to the end of the flight: a tapped object
    // finishes shrinking at 1.5 + 0.6 = 2.1 s, object 4's button flight at 1.9 s.
    panelItems[i]->runAction(Sequence::create({DelayTime::create(2), Show::create()}));
    objects[i]->setZOrder(50);
    objects[i]->runAction(flyTo(slot, timings));
    obj_particle->ResetParticle(false, slot, burstDelay);
}

// True exactly once, on the tenth find. The test is for equality, so each object may be counted
// only one time.
bool P1_Hidden_Obj::countFind() {
    finishCount += 1;
    engine::log(kLogTag, "Finish= %d", finishCount);
    return finishCount == kObjectCount;
}

void P1_Hidden_Obj::failureSteps() {
    isAllFound = false;
    unschedule("random_sound");
    play("TRY AGAIN .mp3");
    engine::log(kLogTag, "Reload Game");
    requestOnce("end_popu", &P1_Hidden_Obj::end_popu, 0.1f);
    requestOnce("entry_sound", &P1_Hidden_Obj::entry_sound, 0.5f);
    // This stops taps on the layer only. The two object buttons sit in their own menus and are
    // held back by the tapCount check in findByButton.
    setTouchEnabled(false);
    hintMenu->setTouchEnabled(false);
}

void P1_Hidden_Obj::successSteps(bool byTap) {
    isAllFound = true;
    requestOnce("end_popu", &P1_Hidden_Obj::end_popu, 2.0f);
    // The pulse invites the player onward and repeats without end. It relies on the panel made in
    // startSearching.
    setting_hidden->nextItem()->runAction(
        RepeatForever::create(Sequence::create({scaleMeanTo(0.2f, 1.2f), scaleMeanTo(0.2f, 1)})));
    hintMenu->setTouchEnabled(false);
    unschedule("random_sound");
    if (byTap) {
        // Clears the compliment that findByTap may just have started, so the closing praise is
        // heard alone.
        Audio::instance().stopAllEffects();
        play("WOW YOU FOUND ALL OF THEM.mp3");
    }
    // Searching is over however the last object was found: a later tap must not spend the
    // remaining clicks and end a won level in failure.
    setTouchEnabled(false);
    obj_particle->ResetParticle(true, designPoint(512, 384), 2);
}

// ---- Timers --------------------------------------------------------------------------------

void P1_Hidden_Obj::randm_star() {
    // Both indices come from the same row, so the second star always differs from the first.
    const Twinkle& t = kTwinkles[Random::next32() % kStarCount];
    stars[t.now]->runAction(twinkle());
    if (t.later >= 0) stars[t.later]->runAction(afterDelay(t.delay, twinkle()));
}

// Shows the result for both outcomes. isAllFound chooses the label, and on a loss the retry button
// appears, the settings panel hides and play is blocked again.
void P1_Hidden_Obj::end_popu() {
    setFullScreenCoverScale(overlay);
    // With clicks left the popup closes by itself: 0.5 s opening, 2 s shown, 0.5 s closing. The
    // overlay waits 2.5 s, so both vanish together at 3 s. With no clicks left the popup stays
    // open for the retry button.
    if (tapCount != 0) {
        popupEnd->runAction(Sequence::create(
            {bounce(scalePairTo(0.5f, 1, 1)), DelayTime::create(2), scalePairTo(0.5f, 0, 0)}));
        overlay->runAction(afterDelay(2.5f, scalePairTo(0.5f, 0, 0)));
        requestOnce("entry_sound", &P1_Hidden_Obj::entry_sound, 0.5f);
        requestOnce("exit_sound", &P1_Hidden_Obj::exit_sound, 2.8f);
    } else {
        popupEnd->runAction(bounce(scalePairTo(0.5f, 1, 1)));
    }
    if (isAllFound) {
        greatJobLabel->setScale(1);
    } else {
        setting_hidden->SettingHide();
        isPlayBlocked = true;
        retryButton->setScale(1);
        tryAgainLabel->setScale(1);
    }
}

void P1_Hidden_Obj::vocal() {
    Audio::instance().stopAllEffects();
    // The index is taken modulo the array's own size, so compliments can be added or removed
    // without other changes.
    play(kCompliments[Random::next32() % std::size(kCompliments)]);
}

// The flag is cleared as it is read, so one hit yields one sparkle and a later miss sounds wrong
// again.
void P1_Hidden_Obj::vocal_true() {
    if (isTapHit) {
        isTapHit = false;
        play(kSparkle);
    } else {
        play("wrong tap.mp3");
    }
}

// This silences whatever is playing, so findByTap and the end steps cancel its timer before their
// own voice lines.
void P1_Hidden_Obj::random_sound() {
    Audio::instance().stopAllEffects();
    play(Random::next32() % 2 == 1 ? "YOU NEED TO FIND OUT THE HIDDEN OBJECTS .mp3"
                                   : "FIND OUT THE HIDDEN OBJECTS.mp3");
}

void P1_Hidden_Obj::particl_sound() {
    play("particle 1.mp3");
}

void P1_Hidden_Obj::entry_sound() {
    play("pop up entry.mp3");
}

void P1_Hidden_Obj::exit_sound() {
    play("pop up exit.mp3");
}
