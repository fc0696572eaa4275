/*
 * Checks the scheduler by itself, without a director or nodes. A timer is known by a target
 * address and a key, and time passes just when update() is called, so the tests count updates and
 * compare the tick numbers on which calls arrive. With kTick as the step a second is 60 ticks, so
 * a delay of 0.5 s is due on tick 30. Tests built on record() share the fixture's scheduler and
 * call list; table-driven ones make a new scheduler for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/scheduler.h"

using namespace engine;
using core_test::kTick;

namespace {

// A scheduler of its own, stepped by hand; targets are plain addresses.
class SchedulerTest : public ::testing::Test {
protected:
    // The tick (1-based) on which each call came, for one key.
    int ticksUntilFired(int limit = 1000) {
        // Counts from the present moment, not from the start of the test. The call list must be
        // empty on entry, or the first step already returns 1. A result of -1 means that no call
        // came within the limit.
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!calls.empty()) return i;
        }
        return -1;
    }
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Raised before the update, so a callback reads the number of the tick it runs in,
            // starting at 1.
            ++ticks;
            scheduler.update(kTick);
        }
    }
    Scheduler::Callback record(const std::string& name) {
        // The tick number is read when the call arrives, not when the callback is made, so a name
        // and its tick, such as "first@30", show when it ran.
        return [this, name](float) { calls.push_back(name + "@" + std::to_string(ticks)); };
    }

    // The steps (1-based) on which a lone timer is called, over `count` steps of `dt`.
    static std::vector<int> callSteps(float interval, unsigned repeat, float delay, float dt,
                                      int count) {
        Scheduler own;
        std::vector<int> at;
        // Declared outside the loop because the callback reads it by reference to learn the
        // current step.
        int i = 0;
        // The address of the result list doubles as the target, since the scheduler needs an
        // address and no particular type.
        own.schedule(
            &at, "timer", [&](float) { at.push_back(i); }, interval, repeat, delay, false);
        for (i = 1; i <= count; ++i) own.update(dt);
        return at;
    }

    Scheduler scheduler;
    int ticks = 0;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // targets
};

}  // namespace

TEST_F(SchedulerTest, ATimerFiresOnTheFirstTickItsDelayHasElapsed) {
    struct Case {
        float delay;
        int tick;
    };
    // The due tick is the delay times 60, rounded up: 0.51 s is 30.6 ticks and so fires on 31. A
    // zero delay still waits for the next update, hence tick 1.
    for (const Case& k : {Case{0, 1}, Case{kTick, 1}, Case{0.5f, 30}, Case{2.0f, 120},
                          Case{0.3f, 18}, Case{0.51f, 31}}) {
        SCOPED_TRACE(k.delay);
        Scheduler fresh;
        int fired = 0, firedAt = -1;
        fresh.scheduleOnce(
            &a, "once", [&](float) { ++fired; }, k.delay, false);
        // Runs well past the longest delay of 120 ticks, so a one-shot that fired twice would be
        // counted.
        for (int i = 1; i <= 200; ++i) {
            fresh.update(kTick);
            if (fired && firedAt < 0) firedAt = i;
        }
        EXPECT_EQ(firedAt, k.tick);
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(fresh.isScheduled(&a, "once"));
    }
}

TEST_F(SchedulerTest, ASecondRequestForAPendingOneShotChangesNothing) {
    scheduler.scheduleOnce(&a, "burst", record("first"), 0.5f, false);
    step(15);
    // Had this request replaced the first, a call would come six ticks later, on tick 21. The
    // longer delay in the next request would instead have pushed the call beyond tick 75, where
    // the check is made.
    scheduler.scheduleOnce(&a, "burst", record("second"), 0.1f, false);
    scheduler.scheduleOnce(&a, "burst", record("third"), 2.0f, false);
    step(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@30"}));

    // Once it has fired, the key is free again.
    scheduler.scheduleOnce(&a, "burst", record("again"), 0.1f, false);
    // The clock stands at 75 ticks here, and 0.1 s is six more, so the call is due on 81.
    step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@30", "again@81"}));
}

TEST_F(SchedulerTest, AOneShotMayAskForItselfAgainFromItsCallback) {
    int fired = 0;
    std::function<void(float)> again = [&](float) {
        // The key must be free before the callback runs; otherwise this request would count as a
        // repeat of a pending one and be ignored. The calls come on ticks 30, 60 and 90, the last
        // on the final step.
        if (++fired < 3) scheduler.scheduleOnce(&a, "chain", again, 0.5f, false);
    };
    scheduler.scheduleOnce(&a, "chain", again, 0.5f, false);
    step(90);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(scheduler.isScheduled(&a, "chain"));
}

TEST_F(SchedulerTest, RepeatingTimersKeepTheirIntervalAndCount) {
    scheduler.schedule(&a, "tick", record("tick"), 0, Scheduler::kRepeatForever, 0, false);
    // The repeat number counts calls after the first, so 2 gives three calls. Without a delay the
    // first comes after one full interval, on tick 15.
    scheduler.schedule(&b, "three", record("three"), 0.25f, 2, 0, false);
    // With a delay, the delay replaces the first interval: 0.1 s gives tick 6, and the single
    // repeat follows 15 ticks later on 21.
    scheduler.schedule(&c, "late", record("late"), 0.25f, 1, 0.1f, false);
    step(60);
    std::vector<std::string> slow;
    int everyTick = 0;
    for (const std::string& call : calls) {
        // True just when the name begins with the prefix, which separates the every-tick timer
        // from the slow ones.
        if (call.rfind("tick@", 0) == 0) {
            ++everyTick;
        } else {
            slow.push_back(call);
        }
    }
    EXPECT_EQ(everyTick, 60);
    EXPECT_EQ(slow,
              (std::vector<std::string>{"late@6", "three@15", "late@21", "three@30", "three@45"}));
    EXPECT_FALSE(scheduler.isScheduled(&b, "three"));
    EXPECT_TRUE(scheduler.isScheduled(&a, "tick"));
}

// Asked again, a pending timer keeps its callback, its delay and the time of its next call.
TEST_F(SchedulerTest, AskingAgainForAPendingRepeatingTimerChangesOnlyTheCallsAfterItsNext) {
    struct Case {
        float interval, delay;
        int askedOnTick;
        float newInterval;
        std::vector<int> ticks;
    };
    // In the second row the call on tick 30 stays where it was, and the 15-tick interval applies
    // from there: 45, 60 and so on. In the last row the original delay still ends on tick 30, and
    // 0.4 s then adds 24 each time, giving 54 and 78.
    const Case cases[] = {
        {0.5f, 0, 18, 0.5f, {30, 60, 90}},
        {0.5f, 0, 18, 0.25f, {30, 45, 60, 75, 90}},
        {0.25f, 0, 10, 0.5f, {15, 45, 75}},
        {0.2f, 0.5f, 12, 0.4f, {30, 54, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askedOnTick);
        Scheduler fresh;
        std::vector<int> firstCalls;
        int tick = 0;
        fresh.schedule(
            &a, "repeat", [&](float) { firstCalls.push_back(tick); }, c.interval,
            Scheduler::kRepeatForever, c.delay, false);
        bool other = false;
        for (tick = 1; tick <= 90; ++tick) {
            if (tick == c.askedOnTick) {
                // The new callback and the 0.05 s delay must both be ignored. Had the delay
                // counted, a call would come about three ticks after this request.
                fresh.schedule(
                    &a, "repeat", [&](float) { other = true; }, c.newInterval,
                    Scheduler::kRepeatForever, 0.05f, false);
            }
            fresh.update(kTick);
        }
        EXPECT_EQ(firstCalls, c.ticks);
        EXPECT_FALSE(other);
    }
}

TEST_F(SchedulerTest, TimePastADueCallCountsTowardsTheNext) {
    struct Case {
        float interval, dt;
        std::vector<int> steps;
    };
    // Due times stay on a grid set by the interval. For 0.25 s in steps of 0.1 s the second call
    // is due at 0.5 s, on step 5; restarting the interval at the late first call would move it to
    // step 6.
    const Case cases[] = {
        {0.25f, 0.1f, {3, 5, 8, 10}},  // 0.3, 0.5, 0.8 and 1.0 s
        {0.4f, 0.25f, {2, 4, 5, 7, 8, 10}},
        {0.5f, 0.2f, {3, 5, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(callSteps(c.interval, Scheduler::kRepeatForever, 0, c.dt, 10), c.steps);
    }
}

// Summed float steps fall a little short of a delay they reach exactly.
TEST_F(SchedulerTest, ACallComesOnTheStepThatReachesItsTimeAtOtherStepSizes) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay, dt;
        std::vector<int> steps;
    };
    // The due check therefore needs a small tolerance. Where the sum falls short, a strict
    // comparison would call one step late, on step 4 instead of 3 in the first row. A repeat of 0
    // means a single call.
    const Case cases[] = {
        {0, 0, 0.3f, 0.1f, {3}},
        {0, 0, 0.6f, 0.2f, {3}},
        {0.3f, 2, 0, 0.1f, {3, 6, 9}},
        {0.6f, 1, 0.3f, 0.1f, {3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " " << c.delay << " " << c.dt);
        // Twelve steps go beyond the last expected call in every row, so an extra call would show
        // up in the list.
        EXPECT_EQ(callSteps(c.interval, c.repeat, c.delay, c.dt, 12), c.steps);
    }
}

TEST_F(SchedulerTest, DueTimersRunInTheOrderTheyWereScheduled) {
    scheduler.schedule(&c, "x", record("c"), 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&a, "x", record("a"), 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&b, "x", record("b"), 0, Scheduler::kRepeatForever, 0, false);
    // The second timer of the same target runs after b, so order follows the individual timers;
    // they are not grouped by target or sorted by address.
    scheduler.schedule(&a, "y", record("a2"), 0, Scheduler::kRepeatForever, 0, false);
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"c@1", "a@1", "b@1", "a2@1"}));

    // Scheduling a pending key again keeps its place; scheduling anew goes last.
    calls.clear();
    scheduler.schedule(&a, "x", record("a-again"), 0, Scheduler::kRepeatForever, 0, false);
    // Removing a timer gives up its place, so the same target and key go to the end when scheduled
    // anew.
    scheduler.unschedule(&c, "x");
    scheduler.schedule(&c, "x", record("c-anew"), 0, Scheduler::kRepeatForever, 0, false);
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a@2", "b@2", "a2@2", "c-anew@2"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    scheduler.schedule(
        &a, "self",
        [&](float) {
            calls.push_back("self");
            // Removes the timer whose callback is running, so the scheduler must neither drop the
            // callback under it nor skip the next timer in line.
            scheduler.unschedule(&a, "self");
        },
        0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(
        &a, "killer",
        [&](float) {
            calls.push_back("killer");
            // Both timers of b are due later in this same tick and must not run, while the
            // survivor behind them must still get its call.
            scheduler.unscheduleAll(&b);
        },
        0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&b, "victim", record("victim"), 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&b, "victim2", record("victim2"), 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&c, "survivor", record("survivor"), 0, Scheduler::kRepeatForever, 0, false);
    step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "killer", "survivor@1", "killer",
                                               "survivor@2", "killer", "survivor@3"}));
}

TEST_F(SchedulerTest, ATimerScheduledByACallbackWaitsForTheNextTick) {
    scheduler.scheduleOnce(
        &a, "parent",
        [&](float) {
            calls.push_back("parent@" + std::to_string(ticks));
            // This timer is due every tick, yet it is added while the update is under way. Running
            // it at once would record "child@1", and callbacks that schedule others could prolong
            // a tick without end.
            scheduler.schedule(&b, "child", record("child"), 0, Scheduler::kRepeatForever, 0,
                               false);
        },
        0, false);
    step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"parent@1", "child@2"}));
}

TEST_F(SchedulerTest, APausedTargetsTimeDoesNotRun) {
    scheduler.scheduleOnce(&a, "wait", record("a"), 0.5f, false);
    // Scheduled as paused, so none of its delay runs until it is resumed.
    scheduler.scheduleOnce(&b, "wait", record("b"), 0.5f, true);
    step(10);
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    step(60);
    EXPECT_TRUE(calls.empty());
    scheduler.resumeTarget(&a);
    scheduler.resumeTarget(&b);
    // The first target used 10 of its 30 ticks before the pause and needs 20 more from tick 70,
    // hence 90. The second starts its full 30 there and fires on 100.
    EXPECT_EQ(ticksUntilFired(), 20);
    step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@90", "b@100"}));
}

TEST_F(SchedulerTest, UnschedulingEverythingCancelsPendingAndRepeatingCalls) {
    scheduler.scheduleOnce(&a, "once", record("once"), 0.1f, false);
    scheduler.schedule(&b, "repeat", record("repeat"), 0.1f, Scheduler::kRepeatForever, 0, false);
    scheduler.unscheduleEverything();
    // Both timers were due on tick 6, so 30 ticks leave ample time for a call that had not been
    // cancelled.
    step(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(scheduler.isScheduled(&a, "once"));
}
