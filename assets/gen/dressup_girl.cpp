// The dress-up girl: body, eyes, arm and floor shadow, and the face layers that carry the
// makeup chosen earlier (lips, eyebrows, eye shadow, eyelashes, blusher).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "dressup_look.h"
#include "makeup_colours.h"
#include "registry.h"

namespace gen::dressup {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kScreenH = 768;

// The makeup scene's colour items, in item order: colour n of a tool is entry n - 1.
namespace mk = gen::makeup;

// A limb: circles swept along a polyline with a radius that changes linearly, filled as one
// union; drawn first wider in the line colour so it reads as an outlined shape.
struct Limb {
    std::vector<Point> points;
    std::vector<double> radii;
};

void limbPath(cairo_t* cr, const Limb& limb, double extra) {
    for (size_t i = 0; i + 1 < limb.points.size(); ++i) {
        const Point a = limb.points[i], b = limb.points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = std::max(1, int(length * 2));
        for (int s = 0; s <= steps; ++s) {
            const double t = double(s) / steps;
            const double r = limb.radii[i] + (limb.radii[i + 1] - limb.radii[i]) * t + extra;
            cairo_new_sub_path(cr);
            cairo_arc(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, r, 0, 2 * kPi);
        }
    }
}

void fillLimb(cairo_t* cr, const Limb& limb, double extra) {
    cairo_new_path(cr);
    limbPath(cr, limb, extra);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void skinLimb(cairo_t* cr, const Limb& limb) {
    setColor(cr, skin::line);
    fillLimb(cr, limb, 1.2);
    setColor(cr, skin::fill);
    fillLimb(cr, limb, 0);
}

// Screen space. She stands with her weight on her right leg: head right, feet left.
// A child's soft round limbs, thick to the wrists and ankles.
const Limb kLeftLeg = {{{455, 338}, {449, 420}, {446, 500}, {443, 575}, {441, 640}},
                       {18, 16, 13, 11.5, 9.5}};
const Limb kRightLeg = {{{497, 338}, {492, 420}, {486, 500}, {480, 575}, {476, 640}},
                        {18, 16, 13, 11.5, 9.5}};
const Limb kLeftUpperArm = {{{448, 192}, {435, 225.7}, {421, 256.1}}, {10, 9, 8.5}};
const Limb kLeftForearm = {{{421, 259}, {434, 288}, {446, 310}}, {8.5, 8, 7.5}};
const Limb kRightArm = {{{518, 192}, {532, 227.9}, {540, 260.5}, {547, 294}, {551, 318}},
                        {10, 9, 8.5, 8, 7.5}};
const Limb kNeck = {{{474, 140}, {481, 176}}, {11, 12}};

// A child's straight body: barely a waist, a round tummy.
const std::vector<Point> kTorso = {
    {484, 172}, {501, 176},   {519, 182},   {528, 193.1}, {524, 218.1}, {516, 257.2}, {516, 292},
    {518, 314}, {521, 340},   {500, 361},   {476, 363},   {452, 361},   {430, 340},   {434, 314},
    {440, 292}, {441, 257.2}, {441, 218.1}, {438, 193.1}, {447, 182},   {467, 176}};

// A small round hand with a thumb, grown out of the wrist so it never looks stuck on.
void hand(cairo_t* cr, Point at, double angleDeg, Point wrist) {
    auto path = [&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, at.x, at.y);
        cairo_rotate(c, angleDeg * kPi / 180);
        ellipse(c, 0, 0, 8, 9.5);
        cairo_new_sub_path(c);
        cairo_arc(c, -6.5, -3.5, 3.6, 0, 2 * kPi);
        cairo_restore(c);
        cairo_new_sub_path(c);
        cairo_arc(c, wrist.x, wrist.y, 7.5, 0, 2 * kPi);
    };
    path(cr);
    setColor(cr, skin::line);
    cairo_save(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    fill(cr, skin::fill);
    cairo_new_path(cr);
}

void foot(cairo_t* cr, Point ankle, double direction) {
    cairo_new_path(cr);
    cairo_move_to(cr, ankle.x - 5 * direction, ankle.y - 4);
    cairo_curve_to(cr, ankle.x - 6 * direction, ankle.y + 10, ankle.x + 2 * direction, ankle.y + 22,
                   ankle.x + 18 * direction, ankle.y + 20);
    cairo_curve_to(cr, ankle.x + 24 * direction, ankle.y + 19, ankle.x + 22 * direction,
                   ankle.y + 12, ankle.x + 12 * direction, ankle.y + 9);
    cairo_curve_to(cr, ankle.x + 7 * direction, ankle.y + 6, ankle.x + 6 * direction, ankle.y,
                   ankle.x + 5 * direction, ankle.y - 4);
    cairo_close_path(cr);
    fill(cr, skin::fill);
    stroke(cr, skin::line, 1.2);
    cairo_new_path(cr);
}

void ears(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side < 0 ? -35.2 : 24.2, 4, side < 0 ? 5.5 : 4, 7.5);
        fill(cr, skin::fill);
        stroke(cr, skin::line, 1.2);
        cairo_new_path(cr);
    }
}

