/*
 * Keeps a tree of nodes and carries entering, leaving, transforms and drawing down through it. A
 * parent holds one reference to each child while the child points back without owning, so every
 * removal path clears parent_ before giving that reference up. Entering sets running_ through the
 * subtree and resumes timers and actions, which live in the director's scheduler and action
 * manager under the node's address; leaving pauses them and cleanup() drops them. Children are
 * appended unsorted and put in z order only when something needs the order.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

namespace {

// Arrival stamps order children of equal z; shared so a re-added child is newest too.
unsigned nextArrival = 0;

// The children as they are now, kept alive while callbacks may change the tree.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Scheduler& scheduler() {
    return Director::instance().scheduler();
}
ActionManager& actions() {
    return Director::instance().actionManager();
}

}  // namespace

Node* Node::create() {
    return autoreleased(new Node(), &Node::init);
}

Node::Node() = default;

// A child may outlive its parent through another reference, so its back pointer is cleared before
// the release. Timers go too, because their callbacks can hold this as a raw pointer.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    scheduler().unscheduleAll(this);
}

bool Node::init() {
    return true;
}

// Tree

void Node::addChild(Node* child) {
    addChild(child, 0, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        log(kEngineTag, "addChild: a %s already has a parent", child->className());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // A running parent has already passed its own onEnter, so a late child gets both calls here,
    // in the usual order.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child is off the list and detached before any callback runs, so a second removal from
    // inside onExit finds nothing and the tree's reference is given up once.
    children_.erase(it);
    child->parent_ = nullptr;
    if (child->running_) child->onExit();
    // Without cleanup the actions and timers stay, paused by onExit if it ran, and resume when the
    // node enters again.
    if (cleanup) child->cleanup();
    // The tree's reference goes to the pool: a removed node lives to the end of the tick.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> leaving;
    // The list is emptied first, so a callback that adds or removes children cannot disturb this
    // loop.
    leaving.swap(children_);
    for (Node* child : leaving) {
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->autorelease();
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A new stamp puts the child last among equals: with A and B stamped 4 and 5 at z 0,
    // reordering A to 0 when the next stamp is 6 draws it after B.
    child->arrival_ = nextArrival++;
    childrenDirty_ = true;
}

// Sorting first makes duplicate tags predictable: the match lowest in drawing order wins.
Node* Node::getChildByTag(int tag) const {
    sortChildrenIfNeeded();
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// Hands out the live list, so adding or removing a child while walking it invalidates the walk.
const std::vector<Node*>& Node::children() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // std::sort does not keep equal elements in order, so the arrival stamp settles ties.
    std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        return l->zOrder_ != r->zOrder_ ? l->zOrder_ < r->zOrder_ : l->arrival_ < r->arrival_;
    });
    childrenDirty_ = false;
}

// Geometry

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
}
// The anchor is a fraction of the content size: (0.5, 0.5) of 100 by 40 gives (50, 20).
Vec2 Node::anchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(Size s) {
    contentSize_ = s;
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

// Transforms and spaces

AffineTransform Node::nodeToParentTransform() const {
    double cosine = 1, sine = 0;
    if (rotation_ != 0) {
        const double radians = double(rotation_) * std::numbers::pi / 180.0;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    // Scale, then rotate clockwise (y up), both about the anchor.
    AffineTransform t;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) turns
    // to (0, -1), which is clockwise with y up.
    t.a = float(cosine * scaleX_);
    t.b = float(-sine * scaleX_);
    t.c = float(sine * scaleY_);
    t.d = float(cosine * scaleY_);
    const Vec2 anchor = anchorPointInPoints();
    // When the anchor is ignored, position_ places the corner of the unscaled, unrotated content
    // instead, though scale and rotation still pivot on the anchor.
    const Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // The shift puts the anchor at origin. For a 100 by 40 node with a centred anchor, scale 2 and
    // position (200, 100), tx = 200 - 100 = 100 and ty = 100 - 40 = 60.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverse();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Rect Node::boundingBox() const {
    // A zero scale on either axis gives an empty box at position_, whatever the other axis holds.
    if (scaleX_ == 0 || scaleY_ == 0) return Rect(position_.x, position_.y, 0, 0);
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.location());
}

// Life in the running scene

void Node::onEnter() {
    // Set before the children enter: a child added by one of their callbacks is then entered by
    // addChild, as it is not in the snapshot.
    running_ = true;
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a node added by their callbacks is not entered.
    running_ = false;
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSchedules();
    for (const RefPtr<Node>& child : snapshot(children_)) {
        if (child->parent_ == this) child->cleanup();
    }
}

// Actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node outside the running scene starts paused; onEnter resumes it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    if (action) actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, const_cast<Node*>(this));
}
int Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// Timers

void Node::scheduleUpdate() {
    // The timer lives under the key "update", so unschedule("update") stops it as well.
    scheduler().schedule(
        this, "update", [this](float dt) { update(dt); }, 0, Scheduler::kRepeatForever, 0,
        !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unschedule(this, "update");
}

void Node::schedule(const std::string& key, TimerCallback fn, float interval) {
    scheduler().schedule(this, key, std::move(fn), interval, Scheduler::kRepeatForever, 0,
                         !running_);
}

void Node::schedule(const std::string& key, TimerCallback fn, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, TimerCallback fn, float delay) {
    scheduler().scheduleOnce(this, key, std::move(fn), delay, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}
void Node::unscheduleAllSchedules() {
    scheduler().unscheduleAll(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!visible_) return;
    const AffineTransform toTarget = nodeToParentTransform().then(parentToTarget);
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children below zero go behind the node: with z of -1, 0 and 2, the order is -1, the node, 0,
    // 2.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toTarget);
    }
    draw(renderer, toTarget);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toTarget);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace engine
