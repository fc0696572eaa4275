/*
 * Checks how touches, back keys and work posted from other threads travel through the director.
 * Most tests add probe layers or register a delegate by hand, send touch phases, and compare the
 * shared events list, to which handlers append their name and phase, so one comparison covers both
 * who was called and in what order. One test drives a dispatcher of its own to look at targeted
 * handlers alone. Back keys and posted work are queued first and take effect in tick().
 */
#include <gtest/gtest.h>

#include <thread>

#include "core_fixture.h"
#include "engine/touch.h"

using namespace engine;
using core_test::CoreTest;
using core_test::make;
using core_test::ProbeLayer;
using Events = std::vector<std::string>;

namespace {

constexpr Vec2 kSpot(300, 200);

// A targeted handler registered by hand, with its own swallowing choice.
class Claimer : public TargetedTouchDelegate {
public:
    // The events list is held by reference, so it must outlive the claimer.
    Claimer(Events& events, std::string name) : events_(events), name_(std::move(name)) {}
    bool touchBegan(Touch&) override {
        // Returning true claims the touch, which is what entitles this handler to its later
        // phases.
        events_.push_back(name_ + ":began");
        return true;
    }
    void touchMoved(Touch&) override { events_.push_back(name_ + ":moved"); }
    void touchEnded(Touch&) override { events_.push_back(name_ + ":ended"); }
    void touchCancelled(Touch&) override { events_.push_back(name_ + ":cancelled"); }

private:
    Events& events_;
    std::string name_;
};

}  // namespace

TEST_F(CoreTest, ViewPointsMapOntoTheDesignSpaceByExactFit) {
    director().setFrameSize(Size(2048, 1000));
    // Each axis scales on its own and y is flipped: x by 1024 / 2048 = 0.5, y by 768 / 1000 =
    // 0.768. The view's top left therefore lands at y 768 and its bottom right at y 0.
    EXPECT_EQ(director().convertToGL(Vec2(0, 0)), Vec2(0, 768));
    EXPECT_EQ(director().convertToGL(Vec2(2048, 1000)), Vec2(1024, 0));
    EXPECT_EQ(director().convertToGL(Vec2(1024, 500)), Vec2(512, 384));
    // The way back: 256 / 0.5 = 512, and (768 - 192) / 0.768 = 750.
    const Vec2 back = director().convertToUI(Vec2(256, 192));
    EXPECT_FLOAT_EQ(back.x, 512);
    EXPECT_FLOAT_EQ(back.y, 750);
}

// A wide surface shows a wider area: the surface's edges are the area's edges.
TEST_F(CoreTest, ViewPointsMapOntoTheVisibleArea) {
    director().setFrameSize(Size(1136, 640));
    // Both areas are 1112 wide, but the second starts at -44, so the view's left edge must map to
    // -44 and its right edge to 1068.
    for (Rect area : {Rect(0, 0, 1112, 768), Rect(-44, 0, 1112, 768)}) {
        director().setVisibleArea(area);
        EXPECT_EQ(director().convertToGL(Vec2(0, 0)), Vec2(area.minX(), 768));
        EXPECT_EQ(director().convertToGL(Vec2(1136, 640)), Vec2(area.maxX(), 0));
        const Vec2 back = director().convertToUI(Vec2(area.maxX() - 10, 384));
        // Ten design units in from the right edge are 10 * 1136 / 1112, about 10.2 view units, in
        // from the surface's edge. Half the height, 384 of 768, comes back as 320 of 640.
        EXPECT_FLOAT_EQ(back.x, 1136 - 10 * 1136.0f / 1112);
        EXPECT_FLOAT_EQ(back.y, 320);
    }
}

TEST_F(CoreTest, TargetedHandlersGoByPriorityThenLaterRegisteredFirst) {
    addProbe("low", nullptr, TouchMode::OneByOne, 5);
    addProbe("first", nullptr, TouchMode::OneByOne, 0);
    addProbe("second", nullptr, TouchMode::OneByOne, 0);
    addProbe("urgent", nullptr, TouchMode::OneByOne, -10);
    touch(TouchPhase::Began, kSpot);
    // Lower numbers are asked first, and at priority 0 the later registration, second, precedes
    // first. No probe here stops the touch, so all four record it.
    EXPECT_EQ(events, (Events{"urgent:began:1", "second:began:1", "first:began:1", "low:began:1"}));
}

