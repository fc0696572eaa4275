/*
 * Changes scenes behind a ring picture. replaceSceneWithIris() wraps the incoming scene in the
 * transition; on entry the ring shrinks until it covers the visible area, the scenes are swapped
 * behind it, and it grows again before the transition finishes.
 */
#include "shell/IrisTransition.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

IrisTransition* IrisTransition::create(float duration, Scene* incoming) {
    return autoreleased(new IrisTransition(), &IrisTransition::initWithDuration, duration,
                        incoming);
}

void IrisTransition::onEnter() {
    TransitionScene::onEnter();
    // Closed, the ring covers the whole visible area: wider screens grow it.
    const float closed = visibleCoverFactor();
    ring_ = Sprite::create("iris_ring.png");
    ring_->setPosition(visibleCentre());
    ring_->setScale(kRingOpenScale * closed);
    addChild(ring_, 1);
    // Closing and opening share the time: a duration of 1 s gives 0.5 s for each.
    const float half = duration() / 2;
    ring_->runAction(Sequence::create(
        {ScaleTo::create(half, closed), CallFunc::create([this] { hideOutShowIn(); }),
         ScaleTo::create(half, kRingOpenScale * closed), CallFunc::create([this] {
             ring_->removeFromParent();
             finish();
         })}));
}

void replaceSceneWithIris(Scene* incoming, float duration) {
    Director::instance().replaceScene(IrisTransition::create(duration, incoming));
}
