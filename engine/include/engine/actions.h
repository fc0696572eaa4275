// The actions a node can run: timed changes (interval), one-off changes (instant), their
// combinations (sequence, spawn, repeat) and eases. Every create() and clone() returns a new
// autoreleased action; containers retain what they are given.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

// ---- Bases -------------------------------------------------------------------------------

// Runs for duration() seconds: elapsed time starts at 0 and grows by each step's dt; done on
// the step at which the duration has elapsed (within float tolerance), with a last update(1).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;  // time starts again at 0
    void step(float dt) override;
    bool isDone() const override;  // only after a first step
    ActionInterval* clone() const override = 0;
    double elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);

private:
    friend class RepeatForever;  // carries the overshoot of one cycle into the next
    double elapsed_ = 0;
    bool stepped_ = false;
};

// Does its work once, on its first step (or when a sequence reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;  // update(1) once
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

// ---- Position ------------------------------------------------------------------------------
// A target moved meanwhile (by the game or by another position action running beside) keeps
// that shift: "by" actions go on from where the node now is, "to" actions carry the shift to
// their end. An undisturbed axis ends exactly on its end value.

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    virtual Vec2 offsetAt(float t) const { return delta_ * t; }
    Vec2 delta_;

private:
    Vec2 base_, offset_, previous_;
};

class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);  // height < 0 dips
    JumpBy* clone() const override;

protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : MoveBy(duration, delta), height_(height), jumps_(jumps) {}
    Vec2 offsetAt(float t) const override;
    float height_;
    int jumps_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    virtual Vec2 pathAt(float t) const;  // start to end, exactly end at 1
    Vec2 start_, end_;

private:
    Vec2 shift_, previous_;
};

class JumpTo : public MoveTo {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    JumpTo* clone() const override;

protected:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : MoveTo(duration, position), height_(height), jumps_(jumps) {}
    Vec2 pathAt(float t) const override;
    float height_;
    int jumps_;
};

// ---- Scale, rotation (degrees, clockwise), opacity, visibility --------------------------

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;  // ends at start scale times the factors
    ScaleBy* clone() const override;

protected:
    ScaleBy(float duration, float fx, float fy)
        : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}
    float factorX_, factorY_;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);  // the short way round
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float end_, start_ = 0, turn_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), turn_(degrees) {}
    float turn_, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t end_, start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);  // to 255 from the current opacity
    FadeIn* clone() const override;

protected:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);  // to 0 from the current opacity
    FadeOut* clone() const override;

protected:
    using FadeTo::FadeTo;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);  // hidden, then shown, per blink
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;  // restores the visibility it found
    Blink* clone() const override;

protected:
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times) {}
    unsigned times_;
    bool wasVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;

protected:
    using ActionInterval::ActionInterval;
};

// ---- Instants ------------------------------------------------------------------------------

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    void update(float t) override;
    Place* clone() const override;

protected:
    explicit Place(Vec2 position) : position_(position) {}
    Vec2 position_;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);  // may stop or remove its target
    void update(float t) override;
    CallFunc* clone() const override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);  // called with the target
    void update(float t) override;
    CallFuncN* clone() const override;

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();  // removes the target from its parent, with cleanup
    void update(float t) override;
    RemoveSelf* clone() const override;
};

// ---- Combinations --------------------------------------------------------------------------

// One after the other; instants take no time, so those between two intervals run on the
// step that ends the first.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);  // nulls skipped
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // each action's end, in seconds from the start
    size_t current_ = 0;        // the first action not yet finished
    bool currentStarted_ = false;
};

// All at once; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);  // nulls skipped
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned cycle_ = 0;  // cycles finished so far
};

// Never done; each cycle starts where the previous one ended.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    ActionInterval* inner() const { return inner_.get(); }

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}
    RefPtr<ActionInterval> inner_;
};

// ---- Easing curves (Robert Penner's; 0 -> 0 and 1 -> 1) --------------------------------------

namespace easing {
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float rateIn(float t, float rate);   // t^rate
float rateOut(float t, float rate);  // t^(1/rate)
float rateInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
}  // namespace easing

// Runs an interval action on an eased clock.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;  // inner->update(ease(t)); exact at 0 and 1
    void stop() override;
    ActionInterval* inner() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

template <float (*Curve)(float)>
class Ease : public ActionEase {
public:
    static Ease* create(ActionInterval* action) { return autoreleased(new Ease(action)); }
    Ease* clone() const override {
        return autoreleased(new Ease(inner_ ? inner_->clone() : nullptr));
    }

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return Curve(t); }
};

template <float (*Curve)(float, float)>
class RateEase : public ActionEase {
public:
    static RateEase* create(ActionInterval* action, float rate) {
        return autoreleased(new RateEase(action, rate));
    }
    RateEase* clone() const override {
        return autoreleased(new RateEase(inner_ ? inner_->clone() : nullptr, rate_));
    }

protected:
    RateEase(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}
    float ease(float t) const override { return Curve(t, rate_); }
    float rate_;
};

using EaseBackIn = Ease<easing::backIn>;
using EaseBackOut = Ease<easing::backOut>;
using EaseBackInOut = Ease<easing::backInOut>;
using EaseBounceIn = Ease<easing::bounceIn>;
using EaseBounceOut = Ease<easing::bounceOut>;
using EaseBounceInOut = Ease<easing::bounceInOut>;
using EaseSineIn = Ease<easing::sineIn>;
using EaseSineOut = Ease<easing::sineOut>;
using EaseSineInOut = Ease<easing::sineInOut>;
using EaseIn = RateEase<easing::rateIn>;  // create(action, rate)
using EaseOut = RateEase<easing::rateOut>;
using EaseInOut = RateEase<easing::rateInOut>;

}  // namespace engine
