/*
 * Covers what may happen to actions and their targets while the manager is at work: callbacks that
 * stop or start actions, targets that are paused, moved, given a new parent or let go. Most tests
 * arrange an event at a known tick and then keep ticking, so that anything wrongly left running
 * would show in a position, a flag or the running count. The lifetime tests also drain the
 * autorelease pool by hand, because a reference still in the pool would hide who really keeps a
 * node alive.
 */
#include "actions_fixture.h"

using namespace engine;

// The delay ends on tick 6. The move was added first and so takes its sixth step before the
// callback stops everything, which leaves x at 6. The 20 further ticks are more than the 6 the
// scale would need, so a surviving sequence would be noticed.
TEST_F(ActionsTest, ACallbackThatStopsAllActionsOfItsTargetEndsTheRestOfTheSequence) {
    Node* node = makeNode();
    bool after = false;
    run(node, MoveBy::create(1, Vec2(60, 0)));
    run(node,
        Sequence::create({DelayTime::create(0.1f),
                          CallFunc::create([&] { manager().removeAllActionsFromTarget(node); }),
                          CallFunc::create([&] { after = true; }), ScaleTo::create(0.1f, 2)}));
    tick(6);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 0);
    tick(20);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->scale(), 1);
    EXPECT_FLOAT_EQ(node->position().x, 6);
}

TEST_F(ActionsTest, ACallbackMayStopItsTargetsActionsAndStartNewOnes) {
    Node* node = makeNode();
    run(node,
        RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                                    manager().removeAllActionsFromTarget(node);
                                                    run(node, ScaleTo::create(0.5f, 2));
                                                })})));
    tick(30);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 1);
    // The new scale was added in tick 30 and takes its first step in tick 31, so nothing has
    // changed yet and it needs 30 more ticks.
    EXPECT_EQ(node->scale(), 1);
    EXPECT_EQ(ticksUntilDone(node), 30);
    EXPECT_EQ(node->scale(), 2);
}

TEST_F(ActionsTest, AnActionMayRemoveItsTargetFromTheTreeInTheMiddleOfAStep) {
    RefPtr<Node> parent(Node::create());
    // Both ways of leaving the tree, the ready-made action and a callback, must behave alike.
    for (bool byRemoveSelf : {true, false}) {
        SCOPED_TRACE(byRemoveSelf);
        Node* child = Node::create();
        parent->addChild(child);
        bool after = false;
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional a single type.
        FiniteTimeAction* remove = byRemoveSelf
                                       ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                       : CallFuncN::create([](Node* n) { n->removeFromParent(); });
        run(child, RepeatForever::create(RotateBy::create(1, 360)));
        run(child, Sequence::create(
                       {DelayTime::create(0.1f), remove, CallFunc::create([&] { after = true; })}));
        AutoreleasePool::instance().drain();  // the tree now holds the only other reference
        tick(6);
        EXPECT_TRUE(parent->children().empty());
        EXPECT_FALSE(after);
        // Lets go of what the removal left in the pool. The ticks after it would step any action
        // the manager still kept for the child.
        AutoreleasePool::instance().drain();
        tick(6);
    }
}

TEST_F(ActionsTest, StoppingTheActionThatIsBeingSteppedIsSafe) {
    Node* node = makeNode();
    int calls = 0;
    // Captured by reference and filled in when run() returns. That is early enough, as the
    // callback first runs in the tick below.
    Action* self = nullptr;
    self = run(node, Sequence::create({CallFunc::create([&] {
                                           ++calls;
                                           manager().removeAction(self);
                                       }),
                                       CallFunc::create([&] { ++calls; })}));
    tick(2);
    // The second callback would have run in the same update, so a count of 1 shows that the
    // sequence stopped at once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), 0);
}

// The move covers one unit per tick. It stands at 10 through the 20 paused ticks, still counts as
// running, and needs the remaining 50 ticks after the resume.
TEST_F(ActionsTest, APausedTargetWaitsAndGoesOnWhereItStoppedWhenResumed) {
    Node* paused = makeNode();
    Node* other = makeNode();
    run(paused, MoveBy::create(1, Vec2(60, 0)));
    run(other, MoveBy::create(1, Vec2(60, 0)));
    tick(10);
    manager().pauseTarget(paused);
    tick(20);
    EXPECT_FLOAT_EQ(paused->position().x, 10);
    EXPECT_FLOAT_EQ(other->position().x, 30);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(paused), 1);
    manager().resumeTarget(paused);
    EXPECT_EQ(ticksUntilDone(paused), 50);
    EXPECT_EQ(paused->position().x, 60);
}

TEST_F(ActionsTest, ActionsAddedPausedWaitForTheTargetToBeResumed) {
    Node* node = makeNode();
    manager().addAction(ScaleTo::create(0.1f, 2), node, true);
    tick(10);
    EXPECT_EQ(node->scale(), 1);
    manager().resumeTarget(node);
    EXPECT_EQ(ticksUntilDone(node), 6);
    EXPECT_EQ(node->scale(), 2);
}

