#include "shell/IrisTransition.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "shell/GameState.h"

using namespace engine;

IrisTransition* IrisTransition::create(float duration, Scene* incoming) {
    return autoreleased(new IrisTransition(), &IrisTransition::initWithDuration, duration,
                        incoming);
}

void IrisTransition::onEnter() {
    TransitionScene::onEnter();
    ring_ = Sprite::create("iris_ring.png");
    ring_->setPosition(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    ring_->setScale(kRingOpenScale);
    addChild(ring_, 1);
    const float half = duration() / 2;
    ring_->runAction(Sequence::create(
        {ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
         ScaleTo::create(half, kRingOpenScale), CallFunc::create([this] {
             ring_->removeFromParent();
             finish();
         })}));
}

void replaceSceneWithIris(Scene* incoming, float duration) {
    Director::instance().replaceScene(IrisTransition::create(duration, incoming));
}
