// The root of a running tree, and the base of scene-to-scene transitions.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;  // content size = design size, anchor ignored
    const char* className() const override { return "Scene"; }

protected:
    Scene() = default;
};

// A scene holding the outgoing and incoming scenes while it runs; finish() swaps them.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float seconds, Scene* incoming);
    Scene* incomingScene() const { return in_.get(); }
    Scene* outgoingScene() const { return out_.get(); }
    float duration() const { return duration_; }
    void finish();  // hands the incoming scene to the director

    void onEnter() override;  // shows the outgoing scene, hides the incoming one
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;
    const char* className() const override { return "TransitionScene"; }

protected:
    TransitionScene() = default;
    void hideOutShowIn();  // subclasses call this at their midpoint
    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    bool inOnTop_ = true;

private:
    bool finished_ = false;  // finish() ran: the incoming scene stays running
};

}  // namespace engine
