/*
 * Animates a node's position, scale, rotation, opacity and visibility over time. startWithTarget()
 * records the node's state, and update() computes the value for progress t from that record, so a
 * start must come before the first update. The position actions also compare the node with what
 * they last set, which lets them keep moves made from outside; scale, rotation and opacity are
 * simply overwritten. clone() passes on the settings and none of the recorded state, so a copy
 * begins from wherever its own node stands.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

namespace {

// Exactly `to` at t = 1; eased clocks may pass beyond 0..1 on the way.
float lerp(float from, float to, float t) {
    return t == 1 ? to : from + (to - from) * t;
}

// Height above the straight path of `jumps` equal parabolic hops at time t.
float jumpArc(float t, float height, int jumps) {
    if (jumps <= 0) return 0;
    const float hop = t * float(jumps);
    // The whole part of hop counts finished hops and the fraction is the place within the current
    // one. With 2 jumps and a height of 80, t = 0.125 gives phase 0.25 and a height of 60, and t =
    // 0.25 gives phase 0.5, the peak of 80. Because of floor, phase stays within one hop even when
    // an eased t leaves 0..1.
    const float phase = hop - std::floor(hop);
    return height * 4 * phase * (1 - phase);
}

}  // namespace

// ---- Position --------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    base_ = target->position();
    offset_ = Vec2();
    previous_ = base_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // An axis moved from outside goes on from where it is now.
    const Vec2 now = target_->position();
    // With base 100 and offset 30 the node was set to 130; if it now stands at 150, base becomes
    // 120 and an offset of 40 leads to 160. This is how two relative moves on one node add up. The
    // test leaves an untouched axis alone, so its base does not pick up rounding.
    if (now.x != previous_.x) base_.x = now.x - offset_.x;
    if (now.y != previous_.y) base_.y = now.y - offset_.y;
    offset_ = offsetAt(t);
    previous_ = base_ + offset_;
    target_->setPosition(previous_);
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}
JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

Vec2 JumpBy::offsetAt(float t) const {
    // The hops are added to the y offset, so MoveBy's handling of outside moves covers them too.
    return Vec2(delta_.x * t, delta_.y * t + jumpArc(t, height_, jumps_));
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
    shift_ = Vec2();
    previous_ = start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // A shift from outside is carried along, so the path ends that far from its end.
    const Vec2 now = target_->position();
    // shift_ adds up over the whole run: a node pushed 5 and later 3 to the right ends 8 to the
    // right of end_. start_ and end_ stay as they were, so the path keeps its shape.
    if (now.x != previous_.x) shift_.x += now.x - previous_.x;
    if (now.y != previous_.y) shift_.y += now.y - previous_.y;
    previous_ = pathAt(t) + shift_;
    target_->setPosition(previous_);
}

Vec2 MoveTo::pathAt(float t) const {
    return Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}
JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

Vec2 JumpTo::pathAt(float t) const {
    return MoveTo::pathAt(t) + Vec2(0, t == 1 ? 0 : jumpArc(t, height_, jumps_));
}

// ---- Scale -----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read once, so a scale set by others during the run is lost at the next update.
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return autoreleased(new ScaleBy(duration, factor, factor));
}
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}
ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start must run first, as it reads the start scale: 2 with a factor of 1.5 ends at
    // 3. The ends are worked out again on every start, so a repeated ScaleBy compounds, and
    // ScaleTo's update() can be used unchanged.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- Rotation --------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
    // Takes the shorter way round, at most half a turn. From 350 to 10 the difference is -340 and
    // the remainder is 20, so the node turns forward.
    turn_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    if (!target_) return;
    // Without a wrap the end is exact; with one it is the end plus whole turns.
    const bool wraps = turn_ != end_ - start_;
    // From 350 to 10 the rotation finishes at 370, not 10. std::remainder is exact, so turn_
    // equals the plain difference just when no whole turn was taken off.
    const float finish = wraps ? start_ + turn_ : end_;
    target_->setRotation(lerp(start_, finish, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}
RotateBy* RotateBy::clone() const {
    return create(duration_, turn_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    // The turn is not reduced, so 720 degrees makes two full turns.
    if (target_) target_->setRotation(lerp(start_, start_ + turn_, t));
}

// ---- Opacity and visibility ------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = lerp(float(start_), float(end_), t);
    // An eased t can carry the value past either end, and without the clamp 260 would wrap round
    // to 4 in a uint8_t.
    target_->setOpacity(uint8_t(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration, 255));
}
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration, 0));
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}

Blink* Blink::create(float duration, unsigned times) {
    return autoreleased(new Blink(duration, times));
}
Blink* Blink::clone() const {
    return create(duration_, times_);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || times_ == 0) return;
    const float blink = t * float(times_);
    // Each blink is hidden in its first half and shown in its second. With 2 blinks, t = 0.1 gives
    // 0.2, hidden, and t = 0.3 gives 0.6, shown. At t = 1 the fraction is 0, so the node is hidden
    // until stop() restores it.
    target_->setVisible(blink - std::floor(blink) >= 0.5f);
}

void Blink::stop() {
    // This must come before the base stop(), which clears target_. It also restores the node when
    // the action is stopped halfway.
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace engine
