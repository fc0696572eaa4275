// Touches and their dispatch: targeted handlers by priority first, then standard ones.
#pragma once

#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 locationInView;  // pixels, y down
    Vec2 previousLocationInView;
    Vec2 startLocationInView;
    Vec2 location() const;  // engine coordinates (design points, y up)
    Vec2 previousLocation() const;
};

using TouchSet = std::vector<Touch*>;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch& touch) = 0;  // true claims the touch
    virtual void touchMoved(Touch& touch) = 0;
    virtual void touchEnded(Touch& touch) = 0;
    virtual void touchCancelled(Touch& touch) = 0;
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& touches) = 0;
    virtual void touchesMoved(const TouchSet& touches) = 0;
    virtual void touchesEnded(const TouchSet& touches) = 0;
    virtual void touchesCancelled(const TouchSet& touches) = 0;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    // Registration (lower priority first; among equals the later-registered first)
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    void removeDelegate(const void* d);
    void removeAllDelegates();
    void setPriority(const void* d, int priority);

    // Dispatch (the director calls this with each queued event)
    void dispatch(TouchPhase phase, const TouchSet& touches);
    void setDispatchEnabled(bool enabled) { enabled_ = enabled; }  // off while a transition runs
    bool isDispatchEnabled() const { return enabled_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