// A pause belongs to a target's actions: once they have all gone, the next one's flag decides,
// whether they went inside an update or outside one.
TEST_F(ActionsTest, ATargetWhoseActionsHaveAllGoneTakesThePauseFlagOfItsNextAction) {
    // The ways in which the node comes to be without actions before the next one is added. Each is
    // tried with both values of the flag, which gives eight rounds.
    enum class Emptied { NeverHadActions, OutsideAnUpdate, InACallback, InACallbackThenRun };
    for (Emptied how : {Emptied::NeverHadActions, Emptied::OutsideAnUpdate, Emptied::InACallback,
                        Emptied::InACallbackThenRun}) {
        for (bool addPaused : {false, true}) {
            SCOPED_TRACE(::testing::Message() << int(how) << " " << addPaused);
            Node* node = makeNode();
            Node* other = makeNode();
            if (how != Emptied::NeverHadActions) {
                run(node, RepeatForever::create(RotateBy::create(1, 360)));
                tick();
            }
            // In the first case the node has no actions at all, and this pause must not affect the
            // one added later.
            manager().pauseTarget(node);
            auto next = [&] {
                manager().addAction(MoveBy::create(0.1f, Vec2(10, 0)), node, addPaused);
            };
            auto stop = [&] { manager().removeAllActionsFromTarget(node); };
            switch (how) {
                case Emptied::NeverHadActions:
                    next();
                    break;
                case Emptied::OutsideAnUpdate:
                    stop();
                    next();
                    break;
                case Emptied::InACallback:
                    // The callback runs on another node because the paused one is not stepped.
                    run(other, CallFunc::create(stop));
                    tick();
                    next();
                    break;
                case Emptied::InACallbackThenRun:
                    // Here the new action arrives in the same update that removed the old ones,
                    // before the manager has finished its pass.
                    run(other, CallFunc::create([&] {
                            stop();
                            next();
                        }));
                    tick();
                    break;
            }
            // The move needs 6 ticks, so 10 are enough for it to end unless it is paused.
            tick(10);
            EXPECT_EQ(node->position().x, addPaused ? 0 : 10);
            EXPECT_EQ(manager().numberOfRunningActionsInTarget(node), addPaused ? 1 : 0);
        }
    }
}

// Both moves add their share step by step instead of setting a position worked out from the start.
// At tick 30 the nodes are at (30, 30); with y set to 100, the remaining 30 give 130, even for the
// MoveTo whose target is 60.
TEST_F(ActionsTest, MovesCarryOnFromWhereTheGameMovedTheNode) {
    Node* byNode = makeNode();
    Node* toNode = makeNode();
    run(byNode, MoveBy::create(1, Vec2(60, 60)));
    run(toNode, MoveTo::create(1, Vec2(60, 60)));
    tick(30);
    byNode->setPosition(byNode->position().x, 100);
    toNode->setPosition(toNode->position().x, 100);
    tick(30);
    EXPECT_EQ(byNode->position().x, 60);
    EXPECT_FLOAT_EQ(byNode->position().y, 130);
    EXPECT_EQ(toNode->position().x, 60);
    EXPECT_FLOAT_EQ(toNode->position().y, 130);
}

TEST_F(ActionsTest, ActionsGoOnWhileTheirTargetChangesParent) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    Node* child = Node::create();
    first->addChild(child);
    run(child, MoveTo::create(0.5f, Vec2(30, 0)));
    tick(15);
    RefPtr<Node> keep(child);
    // Passing false leaves the actions running, and keep holds the child while it has no parent.
    child->removeFromParent(false);
    second->addChild(child);
    EXPECT_EQ(ticksUntilDone(child), 15);
    EXPECT_EQ(child->position(), Vec2(30, 0));
    EXPECT_EQ(child->parent(), second.get());
}

TEST_F(ActionsTest, ATargetIsKeptAliveWhileItHasActionsAndToTheEndOfTheTickAfter) {
    RefPtr<Node> node(Node::create());
    // Empties the pool first, so that the count of 1 is the test's own reference and the manager's
    // shows up as the second.
    AutoreleasePool::instance().drain();
    ASSERT_EQ(node->referenceCount(), 1);
    run(node.get(), DelayTime::create(0.1f));
    EXPECT_EQ(node->referenceCount(), 2);
    ticksUntilDone(node.get());
    // The action is done, but the manager's reference is only dropped when the pool is drained.
    EXPECT_EQ(node->referenceCount(), 2);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(node->referenceCount(), 1);
}

// Stopping the actions gives up the manager's reference, the last one, while cleanup() is still
// running on the child. The child must outlive that call, which is why its count can be read
// afterwards. After the final drain the pointer must not be used.
TEST_F(ActionsTest, StoppingTheLastActionsOfANodeOnlyTheManagerHoldsIsSafe) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    run(child, RepeatForever::create(RotateBy::create(1, 360)));
    child->removeFromParent(false);
    AutoreleasePool::instance().drain();  // only the manager holds it now
    child->cleanup();
    EXPECT_EQ(child->referenceCount(), 1);  // the pool's, until the end of the tick
    AutoreleasePool::instance().drain();
}
