/*
 * Layers are nodes that start at the window's size and can take touches; the coloured variant also
 * draws one tinted quad. A layer is registered with the touch dispatcher while touch is enabled
 * and it is running: onEnter and onExit follow the running state, and the setters cover changes
 * made in between.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

namespace {

TouchDispatcher& dispatcher() {
    return Director::instance().touchDispatcher();
}

}  // namespace

Layer* Layer::create() {
    return autoreleased(new Layer(), &Layer::init);
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().winSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this check a repeated true would register a running layer a second time.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Before the layer runs only the flag is stored; onEnter registers it later.
    if (!running_) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    // The dispatcher gets the delegate kind at registration, so a registered layer is taken out,
    // changed and put back. Changing the field alone would leave it registered the old way until
    // it next entered.
    const bool registered = touchEnabled_ && running_;
    if (registered) unregisterFromTouchDispatcher();
    touchMode_ = mode;
    if (registered) registerWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    const bool registered = touchEnabled_ && running_;
    if (registered) unregisterFromTouchDispatcher();
    touchPriority_ = priority;
    if (registered) registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::AllAtOnce) {
        dispatcher().addStandardDelegate(this, touchPriority_);
    } else {
        dispatcher().addTargetedDelegate(this, touchPriority_, true);
    }
}

// Tries both delegate types, so it needs no record of the mode used at registration.
void Layer::unregisterFromTouchDispatcher() {
    dispatcher().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher().removeDelegate(static_cast<StandardTouchDelegate*>(this));
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
}

void Layer::onEnter() {
    // Registered before the children, so a child layer (registered later) is asked first.
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterFromTouchDispatcher();
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    const Size size = Director::instance().winSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = autoreleased(new LayerColor(), &LayerColor::init);
    if (!layer) return nullptr;
    // Colour and opacity are kept apart: Color4B{255, 0, 0, 128} becomes red with opacity 128, and
    // draw joins the two again in the tint.
    layer->setColor(Color3B{color.r, color.g, color.b});
    layer->setOpacity(color.a);
    // Comes after creation because Layer::init sets the window's size, which would replace the
    // requested one.
    layer->setContentSize(Size(width, height));
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    TexturedQuad quad;
    quad.size = contentSize_;
    quad.toTarget = nodeToTarget;
    quad.tint = Color4B{color_.r, color_.g, color_.b, opacity_};
    quad.blend = blend_;
    renderer.drawQuad(quad);
}

}  // namespace engine
