/*
 * Bends the progress of a wrapped interval along a curve. ActionEase takes over its inner action's
 * length, and its own clock drives update(), which passes the eased value to inner_->update(); the
 * inner action's step() is not used. The curves expect t from 0 to 1.
 */
#include <cmath>
#include <numbers>

#include "engine/actions.h"

namespace engine {

namespace easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
}  // namespace

float backIn(float t) {
    // Dips below 0 first: t = 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float backInOut(float t) {
    constexpr float s = kBackInOutOvershoot;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float bounceOut(float t) {
    // Four parabolas that meet at 1, with low points at 0, 0.75, 0.9375 and 0.984375. For t = 0.5
    // the second applies: 0.015625 + 0.75 = 0.765625.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(t * 2);
    return 0.5f * bounceOut(t * 2 - 1) + 0.5f;
}

float rateIn(float t, float rate) {
    return std::pow(t, rate);
}
float rateOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}

float rateInOut(float t, float rate) {
    t *= 2;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

float sineIn(float t) {
    return 1 - std::cos(t * kHalfPi);
}
float sineOut(float t) {
    return std::sin(t * kHalfPi);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

}  // namespace easing

ActionEase::ActionEase(ActionInterval* action)
    : ActionInterval(action ? action->duration() : 0), inner_(action) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (!target_ || !inner_) return;
    // Pinning both ends hides the curves' rounding there, so the inner action gets an exact 1,
    // which lerp() and a wrapped sequence test for.
    inner_->update(t <= 0 ? 0 : t >= 1 ? 1 : ease(t));
}

void ActionEase::stop() {
    if (inner_ && inner_->target()) inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
