// The title-screen girl's atlas page "girl_1.png": one region per skeleton part.
//
// Parts are drawn in girl space: x right, y down, the skeleton's root at y 640 and the middle
// of her body at x 0 (skeleton space is x right, y up: y_skeleton = 640 - y). The title screen
// puts the root just below its bottom edge, so her soles stand at y 598, on the screen.
// Each part's box in girl space is copied to its page rectangle; girl_1.atlas lists the same
// rectangles and girl_1.json places each region back at its box.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw.h"
#include "girl_look.h"
#include "registry.h"

namespace {

using namespace gen;

constexpr double kPi = 3.14159265358979323846;
constexpr int kPageW = 1024, kPageH = 468;

namespace tone = gen::girl::tone;
const Color kSkin = tone::skin, kSkinLine = tone::skinLine, kSkinShade = tone::skinShade;
const Color kHair = tone::hair, kHairLine = darken(tone::hairDark, 0.2),
            kHairLight = tone::hairLight;
const Color kDress = hex(0xff8fc4), kDressLine = hex(0xd9487f);
const Color kInk = tone::lash;

struct Box {
    double x, y, w, h;  // girl space, top-left corner
};
struct Part {
    const char* name;
    Box box;
    int pageX, pageY;
    std::function<void(cairo_t*)> draw;
};

void outline(cairo_t* cr, Color fillColor, Color line, double width) {
    fill(cr, fillColor);
    stroke(cr, line, width);
    cairo_new_path(cr);
}

using girl::Pt;

// A Catmull-Rom spline through the points.
void spline(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    if (closed)
        girl::smoothClosed(cr, p);
    else
        girl::smoothOpen(cr, p);
}

// Mirrors the right half (x >= 0, top to bottom) into a closed left-right symmetric outline.
std::vector<Pt> symmetric(const std::vector<Pt>& rightHalf) {
    std::vector<Pt> all = rightHalf;
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
        if (it->x != 0) all.push_back({-it->x, it->y});
    return all;
}

// Head -------------------------------------------------------------------------------------

// Her head is the one face of girl_look.h seen from the front, eyes at (0, 112), small enough
// that the whole child fits on the screen.
const girl::FaceView kView{22.8, 0, 2.4};

// Later drawing in the view's face frame (y up).
void faceFrame(cairo_t* cr) {
    cairo_translate(cr, 0, 112);
    cairo_scale(cr, 1, -1);
}

void hairBack(cairo_t* cr) {
    faceFrame(cr);
    girl::backHair(cr, kView, 4.1, 0.5, kHair);
}

void hairFront(cairo_t* cr) {
    faceFrame(cr);
    girl::fringe(cr, kView, kHair);
}

void bow(cairo_t* cr) {
    faceFrame(cr);
    girl::hairBow(cr, kView);
}

void head(cairo_t* cr) {
    faceFrame(cr);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 2.5 * kView.unit, 0, 0.32 * kView.unit, 0.48 * kView.unit);
        outline(cr, kSkin, kSkinLine, kView.lineWidth);
    }
    girl::faceSkin(cr, kView);
    girl::nose(cr, kView);
}

void eyesOpen(cairo_t* cr) {
    faceFrame(cr);
    girl::openEyes(cr, kView);
}

void eyesClosed(cairo_t* cr) {
    faceFrame(cr);
    girl::closedEyes(cr, kView);
}

void brows(cairo_t* cr) {
    faceFrame(cr);
    girl::brows(cr, kView, tone::brow);
}

void cheeks(cairo_t* cr) {
    faceFrame(cr);
    girl::rosyCheeks(cr, kView, tone::cheek, 0.8);
    const Pt glint = kView.at({-girl::face::kCheek.x - 0.3, girl::face::kCheek.y + 0.2});
    sparkle(cr, glint.x, glint.y, 4);
    fill(cr, withAlpha(palette::white, 0.9));
    cairo_new_path(cr);
}

void mouthSmile(cairo_t* cr) {
    faceFrame(cr);
    girl::lips(cr, kView, tone::lips);
}

void mouthOpen(cairo_t* cr) {
    faceFrame(cr);
    girl::openMouth(cr, kView);
}

// Body -------------------------------------------------------------------------------------

// The dress-up girl's child body at the title's size: soft round limbs, the hands grown out of
// the wrists, short round legs. Each limb is its own part; the dress's puff sleeves and skirt
// hide where they meet her body.
constexpr double kBodyScale = 1.8;          // the dress-up body's sizes, times this
constexpr double kLine = 1.2 * kBodyScale;  // her skin's outline
constexpr double kSoleY = 598;

void neck(cairo_t* cr) {
    girl::skinLimb(cr, {{{0, 158}, {0, 206}}, {15, 17}}, kLine);
    ellipse(cr, 0, 170, 14, 7);
    fill(cr, withAlpha(kSkinShade, 0.8));
    cairo_new_path(cr);
}

