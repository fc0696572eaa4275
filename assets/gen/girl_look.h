// The salon girl's look, defined once. Every picture of her takes its colours and shapes from
// here: the title skeleton, the spa and makeup faces, the dress-up girl, the level cards and
// the window icon, so she is recognisably the same child everywhere.
//
// She is a young girl with a round face, fair warm skin and rosy cheeks; big almond eyes with
// violet irises, dark lashes and a white catch-light; soft warm-brown brows; pink lips; long
// warm-brown hair past her shoulders with a fringe swept to her left and a pink bow above her
// left temple.
#pragma once

#include <cairo.h>

#include "draw.h"

namespace gen::girl {

namespace tone {
inline constexpr Color skin = hex(0xffe1cf);
inline constexpr Color skinShade = hex(0xf7c4ad);
inline constexpr Color skinLine = hex(0xe5a187);
inline constexpr Color cheek = hex(0xff9fb5);
inline constexpr Color hair = hex(0x9a5b45);
inline constexpr Color hairLight = hex(0xc47e5e);
inline constexpr Color hairDark = hex(0x6e3b2f);
inline constexpr Color iris = hex(0x8a5ad6);
inline constexpr Color irisDark = hex(0x4a2a7a);
inline constexpr Color pupil = hex(0x24123a);
inline constexpr Color lash = hex(0x3d2436);
inline constexpr Color brow = hex(0x7e4a3a);
inline constexpr Color lips = hex(0xf58ca4);
inline constexpr Color lipsLine = hex(0xc8446a);
inline constexpr Color white = hex(0xfffbff);
inline constexpr Color bow = hex(0xff5c9a);
inline constexpr Color bowDark = hex(0xc8326e);
}  // namespace tone

// Her bow: two loops and a knot, centred on (cx, cy), `size` wide, turned by `angleDeg`.
void bow(cairo_t* cr, double cx, double cy, double size, double angleDeg);

// Her head seen from the front, for small pictures: `size` is the head's width with its hair,
// centred on (cx, cy), y down.
struct PortraitOptions {
    bool towel = false;       // hair wrapped in the spa's turban towel, no bow
    bool closedEyes = false;  // resting under cucumber slices
};
void portrait(cairo_t* cr, double cx, double cy, double size, const PortraitOptions& options = {});

}  // namespace gen::girl
