/*
 * Plays the hidden-object level through a game harness with taps, button presses and passing time,
 * then checks layout, introduction, search, hints, endings and particle bursts. Each HiddenLevel
 * sets the language, runs the scene and keeps a pointer to the level's layer; startSearching then
 * takes a test past both popups and empties the sound and log records. Time passes as the harness
 * ticks, so a delayed effect has to be waited for before it is checked. The tests also read
 * globals such as setting_hidden, obj_particle, RunningView and manage_level, which must be looked
 * at while the level they belong to is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/particle_system.h"
#include "front/LevelScreen.h"
#include "front/SettingPanel.h"
#include "hidden/P1_Hidden_Obj.h"
#include "shell/GameState.h"
#include "shell/LevelRouting.h"
#include "shell/ParticleSetup.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// Has to equal the step that game.tick() advances by, because secondsUntil() adds it up once per
// tick. Timing checks allow 1.5 of these, 25 ms, since an event can only be noticed at a tick
// boundary.
constexpr double kTick = 1.0 / 60;
const Vec2 kEmptySpot(400, 250);  // floor between the pouffe and the rug: no object, no button

// Names are compared whole, so the space before the extension in entries such as "WOW .mp3" is
// part of the name and must stay.
const std::vector<std::string> kCompliments = {
    "AMAZING .mp3", "AWESOME.mp3",       "FANTASTIC .mp3",   "GOOD JOB .mp3",
    "LOVELY .mp3",  "SO QUICK.mp3",      "THAT'S NICE .mp3", "VERY INTELLIGENT .mp3",
    "WOW .mp3",     "YOU FOUND IT .mp3", "TOO GOOD.mp3"};

// Takes the node's own rectangle, from its origin to its content size, through every transform
// above it, so parent offsets and scales count as well.
Rect worldBox(const Node* node) {
    const engine::Size s = node->contentSize();
    return node->nodeToWorldTransform().apply(Rect(0, 0, s.width, s.height));
}

// A point inside every box of `inside` and outside every box of `outside`, if there is one.
std::optional<Vec2> pointIn(const std::vector<Rect>& inside, const std::vector<Rect>& outside) {
    // `inside` must not be empty, as front() is read unchecked. Scanning the first box is enough:
    // a point that lies in all the boxes lies in this one too.
    const Rect& first = inside.front();
    // Tries a grid half a unit apart that starts half a unit in from the edge. A box from 10 to 12
    // is tried at 10.5, 11 and 11.5, so an overlap thinner than the grid can be missed.
    for (float x = first.minX() + 0.5f; x < first.maxX(); x += 0.5f)
        for (float y = first.minY() + 0.5f; y < first.maxY(); y += 0.5f) {
            const Vec2 p(x, y);
            auto has = [p](const Rect& r) { return r.containsPoint(p); };
            if (std::all_of(inside.begin(), inside.end(), has) &&
                std::none_of(outside.begin(), outside.end(), has))
                return p;
        }
    return std::nullopt;
}

// Looks at direct children only. The pointers are borrowed from the layer, so collect them again
// after time has passed instead of keeping an old list.
std::vector<engine::ParticleSystem*> bursts(Node* layer) {
    std::vector<engine::ParticleSystem*> found;
    for (Node* child : layer->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(p);
    return found;
}

// The level on its own, in a game language (launch leaves the device's index there).
struct HiddenLevel {
    explicit HiddenLevel(HarnessOptions options = {}, int languageId = 10)
        : game(std::move(options)) {
        // Must come after the harness is built, since launch writes its own index here, and before
        // scene(), because the layer picks label sizes and places by language while it is being
        // built.
        LanguageID = languageId;
        game.runScene(P1_Hidden_Obj::scene());
        level = game.layer<P1_Hidden_Obj>();
    }

    // Goes through touch handling at the node's current centre, so a button that is still scaled
    // down or covered may not answer. Call the handler directly to get round that.
    void press(Node* item) { game.tap(game.worldCentre(item)); }
    void tap(Vec2 p) { game.tap(p); }
    // Read at the moment of the call. A found object moves away, so a test that needs its hiding
    // place has to store it before the find.
    Vec2 centre(int i) { return game.worldCentre(level->objects[i]); }

    // Through both introduction popups, each pressed once it has come in.
    void closeFirstPopup() {
        // The first popup begins to enter about 1.3 s after the start (a 1.0 s wait, then 0.3 s
        // more), which makes its button ready by 1.6 s.
        game.advance(1.6);
        press(level->popupFindButton);
    }
    // Uses about 4.1 s of game time: 1.6 + 1.9 + 0.6. The second popup's button does not answer
    // 1.6 s after the first press but does at 1.8 s, so 1.9 leaves a little room. Clearing comes
    // last so that sounds and log lines of the introduction do not enter a test's counts.
    void startSearching() {
        closeFirstPopup();
        game.advance(1.9);
        press(level->popupBudgetButton);
        game.advance(0.6);
        game.audio().clear();
        game.log().clear();
    }

    // One click that finds object i: the buttons over the mirror and the ribbon, else a tap.
    void find(int i) {
        if (i == 3)
            press(level->object3Button);
        else if (i == 4)
            press(level->object4Button);
        else
            tap(centre(i));
    }
    // Finds follow each other faster than an object's flight, so several are in the air at once.
    // After the last one, 0.2 s here plus the 2.0 s that callers add make 2.2 s, by which time it
    // has landed and its panel item shows.
    void findAll(const std::vector<int>& objects) {
        for (int i : objects) {
            find(i);
            game.advance(0.2);
        }
    }

    // Counts since the last audio().clear(), so a test that wants the sounds of one action clears
    // the record just before it.
    int played(const std::string& file) {
        const auto effects = game.audio().effectsPlayed();
        return int(std::count(effects.begin(), effects.end(), file));
    }
    int complimentsPlayed() {
        int n = 0;
        for (const std::string& c : kCompliments) n += played(c);
        return n;
    }

    // Ticks until done() holds; the seconds that took (limit when it never did).
    double secondsUntil(const std::function<bool()>& done, double limit = 4) {
        double t = 0;
        // The condition is asked before the first tick, so one that already holds gives 0. A
        // time-out returns about 4, far outside the tolerance around the expected times, which
        // lets callers do without a separate check for it.
        while (!done() && t < limit) {
            game.tick();
            t += kTick;
        }
        return t;
    }

    GameHarness game;
    // Borrowed from the running scene. Once the level has been left, the address may be compared
    // but must not be followed.
    P1_Hidden_Obj* level = nullptr;
};

// ---- Layout --------------------------------------------------------------------------------

TEST(HiddenObject, LevelThreeStartsTheSearchAndMarksItself) {
    HiddenLevel h;
    ASSERT_NE(h.level, nullptr);
    EXPECT_EQ(RunningView, 3);
    EXPECT_EQ(manage_level, 3);
    EXPECT_EQ(obj_particle->parent(), h.level);
    EXPECT_EQ(obj_particle->zOrder(), 1000);
    // Other host calls may be recorded as well, so the whole list is searched instead of one fixed
    // entry. The screen name has to be the sole argument.
    bool reported = false;
    for (const engine::HostCall& call : h.game.host().calls())
        reported |= call.method.method == "sendScreen" &&
                    call.args == std::vector<std::string>{"Moonbloom_P1_Hidden_Obj"};
    EXPECT_TRUE(reported);

    // This scene is built but not run. The level must be its first child for the check to find it.
    engine::Scene* routed = activityScene(3);
    ASSERT_FALSE(routed->children().empty());
    EXPECT_NE(dynamic_cast<P1_Hidden_Obj*>(routed->children().front()), nullptr);
}

// A silhouette and its coloured item share one place, so showing the item after a find covers the
// silhouette exactly. The tag of each object equals its index.
TEST(HiddenObject, SilhouettesPopInWhileTheColouredItemsWaitHidden) {
    HiddenLevel h;
    for (int i = 0; i < P1_Hidden_Obj::kObjectCount; ++i) {
        EXPECT_FALSE(h.level->panelItems[i]->isVisible()) << i;
        EXPECT_EQ(h.level->shadows[i]->position(), h.level->panelItems[i]->position()) << i;
        EXPECT_EQ(h.level->objects[i]->tag(), i);
    }
    EXPECT_FLOAT_EQ(h.level->shadows[0]->scale(), 0);
    h.game.advance(2.1);
    EXPECT_FLOAT_EQ(h.level->shadows[0]->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->panel->scaleX(), 1);
    // An opacity of 1 leaves the mirror's button practically unseen, yet it still takes presses,
    // which find() relies on.
    EXPECT_EQ(h.level->object3Button->opacity(), 1);
    EXPECT_EQ(h.level->objects[2]->rotation(), 5);
}

// One device and language with the geometry expected for it. The values hold as soon as the layer
// is built, so the test reads them without advancing time.
struct LayoutCase {
    const char* name;
    engine::Size surface;
    int languageId;
    Vec2 line1;
    float line1Size;
    Vec2 line2;
    float line2Size;
    // 27 in the German and Japanese cases, 40 in the other six. The same two cases also shrink the
    // second budget line to 29.
    float findSize;
    // One height for both the hint menu and the click counter: 710 on tablets, 700 on phones.
    float counterY;
    float layerX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no level of its own, because the surface and language come from the parameter and have to
// be known before HiddenLevel is constructed.
class HiddenObjectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HiddenObjectLayout, BudgetLinesAndCountersFollowDeviceAndLanguage) {
    const LayoutCase& c = GetParam();
    HarnessOptions options;
    options.surface = c.surface;
    HiddenLevel h(options, c.languageId);
    P1_Hidden_Obj* l = h.level;

    EXPECT_EQ(l->popupBudgetLine1->position(), c.line1);
    EXPECT_FLOAT_EQ(l->popupBudgetLine1->fontSize(), c.line1Size);
    EXPECT_EQ(l->popupBudgetLine2->position(), c.line2);
    EXPECT_FLOAT_EQ(l->popupBudgetLine2->fontSize(), c.line2Size);
    EXPECT_FLOAT_EQ(l->popupFindLabel->fontSize(), c.findSize);
    EXPECT_FLOAT_EQ(l->hintMenu->position().y, c.counterY);
    EXPECT_FLOAT_EQ(l->tapLabel->position().y, c.counterY);
    EXPECT_FLOAT_EQ(l->position().x, c.layerX);
}

// Tablets are 1024 x 768; 1136 x 640 is the wide phone (inset 44), 960 x 640 the small one.
INSTANTIATE_TEST_SUITE_P(
    Devices, HiddenObjectLayout,
    ::testing::Values(
        LayoutCase{"TabletEnglish", {1024, 768}, 10, {260, 186}, 37, {261, 131}, 40, 40, 710, 0},
        LayoutCase{"TabletChinese", {1024, 768}, 0, {260, 186}, 35, {261, 131}, 40, 40, 710, 0},
        LayoutCase{"TabletRussian", {1024, 768}, 4, {263, 186}, 30, {271, 131}, 40, 40, 710, 0},
        LayoutCase{"TabletGerman", {1024, 768}, 2, {263, 186}, 29, {271, 131}, 29, 27, 710, 0},
        LayoutCase{
            "WidePhoneEnglish", {1136, 640}, 10, {307, 186}, 40, {315, 131}, 40, 40, 700, 44},
        LayoutCase{"PhoneHindi", {960, 640}, 9, {223, 186}, 40, {231, 131}, 40, 40, 700, 0},
        LayoutCase{"PhoneFrench", {960, 640}, 1, {263, 186}, 35, {271, 131}, 40, 40, 700, 0},
        LayoutCase{"PhoneJapanese", {960, 640}, 6, {263, 186}, 29, {271, 131}, 29, 27, 700, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenObject, TheWidePhoneUsesItsOwnRoomAndPanelPlaces) {
    HarnessOptions options;
    options.surface = {1136, 640};
    HiddenLevel h(options);
    ASSERT_TRUE(isIphone5);
    EXPECT_NE(h.game.findSprite("Background_I_Phone_Phase1.png", h.level), nullptr);
    EXPECT_FLOAT_EQ(h.level->background->scaleX(), 1);
    // Places are counted in the layer, which starts 44 to the right on this phone. So -24 lies 20
    // from the left edge of the 1136 wide surface, and 1023 lies at 1067, still inside it.
    EXPECT_EQ(h.level->panelItems[0]->position(), Vec2(-24, 66));
    EXPECT_EQ(h.level->panelItems[9]->position(), Vec2(1023, 66));
    EXPECT_EQ(h.level->hintMenu->position(), Vec2(797, 700));
    EXPECT_EQ(h.level->greatJobLabel->position(), Vec2(275, 161));
    h.game.advance(2.1);
    EXPECT_FLOAT_EQ(h.level->panel->scaleX(), 1.2f);
}

// The panel's entrance ends wider on both phone classes, not only on the wide one.
TEST(HiddenObject, ThePanelSettlesWiderOnEveryPhone) {
    struct Case {
        engine::Size surface;
        float scaleX;
    };
    // Each pass builds and destroys its own level, so one device's surface does not carry over
    // into the next.
    for (const Case& c : {Case{{1024, 768}, 1}, Case{{960, 640}, 1.2f}, Case{{1136, 640}, 1.2f}}) {
        HarnessOptions options;
        options.surface = c.surface;
        HiddenLevel h(options);
        h.game.advance(2.1);
        EXPECT_FLOAT_EQ(h.level->panel->scaleX(), c.scaleX) << c.surface.width;
        EXPECT_FLOAT_EQ(h.level->panel->scaleY(), 1) << c.surface.width;
        // With no action left running, the scale just read is the final one and not a moment in
        // the middle of the entrance.
        EXPECT_EQ(h.level->panel->numberOfRunningActions(), 0) << c.surface.width;
    }
}

// ---- Introduction --------------------------------------------------------------------------

TEST(HiddenObject, ThePopupsLeadFromTheIntroductionToSearching) {
    // The clock here: the first popup is closed at 1.6 s, a press on the second at 3.2 s is
    // ignored, and one at 3.4 s is accepted. That accepted press unblocks play and brings the
    // settings panel.
    HiddenLevel h;
    EXPECT_TRUE(h.level->isPlayBlocked);
    EXPECT_EQ(h.game.findByTag(1003, h.level)->scale(), 0);

    h.closeFirstPopup();
    EXPECT_EQ(h.played("Other button.mp3"), 1);
    h.game.advance(1.6);
    EXPECT_FLOAT_EQ(h.level->popupFind->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->arrows[0]->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->arrows[1]->rotation(), -45);

    // The OK button of the second popup answers only once it has come in.
    h.press(h.level->popupBudgetButton);
    EXPECT_TRUE(h.level->isPlayBlocked);
    h.game.advance(0.2);
    EXPECT_FLOAT_EQ(h.level->popupBudget->scale(), 1);
    h.press(h.level->popupBudgetButton);
    EXPECT_FALSE(h.level->isPlayBlocked);
    ASSERT_NE(setting_hidden, nullptr);
    EXPECT_EQ(setting_hidden->parent(), h.level);
    EXPECT_EQ(setting_hidden->zOrder(), 1);
    EXPECT_EQ(setting_hidden->nextItem()->parent()->position(), Vec2(980, 720));

    // A second press once the button's own bounce is over, while the popup still shrinks.
    h.game.advance(0.65);
    // Calling the handler directly skips the touch hit test, so the level's own state has to
    // refuse the second press. If it did not, a second settings panel would be added and the count
    // below would be 2.
    h.level->mainaction(h.level->popupBudgetButton);
    int panels = 0;
    for (Node* child : h.level->children()) panels += dynamic_cast<SettingPanel*>(child) != nullptr;
    EXPECT_EQ(panels, 1);
    h.game.advance(0.5);
    EXPECT_FLOAT_EQ(h.level->popupBudget->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->overlay->scale(), 0);
}

TEST(HiddenObject, ATapDuringTheIntroductionBouncesTheCounterAtFifteen) {
    HiddenLevel h;
    // At 1.0 s the first popup has not come in yet and play is blocked. The tap lands right on
    // object 0, but it neither finds it nor counts as a miss; the counter just swells and keeps
    // its 15.
    h.game.advance(1.0);
    h.tap(h.centre(0));
    h.game.advance(0.3);
    EXPECT_EQ(h.level->tapCount, 15);
    EXPECT_EQ(h.level->tapLabel->string(), "15");
    EXPECT_GT(h.level->tapLabel->scale(), 1.05f);
    EXPECT_FALSE(h.level->isFound[0]);
    EXPECT_EQ(h.played("wrong tap.mp3"), 0);
    EXPECT_EQ(h.played("object tap sparkle.mp3"), 0);
}

TEST(HiddenObject, TimersOfTheIntroduction) {
    HiddenLevel h;
    // Waits for the first sound of any name, since one of two voice recordings may be chosen.
    // Either is accepted below.
    EXPECT_NEAR(h.secondsUntil([&] { return h.game.audio().effectsPlayed().size() > 0; }), 1.0,
                kTick * 1.5);
    const std::string voice = h.game.audio().effectsPlayed().front();
    EXPECT_TRUE(voice == "FIND OUT THE HIDDEN OBJECTS.mp3" ||
                voice == "YOU NEED TO FIND OUT THE HIDDEN OBJECTS .mp3")
        << voice;
    // Measured from the voice and not from the start of the level, so the popup's sound comes at
    // about 1.3 s.
    EXPECT_NEAR(h.secondsUntil([&] { return h.played("pop up entry.mp3") == 1; }), 0.3,
                kTick * 1.5);
    // Brings the clock to about 5.1 s. One star with a running action is enough to pass.
    h.game.advance(3.8);
    bool twinkling = false;
    for (engine::Sprite* star : h.level->stars) twinkling |= star->numberOfRunningActions() > 0;
    EXPECT_TRUE(twinkling);
}

TEST(HiddenObject, TheBackKeyIsDeadForTwoSecondsThenLeadsToTheLevelMenu) {
    HiddenLevel h;
    h.game.advance(1.5);
    // This early press must be dropped, not saved for later: at 2.2 s the level is still there.
    // The second press comes after the two seconds are over and works.
    h.game.back();
    h.game.advance(0.7);
    EXPECT_EQ(h.game.layer<P1_Hidden_Obj>(), h.level);
    h.game.back();
    EXPECT_GT(h.game.audio().events().size(), 0u);
    // The effects have to be stopped as the level is left, so this must be the latest audio event,
    // after any sound that was played.
    EXPECT_EQ(h.game.audio().events().back().kind, engine::AudioEventKind::AllEffectsStopped);
    h.game.advance(0.7);
    EXPECT_NE(h.game.layer<LevelScreen>(), nullptr);
}

// ---- Searching -----------------------------------------------------------------------------

TEST(HiddenObject, APanelTapCostsNothingAndIsSilent) {
    HiddenLevel h;
    h.startSearching();
    h.tap({300, 60});
    // Longer than the tenth of a second a miss sound takes to come, so silence here means that
    // none was on its way.
    h.game.advance(0.3);
    EXPECT_EQ(h.level->tapCount, 15);
    EXPECT_TRUE(h.game.audio().effectsPlayed().empty());
}

TEST(HiddenObject, AMissPlaysOneMissSoundATenthOfASecondLater) {
    HiddenLevel h;
    h.startSearching();
    // Down and up are sent apart so that the delay is measured from the moment of touching.
    // Lifting the finger must not count again: half a second later there is still one sound and
    // one click spent.
    h.game.touchDown(kEmptySpot);
    EXPECT_NEAR(h.secondsUntil([&] { return h.played("wrong tap.mp3") > 0; }), 0.1, kTick * 1.5);
    h.game.touchUp(kEmptySpot);
    h.game.advance(0.5);
    EXPECT_EQ(h.played("wrong tap.mp3"), 1);
    EXPECT_EQ(h.level->tapCount, 14);
    EXPECT_EQ(h.level->tapLabel->string(), "14");
    EXPECT_TRUE(h.game.log().contains("Tap Count 14"));
}

TEST(HiddenObject, EvenObjectsEarnACompliment) {
    HiddenLevel h;
    h.startSearching();
    // Objects 3 and 4 are left out because buttons cover them and they have tests of their own.
    // Eight finds cost eight clicks, so 15 ends at 7. The record is emptied in each pass to count
    // the sounds of one find.
    for (int i : {0, 1, 2, 5, 6, 7, 8, 9}) {
        h.game.audio().clear();
        h.find(i);
        h.game.advance(0.3);
        EXPECT_TRUE(h.level->isFound[i]) << i;
        EXPECT_EQ(h.played("object tap sparkle.mp3"), 1) << i;
        EXPECT_EQ(h.played("wrong tap.mp3"), 0) << i;
        EXPECT_EQ(h.complimentsPlayed(), i % 2 == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(h.level->tapCount, 7);
}

// The landing has two stages. At 1.5 s the object lies on its panel place while the panel item is
// still hidden; by 2.2 s the item is shown and the object is gone from there.
TEST(HiddenObject, AFoundObjectFliesToItsPanelPlace) {
    HiddenLevel h;
    h.startSearching();
    EXPECT_FALSE(h.level->findBurst->isActive());
    const Vec2 hidingPlace = h.level->objects[6]->position();
    h.find(6);
    EXPECT_TRUE(h.level->findBurst->isActive());
    EXPECT_EQ(h.level->findBurst->position(), hidingPlace);
    EXPECT_EQ(h.level->objects[6]->zOrder(), 50);
    h.game.advance(1.5);
    EXPECT_FALSE(h.level->panelItems[6]->isVisible());
    EXPECT_EQ(h.level->objects[6]->position(), h.level->panelItems[6]->position());
    h.game.advance(0.7);
    EXPECT_TRUE(h.level->panelItems[6]->isVisible());
    // Far to the right of even the 1136 wide surface, so a found object cannot be hit by a later
    // tap.
    EXPECT_EQ(h.level->objects[6]->position(), Vec2(2000, 1));
    EXPECT_TRUE(h.game.log().contains("Finish= 1"));

    // Tapping where it was is a plain miss now.
    h.game.audio().clear();
    h.tap(hidingPlace);
    h.game.advance(0.3);
    EXPECT_EQ(h.level->finishCount, 1);
    EXPECT_EQ(h.played("wrong tap.mp3"), 1);
}

TEST(HiddenObject, OneTapInTwoOverlappingObjectsFindsBothForOneClick) {
    HiddenLevel h;
    h.startSearching();
    // The point must avoid both buttons, which would take the touch and find a single object. A
    // plain tap is checked against every object, so one click, 15 to 14, can find two, with one
    // sparkle sound for both.
    const std::optional<Vec2> p =
        pointIn({h.level->objects[3]->boundingBox(), h.level->objects[4]->boundingBox()},
                {worldBox(h.level->object3Button), worldBox(h.level->object4Button)});
    ASSERT_TRUE(p.has_value()) << "the mirror and the ribbon overlap beside their buttons";
    h.tap(*p);
    h.game.advance(0.3);
    EXPECT_TRUE(h.level->isFound[3]);
    EXPECT_TRUE(h.level->isFound[4]);
    EXPECT_EQ(h.level->finishCount, 2);
    EXPECT_EQ(h.level->tapCount, 14);
    EXPECT_EQ(h.played("object tap sparkle.mp3"), 1);
}

TEST(HiddenObject, TheMirrorButtonDoesNothingOnceTheMirrorWasFoundByItsEdge) {
    HiddenLevel h;
    h.startSearching();
    // The ribbon's box is kept out as well, because a tap in the overlap would find both objects
    // and make finishCount 2.
    const std::optional<Vec2> edge =
        pointIn({h.level->objects[3]->boundingBox()},
                {worldBox(h.level->object3Button), worldBox(h.level->object4Button),
                 h.level->objects[4]->boundingBox()});
    ASSERT_TRUE(edge.has_value());
    h.tap(*edge);
    // Lets the flight end first, so that the press below meets just the button left behind, which
    // must cost no click and make no sound.
    h.game.advance(2.5);
    ASSERT_TRUE(h.level->isFound[3]);
    h.game.audio().clear();
    h.press(h.level->object3Button);
    h.game.advance(0.3);
    EXPECT_EQ(h.level->tapCount, 14);
    EXPECT_EQ(h.level->finishCount, 1);
    EXPECT_TRUE(h.game.audio().effectsPlayed().empty());
}

TEST(HiddenObject, TheObjectButtonsFindTheirObjectForOneClick) {
    HiddenLevel h;
    h.startSearching();
    h.press(h.level->object4Button);
    EXPECT_TRUE(h.level->isFound[4]);
    EXPECT_EQ(h.level->tapCount, 14);
    EXPECT_EQ(h.played("object tap sparkle.mp3"), 1);
    // The menu is switched off by the find itself, with no time passing in between, so a quick
    // second press cannot spend another click.
    EXPECT_FALSE(h.level->object4Menu->isTouchEnabled());
    h.press(h.level->object3Button);
    EXPECT_TRUE(h.level->isFound[3]);
    EXPECT_EQ(h.level->tapCount, 13);
    h.game.advance(2.3);
    EXPECT_TRUE(h.level->panelItems[3]->isVisible());
    EXPECT_TRUE(h.level->panelItems[4]->isVisible());
    EXPECT_EQ(h.level->objects[3]->position(), Vec2(2000, 1));
    EXPECT_GE(h.played("particle 1.mp3"), 2);
}

// ---- Hints ---------------------------------------------------------------------------------

TEST(HiddenObject, ATapOnAnObjectUnderAHintWiggleIsAMiss) {
    HiddenLevel h;
    h.startSearching();
    h.findAll({3, 4});  // the hint then picks an object a tap can reach
    h.game.advance(2.0);
    h.press(h.level->hintButton);
    const int target = h.level->hintTarget;
    ASSERT_FALSE(h.level->isFound[target]);
    EXPECT_GT(h.level->objects[target]->numberOfRunningActions(), 0);
    h.game.audio().clear();
    // The target is standing still to be found but has running actions, and that makes the tap a
    // miss. Two finds and this miss take the counter from 15 to 12.
    h.tap(h.centre(target));
    h.game.advance(0.3);
    EXPECT_FALSE(h.level->isFound[target]);
    EXPECT_EQ(h.level->tapCount, 12);
    EXPECT_EQ(h.played("wrong tap.mp3"), 1);
    EXPECT_EQ(h.played("object tap sparkle.mp3"), 0);

    h.game.advance(1.0);
    // The wiggle has to end upright whichever object was picked, also for object 2, which starts
    // out turned by 5.
    EXPECT_FLOAT_EQ(h.level->objects[target]->rotation(), 0);
    h.tap(h.centre(target));
    EXPECT_TRUE(h.level->isFound[target]);
}

TEST(HiddenObject, ThreeHintsDimTheButtonAndNeverPointAtAFoundObject) {
    HiddenLevel h;
    h.startSearching();
    // Leaves 8 and 9 as the only objects a hint may pick, so a pick among the found ones would
    // show at once.
    h.findAll({0, 1, 2, 3, 4, 5, 6, 7});
    h.game.advance(2.0);
    h.game.audio().clear();
    for (int n = 1; n <= 3; ++n) {
        h.press(h.level->hintButton);
        EXPECT_TRUE(h.level->hintTarget == 8 || h.level->hintTarget == 9) << h.level->hintTarget;
        EXPECT_EQ(h.level->hintCount, 3 - n);
        EXPECT_EQ(h.level->hintLabel->string(), std::to_string(3 - n));
        // Gives the wiggle time to end before the next press. Otherwise actions left from the
        // third hint would spoil the check that a fourth press starts none.
        h.game.advance(1.1);
    }
    EXPECT_EQ(h.level->hintButton->opacity(), 100);
    EXPECT_EQ(h.level->tapCount, 7);  // hints cost no click
    EXPECT_EQ(h.played("Other button.mp3"), 3);

    // With no hints left the press is ignored completely: no sound, no wiggle, and the count stays
    // at 0 instead of going negative.
    h.press(h.level->hintButton);
    EXPECT_EQ(h.level->hintCount, 0);
    EXPECT_EQ(h.played("Other button.mp3"), 3);
    EXPECT_EQ(h.level->objects[8]->numberOfRunningActions(), 0);
    EXPECT_EQ(h.level->objects[9]->numberOfRunningActions(), 0);
}

TEST(HiddenObject, HintsWaitForTheSearchToStart) {
    HiddenLevel h;
    h.game.advance(1.6);
    // Called directly, past the button and the popup in front of it, so the method itself has to
    // notice that play is still blocked.
    h.level->cound_hint();
    EXPECT_EQ(h.level->hintCount, 3);
}

// ---- Endings -------------------------------------------------------------------------------

TEST(HiddenObject, TheFifteenthMissFailsTheLevel) {
    HiddenLevel h;
    h.startSearching();
    // Leaves one click. The wait after it lets the delayed miss sounds play out before the record
    // is emptied.
    for (int n = 0; n < 14; ++n) h.tap(kEmptySpot);
    h.game.advance(0.3);
    h.game.audio().clear();

    h.game.touchDown(kEmptySpot);
    h.game.tick();
    // After one tick the failure voice is the only sound, since the miss sound and the popup still
    // have their tenth of a second to wait.
    EXPECT_EQ(h.game.audio().effectsPlayed(), std::vector<std::string>{"TRY AGAIN .mp3"});
    EXPECT_TRUE(h.game.log().contains("Reload Game"));
    EXPECT_FALSE(h.level->isTouchEnabled());
    EXPECT_FALSE(h.level->hintMenu->isTouchEnabled());
    // One tick of the 0.1 s has already gone by, so about 0.083 s are left.
    EXPECT_NEAR(h.secondsUntil([&] { return h.level->popupEnd->numberOfRunningActions() > 0; }),
                0.1 - kTick, kTick * 1.5);
    EXPECT_EQ(h.played("wrong tap.mp3"), 1);
    h.game.touchUp(kEmptySpot);
    h.game.advance(1.0);

    EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->tryAgainLabel->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->greatJobLabel->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->retryButton->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->overlay->scaleX(), 1);
    EXPECT_TRUE(h.level->isPlayBlocked);
    EXPECT_FALSE(setting_hidden->nextItem()->isVisible());
    EXPECT_FALSE(setting_hidden->settingsItem()->isVisible());

    // With the level lost, neither a tap on an object nor an object button may find anything or
    // move the counter from 0.
    h.game.audio().clear();
    h.tap(h.centre(0));
    h.press(h.level->object4Button);
    h.game.advance(3.0);
    EXPECT_EQ(h.level->tapCount, 0);
    EXPECT_FALSE(h.level->isFound[0]);
    EXPECT_FALSE(h.level->isFound[4]);
    EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 1);  // it stays
}

// The object buttons are menus: they still answer in the tenth of a second before the end
// popup comes, but with no click left they must not spend one and take the try-again away.
TEST(HiddenObject, AnObjectButtonAfterTheLastClickChangesNothing) {
    // The press follows the last tap with no wait, so it falls into the gap before the popup. Each
    // button gets a fresh level, as a lost one cannot be searched again.
    for (bool mirror : {false, true}) {
        HiddenLevel h;
        h.startSearching();
        for (int n = 0; n < 15; ++n) h.tap(kEmptySpot);
        ASSERT_EQ(h.level->tapCount, 0);
        h.press(mirror ? h.level->object3Button : h.level->object4Button);
        h.game.advance(4.0);
        EXPECT_EQ(h.level->tapCount, 0) << mirror;
        EXPECT_FALSE(h.level->isFound[mirror ? 3 : 4]) << mirror;
        EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 1) << mirror;  // it stays
        EXPECT_FLOAT_EQ(h.level->retryButton->scale(), 1) << mirror;
        EXPECT_FLOAT_EQ(h.level->tryAgainLabel->scale(), 1) << mirror;
    }
}

TEST(HiddenObject, TryAgainStartsANewSearchThroughAThreeSecondIris) {
    HiddenLevel h;
    h.startSearching();
    for (int n = 0; n < 15; ++n) h.tap(kEmptySpot);
    h.game.advance(1.0);
    h.game.audio().clear();
    h.press(h.level->retryButton);
    EXPECT_EQ(h.played("Other button.mp3"), 1);
    // At 2.5 s the transition is still running and the harness reports no level layer. Another 0.6
    // s makes 3.1 s, just past its end, and the new layer starts again with 15 clicks and 3 hints.
    h.game.advance(2.5);
    EXPECT_EQ(h.played("pop up exit.mp3"), 1);
    EXPECT_EQ(h.game.layer<P1_Hidden_Obj>(), nullptr);  // still in the transition
    h.game.advance(0.6);
    P1_Hidden_Obj* again = h.game.layer<P1_Hidden_Obj>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, h.level);
    EXPECT_EQ(again->tapCount, 15);
    EXPECT_EQ(again->hintCount, 3);
    EXPECT_TRUE(again->isPlayBlocked);
    EXPECT_EQ(again->tapLabel->string(), "15");
}

TEST(HiddenObject, FindingAllTenWinsAndTheNextArrowLeadsOn) {
    HiddenLevel h;
    h.startSearching();
    // Nine finds leave 6 clicks and the tenth leaves 5. Having clicks left is what makes the win
    // popup go away by itself later on.
    h.findAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
    h.game.advance(2.0);
    h.game.audio().clear();
    h.tap(h.centre(9));
    EXPECT_TRUE(h.level->isAllFound);
    EXPECT_EQ(h.level->tapCount, 5);
    EXPECT_EQ(h.played("WOW YOU FOUND ALL OF THEM.mp3"), 1);
    EXPECT_FALSE(h.level->isTouchEnabled());
    EXPECT_FALSE(h.level->hintMenu->isTouchEnabled());

    h.game.advance(2.6);
    EXPECT_FLOAT_EQ(h.level->greatJobLabel->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->retryButton->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 1);
    h.game.advance(3.0);
    EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 0);  // a win with clicks left: it goes again
    EXPECT_FLOAT_EQ(h.level->overlay->scale(), 0);

    engine::MenuItemImage* next = setting_hidden->nextItem();
    EXPECT_TRUE(next->isVisible());
    EXPECT_GT(next->numberOfRunningActions(), 0);
    // The starting values lie outside the expected range, so the first sample replaces both.
    // Thirty ticks, half a second, are enough to see the arrow pulse between 1 and 1.2.
    float smallest = 10, largest = 0;
    for (int n = 0; n < 30; ++n) {
        h.game.tick();
        smallest = std::min(smallest, next->scale());
        largest = std::max(largest, next->scale());
    }
    EXPECT_NEAR(smallest, 1.0f, 0.05f);
    EXPECT_NEAR(largest, 1.2f, 0.05f);

    h.press(next);
    h.game.advance(0.7);
    ASSERT_NE(h.game.topLayer(), nullptr);
    EXPECT_EQ(h.game.layer<P1_Hidden_Obj>(), nullptr);
    EXPECT_EQ(RunningView, 4);  // the dress-up activity runs
    EXPECT_EQ(manage_level, 4);
}

TEST(HiddenObject, TheLastClickFindingTheLastObjectIsAWinThatStays) {
    HiddenLevel h;
    h.startSearching();
    // Five misses and nine finds use up 14 of the 15 clicks, so the last find also spends the last
    // click and both endings apply.
    for (int n = 0; n < 5; ++n) h.tap(kEmptySpot);
    h.findAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
    h.game.advance(2.0);
    ASSERT_EQ(h.level->tapCount, 1);
    h.game.audio().clear();

    h.game.touchDown(h.centre(9));
    h.game.tick();
    // Kept in one local vector so that both iterators belong to it; comparing iterators of two
    // separate results would be undefined. The failure voice comes first and the win then takes
    // over, which is why the popup shows the win label without a retry button.
    const auto effects = h.game.audio().effectsPlayed();
    const auto tryAgain = std::find(effects.begin(), effects.end(), "TRY AGAIN .mp3");
    const auto wow = std::find(effects.begin(), effects.end(), "WOW YOU FOUND ALL OF THEM.mp3");
    ASSERT_NE(tryAgain, effects.end());
    ASSERT_NE(wow, effects.end());
    EXPECT_LT(tryAgain, wow);
    EXPECT_NEAR(h.secondsUntil([&] { return h.level->popupEnd->numberOfRunningActions() > 0; }),
                0.1 - kTick, kTick * 1.5);
    h.game.touchUp(h.centre(9));
    h.game.advance(4.0);

    EXPECT_FLOAT_EQ(h.level->popupEnd->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->greatJobLabel->scale(), 1);
    EXPECT_FLOAT_EQ(h.level->tryAgainLabel->scale(), 0);
    EXPECT_FLOAT_EQ(h.level->retryButton->scale(), 0);
    EXPECT_TRUE(setting_hidden->nextItem()->isVisible());
    EXPECT_GT(setting_hidden->nextItem()->numberOfRunningActions(), 0);
    EXPECT_FALSE(h.level->isPlayBlocked);
}

TEST(HiddenObject, AWinThroughAnObjectButtonEndsTheSearchToo) {
    HiddenLevel h;
    h.startSearching();
    // The mirror goes last, so the winning find comes through its button and not through a layer
    // touch.
    h.findAll({0, 1, 2, 4, 5, 6, 7, 8, 9, 3});
    EXPECT_TRUE(h.level->isAllFound);
    EXPECT_FALSE(h.level->isTouchEnabled());
    h.game.advance(0.2);
    EXPECT_EQ(h.played("pop up exit.mp3"), 1);
    // Five misses would bring the remaining 5 clicks to 0 and start the failure ending if touches
    // still counted. The counter must stay at 5.
    for (int n = 0; n < 5; ++n) h.tap(kEmptySpot);
    h.game.advance(5.0);
    EXPECT_EQ(h.level->tapCount, 5);
    EXPECT_FLOAT_EQ(h.level->tryAgainLabel->scale(), 0);
    EXPECT_TRUE(setting_hidden->nextItem()->isVisible());
}

// ---- Bursts --------------------------------------------------------------------------------

TEST(HiddenObject, TheTenthFindGivesOnePhaseBurstAtTheSmallBurstsTime) {
    HiddenLevel h;
    h.startSearching();
    h.findAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
    h.game.advance(2.0);
    // Small bursts from earlier finds may still be children here, so the test compares counts
    // instead of expecting an empty layer.
    const size_t before = bursts(obj_particle).size();
    h.game.audio().clear();

    h.game.touchDown(h.centre(9));
    EXPECT_NEAR(h.secondsUntil([&] { return bursts(obj_particle).size() > before; }), 1.3,
                kTick * 1.5);
    h.game.touchUp(h.centre(9));
    h.game.advance(1.5);
    const auto all = bursts(obj_particle);
    ASSERT_EQ(all.size(), before + 1);
    const auto phase =
        std::find_if(all.begin(), all.end(), [](Node* b) { return b->zOrder() == 9990; });
    ASSERT_NE(phase, all.end());
    EXPECT_EQ((*phase)->position(), Vec2(512, 768));
    EXPECT_EQ(h.played("particle 2.mp3"), 1);
    EXPECT_EQ(h.played("particle 1.mp3"), 0);
}

TEST(HiddenObject, TwoQuickFindsGiveOneSmallBurstAtTheLaterPlace) {
    HiddenLevel h;
    h.startSearching();
    h.game.touchDown(h.centre(0));
    double t = h.secondsUntil([&] { return h.level->isFound[0]; });
    h.game.touchUp(h.centre(0));
    // A condition that is never true simply lets half a second pass while the time is still added
    // to t, which runs from the first touch.
    t += h.secondsUntil([] { return false; }, 0.5);
    h.game.touchDown(h.centre(1));
    t += h.secondsUntil([&] { return !bursts(obj_particle).empty(); });
    // The second find, about 0.5 s later, neither restarts the 1.3 s wait nor adds a burst of its
    // own. It does move the burst, which appears at the panel place of object 1.
    EXPECT_NEAR(t, 1.3, kTick * 1.5);
    EXPECT_TRUE(h.level->isFound[1]);
    h.game.touchUp(h.centre(1));
    h.game.advance(2.0);
    const auto all = bursts(obj_particle);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->position(), h.level->panelItems[1]->position());
    EXPECT_EQ(all[0]->zOrder(), 10000);
}

}  // namespace
