// Plays the desktop host's tour script into the harness, one tick at a time, calling back
// after every tick so a test can look at each frame the tour shows.
#pragma once

#include <functional>
#include <string>

#include "GameHarness.h"

// Fails the calling test (and returns false) if the script cannot be read.
bool playTour(GameHarness& game, const std::function<void()>& afterTick);
