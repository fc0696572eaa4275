// The feedback the buttons share: the click, the press pop, the pulse and the idle rocking.
#pragma once

namespace engine {
class Action;
class Sequence;
}  // namespace engine

void playClick();  // "Other button.mp3"
// Two scale-to steps of duration each, to first then second (mean-factor scales).
engine::Sequence* pop(float first, float second, float duration = 0.1f);
// The same steps to plain scales, for a button inside a popup that is scaled already.
engine::Sequence* plainPop(float first, float second, float duration);
engine::Action* pulse(float low, float high, float duration, unsigned times);  // pop, times over
engine::Action* rockForever();  // -10 degrees in 1 s and back, for ever
