/*
 * Pins down what the single kinds of action do to a node: where they start from, what they show
 * halfway and the exact value they leave. Nodes are given a state, actions are run on them, and
 * the fixture's ticks carry them to a chosen moment. The last tests turn to the handling of
 * actions as objects: cloning, lookup by tag and running one again.
 */
#include "actions_fixture.h"

using namespace engine;

// By actions work on the state set above them: (10, 20) + (5, -5) = (15, 15), scale 2 * 1.5 = 3
// and 2 * 0.5 = 1, rotation 30 - 40 = -10. The second sequence then starts from those results and
// must land on its own values.
TEST_F(ActionsTest, ToActionsEndOnTheirValuesAndByActionsAddToTheStart) {
    Node* node = makeNode();
    node->setPosition(10, 20);
    node->setScale(2);
    node->setRotation(30);
    node->setOpacity(200);
    run(node,
        Sequence::create({MoveBy::create(0.2f, Vec2(5, -5)), ScaleBy::create(0.2f, 1.5f, 0.5f),
                          RotateBy::create(0.2f, -40), FadeTo::create(0.2f, 50)}));
    ticksUntilDone(node);
    EXPECT_EQ(node->position(), Vec2(15, 15));
    EXPECT_EQ(node->scaleX(), 3);
    EXPECT_EQ(node->scaleY(), 1);
    EXPECT_EQ(node->rotation(), -10);
    EXPECT_EQ(node->opacity(), 50);

    run(node,
        Sequence::create({ScaleTo::create(0.1f, -1, 1), RotateTo::create(0.1f, 0),
                          JumpTo::create(0.3f, Vec2(100, 100), 40, 2), FadeOut::create(0.1f)}));
    ticksUntilDone(node);
    EXPECT_EQ(node->scaleX(), -1);
    EXPECT_EQ(node->scaleY(), 1);
    EXPECT_EQ(node->rotation(), 0);
    EXPECT_EQ(node->position(), Vec2(100, 100));
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionsTest, FadesGoFromTheCurrentOpacity) {
    Node* node = makeNode();
    node->setOpacity(0);
    run(node, FadeIn::create(0.5f));
    tick(15);
    // Halfway is 127.5, expected as 128 both on the way up and on the way down.
    EXPECT_EQ(node->opacity(), 128);
    tick(15);
    EXPECT_EQ(node->opacity(), 255);
    run(node, FadeOut::create(0.3f));
    tick(9);
    EXPECT_EQ(node->opacity(), 128);
}

// From 350 to 10 the short way is 20 degrees forward. The rotation is not wrapped, so it passes
// 360 and stays at 370.
TEST_F(ActionsTest, RotateToTurnsTheShortWayRound) {
    Node* node = makeNode();
    node->setRotation(350);
    run(node, RotateTo::create(0.2f, 10));
    tick(6);
    EXPECT_NEAR(node->rotation(), 360, 1e-3);
    tick(6);
    EXPECT_NEAR(node->rotation(), 370, 1e-3);
}

TEST_F(ActionsTest, JumpsHopAboveThePathAndLandOnIt) {
    Node* node = makeNode();
    // Three hops in 60 ticks take 20 ticks each, so a hop peaks at its tick 10 and lands at its
    // tick 20.
    run(node, JumpBy::create(1, Vec2(0, 0), 10, 3));
    tick(10);  // the top of the first hop
    EXPECT_NEAR(node->position().y, 10, 1e-3);
    tick(10);
    EXPECT_NEAR(node->position().y, 0, 1e-3);
    tick(40);
    EXPECT_EQ(node->position(), Vec2(0, 0));
}

TEST_F(ActionsTest, BlinkTogglesVisibilityAndRestoresItAtTheEnd) {
    Node* node = makeNode();
    run(node, Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // Two blinks make four phases of 15 ticks. Sampling at ticks 14, 29, 44 and 59 stays one
        // tick clear of each change, so rounding at the boundary cannot alter the result.
        tick(14);
        seen.push_back(node->isVisible());
        tick(1);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 0);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, AClonedSequenceRunsOnItsOwn) {
    Node* first = makeNode();
    Node* second = makeNode();
    int calls = 0;
    auto* original =
        Sequence::create({MoveBy::create(0.5f, Vec2(30, 0)), CallFunc::create([&] { ++calls; })});
    EXPECT_FLOAT_EQ(original->duration(), 0.5f);
    run(first, original);
    tick(15);
    // The clone is taken when the original is half done, yet it starts from zero: 15 ticks later
    // the original is at 30 and the clone at 15. Both callbacks add to the same counter.
    run(second, original->clone());
    tick(15);
    EXPECT_EQ(first->position().x, 30);
    EXPECT_FLOAT_EQ(second->position().x, 15);
    EXPECT_EQ(ticksUntilDone(second), 15);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, ActionsAreFoundAndStoppedByTag) {
    Node* node = makeNode();
    Action* pulse = run(node, RepeatForever::create(ScaleBy::create(0.5f, 1.1f)));
    // The tag is set after the action was added, and the lookup must still find it.
    pulse->setTag(7);
    run(node, MoveBy::create(1, Vec2(10, 0)));
    EXPECT_EQ(manager().getActionByTag(7, node), pulse);
    EXPECT_EQ(manager().getActionByTag(8, node), nullptr);
    manager().removeActionByTag(7, node);
    EXPECT_EQ(manager().getActionByTag(7, node), nullptr);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 1);
}

TEST_F(ActionsTest, AnActionRunsOnOneTargetAtATimeAndMayRunAgainWhenDone) {
    Node* first = makeNode();
    Node* second = makeNode();
    Action* move = run(first, MoveBy::create(0.1f, Vec2(10, 0)));
    // The action is still running on the first node, so this second run is refused and leaves that
    // node without actions.
    run(second, move);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(second), 0);
    EXPECT_EQ(ticksUntilDone(first), 6);
    run(second, move);
    EXPECT_EQ(ticksUntilDone(second), 6);
    EXPECT_EQ(second->position().x, 10);
    EXPECT_EQ(first->position().x, 10);
}
