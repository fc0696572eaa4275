// When a span of game time counts as passed, shared by actions and timers.
#pragma once

namespace engine {

// Well under one tick and well over the rounding that summed float steps pick up, so an
// action or a delay of a whole number of ticks ends on exactly that tick.
inline constexpr double kTimeTolerance = 1e-4;

inline bool hasElapsed(double elapsed, double duration) {
    return elapsed + kTimeTolerance + duration * 1e-6 >= duration;
}

}  // namespace engine
