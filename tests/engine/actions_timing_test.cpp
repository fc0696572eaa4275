/*
 * Fixes the exact tick on which actions start, end and call back. With 60 ticks to the second,
 * durations turn into whole numbers of ticks, and the tests record tick numbers or positions to
 * compare with them. Two rules run through the cases: an action takes its first step in the update
 * after it was added, and instants in a sequence take no tick of their own. The longer runs check
 * that rounding does not add up over many cycles.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "actions_fixture.h"

using namespace engine;

TEST_F(ActionsTest, AnIntervalCountsAsRunningUntilTheTickItsDurationHasElapsed) {
    for (float duration : {1.0f / 60, 0.1f, 0.3f, 0.55f, 1.0f, 2.1f, 5.3f}) {
        SCOPED_TRACE(duration);
        Node* node = makeNode();
        run(node, MoveTo::create(duration, Vec2(137, 311)));
        EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 1);
        // Rounded instead of cast, since a float product just below a whole number would lose a
        // tick: 32.99999 must count as 33.
        EXPECT_EQ(ticksUntilDone(node), int(std::lround(duration * 60)));
        EXPECT_EQ(node->position(), Vec2(137, 311));
    }
}

// Summed float steps fall a little short of a duration they reach exactly.
TEST_F(ActionsTest, AnIntervalEndsOnTheStepThatReachesItsDurationAtOtherStepSizes) {
    struct Case {
        const char* name;
        // Builds the action when its case runs, so the table itself creates none.
        std::function<FiniteTimeAction*()> make;
        float dt;
        int steps;
        float endX;
    };
    const Case cases[] = {
        {"delay", [] { return DelayTime::create(0.3f); }, 0.1f, 3, 0},
        {"move by", [] { return MoveBy::create(0.3f, Vec2(30, 0)); }, 0.1f, 3, 30},
        {"move to", [] { return MoveTo::create(0.6f, Vec2(45, 0)); }, 0.2f, 3, 45},
        {"sequence",
         [] {
             return Sequence::create({DelayTime::create(0.3f), MoveBy::create(0.3f, Vec2(7, 0))});
         },
         0.1f, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = makeNode();
        run(node, c.make());
        int steps = 0;
        // The limit of 20 ends the loop if an action never finishes, and the step count then fails
        // the test.
        while (manager().numberOfRunningActionsInTarget(node) > 0 && steps < 20) {
            manager().update(c.dt);
            ++steps;
        }
        // One step too many, such as 4 for a delay of 0.3 in steps of 0.1, means the rounding
        // error was taken for time still to run.
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(node->position().x, c.endX);
    }
}

// A callback stepped after a sibling has finished in the same update no longer counts it.
TEST_F(ActionsTest, TheRunningCountInACallbackLeavesOutASiblingThatFinishedInTheSameUpdate) {
    struct Case {
        float siblingDuration;
        bool siblingFirst;  // stepped before the callback's sequence
        int seen;
    };
    // 0.05 s is 3 ticks. A sibling of that length stepped first is already gone, leaving only the
    // counting sequence; stepped second, it has yet to take its last step and counts. One of 0.1 s
    // is still running either way.
    for (const Case& c : {Case{0.05f, true, 1}, Case{0.05f, false, 2}, Case{0.1f, true, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.siblingDuration << " " << c.siblingFirst);
        Node* node = makeNode();
        // Stays at -1 if the callback never runs, a value none of the cases expects.
        int seen = -1;
        auto* counting =
            Sequence::create({DelayTime::create(0.05f),
                              CallFunc::create([&] { seen = node->numberOfRunningActions(); })});
        auto* sibling = DelayTime::create(c.siblingDuration);
        run(node, c.siblingFirst ? static_cast<Action*>(sibling) : counting);
        run(node, c.siblingFirst ? static_cast<Action*>(counting) : sibling);
        tick(3);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(ActionsTest, ZeroDurationAndInstantActionsFinishOnTheirFirstUpdate) {
    Node* node = makeNode();
    int calls = 0;
    run(node, ScaleTo::create(0, 3));
    run(node, DelayTime::create(0));
    run(node, Hide::create());
    run(node, Place::create(Vec2(5, 6)));
    run(node, CallFunc::create([&] { ++calls; }));
    // Even actions without duration wait for the update: all five count as running and the scale
    // is untouched.
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 5);
    EXPECT_EQ(node->scale(), 1);

    tick();
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(node->scale(), 3);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->position(), Vec2(5, 6));
    EXPECT_EQ(calls, 1);
    tick(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, TimeStartsAtZeroAndTheFirstStepComesWithTheNextUpdate) {
    Node* node = makeNode();
    run(node, MoveBy::create(1, Vec2(60, 0)));
    EXPECT_EQ(node->position().x, 0);
    tick();
    EXPECT_FLOAT_EQ(node->position().x, 1);
    tick(29);
    EXPECT_FLOAT_EQ(node->position().x, 30);
}

TEST_F(ActionsTest, AnActionRunDuringAnUpdateTakesItsFirstStepInTheNextOne) {
    Node* node = makeNode();
    Node* other = makeNode();
    int calls = 0;
    // Starts one action on a node that had none and one on the node being stepped. Neither may
    // step in the current update, so the counter stays 0 and x stays 0 until the next tick.
    run(node, CallFunc::create([&] {
            run(other, CallFunc::create([&] { ++calls; }));
            run(node, MoveBy::create(1, Vec2(60, 0)));
        }));
    tick();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->position().x, 0);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(other), 1);
    tick();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->position().x, 1);
}

// The first mark runs on tick 1 and uses no time, so the scale of 0.1 s ends on tick 6 together
// with the marks and the hide behind it. The delay of 0.2 s adds 12 ticks, which puts the show and
// the last mark on tick 18.
TEST_F(ActionsTest, InstantsInsideASequenceRunOnTheTickThatEndsTheActionBeforeThem) {
    Node* node = makeNode();
    std::vector<int> calledOnTick;
    int tickNumber = 0;
    auto mark = [&] { return CallFunc::create([&] { calledOnTick.push_back(tickNumber); }); };
    run(node, Sequence::create({mark(), ScaleTo::create(0.1f, 2), mark(), Hide::create(), mark(),
                                DelayTime::create(0.2f), Show::create(), mark()}));
    while (manager().numberOfRunningActionsInTarget(node) > 0 && tickNumber < 100) {
        // Counted up before the tick, so that callbacks record the tick they run in.
        ++tickNumber;
        tick();
        if (tickNumber == 6) {
            EXPECT_EQ(node->scale(), 2);
            EXPECT_FALSE(node->isVisible());
        }
    }
    EXPECT_EQ(calledOnTick, (std::vector<int>{1, 6, 6, 18}));
    EXPECT_EQ(tickNumber, 18);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ASequenceOfInstantsRunsThemAllInOrderOnItsFirstUpdate) {
    Node* node = makeNode();
    std::vector<int> order;
    // The null entry is skipped, and the actions behind it still run.
    run(node, Sequence::create({CallFunc::create([&] { order.push_back(1); }), nullptr,
                                ScaleTo::create(0, 0.5f), CallFuncN::create([&](Node* n) {
                                    EXPECT_EQ(n, node);
                                    // The scale of zero duration has already been applied when the
                                    // next callback runs, all within one update.
                                    EXPECT_EQ(n->scale(), 0.5f);
                                    order.push_back(2);
                                })}));
    EXPECT_EQ(ticksUntilDone(node), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ActionsTest, ASpawnRunsItsActionsTogetherForAsLongAsTheLongest) {
    Node* node = makeNode();
    node->setPosition(100, 200);
    // The move and the jump both change the position and must add up: after 15 of 30 ticks x is
    // halfway at 250, and the jump of height -50 takes y from 200 to 150. The rotation is the
    // longest and sets the end at tick 60.
    run(node, Spawn::create({MoveTo::create(0.5f, Vec2(400, 200)),
                             JumpBy::create(0.5f, Vec2(0, 0), -50, 1), RotateBy::create(1, 90)}));
    tick(15);
    EXPECT_NEAR(node->position().x, 250, 1e-3);
    EXPECT_NEAR(node->position().y, 150, 1e-3);  // the bottom of the dip
    EXPECT_EQ(ticksUntilDone(node), 45);
    EXPECT_EQ(node->position().x, 400);
    EXPECT_NEAR(node->position().y, 200, 1e-3);
    EXPECT_EQ(node->rotation(), 90);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimesBackToBack) {
    Node* node = makeNode();
    int calls = 0;
    std::vector<float> scaleAtCycleEnds;
    run(node, Repeat::create(Sequence::create({ScaleTo::create(0.1f, 2), ScaleTo::create(0.1f, 1),
                                               CallFunc::create([&] { ++calls; })}),
                             3));
    for (int i = 1; i <= 36; ++i) {
        tick();
        // A cycle is 12 ticks with its peak on the sixth, so the samples fall on ticks 6, 18 and
        // 30. If a cycle lost or gained a tick, the later samples would miss the value 2.
        if (i % 12 == 6) scaleAtCycleEnds.push_back(node->scale());
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 0);
    EXPECT_EQ(scaleAtCycleEnds, (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(node->scale(), 1);
}

// The whole run would last about 658 million seconds, a size at which neighbouring floats lie 64 s
// apart. The half-second cycle must not suffer from that: 3600 ticks are 60 s and give 120 calls.
TEST_F(ActionsTest, AVeryLongRepeatKeepsItsPeriod) {
    Node* node = makeNode();
    int calls = 0;
    run(node, Repeat::create(
                  Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })}),
                  1316134911));
    tick(60 * 60);
    EXPECT_EQ(calls, 120);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 1);
}

// A cycle is 300 + 18 = 318 ticks, so the first callback is due on ticks 300, 618 and so on, the
// second on 318, 636 and so on. Checking exact ticks over 20 cycles shows up even a small drift.
TEST_F(ActionsTest, RepeatForeverStartsEachCycleWhereThePreviousEnded) {
    Node* node = makeNode();
    std::vector<int> shownOnTick, hiddenOnTick;
    int tickNumber = 0;
    run(node,
        RepeatForever::create(Sequence::create(
            {DelayTime::create(5), CallFunc::create([&] { shownOnTick.push_back(tickNumber); }),
             DelayTime::create(0.3f),
             CallFunc::create([&] { hiddenOnTick.push_back(tickNumber); })})));
    for (tickNumber = 1; tickNumber <= 318 * 20; ++tickNumber) tick();
    // An assertion that ends the test, because the loop below indexes both lists up to 19.
    ASSERT_EQ(shownOnTick.size(), 20u);
    ASSERT_EQ(hiddenOnTick.size(), 20u);
    for (int cycle = 0; cycle < 20; ++cycle) {
        EXPECT_EQ(shownOnTick[cycle], 318 * cycle + 300);
        EXPECT_EQ(hiddenOnTick[cycle], 318 * (cycle + 1));
    }
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 1);
}
