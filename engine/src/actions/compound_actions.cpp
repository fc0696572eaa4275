/*
 * Builds actions out of other actions: one after another, all at once, a set number of times, or
 * without end. Sequence, Spawn and Repeat compute their length from their children; their update()
 * turns t back into seconds and passes a child its own 0 to 1 progress through update(), not
 * step(). RepeatForever has no such length and steps its child's own clock instead. The parent
 * starts and stops its children, and because a child's update may stop the parent, target_ is
 * checked again before the work goes on.
 */
#include <algorithm>

#include "core/elapsed.h"
#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

namespace {

std::vector<RefPtr<FiniteTimeAction>> keepAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        // Nulls are dropped here, so the loops over actions_ need no null check.
        if (action) kept.emplace_back(action);
    }
    return kept;
}

std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions)
        copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
    return copies;
}

float clamp01(double t) {
    return float(std::clamp(t, 0.0, 1.0));
}

}  // namespace

// ---- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}
Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0), actions_(keepAll(actions)) {
    // ends_ holds the second at which each child ends, counted from the start: lengths 1, 0 and 2
    // give 1, 1 and 3.
    double total = 0;
    for (const auto& action : actions_) {
        total += action->duration();
        ends_.push_back(total);
    }
    duration_ = float(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const double now = t * double(duration_);
    // One long step may finish several children. With lengths 1, 0 and 2, a first update at t =
    // 0.5 is second 1.5: the first two get update(1) and the third gets (1.5 - 1) / 2 = 0.25.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        // A child is started only when its turn comes, so it records the node as its predecessor
        // left it.
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double begin = current_ == 0 ? 0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // At t = 1 the rest is finished whatever the clock says, as duration_ is rounded to float
        // and now may fall short of the last end. Past this test and the tolerance below, end is
        // greater than begin, so the division is never by zero.
        if (t < 1 && !hasElapsed(now, end)) {
            // One that has only just begun waits for the next step, as a new action would, so
            // the step that ends its predecessor shows that one's end value.
            if (now - begin > kTimeTolerance)
                action->update(clamp01((now - begin) / (end - begin)));
            return;
        }
        action->update(1);
        // stop() has then already stopped the child, so going on would stop it a second time.
        if (!target_) return;  // the action stopped this sequence
        action->stop();
        currentStarted_ = false;
        ++current_;
    }
}

void Sequence::stop() {
    // Earlier children were stopped in update() and later ones never started, so the current one
    // is all there is to stop.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// ---- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}
Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

// finished_ begins as all true, so a stop() before the first start reaches no child. The longest
// child sets the length.
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0), actions_(keepAll(actions)), finished_(actions_.size(), true) {
    for (const auto& action : actions_) duration_ = std::max(duration_, action->duration());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::update(float t) {
    const double now = t * double(duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        const double length = action->duration();
        // Children end at their own times. With lengths 1 and 3, t = 0.5 is second 1.5: the first
        // gets update(1) and is stopped, the second gets 0.5.
        const bool ends = t >= 1 || hasElapsed(now, length);
        action->update(ends ? 1 : clamp01(now / length));
        if (!target_) return;  // the action stopped this spawn
        if (ends) {
            action->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Marking children finished keeps a second stop() from reaching them again.
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// ---- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return autoreleased(new Repeat(action, times));
}
Repeat* Repeat::clone() const {
    return create(inner_ ? static_cast<FiniteTimeAction*>(inner_->clone()) : nullptr, times_);
}

// A null action forces times_ to 0, and the tests on times_ in the start, update and stop are what
// keep a null inner_ from being used.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action ? float(double(action->duration()) * times) : 0),
      inner_(action),
      times_(action ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycle_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    const double length = inner_->duration();
    const double now = double(t) * times_ * length;  // seconds since the start
    // Three cycles of 2 seconds at t = 0.75 make now 4.5: the cycles ending at 2 and 4 are
    // completed in this loop, and the third gets 0.5 / 2 = 0.25 after it.
    while (target_ && cycle_ < times_) {
        const double cycleEnd = (double(cycle_) + 1) * length;
        if (t < 1 && !hasElapsed(now, cycleEnd)) break;
        inner_->update(1);
        if (!target_) return;  // the action stopped this repeat
        inner_->stop();
        // A fresh start lets a relative action such as MoveBy go on from where the last cycle
        // ended. After the final cycle there is no restart, so the node keeps its end state.
        if (++cycle_ < times_) inner_->startWithTarget(target_);
    }
    if (!target_ || cycle_ >= times_) return;
    // As in a sequence, a cycle that has only just begun waits for the next step.
    const double intoCycle = now - double(cycle_) * length;
    if (intoCycle > kTimeTolerance) inner_->update(clamp01(intoCycle / length));
}

void Repeat::stop() {
    if (cycle_ < times_ && inner_->target()) inner_->stop();
    ActionInterval::stop();
}

// ---- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return autoreleased(new RepeatForever(action));
}
RepeatForever* RepeatForever::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_ || !inner_) return;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // The time past the end of this cycle belongs to the next one.
    const double overshoot = inner_->elapsed() - inner_->duration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // This must follow startWithTarget(), which sets elapsed_ to 0. A step ends at most one cycle:
    // with a length of 1 and a dt of 2.5, 1.5 is carried over and the next steps work it off. A
    // cycle that ended early within the tolerance carries a small negative value, so the rounding
    // does not add up.
    inner_->elapsed_ = overshoot;
}

void RepeatForever::stop() {
    if (inner_ && inner_->target()) inner_->stop();
    Action::stop();
}

}  // namespace engine
