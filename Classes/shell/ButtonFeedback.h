// The feedback the front-end buttons share: the click, the press pop and the idle rocking.
#pragma once

namespace engine {
class Action;
}

void playClick();  // "Other button.mp3"
// Two scale-to steps of duration each, to first then second (mean-factor scales).
engine::Action* pop(float first, float second, float duration = 0.1f);
engine::Action* rockForever();  // -10 degrees in 1 s and back, for ever
