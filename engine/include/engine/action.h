// Timed changes of a node, stepped by the action manager once per tick.
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    virtual void stop();               // detaches from the target
    virtual void step(float dt) = 0;   // advances by dt seconds
    virtual void update(float t) = 0;  // t in 0..1
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;  // a fresh copy, for reuse in repeats and sequences
    virtual Action* reverse() const { return nullptr; }

    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

}  // namespace engine
