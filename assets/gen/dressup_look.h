// The dress-up girl's geometry, shared by her body, her face layers and her wardrobe.
//
// Each dress-up picture is a window onto the 1024 x 768 screen: the scene puts the sprite's
// centre at a fixed design point, so a picture drawn in absolute screen coordinates (y down)
// through screenSpace() lands exactly where it belongs, whatever its size.
#pragma once

#include <cairo.h>

#include <vector>

#include "draw.h"
#include "girl_look.h"

namespace gen::dressup {

struct Point {
    double x = 0, y = 0;
};

// Frame
void screenSpace(cairo_t* cr, Point design, int width, int height);  // user space = screen
                                                                     // pixels, y down

// The head is the makeup scene's head at a fifth of its size, where the scene puts the cheek
// stickers saved there (their full-screen picture at scale 0.2 centred on design (447, 642)):
// makeup design point s lands on dress-up design point (447, 642) + 0.2 (s - (512, 384)).
// The makeup face frame sits at design (699.5, 470), tilted 16.57 degrees (makeup_face.cpp:
// local (319.5, 535) in "Character_Layer.png", 580 x 530 centred on (670, 200)).
// Head-local space: u right, v down, pixels, origin between the eyes.
inline constexpr Point kEyesMid = {447 + 0.2 * (699.5 - 512), 768 - (642 + 0.2 * (470 - 384))};
inline constexpr double kHeadTiltDeg = 16.57;
inline constexpr double kEyeOffset = 12.5;  // eye centres at u = -12.5 and +12.5
void headSpace(cairo_t* cr);                // screen space -> head-local space
void unHeadSpace(cairo_t* cr);              // head-local space -> screen space

// Paths and fills
void smoothPath(cairo_t* cr, const std::vector<Point>& points, bool closed);  // through them
void faceOutline(cairo_t* cr);                                                // head-local path
void eyeOpening(cairo_t* cr, double u);  // head-local path, eye centred at (u, 0)
void upperBody(cairo_t* cr);             // screen space: fills neck, torso and arms
                                         // with the current source and operator
void mannequinHead(cairo_t* cr);         // head-local: a smiling face for the hair
                                         // stands, without hair

// Skin
namespace skin {
inline constexpr Color fill = girl::tone::skin;
inline constexpr Color line = girl::tone::skinLine;
}  // namespace skin

inline constexpr Point kNeckBase = {482, 182};  // screen: where necklaces sit

}  // namespace gen::dressup
