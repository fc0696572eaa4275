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

using Point = girl::Pt;

// Frame
void screenSpace(cairo_t* cr, Point design, int width, int height);  // user space = screen
                                                                     // pixels, y down

// The head is the makeup scene's head at a fifth of its size, where the scene puts the cheek
// stickers saved there (their full-screen picture at scale 0.2 centred on design (447, 642)):
// makeup design point s lands on dress-up design point (447, 642) + 0.2 (s - (512, 384)).
// The makeup face frame sits at design (699.5, 470), tilted 16.57 degrees (makeup_face.cpp:
// local (319.5, 535) in "Character_Layer.png", 580 x 530 centred on (670, 200)), and sees her
// face at 63.1 pixels a face unit, so here a unit is 12.62 pixels.
// Head-local space: u right, v down, pixels, origin between the eyes.
inline constexpr Point kEyesMid = {447 + 0.2 * (699.5 - 512), 768 - (642 + 0.2 * (470 - 384))};
inline constexpr double kHeadTiltDeg = 16.57;
inline const girl::FaceView kFaceView{0.2 * 63.1, 0.07, 1.3, 0.2};
void headSpace(cairo_t* cr);    // screen space -> head-local space
void unHeadSpace(cairo_t* cr);  // head-local space -> screen space
void faceFrame(cairo_t* cr);    // head-local space -> kFaceView's face frame (y up)

// Paths and fills
void faceOutline(cairo_t* cr);    // head-local path
void upperBody(cairo_t* cr);      // screen space: fills neck, torso and arms
                                  // with the current source and operator
void mannequinHead(cairo_t* cr);  // head-local: her face asleep and smiling, for the hair
                                  // stands, without hair

// Skin
namespace skin {
inline constexpr Color fill = girl::tone::skin;
inline constexpr Color line = girl::tone::skinLine;
}  // namespace skin

// Her body, screen space: a child of about four heads, from the top of her hair (y 48) to
// her soles.
namespace body {
inline constexpr Point kNeckBase = {478, 157};  // where necklaces sit and dresses hang
inline constexpr double kWaistY = 218, kSoleY = 418;
inline constexpr Point kLeftAnkle = {461, 400}, kRightAnkle = {496, 400};  // screen left, right
}  // namespace body

// The hair stand's two sloping shelves, screen space: the top edge of each plank, from the
// wall to the cupboard's inside edge. The hair badges stand on them.
struct Shelf {
    Point from, to;
    constexpr double rise() const { return (from.y - to.y) / (to.x - from.x); }  // per point
};
inline constexpr Shelf kUpperShelf{{-12, 273}, {236, 178}}, kLowerShelf{{-12, 396}, {236, 291}};

}  // namespace gen::dressup
