/*
 * Feeds actions their progress. An interval's step() advances a clock and calls update() with 0 to
 * 1, while an instant's makes one update(1) per start. startWithTarget() must come first, since it
 * sets the target and resets that state.
 */
#include "engine/action.h"

#include <algorithm>

#include "core/elapsed.h"
#include "engine/actions.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    stepped_ = true;
    if (hasElapsed(elapsed_, duration_)) {
        update(1);
    } else {
        update(float(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
    }
}

bool ActionInterval::isDone() const {
    // Without stepped_, a zero-length interval would count as done before its update(1).
    return stepped_ && hasElapsed(elapsed_, duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

}  // namespace engine