void faceSkin(cairo_t* cr) {
    faceOutline(cr);
    fill(cr, skin::fill);
    stroke(cr, skin::line, 1.3);
    cairo_new_path(cr);
}

void nose(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 4.6, 8.5);
    cairo_curve_to(cr, 5.6, 11, 4.4, 12.6, 2, 12.6);
    stroke(cr, skin::line, 1.1);
    cairo_new_path(cr);
}

void body(cairo_t* cr) {
    skinLimb(cr, kLeftLeg);
    skinLimb(cr, kRightLeg);
    foot(cr, {441, 642}, -1);
    foot(cr, {476, 642}, 1);
    // Arms, neck and torso are one shape: every outline first, then every fill, so no joint
    // shows a circle where a limb meets the body.
    setColor(cr, skin::line);
    for (const Limb* limb : {&kLeftUpperArm, &kRightArm, &kNeck}) fillLimb(cr, *limb, 1.2);
    smoothPath(cr, kTorso, true);
    stroke(cr, skin::line, 2.6);
    cairo_new_path(cr);
    setColor(cr, skin::fill);
    for (const Limb* limb : {&kLeftUpperArm, &kRightArm, &kNeck}) fillLimb(cr, *limb, 0);
    smoothPath(cr, kTorso, true);
    fill(cr, skin::fill);
    cairo_new_path(cr);
    hand(cr, {556, 330}, -15, {551, 318});
    cairo_save(cr);
    headSpace(cr);
    ears(cr);
    faceSkin(cr);
    nose(cr);
    // The eye whites and eyeballs are separate sprites underneath: cut the openings.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double u : {-kEyeOffset, kEyeOffset}) {
        eyeOpening(cr, u);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Drawn over the dress: the forearm's outline starts a little below the elbow and the end of
// the upper arm is painted over again, so the elbow reads as one bent arm.
void forearm(cairo_t* cr) {
    const Limb below = {{{424, 266}, {434, 288}, {446, 310}}, {8.4, 8, 7.5}};
    setColor(cr, skin::line);
    fillLimb(cr, below, 1.2);
    setColor(cr, skin::fill);
    fillLimb(cr, {{{430, 236}, {421, 256.1}, {421, 259}}, {8.7, 8.5, 8.5}}, 0);
    fillLimb(cr, kLeftForearm, 0);
    hand(cr, {452, 320}, 35, {446, 310});
}

void floorShadow(cairo_t* cr) {
    ellipse(cr, 463, 679, 72, 7);
    fillRadial(cr, 463, 679, 72, hex(0x4a2a60, 0.38), hex(0x4a2a60, 0));
    cairo_new_path(cr);
}

void eyeWhites(cairo_t* cr) {
    for (double u : {-kEyeOffset, kEyeOffset}) {
        cairo_save(cr);
        cairo_translate(cr, u, 0);
        cairo_scale(cr, 1.2, 1.25);
        eyeOpening(cr, 0);
        cairo_restore(cr);
        fill(cr, hex(0xfffafc));
        cairo_new_path(cr);
    }
}

void eyeBalls(cairo_t* cr) {
    for (double u : {-kEyeOffset, kEyeOffset}) {
        circle(cr, u, 0.4, 4.9);
        fillVertical(cr, -4.5, girl::tone::irisDark, 5.3, lighten(girl::tone::iris, 0.25));
        cairo_new_path(cr);
        circle(cr, u, 0.6, 2.4);
        fill(cr, girl::tone::pupil);
        cairo_new_path(cr);
        circle(cr, u - 1.6, -1.3, 1.35);
        fill(cr, palette::white);
        cairo_new_path(cr);
        circle(cr, u + 1.7, 1.8, 0.65);
        fill(cr, palette::white);
        cairo_new_path(cr);
    }
}

// Face layers draw in head-local space.

// Upper lid line with two flicks at the outer corner.
void eyelashes(cairo_t* cr, Color c) {
    for (double side : {-1.0, 1.0}) {
        const double u = side * kEyeOffset;
        const double o = side;  // towards the outer corner
        cairo_new_path(cr);
        cairo_move_to(cr, u - 7 * o, 0.6);
        cairo_curve_to(cr, u - 5 * o, -4.6, u + 3 * o, -6, u + 7.4 * o, -0.2);
        stroke(cr, c, 1.8);
        cairo_new_path(cr);
        cairo_move_to(cr, u + 6.4 * o, -1.4);
        cairo_line_to(cr, u + 9.6 * o, -3.6);
        cairo_move_to(cr, u + 4.6 * o, -3.6);
        cairo_line_to(cr, u + 7.2 * o, -6.4);
        stroke(cr, c, 1.1);
        cairo_new_path(cr);
        cairo_move_to(cr, u - 5 * o, 3.2);
        cairo_curve_to(cr, u - 2 * o, 5, u + 3 * o, 4.8, u + 6 * o, 2.2);
        stroke(cr, withAlpha(c, 0.35), 0.7);
        cairo_new_path(cr);
    }
}

void eyebrows(cairo_t* cr, Color c) {
    for (double side : {-1.0, 1.0}) {
        const double u = side * kEyeOffset;
        const double o = side;
        cairo_new_path(cr);
        cairo_move_to(cr, u - 6.5 * o, -11.6);
        cairo_curve_to(cr, u - 3 * o, -15.6, u + 4 * o, -16, u + 8.5 * o, -12.4);
        cairo_curve_to(cr, u + 4 * o, -14.2, u - 2 * o, -14, u - 6.5 * o, -11.6);
        cairo_close_path(cr);
        fill(cr, c);
        stroke(cr, c, 1.2);
        cairo_new_path(cr);
    }
}

void eyeshadow(cairo_t* cr, Color c) {
    for (double u : {-kEyeOffset, kEyeOffset}) {
        ellipse(cr, u, -3.4, 9.6, 6.6);
        cairo_pattern_t* p = cairo_pattern_create_radial(u, -0.5, 1, u, -3.4, 9.6);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double u : {-kEyeOffset, kEyeOffset}) {
        eyeOpening(cr, u);
        cairo_fill(cr);
    }
}

void blusher(cairo_t* cr, Color c) {
    const Point cheeks[2] = {{-20, 19}, {15.5, 14}};
    for (const Point& p : cheeks) {
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, 1, 0.64);
        circle(cr, 0, 0, 7.8);
        fillRadial(cr, 0, 0, 7.8, withAlpha(c, 0.7), withAlpha(c, 0));
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

void lips(cairo_t* cr, Color c) {
    cairo_save(cr);
    cairo_translate(cr, 2, 24.5);
    // Corners turned up a little: a smile.
    auto upper = [](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, -6.6, -0.6);
        cairo_curve_to(k, -4.6, -2.6, -2.6, -3.4, -1, -2.6);
        cairo_curve_to(k, -0.4, -2.3, 0.4, -2.3, 1, -2.6);
        cairo_curve_to(k, 2.6, -3.4, 4.6, -2.6, 6.6, -0.6);
        cairo_curve_to(k, 3, 1.2, -3, 1.2, -6.6, -0.6);
        cairo_close_path(k);
    };
    auto lower = [](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, -6.6, -0.6);
        cairo_curve_to(k, -3, 1.2, 3, 1.2, 6.6, -0.6);
        cairo_curve_to(k, 5, 4.4, -5, 4.4, -6.6, -0.6);
        cairo_close_path(k);
    };
    lower(cr);
    fill(cr, c);
    cairo_new_path(cr);
    upper(cr);
    fill(cr, darken(c, 0.12));
    cairo_new_path(cr);
    ellipse(cr, -1.4, 2.2, 2.2, 0.9);
    fill(cr, withAlpha(palette::white, 0.55));
    cairo_new_path(cr);
    cairo_move_to(cr, -6.6, -0.6);
    cairo_curve_to(cr, -3, 1.2, 3, 1.2, 6.6, -0.6);
    stroke(cr, darken(c, 0.4), 0.7);
    cairo_new_path(cr);
    cairo_restore(cr);
}

