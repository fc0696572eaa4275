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

struct Pt {
    double x, y;
};

// Catmull-Rom spline through the points, as cubic Bezier segments.
void spline(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    const int n = int(p.size());
    auto at = [&](int i) { return closed ? p[((i % n) + n) % n] : p[std::clamp(i, 0, n - 1)]; };
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 0; i < (closed ? n : n - 1); ++i) {
        const Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

// Mirrors the right half (x >= 0, top to bottom) into a closed left-right symmetric outline.
std::vector<Pt> symmetric(const std::vector<Pt>& rightHalf) {
    std::vector<Pt> all = rightHalf;
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
        if (it->x != 0) all.push_back({-it->x, it->y});
    return all;
}

// Hair -------------------------------------------------------------------------------------

void hairBack(cairo_t* cr) {
    spline(cr,
           symmetric({{0, 12},
                      {70, 14},
                      {122, 52},
                      {140, 130},
                      {144, 220},
                      {138, 290},
                      {116, 330},
                      {88, 338},
                      {62, 322},
                      {32, 332},
                      {0, 334}}),
           true);
    fillVertical(cr, 10, kHair, 340, darken(kHair, 0.15));
    stroke(cr, kHairLine, 4);
    cairo_new_path(cr);
    for (double x : {-104.0, -64.0, 64.0, 104.0}) {
        spline(cr, {{x, 210}, {x * 1.06, 260}, {x * 0.98, 316}}, false);
        stroke(cr, withAlpha(kHairLine, 0.5), 3);
        cairo_new_path(cr);
    }
}

void hairFront(cairo_t* cr) {
    // Crown, a fringe swept to her left (longer on that side) and two side locks.
    spline(cr,
           {{-128, 200}, {-134, 110}, {-108, 42},  {-56, 12},   {0, 4},     {56, 12},   {108, 42},
            {134, 110},  {128, 200},  {122, 238},  {110, 250},  {102, 226}, {100, 170}, {96, 132},
            {80, 132},   {56, 114},   {28, 92},    {0, 80},     {-30, 78},  {-60, 84},  {-84, 98},
            {-98, 118},  {-102, 170}, {-104, 226}, {-114, 250}, {-124, 238}},
           true);
    fillVertical(cr, 4, kHairLight, 250, kHair);
    stroke(cr, kHairLine, 4);
    cairo_new_path(cr);
    cairo_arc(cr, -20, 110, 90, 1.18 * kPi, 1.46 * kPi);
    stroke(cr, withAlpha(palette::white, 0.55), 7);
    cairo_new_path(cr);
}

void bow(cairo_t* cr) {
    gen::girl::bow(cr, 78, 50, 70, 18);
}

// Face -------------------------------------------------------------------------------------

void head(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 104, 196, 14, 20);
        outline(cr, kSkin, kSkinLine, 3);
    }
    spline(cr,
           symmetric({{0, 66}, {64, 72}, {102, 112}, {110, 176}, {100, 236}, {62, 276}, {0, 288}}),
           true);
    outline(cr, kSkin, kSkinLine, 3.5);
    spline(cr, {{-4, 210}, {2, 216}, {8, 212}}, false);
    stroke(cr, kSkinLine, 3);
    cairo_new_path(cr);
}

void eye(cairo_t* cr, double cx, double cy, double side) {
    ellipse(cr, cx, cy, 27, 31);
    outline(cr, hex(0xfffbff), withAlpha(kInk, 0.3), 1.5);
    circle(cr, cx + 2 * side, cy + 4, 21);
    fillVertical(cr, cy - 17, tone::irisDark, cy + 25, lighten(tone::iris, 0.25));
    cairo_new_path(cr);
    circle(cr, cx + 2 * side, cy + 5, 10);
    fill(cr, tone::pupil);
    cairo_new_path(cr);
    circle(cr, cx - 6 + 2 * side, cy - 5, 7);
    fill(cr, palette::white);
    cairo_new_path(cr);
    circle(cr, cx + 8 + 2 * side, cy + 13, 3.5);
    fill(cr, palette::white);
    cairo_new_path(cr);
    // Upper lash line with two flicks at the outer corner.
    cairo_arc(cr, cx, cy + 6, 31, 1.08 * kPi, 1.92 * kPi);
    stroke(cr, kInk, 5.5);
    cairo_new_path(cr);
    const double ox = cx + side * 27;
    spline(cr, {{ox - side * 3, cy - 8}, {ox + side * 6, cy - 13}, {ox + side * 13, cy - 18}},
           false);
    stroke(cr, kInk, 3.5);
    spline(cr, {{ox - side * 9, cy - 18}, {ox - side * 2, cy - 25}, {ox + side * 5, cy - 30}},
           false);
    stroke(cr, kInk, 3);
    cairo_new_path(cr);
}

void eyesOpen(cairo_t* cr) {
    eye(cr, -45, 190, -1);
    eye(cr, 45, 190, 1);
}

void eyesClosed(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        const double cx = side * 45, cy = 182;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 26, 0.15 * kPi, 0.85 * kPi);
        stroke(cr, kInk, 5.5);
        cairo_new_path(cr);
        for (double a : {0.3, 0.5, 0.7}) {
            const double x = cx + 26 * std::cos(a * kPi), y = cy + 26 * std::sin(a * kPi);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + (x - cx) * 0.3, y + 9);
        }
        stroke(cr, kInk, 3);
        cairo_new_path(cr);
    }
}

void brows(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        spline(cr, {{side * 22, 147}, {side * 44, 134}, {side * 70, 142}}, false);
        stroke(cr, tone::brow, 6);
        cairo_new_path(cr);
    }
}

void cheeks(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 72, 222, 22, 13);
        fillRadial(cr, side * 72, 222, 22, withAlpha(tone::cheek, 0.75), withAlpha(tone::cheek, 0));
        cairo_new_path(cr);
    }
    sparkle(cr, -86, 214, 6);
    fill(cr, withAlpha(palette::white, 0.9));
    cairo_new_path(cr);
}

void mouthSmile(cairo_t* cr) {
    spline(cr, {{-16, 240}, {-8, 249}, {8, 249}, {16, 240}}, false);
    stroke(cr, tone::lipsLine, 4.5);
    cairo_new_path(cr);
}

void mouthOpen(cairo_t* cr) {
    spline(cr, symmetric({{0, 237}, {15, 239}, {12, 255}, {0, 262}}), true);
    outline(cr, hex(0xb8325a), hex(0x8e2446), 2.5);
    ellipse(cr, 0, 255, 8, 4.5);
    fill(cr, hex(0xff8aa6));
    cairo_new_path(cr);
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
