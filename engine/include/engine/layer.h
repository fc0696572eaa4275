// A full-screen node that takes touches and the back key.
#pragma once

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    static Layer* create();
    bool init() override;  // content size 1024 x 768, anchor ignored for position

    // Touches (registered while running and enabled; changes during dispatch apply after it)
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    virtual void
    registerWithTouchDispatcher();  // standard handler by default, or targeted one-by-one

    // All-at-once handlers
    void touchesBegan(const TouchSet& touches) override { (void)touches; }
    void touchesMoved(const TouchSet& touches) override { (void)touches; }
    void touchesEnded(const TouchSet& touches) override { (void)touches; }
    void touchesCancelled(const TouchSet& touches) override { (void)touches; }

    // One-by-one handlers
    bool touchBegan(Touch& touch) override {
        (void)touch;
        return false;
    }
    void touchMoved(Touch& touch) override { (void)touch; }
    void touchEnded(Touch& touch) override { (void)touch; }
    void touchCancelled(Touch& touch) override { (void)touch; }

    // Back key (sent to every enabled layer of the running scene)
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}

    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "Layer"; }

protected:
    Layer() = default;
    void unregisterFromTouchDispatcher();  // drops both kinds of registration
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    const char* className() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
    BlendFunc blend_;
};

}  // namespace engine
