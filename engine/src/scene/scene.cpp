/*
 * A transition is itself a scene that holds an outgoing and an incoming scene. Entering it starts
 * the incoming scene, visit draws the two in the chosen order, and finish hands the incoming one
 * to the director. Its onExit ends the outgoing scene.
 */
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

Scene* Scene::create() {
    return autoreleased(new Scene(), &Scene::init);
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::instance().winSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    ignoreAnchorPointForPosition(true);
    return true;
}

bool TransitionScene::initWithDuration(float seconds, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    // Null when no scene is running, hence the checks on out_ in the other methods; in_ is set
    // whenever this succeeds.
    Scene* outgoing = Director::instance().runningScene();
    if (incoming == outgoing) {
        log(kEngineTag, "a transition cannot lead to the scene it leaves");
        return false;
    }
    in_ = RefPtr<Scene>(incoming);
    out_ = RefPtr<Scene>(outgoing);
    // A negative or NaN duration becomes 0.
    duration_ = seconds > 0 ? seconds : 0;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().setTransitionRunning(true);
    if (out_) out_->setVisible(true);
    in_->setVisible(false);
    // The incoming scene starts its life now; the outgoing one keeps running until finish().
    if (!in_->isRunning()) in_->onEnter();
}

void TransitionScene::hideOutShowIn() {
    if (out_) out_->setVisible(false);
    in_->setVisible(true);
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before replaceScene, because onExit reads it to decide whether the incoming scene must
    // end as well.
    finished_ = true;
    in_->setVisible(true);
    // Undoes hideOutShowIn, so the outgoing scene is not left hidden.
    if (out_) out_->setVisible(true);
    Director::instance().replaceScene(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance().setTransitionRunning(false);
    if (out_ && out_->isRunning()) {
        out_->onExit();
        out_->cleanup();
    }
    // Replaced by something else before it finished: the incoming scene goes too.
    if (!finished_ && in_->isRunning()) {
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    Scene* bottom = inOnTop_ ? out_.get() : in_.get();
    Scene* top = inOnTop_ ? in_.get() : out_.get();
    if (bottom) bottom->visit(renderer, parentToTarget);
    if (top) top->visit(renderer, parentToTarget);
    // The transition's own children come last, over both scenes.
    Scene::visit(renderer, parentToTarget);
}

}  // namespace engine
