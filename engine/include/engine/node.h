// The scene-graph node: geometry, tree, life in the running scene, actions and timers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;
struct Touch;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();  // false only on a real failure

    // Tree (children are retained while in the tree)
    virtual void addChild(Node* child);  // z 0, tag kept
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void removeFromParent(bool cleanup = true);          // cleanup stops actions and timers
    void removeChild(Node* child, bool cleanup = true);  // safe during callbacks and action steps
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);  // the child becomes the newest of its z group
    Node* getChildByTag(int tag) const;          // first child in draw order, or nullptr
    const std::vector<Node*>& children() const;  // in draw order: (z, arrival)
    Node* parent() const { return parent_; }

    // Geometry (points, y up; rotation in degrees, clockwise)
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a);  // normalised (0..1) in the content
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const;
    void ignoreAnchorPointForPosition(bool ignore);  // position is the content origin
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return contentSize_; }
    void setScale(float s);  // both axes
    void setScaleX(float s);
    void setScaleY(float s);
    float scale() const { return scaleX_; }  // the X scale, as when both are equal
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float rotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);  // reorders within the parent

    // Transforms and spaces (world = engine coordinates of the running scene)
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Rect boundingBox() const;  // parent-space box; empty at scale 0
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;  // view -> engine -> this node

    // Life in the running scene
    virtual void onEnter();  // entered a running scene
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();  // stops actions and timers, recursively
    bool isRunning() const { return running_; }

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;  // finished actions no longer count
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Timers (a key names the callback, as a method name would)
    using TimerCallback = std::function<void(float dt)>;
    void scheduleUpdate();  // update(dt) every tick
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(const std::string& key, TimerCallback fn, float interval = 0);  // 0: every tick
    void schedule(const std::string& key, TimerCallback fn, float interval, unsigned repeat,
                  float delay);  // repeat: extra calls after the first
    void scheduleOnce(const std::string& key, TimerCallback fn, float delay);  // first delay stands
    void unschedule(const std::string& key);
    void unscheduleAllSchedules();
    bool isScheduled(const std::string& key) const;

    // Drawing
    virtual void visit(Renderer& renderer, const AffineTransform& parentToTarget);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToTarget);  // own content only

    // Debugging and lookups
    virtual const char* className() const { return "Node"; }

protected:
    Node();
    ~Node() override;
    void sortChildrenIfNeeded() const;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    bool ignoreAnchor_ = false;
    bool running_ = false;
};

}  // namespace engine