void torso(cairo_t* cr) {
    // Bodice over her shoulders, a skirt flaring to a wavy hem at her knees, a sash and a
    // white collar.
    spline(cr,
           symmetric({{0, 206},
                      {30, 207},
                      {56, 216},
                      {64, 240},
                      {57, 276},
                      {58, 298},
                      {80, 350},
                      {104, 438},
                      {74, 450},
                      {36, 444},
                      {0, 450}}),
           true);
    fillVertical(cr, 204, lighten(kDress, 0.25), 452, darken(kDress, 0.05));
    stroke(cr, kDressLine, 3.5);
    cairo_new_path(cr);
    spline(cr, symmetric({{0, 284}, {57, 281}, {59, 297}, {0, 300}}), true);
    outline(cr, palette::rose, darken(palette::rose, 0.3), 2.5);
    for (double side : {-1.0, 1.0}) {
        spline(cr,
               {{0, 210},
                {side * 17, 205},
                {side * 36, 208},
                {side * 38, 220},
                {side * 27, 232},
                {side * 8, 228}},
               true);
        outline(cr, palette::white, withAlpha(kDressLine, 0.7), 2.5);
    }
    const Pt stars[] = {{-58, 392}, {22, 352}, {70, 410}, {-14, 420}, {-34, 336}};
    for (const Pt& p : stars) {
        star(cr, p.x, p.y, 7, 3.2, 5);
        fill(cr, withAlpha(palette::white, 0.85));
        cairo_new_path(cr);
    }
}

// Her right arm hangs from the shoulder at (50, 216) beside her skirt, her hand resting on its
// edge; the left one is its mirror image. The puff sleeve goes over the top of the arm.
void arm(cairo_t* cr, double side) {
    cairo_scale(cr, side, 1);
    girl::skinLimb(
        cr, {{{50, 216}, {60, 252}, {67, 286}, {73, 318}, {77, 343}}, {17, 15.5, 14, 13, 12}},
        kLine);
    girl::hand(cr, {79.5, 358}, -8, {77, 343}, 1.5);
    ellipse(cr, 52, 224, 27, 22);
    fillVertical(cr, 202, lighten(kDress, 0.35), 246, kDress);
    stroke(cr, kDressLine, 3);
    cairo_new_path(cr);
}

// Her right leg from the hip at (24, 360) under the skirt, then a white ankle sock with a
// frill and a pink strapped shoe whose sole stands at kSoleY; the left one is its mirror image.
void leg(cairo_t* cr, double side) {
    cairo_scale(cr, side, 1);
    const Pt ankle = {30, 566};
    girl::skinLimb(
        cr, {{{24, 360}, {25.5, 415}, {27, 470}, {28.5, 520}, ankle}, {27, 23, 19, 16.5, 15}},
        kLine);
    roundedRect(cr, ankle.x - 17, 546, 34, 30, 10);
    outline(cr, palette::white, hex(0xd0c4dc), 2.5);
    for (int i = 0; i < 4; ++i) {
        circle(cr, ankle.x - 12 + i * 8, 547, 4.5);
        outline(cr, palette::white, hex(0xd0c4dc), 1.5);
    }
    const double toe = ankle.x + 8, shoeY = kSoleY - 13;
    ellipse(cr, toe, shoeY, 25, 13);
    outline(cr, palette::rose, darken(palette::rose, 0.35), 3);
    ellipse(cr, toe + 8, shoeY - 5, 8, 3.5);
    fill(cr, withAlpha(palette::white, 0.5));
    cairo_new_path(cr);
    cairo_move_to(cr, ankle.x - 16, shoeY - 11);
    cairo_line_to(cr, ankle.x + 16, shoeY - 11);
    stroke(cr, darken(palette::rose, 0.35), 4.5);
    cairo_new_path(cr);
    circle(cr, ankle.x + 11, shoeY - 11, 2.8);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// The page ---------------------------------------------------------------------------------

const std::vector<Part>& parts() {
    static const std::vector<Part> all = {
        {"hair_back", {-94, 0, 188, 212}, 0, 0, hairBack},
        {"hair_front", {-85, 0, 170, 164}, 190, 0, hairFront},
        {"head", {-76, 36, 152, 152}, 362, 0, head},
        {"torso", {-112, 196, 224, 268}, 516, 0, torso},
        {"leg_l", {-72, 328, 84, 274}, 742, 0, [](cairo_t* cr) { leg(cr, -1); }},
        {"leg_r", {-12, 328, 84, 274}, 828, 0, [](cairo_t* cr) { leg(cr, 1); }},
        {"arm_l", {-116, 196, 96, 190}, 914, 0, [](cairo_t* cr) { arm(cr, -1); }},
        {"arm_r", {20, 196, 96, 190}, 0, 276, [](cairo_t* cr) { arm(cr, 1); }},
        {"neck", {-21, 140, 42, 88}, 98, 276, neck},
        {"eyes_open", {-52, 90, 104, 56}, 142, 276, eyesOpen},
        {"eyes_closed", {-52, 90, 104, 56}, 248, 276, eyesClosed},
        {"cheeks", {-64, 120, 128, 32}, 354, 276, cheeks},
        {"brows", {-52, 75, 104, 26}, 484, 276, brows},
        {"bow", {19, 6, 56, 56}, 590, 276, bow},
        {"mouth_smile", {-19, 139, 38, 26}, 648, 276, mouthSmile},
        {"mouth_open", {-19, 138, 38, 30}, 688, 276, mouthOpen},
    };
    return all;
}

void page(cairo_t* cr) {
    for (const Part& p : parts()) {
        cairo_save(cr);
        cairo_rectangle(cr, p.pageX, p.pageY, p.box.w, p.box.h);
        cairo_clip(cr);
        cairo_translate(cr, p.pageX - p.box.x, p.pageY - p.box.y);
        p.draw(cr);
        cairo_restore(cr);
    }
}

const Register kTitleGirl({{"girl_1.png", kPageW, kPageH, page}});

}  // namespace
