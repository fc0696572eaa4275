#include "shell/ButtonFeedback.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

void playClick() {
    Audio::instance().playEffect("Other button.mp3");
}

Action* pop(float first, float second, float duration) {
    return Sequence::create(
        {ScaleTo::create(duration, fm() * first), ScaleTo::create(duration, fm() * second)});
}

Action* rockForever() {
    return RepeatForever::create(
        Sequence::create({RotateBy::create(1, -10), RotateBy::create(1, 10)}));
}
