/*
 * Shows one hand sprite that lives as long as the layer. BlinkHint() restarts its actions at a new
 * place, and HideHint() stops them and moves it far away at opacity 0.
 */
#include "shell/HintAnimation.h"

#include "engine/actions.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

HintAnimation* HintAnimation::create() {
    return engine::autoreleased(new HintAnimation(), &HintAnimation::init);
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    hand_ = Sprite::create("Indication_Hand.png");
    hand_->setScale(fm());
    hand_->setPosition(1000000, 1000000);
    addChild(hand_, 0);
    hand_->setOpacity(0);
    return true;
}

void HintAnimation::BlinkHint(Vec2 position, float delay) {
    // The blink starts at once, so it is scale 0 that hides the hand until delay is over. With a
    // delay of 0.7 s the hand appears during the hold, not at the start of a fade.
    hand_->setScale(0);
    hand_->stopAllActions();
    hand_->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0, fx(), fy())}));
    hand_->setRotation(0);
    hand_->setVisible(true);
    hand_->setPosition(position);
    hand_->runAction(
        RepeatForever::create(Sequence::create({FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                FadeOut::create(0.3f), DelayTime::create(0.2f)})));
}

void HintAnimation::HideHint() {
    hand_->stopAllActions();
    hand_->setPosition(10000, 100000);
    hand_->setOpacity(0);
}
