// The window's shape rules, apart from SDL so they can be tested: a resized window keeps the
// surface's shape, and the frame shows in the surface's shape whatever the window's.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace desktop {

struct Extent {
    int width, height;
};
struct Box {
    int x, y, width, height;
};

// The window size after the user dragged it from `previous` to `dragged`: the side that moved
// more (for its length) is kept and the other follows the surface's shape.
inline Extent keptShape(Extent previous, Extent dragged, Extent surface) {
    const bool widthDragged = std::abs(dragged.width - previous.width) * previous.height >=
                              std::abs(dragged.height - previous.height) * previous.width;
    if (widthDragged)
        return {
            dragged.width,
            std::max(1, int(std::lround(double(dragged.width) * surface.height / surface.width)))};
    return {std::max(1, int(std::lround(double(dragged.height) * surface.width / surface.height))),
            dragged.height};
}

// The largest box of the surface's shape in a window, centred: a window manager may still
// impose another shape (a maximised window), and then bars stand beside the frame.
inline Box fittedFrame(Extent window, Extent surface) {
    const double scale =
        std::min(double(window.width) / surface.width, double(window.height) / surface.height);
    const int w = std::max(1, int(std::lround(surface.width * scale)));
    const int h = std::max(1, int(std::lround(surface.height * scale)));
    return {(window.width - w) / 2, (window.height - h) / 2, w, h};
}

}  // namespace desktop
