// The title-screen girl's atlas page "girl_1.png": one region per skeleton part.
//
// Parts are drawn in girl space: x right, y down, her feet at y 640 and the middle of her
// body at x 0 (skeleton space is x right, y up, origin at her feet: y_skeleton = 640 - y).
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
constexpr int kPageW = 1024, kPageH = 560;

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

// Her head is the one face of girl_look.h seen from the front, eyes at (0, 180).
const girl::FaceView kView{38, 0, 3.5};

// Later drawing in the view's face frame (y up).
void faceFrame(cairo_t* cr) {
    cairo_translate(cr, 0, 180);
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
        outline(cr, kSkin, kSkinLine, 3);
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
    sparkle(cr, glint.x, glint.y, 6);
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

void neck(cairo_t* cr) {
    roundedRect(cr, -14, 268, 28, 58, 10);
    outline(cr, kSkin, kSkinLine, 3);
    cairo_rectangle(cr, -12, 270, 24, 14);
    fill(cr, kSkinShade);
    cairo_new_path(cr);
}

void torso(cairo_t* cr) {
    // Bodice, a skirt flaring to a wavy hem, a sash and a white collar.
    spline(cr,
           symmetric({{0, 312},
                      {30, 313},
                      {52, 322},
                      {58, 352},
                      {46, 392},
                      {52, 416},
                      {72, 452},
                      {88, 494},
                      {62, 506},
                      {32, 500},
                      {0, 506}}),
           true);
    fillVertical(cr, 310, lighten(kDress, 0.25), 508, darken(kDress, 0.05));
    stroke(cr, kDressLine, 4);
    cairo_new_path(cr);
    spline(cr, symmetric({{0, 400}, {44, 396}, {47, 410}, {0, 416}}), true);
    outline(cr, palette::rose, darken(palette::rose, 0.3), 2.5);
    for (double side : {-1.0, 1.0}) {
        spline(cr,
               {{0, 316},
                {side * 16, 311},
                {side * 34, 314},
                {side * 36, 327},
                {side * 26, 340},
                {side * 8, 336}},
               true);
        outline(cr, palette::white, withAlpha(kDressLine, 0.7), 2.5);
    }
    const Pt stars[] = {{-50, 462}, {20, 440}, {60, 482}, {-14, 484}, {-34, 430}};
    for (const Pt& p : stars) {
        star(cr, p.x, p.y, 8, 3.6, 5);
        fill(cr, withAlpha(palette::white, 0.85));
        cairo_new_path(cr);
    }
}

// Hangs from the shoulder at (60 side, 322): arm, hand, then the puff sleeve over them.
void arm(cairo_t* cr, double side) {
    const double sx = side * 60;
    spline(cr, {{sx - 8 * side, 326}, {sx - 2 * side, 384}, {sx + 8 * side, 438}}, false);
    stroke(cr, kSkinLine, 21);
    stroke(cr, kSkin, 15);
    cairo_new_path(cr);
    circle(cr, sx + 10 * side, 446, 12);
    outline(cr, kSkin, kSkinLine, 3);
    ellipse(cr, sx, 332, 24, 20);
    fillVertical(cr, 312, lighten(kDress, 0.35), 352, kDress);
    stroke(cr, kDressLine, 3.5);
    cairo_new_path(cr);
}

// Hangs from the hip at (28 side, 435): leg, white sock, pink strapped shoe.
void leg(cairo_t* cr, double side) {
    const double x = side * 28, f = x + side * 3;
    spline(cr, {{x, 430}, {x + side * 2, 520}, {f, 606}}, false);
    stroke(cr, kSkinLine, 25);
    stroke(cr, kSkin, 19);
    cairo_new_path(cr);
    roundedRect(cr, f - 11, 572, 22, 38, 8);
    outline(cr, palette::white, hex(0xd0c4dc), 2.5);
    ellipse(cr, f + 5 * side, 623, 19, 12);
    outline(cr, palette::rose, darken(palette::rose, 0.35), 3);
    ellipse(cr, f + 10 * side, 619, 6, 3);
    fill(cr, withAlpha(palette::white, 0.5));
    cairo_new_path(cr);
    cairo_move_to(cr, f - 11, 606);
    cairo_line_to(cr, f + 11, 606);
    stroke(cr, darken(palette::rose, 0.35), 4);
    cairo_new_path(cr);
    circle(cr, f + 8 * side, 606, 2.5);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// The page ---------------------------------------------------------------------------------

const std::vector<Part>& parts() {
    static const std::vector<Part> all = {
        {"hair_back", {-150, 0, 300, 340}, 0, 0, hairBack},
        {"hair_front", {-135, 0, 270, 260}, 302, 0, hairFront},
        {"head", {-120, 60, 240, 240}, 574, 0, head},
        {"torso", {-92, 300, 184, 210}, 816, 0, torso},
        {"leg_l", {-60, 425, 60, 215}, 0, 342, [](cairo_t* cr) { leg(cr, -1); }},
        {"leg_r", {0, 425, 60, 215}, 62, 342, [](cairo_t* cr) { leg(cr, 1); }},
        {"arm_l", {-97, 300, 62, 165}, 124, 342, [](cairo_t* cr) { arm(cr, -1); }},
        {"arm_r", {35, 300, 62, 165}, 188, 342, [](cairo_t* cr) { arm(cr, 1); }},
        {"neck", {-17, 266, 34, 62}, 252, 342, neck},
        {"eyes_open", {-80, 150, 160, 80}, 288, 342, eyesOpen},
        {"eyes_closed", {-80, 150, 160, 80}, 450, 342, eyesClosed},
        {"cheeks", {-100, 200, 200, 40}, 612, 342, cheeks},
        {"brows", {-80, 125, 160, 30}, 612, 384, brows},
        {"bow", {38, 10, 80, 80}, 814, 342, bow},
        {"mouth_smile", {-25, 232, 50, 28}, 896, 342, mouthSmile},
        {"mouth_open", {-25, 230, 50, 36}, 948, 342, mouthOpen},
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
