/*
 * Builds click and button animations; pulse repeats pop, which applies the mean factor and leaves
 * the steps to plainPop.
 */
#include "shell/ButtonFeedback.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

void playClick() {
    Audio::instance().playEffect("Other button.mp3");
}

Sequence* pop(float first, float second, float duration) {
    // With fm() at 0.5, pop(0.8, 1) scales to 0.4, then rests at 0.5.
    return plainPop(fm() * first, fm() * second, duration);
}

Sequence* plainPop(float first, float second, float duration) {
    return Sequence::create({ScaleTo::create(duration, first), ScaleTo::create(duration, second)});
}

Action* pulse(float low, float high, float duration, unsigned times) {
    return Repeat::create(pop(low, high, duration), times);
}

Action* rockForever() {
    // Relative turns cancel out, so any resting angle is kept.
    return RepeatForever::create(
        Sequence::create({RotateBy::create(1, -10), RotateBy::create(1, 10)}));
}
