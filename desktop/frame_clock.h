// The host's frame rate: one game tick a frame, in a window and headless alike.
#pragma once

#include <cmath>

namespace desktop {

inline constexpr double kFrameSeconds = 1.0 / 60;

inline long framesFor(double seconds) {
    return std::lround(seconds / kFrameSeconds);
}

}  // namespace desktop