using Painter = void (*)(cairo_t*);
using ColorPainter = void (*)(cairo_t*, Color);

Picture onScreen(std::string name, Point design, int w, int h, Painter paint, bool onHead = false) {
    return {std::move(name), w, h, [=](cairo_t* cr) {
                screenSpace(cr, design, w, h);
                if (onHead) headSpace(cr);
                paint(cr);
            }};
}

// One picture per makeup colour: "<prefix>(n).png" for n = 1..8.
void addVariants(std::vector<Picture>& list, const std::string& prefix, Point design, int w, int h,
                 const mk::Colours& colors, ColorPainter paint) {
    for (int n = 1; n <= 8; ++n) {
        const Color c = colors[n - 1];
        list.push_back({prefix + "(" + std::to_string(n) + ").png", w, h, [=](cairo_t* cr) {
                            screenSpace(cr, design, w, h);
                            headSpace(cr);
                            paint(cr, c);
                        }});
    }
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list = {
        onScreen("Character_.png", {485, 397}, 400, 720, body),
        onScreen("White-Part.png", {495, 646}, 80, 48, eyeWhites, true),
        onScreen("Eye_Ball.png", {494, 645}, 80, 48, eyeBalls, true),
        onScreen("Hand.png", {409, 496}, 150, 160, forearm),
        onScreen("Shadow-2.png", {463, 89}, 160, 20, floorShadow),
    };
    addVariants(list, "Lip_", {488, 616}, 64, 48, mk::kLips, lips);
    addVariants(list, "Eye_Bro_Dress_Up_View_", {497, 658}, 80, 56, mk::kBrow, eyebrows);
    addVariants(list, "Eye_Shadow_Dress_UP_View_", {494, 649}, 80, 56, mk::kEyeShadow, eyeshadow);
    addVariants(list, "Eye_lash_Use_", {494, 649}, 80, 56, mk::kLash, eyelashes);
    addVariants(list, "Blusher_Dress_UP__", {483, 628}, 80, 56, mk::kBlush, blusher);
    return list;
}

