/*
 * Checks what the director does in a tick and how it changes scenes: the order of input, actions,
 * timers and switch, transitions, pausing, fixed steps, shutdown and the captured frame. Probe
 * scenes and layers append to one shared list of events, which the tests compare as a whole, so an
 * extra, missing or misplaced event fails. replaceScene() is a request that a later point of the
 * tick loop carries out, so a tick() must follow it before the result is looked at.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/actions.h"

using namespace engine;
using core_test::CoreTest;
using core_test::make;
using Events = std::vector<std::string>;

namespace {

// A scene that writes its entering, exiting and destruction down.
class ProbeScene : public Scene {
public:
    ProbeScene(Events& events, std::string name) : events_(events), name_(std::move(name)) {}
    // The list is written to even here, so it must outlive the scene.
    ~ProbeScene() override { events_.push_back(name_ + ":destroyed"); }
    void onEnter() override {
        // The base class goes first in these overrides, so an event is written once the base has
        // finished its part.
        Scene::onEnter();
        events_.push_back(name_ + ":enter");
    }
    // After a plain switch this follows onEnter() within the same tick. Under a transition it
    // waits until the transition has finished.
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        events_.push_back(name_ + ":ready");
    }
    void onExit() override {
        Scene::onExit();
        events_.push_back(name_ + ":exit");
    }

private:
    Events& events_;
    std::string name_;
};

// A transition with no visual effect, so a test decides when the scenes swap visibility and when
// it ends. It widens access to hideOutShowIn() for that.
class PlainTransition : public TransitionScene {
public:
    // When initWithDuration() refuses the arguments, autoreleased() returns null, so callers get
    // no half-made transition.
    static PlainTransition* create(float seconds, Scene* incoming) {
        return autoreleased(new PlainTransition(), &PlainTransition::initWithDuration, seconds,
                            incoming);
    }
    using TransitionScene::hideOutShowIn;
};

class SceneTest : public CoreTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the director is used right after it. The tick
        // carries out the switch, and clearing then drops the first scene's own entry events, so
        // each test starts with an empty list.
        CoreTest::SetUp();
        first = make<ProbeScene>(events, "first");
        director().replaceScene(first);
        tick();
        events.clear();
    }
    // Not owned here. It dangles once the director has let the scene go, which several tests bring
    // about.
    ProbeScene* first = nullptr;
};

}  // namespace

TEST_F(SceneTest, ATickRunsInputThenActionsThenTimersThenTheSceneSwitch) {
    core_test::ProbeLayer* layer = make<core_test::ProbeLayer>(events, "layer", false);
    layer->setTouchEnabled(true);
    first->addChild(layer);
    auto* second = make<ProbeScene>(events, "second");
    layer->runAction(CallFunc::create([&] { events.push_back("action"); }));
    layer->scheduleOnce(
        "early",
        [&](float) {
            events.push_back("timer");
            // Asks for the switch in the middle of the timer phase. The later timer of the old
            // scene still runs, because the switch waits until the timers are done.
            director().replaceScene(second);
        },
        0);
    layer->scheduleOnce(
        "late", [&](float) { events.push_back("later timer"); }, 0);
    director().queueTouch(TouchPhase::Began, 0, Vec2(10, 10));
    tick();
    EXPECT_EQ(events, (Events{"layer:began:1", "action", "timer", "later timer", "first:exit",
                              "second:enter", "second:ready", "first:destroyed"}));
    EXPECT_EQ(director().runningScene(), second);
}

TEST_F(SceneTest, TheOldSceneStopsAtTheSwitchAndLivesToTheEndOfTheTick) {
    int oldTimer = 0;
    first->schedule(
        "count", [&](float) { ++oldTimer; }, 0);
    auto* second = make<ProbeScene>(events, "second");
    director().replaceScene(second);
    tick();
    // Timers come before the switch, so the old scene gets one more call in the tick that replaces
    // it and none afterwards.
    EXPECT_EQ(oldTimer, 1);
    tick(3);
    EXPECT_EQ(oldTimer, 1);
    EXPECT_EQ(events.back(), "first:destroyed");
}

TEST_F(SceneTest, ATransitionHoldsBothScenesAndHandsTheIncomingOneOver) {
    core_test::ProbeLayer* layer = make<core_test::ProbeLayer>(events, "layer", false);
    layer->setTouchEnabled(true);
    auto* second = make<ProbeScene>(events, "second");
    second->addChild(layer);
    int oldTimer = 0;
    first->schedule(
        "count", [&](float) { ++oldTimer; }, 0);

    // The running scene is taken as the outgoing one at creation, before the transition itself is
    // handed to the director.
    PlainTransition* transition = PlainTransition::create(1, second);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->outgoingScene(), first);
    director().replaceScene(transition);
    tick();
    EXPECT_EQ(director().runningScene(), transition);
    EXPECT_TRUE(director().isTransitionRunning());
    // The incoming scene has entered but is not ready, and the outgoing one has not exited, so
    // both run side by side. The incoming one stays hidden until the swap.
    EXPECT_EQ(events, (Events{"second:enter"}));
    EXPECT_TRUE(first->isRunning() && first->isVisible());
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(second->isVisible());

    // This tap is lost, not held back: the events compared after the finish contain no touch.
    tap(Vec2(10, 10));
    EXPECT_EQ(events, (Events{"second:enter"})) << "touches wait for the transition";
    transition->hideOutShowIn();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    events.clear();
    // Old timers keep running during the transition. finish() takes effect at the switch of the
    // next tick, after the timers, so exactly one more call is expected.
    const int timerBefore = oldTimer;
    transition->finish();
    tick();
    EXPECT_EQ(director().runningScene(), second);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_EQ(events, (Events{"first:exit", "second:ready", "first:destroyed"}));
    tick(3);
    EXPECT_EQ(oldTimer, timerBefore + 1);
    events.clear();
    tap(Vec2(10, 10));
    EXPECT_EQ(events, (Events{"layer:began:1", "layer:ended:1"}));
}

TEST_F(SceneTest, ATransitionReplacedBeforeItFinishesTakesBothScenesWithIt) {
    auto* second = make<ProbeScene>(events, "second");
    director().replaceScene(PlainTransition::create(1, second));
    tick();
    auto* third = make<ProbeScene>(events, "third");
    // The transition never finishes, so the second scene exits without having become ready. Both
    // scenes exit, outgoing first, before the third enters, and both are destroyed after that.
    director().replaceScene(third);
    tick();
    EXPECT_EQ(director().runningScene(), third);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_EQ(events, (Events{"second:enter", "first:exit", "second:exit", "third:enter",
                              "third:ready", "first:destroyed", "second:destroyed"}));
}

TEST_F(SceneTest, ATransitionToTheRunningSceneIsRefused) {
    // A scene cannot be both outgoing and incoming, and there must be an incoming one; either way
    // the set-up fails and null comes back.
    EXPECT_EQ(PlainTransition::create(1, first), nullptr);
    EXPECT_EQ(PlainTransition::create(1, nullptr), nullptr);
}

TEST_F(CoreTest, PausingHoldsActionsAndTimersButNotInput) {
    core_test::ProbeLayer* layer = addProbe("layer");
    int timer = 0;
    layer->schedule(
        "count", [&](float) { ++timer; }, 0);
    layer->runAction(MoveBy::create(1, Vec2(60, 0)));
    director().pause();
    touch(TouchPhase::Began, Vec2(5, 5));
    tick(10);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(layer->position(), Vec2(0, 0));
    EXPECT_EQ(events, (Events{"layer:began:1"}));
    director().resume();
    // One tick after resuming, x is 1 and not 11: the ten paused ticks are not made up for.
    tick();
    EXPECT_EQ(timer, 1);
    EXPECT_NEAR(layer->position().x, 1, 1e-3);
}

TEST_F(CoreTest, AdvanceRunsFixedStepsOfTheAnimationInterval) {
    int calls = 0;
    float seen = 0;
    scene->schedule(
        "count",
        [&](float dt) {
            ++calls;
            seen = dt;
        },
        0);
    // Measured as a difference, so ticks already spent by the fixture do not matter.
    const unsigned long before = director().tickCount();
    // One second is split into 60 steps of 1/60 s, so callbacks see the small step and not the
    // whole second. The total is a sum of rounded steps and gets a tolerance.
    director().advance(1.0);
    EXPECT_EQ(director().tickCount() - before, 60u);
    EXPECT_EQ(calls, 60);
    EXPECT_FLOAT_EQ(seen, 1.0f / 60);
    EXPECT_NEAR(director().totalTime(), 1.0, 1e-4);
}

TEST_F(CoreTest, EndDropsTheSceneTimersActionsAndView) {
    bool fired = false;
    scene->scheduleOnce(
        "later", [&](float) { fired = true; }, 0.1f);
    ASSERT_TRUE(director().hasView());
    director().end();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_FALSE(director().hasView());
    // Ten ticks are about 0.167 s, past the 0.1 s delay, so a timer that had survived would fire.
    // They also show that ticking without a scene works.
    tick(10);
    EXPECT_FALSE(fired);
}

TEST_F(CoreTest, TheFrameHasTheDesignSize) {
    const Image frame = director().captureFrame();
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
}

// Red squares at engine x 0, 1000 and 1100 (y 300): which columns of the frame show them.
TEST_F(CoreTest, TheFrameShowsTheVisibleAreaFromItsOrigin) {
    for (float x : {0.0f, 1000.0f, 1100.0f}) {
        LayerColor* square = LayerColor::create(Color4B{255, 0, 0, 255}, 12, 12);
        square->setPosition(x, 300);
        scene->addChild(square);
    }
    auto redAt = [](const Image& frame, int column) {
        // Engine y points up and image rows run down, so y 306, the middle of the 12-unit squares
        // at y 300, is row 462. Each pixel takes four bytes.
        const size_t i = (size_t(768 - 306) * size_t(frame.width) + size_t(column)) * 4;
        return frame.pixels[i] == 255 && frame.pixels[i + 1] == 0;
    };
    struct Case {
        Rect area;
        int width;
        std::vector<int> redColumns, blackColumns;
    };
    // A column is engine x minus the area's left edge. With the origin at -44 the middle of the
    // first square, x 6, appears in column 50, and column 6 shows the empty x of -38.
    const Case cases[] = {
        {Rect(0, 0, 1024, 768), 1024, {6, 1006}, {1023}},
        {Rect(0, 0, 1112, 768), 1112, {6, 1006, 1106}, {1050}},
        {Rect(-44, 0, 1112, 768), 1112, {50, 1050}, {6, 1106}},
    };
    for (const Case& c : cases) {
        director().setVisibleArea(c.area);
        const Image frame = director().captureFrame();
        // An assertion that stops the test, because with another width the columns below would
        // read the wrong pixels or run past the data.
        ASSERT_EQ(frame.width, c.width) << c.area.minX();
        EXPECT_EQ(frame.height, 768);
        for (int column : c.redColumns) EXPECT_TRUE(redAt(frame, column)) << column;
        for (int column : c.blackColumns) EXPECT_FALSE(redAt(frame, column)) << column;
    }
    EXPECT_EQ(director().winSize(), Size(1024, 768));  // layouts keep the design size
    // Setting the design size again also drops the custom visible area, as the two checks below
    // show.
    director().setDesignResolutionSize(Size(1024, 768), ResolutionPolicy::ExactFit);
    EXPECT_EQ(director().visibleSize(), Size(1024, 768));
    EXPECT_EQ(director().visibleOrigin(), Vec2(0, 0));
}