TEST_F(CoreTest, StandardHandlersGoByPriorityThenLaterRegisteredFirst) {
    addProbe("late", nullptr, TouchMode::AllAtOnce, 3);
    addProbe("a", nullptr, TouchMode::AllAtOnce, 0);
    addProbe("b", nullptr, TouchMode::AllAtOnce, 0);
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events, (Events{"b:began:1", "a:began:1", "late:began:1"}));
}

TEST_F(CoreTest, AChildLayerIsAskedBeforeItsParentAtEqualPriority) {
    ProbeLayer* parent = addProbe("parent");
    addProbe("child", parent);
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events, (Events{"child:began:1", "parent:began:1"}));
}

TEST_F(CoreTest, AClaimGetsTheRestOfItsTouchAndSwallowingHidesItFromStandardHandlers) {
    // When the claimer swallows, the standard layer hears nothing at all. When it does not, each
    // phase goes to the targeted claimer first and then to the layer.
    struct Case {
        bool swallows;
        Events expected;
    };
    const Case cases[] = {
        {true, {"claimer:began", "claimer:moved", "claimer:ended"}},
        {false,
         {"claimer:began", "layer:began:1", "claimer:moved", "layer:moved:1", "claimer:ended",
          "layer:ended:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallows);
        events.clear();
        ProbeLayer* layer = addProbe("layer");
        Claimer claimer(events, "claimer");
        director().touchDispatcher().addTargetedDelegate(&claimer, 0, c.swallows);
        touch(TouchPhase::Began, kSpot);
        touch(TouchPhase::Moved, kSpot + Vec2(10, 0));
        touch(TouchPhase::Ended, kSpot + Vec2(10, 0));
        EXPECT_EQ(events, c.expected);
        // The dispatcher was given the address of a local, so the registration must end before
        // claimer goes out of scope. The layer leaves too, so that the next case has just one.
        director().touchDispatcher().removeDelegate(&claimer);
        layer->removeFromParent();
    }
}

TEST_F(CoreTest, OnlyTheHandlerThatClaimedATouchFollowsIt) {
    // The last argument decides whether the probe claims the touch. The one at -1 is asked and
    // refuses, the one at 0 accepts, and so the one at 1 is never asked.
    addProbe("declines", nullptr, TouchMode::OneByOne, -1, false);
    addProbe("claims", nullptr, TouchMode::OneByOne, 0, true);
    addProbe("below", nullptr, TouchMode::OneByOne, 1, true);
    touch(TouchPhase::Began, kSpot);
    touch(TouchPhase::Moved, kSpot);
    touch(TouchPhase::Cancelled, kSpot);
    touch(TouchPhase::Moved, kSpot);  // after the cancel: nobody's touch
    EXPECT_EQ(events, (Events{"declines:began:1", "claims:began:1", "claims:moved:1",
                              "claims:cancelled:1"}));
}

// Stray events of a finished touch's id, with no new touch-began, belong to nobody.
TEST_F(CoreTest, AFinishedTouchReachesNoTargetedHandlerAgain) {
    // Six rounds, two ways to finish times three stray phases, each with a new dispatcher so no
    // claim carries over from the round before.
    for (TouchPhase finish : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        for (TouchPhase stray : {TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
            SCOPED_TRACE(::testing::Message() << int(finish) << " then " << int(stray));
            TouchDispatcher dispatcher;
            Claimer claimer(events, "claimer");
            dispatcher.addTargetedDelegate(&claimer, 0, false);
            Touch touch{7};
            dispatcher.dispatch(TouchPhase::Began, {&touch});
            dispatcher.dispatch(finish, {&touch});
            // Drops the began and finish entries, so whatever is recorded next can come only from
            // the stray event.
            events.clear();
            dispatcher.dispatch(stray, {&touch});
            EXPECT_TRUE(events.empty());
            dispatcher.dispatch(TouchPhase::Began, {&touch});  // the id begins afresh
            dispatcher.dispatch(TouchPhase::Moved, {&touch});
            EXPECT_EQ(events, (Events{"claimer:began", "claimer:moved"}));
            events.clear();
        }
    }
}

TEST_F(CoreTest, AFinishedTouchReachesNoHandlerOfEitherKindThroughTheDirector) {
    addProbe("layer");
    Claimer claimer(events, "claimer");
    // Not swallowing lets the standard layer see the touch begin as well, so the empty list below
    // speaks for both kinds of handler.
    director().touchDispatcher().addTargetedDelegate(&claimer, 0, false);
    for (TouchPhase finish : {TouchPhase::Ended, TouchPhase::Cancelled}) {
        SCOPED_TRACE(int(finish));
        touch(TouchPhase::Began, kSpot, 5);
        touch(finish, kSpot, 5);
        // Both handlers have recorded the touch and its finish by now; only what follows the
        // finish is of interest.
        events.clear();
        touch(TouchPhase::Moved, kSpot + Vec2(4, 0), 5);
        touch(TouchPhase::Ended, kSpot + Vec2(4, 0), 5);
        touch(TouchPhase::Cancelled, kSpot, 5);
        EXPECT_TRUE(events.empty());
    }
    director().touchDispatcher().removeDelegate(&claimer);
}

TEST_F(CoreTest, RegistrationChangesDuringADispatchApplyAfterIt) {
    ProbeLayer* doomed = addProbe("doomed");  // registered earlier: asked after `first`
    ProbeLayer* first = addProbe("first");
    ProbeLayer* newcomer = nullptr;
    // Runs inside the dispatch of touch-began. The change must not affect the round under way:
    // doomed, already removed, still gets this event, and newcomer, already added, does not. The
    // guard keeps a later began from repeating the swap.
    first->onBegan = [&] {
        if (newcomer) return;
        doomed->removeFromParent();
        newcomer = make<ProbeLayer>(events, "newcomer", false);
        newcomer->setTouchEnabled(true);
        scene->addChild(newcomer);
    };
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events, (Events{"first:began:1", "doomed:began:1"}));
    events.clear();
    touch(TouchPhase::Ended, kSpot);
    // The changes now apply: doomed is gone and newcomer, registered last, goes first. It hears
    // the end of a touch it never saw begin, since standard handlers need no claim.
    EXPECT_EQ(events, (Events{"newcomer:ended:1", "first:ended:1"}));
}

TEST_F(CoreTest, RegistrationFollowsPresenceInTheRunningSceneAndTheEnabledFlag) {
    ProbeLayer* layer = make<ProbeLayer>(events, "layer", false);
    // Enabling touches on a layer outside the running scene registers nothing yet; the flag takes
    // effect when the layer enters that scene.
    layer->setTouchEnabled(true);
    RefPtr<Scene> elsewhere(Scene::create());
    elsewhere->addChild(layer);
    touch(TouchPhase::Began, kSpot);
    EXPECT_TRUE(events.empty()) << "its scene is not running";

    layer->removeFromParent();
    // No second setTouchEnabled call is needed here, which shows that the flag was remembered.
    scene->addChild(layer);
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events, (Events{"layer:began:1"}));

    layer->setTouchEnabled(false);
    touch(TouchPhase::Began, kSpot);
    layer->setTouchEnabled(true);
    layer->setTouchEnabled(true);  // enabling twice registers once
    touch(TouchPhase::Began, kSpot);
    // One entry is from before the layer was switched off and one from the last touch. The touch
    // in between went unheard, and a double registration would have added a third.
    EXPECT_EQ(events, (Events{"layer:began:1", "layer:began:1"}));

    layer->removeFromParent();
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CoreTest, NoTouchIsDispatchedWhileATransitionRuns) {
    addProbe("layer");
    director().setTransitionRunning(true);
    touch(TouchPhase::Began, kSpot);
    director().setTransitionRunning(false);
    // The transition is over, but the director never saw this touch begin, so its later phases are
    // dropped too.
    touch(TouchPhase::Moved, kSpot);
    touch(TouchPhase::Ended, kSpot);
    EXPECT_TRUE(events.empty()) << "a touch begun during the transition stays unseen";
    touch(TouchPhase::Began, kSpot);
    EXPECT_EQ(events, (Events{"layer:began:1"}));
}

TEST_F(CoreTest, TouchesCarryTheirPathInViewCoordinates) {
    std::vector<Vec2> seen;
    struct Recorder : public TargetedTouchDelegate {
        // A local class cannot use the enclosing function's local variables, so the vector is
        // reached through a pointer set below.
        std::vector<Vec2>* seen;
        // The comma operator records the touch first and then yields true, which claims it.
        bool touchBegan(Touch& t) override { return record(t), true; }
        void touchMoved(Touch& t) override { record(t); }
        void touchEnded(Touch& t) override { record(t); }
        void touchCancelled(Touch&) override {}
        void record(Touch& t) {
            seen->push_back(t.location());
            seen->push_back(t.previousLocation());
        }
    } recorder;
    recorder.seen = &seen;
    director().touchDispatcher().addTargetedDelegate(&recorder, 0, true);
    touch(TouchPhase::Began, Vec2(10, 20), 3);
    touch(TouchPhase::Moved, Vec2(30, 40), 3);
    touch(TouchPhase::Moved, Vec2(99, 99), 4);  // another id, never begun: dropped
    touch(TouchPhase::Ended, Vec2(50, 60), 3);
    director().touchDispatcher().removeDelegate(&recorder);
    // Each event adds its location and then the previous one. At began the two are equal;
    // afterwards the previous location is that of the last event with the same id, so the stray
    // point of id 4 leaves no trace. The y values are not flipped, unlike those of convertToGL.
    EXPECT_EQ(seen,
              (std::vector<Vec2>{{10, 20}, {10, 20}, {30, 40}, {10, 20}, {50, 60}, {30, 40}}));
}

TEST_F(CoreTest, TheBackKeyGoesToEveryKeypadEnabledLayerOfTheRunningScene) {
    ProbeLayer* outer = addProbe("outer");
    ProbeLayer* inner = addProbe("inner", outer);
    addProbe("silent");  // touches on, back key off
    outer->setKeypadEnabled(true);
    inner->setKeypadEnabled(true);
    // The back key is enabled, but the layer hangs under a node outside the running scene, so it
    // must stay silent.
    ProbeLayer* offstage = make<ProbeLayer>(events, "offstage", false);
    offstage->setKeypadEnabled(true);
    RefPtr<Node> holder(Node::create());
    holder->addChild(offstage);

    // A handler switching itself off still lets the others have this key.
    outer->onBack = [&] { outer->setKeypadEnabled(false); };
    director().queueBackKey();
    tick();
    EXPECT_EQ(events, (Events{"outer:back", "inner:back"}));
    director().queueBackKey();
    tick();
    // The list was not cleared, so the second key added just one entry, from inner.
    EXPECT_EQ(events, (Events{"outer:back", "inner:back", "inner:back"}));
}

TEST_F(CoreTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextTick) {
    Events order;
    // With interval 0 the timer is due on the next tick, so its entry shows whether posted work
    // runs before timers.
    scene->schedule(
        "timer", [&](float) { order.push_back("timer"); }, 0);
    std::thread poster([&] { director().runOnGameThread([&] { order.push_back("posted"); }); });
    // Joining guarantees that the work is queued before the checks. The list being empty
    // afterwards shows that posting did not run it on the poster's thread.
    poster.join();
    EXPECT_TRUE(order.empty());
    tick();
    EXPECT_EQ(order, (Events{"posted", "timer"}));
}

TEST_F(CoreTest, LatestWorkOfAKeyReplacesWhatStillWaitsInItsPlace) {
    Events order;
    director().runLatestOnGameThread("box", [&] { order.push_back("box 1"); });
    director().runOnGameThread([&] { order.push_back("plain"); });
    director().runLatestOnGameThread("store", [&] { order.push_back("store 1"); });
    director().runLatestOnGameThread("box", [&] { order.push_back("box 2"); });
    director().runLatestOnGameThread("store", [&] { order.push_back("store 2"); });
    tick();
    // A newer box takes over the slot of the older one instead of going to the back, so box 2
    // still precedes plain, and store 2 likewise stands where store 1 was.
    EXPECT_EQ(order, (Events{"box 2", "plain", "store 2"}));
    director().runLatestOnGameThread("box", [&] { order.push_back("box 3"); });
    tick();
    EXPECT_EQ(order.back(), "box 3") << "a key that ran can wait again";
}

TEST_F(CoreTest, WorkPostedBeforeTheDirectorEndsNeverRuns) {
    Events order;
    director().runOnGameThread([&] { order.push_back("plain"); });
    director().runLatestOnGameThread("box", [&] { order.push_back("box"); });
    director().end();
    // The same director is started again with a new scene, so the ticks that follow would run any
    // work left in its queue.
    director().runWithScene(engine::Scene::create());
    tick(2);
    EXPECT_TRUE(order.empty());
}