const Register kGirl(pictureList());

}  // namespace

void screenSpace(cairo_t* cr, Point design, int width, int height) {
    cairo_translate(cr, width / 2.0 - design.x, height / 2.0 - (kScreenH - design.y));
}

void headSpace(cairo_t* cr) {
    cairo_translate(cr, kEyesMid.x, kEyesMid.y);
    cairo_rotate(cr, kHeadTiltDeg * kPi / 180);
}

void unHeadSpace(cairo_t* cr) {
    cairo_rotate(cr, -kHeadTiltDeg * kPi / 180);
    cairo_translate(cr, -kEyesMid.x, -kEyesMid.y);
}

// Catmull-Rom spline through the points, as cubic Bezier segments.
void smoothPath(cairo_t* cr, const std::vector<Point>& p, bool closed) {
    const int n = int(p.size());
    auto at = [&](int i) {
        if (closed) return p[((i % n) + n) % n];
        return p[std::clamp(i, 0, n - 1)];
    };
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

// A three-quarter view like the makeup girl's: more of the face on her right (screen left).
void faceOutline(cairo_t* cr) {
    smoothPath(cr,
               {{1, 41.4},
                {-19, 37.6},
                {-31, 29},
                {-36, 16},
                {-36.6, 0},
                {-35, -20},
                {-28, -38},
                {-14, -48.5},
                {2, -51},
                {16, -47.5},
                {24, -36},
                {25.8, -14},
                {24.8, 5},
                {21, 26},
                {13, 37.6}},
               true);
}

void eyeOpening(cairo_t* cr, double u) {
    smoothPath(cr,
               {{u - 7.6, 0.8},
                {u - 5, -4.4},
                {u, -5.8},
                {u + 5.1, -4.5},
                {u + 7.8, 0.2},
                {u + 4.6, 4.3},
                {u, 5.2},
                {u - 4.7, 4.3}},
               true);
}

void upperBody(cairo_t* cr) {
    fillLimb(cr, kNeck, 0);
    smoothPath(cr, kTorso, true);
    cairo_fill(cr);
    fillLimb(cr, kLeftUpperArm, 1);
    fillLimb(cr, kRightArm, 1);
}

void mannequinHead(cairo_t* cr) {
    ears(cr);
    faceSkin(cr);
    for (double u : {-kEyeOffset, kEyeOffset}) {
        cairo_new_path(cr);
        cairo_arc(cr, u, -1, 5, 0.15 * kPi, 0.85 * kPi);
        stroke(cr, hex(0x4a2a30), 2);
        cairo_new_path(cr);
    }
    blusher(cr, mk::kBlush[0]);
    cairo_new_path(cr);
    cairo_arc(cr, 2, 20, 6, 0.2 * kPi, 0.8 * kPi);
    stroke(cr, hex(0xd85a78), 2);
    cairo_new_path(cr);
}

}  // namespace gen::dressup
