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

using girl::fillLimb;
using girl::Limb;

// Screen space. A child's soft round limbs, short and thick to the wrists and ankles.
const Limb kLeftLeg = {{{465, 262}, {464, 298}, {463, 330}, {462, 366}, body::kLeftAnkle},
                       {16, 14.5, 13, 12, 10}};
const Limb kRightLeg = {{{492, 262}, {493, 298}, {494, 330}, {495, 366}, body::kRightAnkle},
                        {16, 14.5, 13, 12, 10}};
// Her right arm (screen left) is bent, her hand on her hip; Hand.png draws the forearm.
const Limb kLeftUpperArm = {{{450, 168}, {438, 190}, {431, 212}}, {10, 9.5, 9}};
const Limb kLeftForearm = {{{431, 214}, {441, 232}, {451, 246}}, {9, 8.5, 8}};
const Limb kRightArm = {{{506, 168}, {514, 192}, {519, 214}, {523, 236}, {525, 254}},
                        {10, 9.5, 9, 8.5, 8}};
const Limb kNeck = {{{476, 136}, {478, 160}}, {8.5, 9.5}};

// A child's straight body: barely a waist, a round tummy.
const std::vector<Point> kTorso = {
    {466, 154}, {490, 154}, {503, 159}, {511, 168}, {513, 182}, {510, 200}, {508, 218},
    {512, 240}, {514, 258}, {508, 274}, {492, 282}, {478, 284}, {464, 282}, {448, 274},
    {442, 258}, {445, 240}, {448, 218}, {446, 200}, {443, 182}, {445, 168}, {453, 159}};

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

// Her ears sit behind her face, the far one mostly hidden by it (face frame).
void ears(cairo_t* cr) {
    const girl::FaceView& v = kFaceView;
    for (int side : {-1, 1}) {
        const Point e = v.at({side * 2.46, 0.05});
        ellipse(cr, e.x, e.y, 0.34 * v.unit * v.eyeScale(side), 0.5 * v.unit);
        fill(cr, skin::fill);
        stroke(cr, skin::line, v.lineWidth * 0.9);
        cairo_new_path(cr);
    }
}

void body(cairo_t* cr) {
    girl::skinLimb(cr, kLeftLeg, 1.2);
    girl::skinLimb(cr, kRightLeg, 1.2);
    foot(cr, {body::kLeftAnkle.x, body::kLeftAnkle.y + 2}, -1);
    foot(cr, {body::kRightAnkle.x, body::kRightAnkle.y + 2}, 1);
    // Arms, neck and torso are one shape: every outline first, then every fill, so no joint
    // shows a circle where a limb meets the body.
    setColor(cr, skin::line);
    for (const Limb* limb : {&kLeftUpperArm, &kRightArm, &kNeck}) fillLimb(cr, *limb, 1.2);
    girl::smoothClosed(cr, kTorso);
    stroke(cr, skin::line, 2.6);
    cairo_new_path(cr);
    setColor(cr, skin::fill);
    for (const Limb* limb : {&kLeftUpperArm, &kRightArm, &kNeck}) fillLimb(cr, *limb, 0);
    girl::smoothClosed(cr, kTorso);
    fill(cr, skin::fill);
    cairo_new_path(cr);
    girl::hand(cr, {527, 264}, -10, {525, 254}, 1);
    cairo_save(cr);
    headSpace(cr);
    faceFrame(cr);
    ears(cr);
    girl::faceSkin(cr, kFaceView);
    girl::rosyCheeks(cr, kFaceView, girl::tone::cheek, 0.35);
    girl::nose(cr, kFaceView);
    // The eye whites and eyeballs are separate sprites underneath: cut the openings.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        girl::eyeOpening(cr, kFaceView, side);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Drawn over the dress: the forearm's outline starts a little below the elbow and the end of
// the upper arm is painted over again, so the elbow reads as one bent arm.
void forearm(cairo_t* cr) {
    const Limb below = {{{433, 220}, {441, 232}, {451, 246}}, {8.9, 8.5, 8}};
    setColor(cr, skin::line);
    fillLimb(cr, below, 1.2);
    setColor(cr, skin::fill);
    fillLimb(cr, {{{436, 196}, {431, 212}, {431, 214}}, {9.3, 9, 9}}, 0);
    fillLimb(cr, kLeftForearm, 0);
    girl::hand(cr, {456, 253}, 40, {451, 246}, 1);
}

// The shadow lies on the podium under her feet. The scene draws this picture at twice its
// height about its centre (463, 679 on the screen), so the drawing is squeezed to match.
void floorShadow(cairo_t* cr) {
    cairo_translate(cr, 463, 679);
    cairo_scale(cr, 1, 0.5);
    cairo_translate(cr, -463, -679);
    const double y = body::kSoleY + 1;
    ellipse(cr, 478, y, 52, 6);
    fillRadial(cr, 478, y, 52, hex(0x4a2a60, 0.4), hex(0x4a2a60, 0));
    cairo_new_path(cr);
}

// Face layers draw in her face frame (y up).

void eyeWhites(cairo_t* cr) {
    for (int side : {-1, 1}) {
        girl::Eye e = kFaceView.eye(side);
        e.halfWidth += 1;
        e.upper += 1;
        e.lower += 1;
        girl::eyeWhite(cr, e);
    }
}

void eyeBalls(cairo_t* cr) {
    for (int side : {-1, 1}) {
        const girl::Eye e = kFaceView.eye(side);
        girl::iris(cr, {e.centre.x, e.centre.y + girl::face::kIrisRise * kFaceView.unit},
                   kFaceView.irisRadius(side), girl::tone::iris);
    }
}

void eyelashes(cairo_t* cr, Color c) {
    for (int side : {-1, 1}) {
        const girl::Eye e = kFaceView.eye(side);
        girl::lowerLid(cr, e);
        stroke(cr, withAlpha(skin::line, 0.8), 0.6);
        cairo_new_path(cr);
        girl::lashes(cr, e, side, c, 1.05);
    }
}

void eyebrows(cairo_t* cr, Color c) {
    girl::brows(cr, kFaceView, c);
}

// Eye shadow on the lids, clear of the openings.
void eyeshadow(cairo_t* cr, Color c) {
    for (int side : {-1, 1}) {
        const girl::Eye e = kFaceView.eye(side);
        const double cx = e.centre.x, cy = e.centre.y + e.upper * 0.5;
        ellipse(cr, cx, cy, e.halfWidth * 1.3, e.upper * 1.15);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx, e.centre.y, 1, cx, cy, e.halfWidth * 1.3);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) {
        girl::eyeOpening(cr, kFaceView, side);
        cairo_fill(cr);
    }
}

// Where the makeup scene rubs the blusher, at a fifth of its size (face units).
void blusher(cairo_t* cr, Color c) {
    for (const Point& at : {Point{-1.6, -1.58}, Point{1.24, -1.12}}) {
        const Point p = {at.x * kFaceView.unit, at.y * kFaceView.unit};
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
    girl::lips(cr, kFaceView, c);
}

using Painter = void (*)(cairo_t*);
using ColorPainter = void (*)(cairo_t*, Color);

Picture onScreen(std::string name, Point design, int w, int h, Painter paint, bool onFace = false) {
    return {std::move(name), w, h, [=](cairo_t* cr) {
                screenSpace(cr, design, w, h);
                if (onFace) {
                    headSpace(cr);
                    faceFrame(cr);
                }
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
                            faceFrame(cr);
                            paint(cr, c);
                        }});
    }
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list = {
        onScreen("Character_.png", {485, 397}, 400, 720, body),
        onScreen("White-Part.png", {495, 646}, 80, 64, eyeWhites, true),
        onScreen("Eye_Ball.png", {494, 645}, 80, 64, eyeBalls, true),
        onScreen("Hand.png", {409, 496}, 150, 190, forearm),
        onScreen("Shadow-2.png", {463, 89}, 180, 240, floorShadow),
    };
    addVariants(list, "Lip_", {488, 616}, 64, 96, mk::kLips, lips);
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

void faceFrame(cairo_t* cr) {
    cairo_scale(cr, 1, -1);
}

void faceOutline(cairo_t* cr) {
    cairo_save(cr);
    faceFrame(cr);
    girl::faceOutline(cr, kFaceView);
    cairo_restore(cr);
}

void upperBody(cairo_t* cr) {
    fillLimb(cr, kNeck, 0);
    girl::smoothClosed(cr, kTorso);
    cairo_fill(cr);
    fillLimb(cr, kLeftUpperArm, 1);
    fillLimb(cr, kRightArm, 1);
}

void mannequinHead(cairo_t* cr) {
    cairo_save(cr);
    faceFrame(cr);
    ears(cr);
    girl::faceSkin(cr, kFaceView);
    for (int side : {-1, 1}) girl::closedEye(cr, kFaceView.eye(side), side, hex(0x4a2a30));
    blusher(cr, mk::kBlush[0]);
    girl::lips(cr, kFaceView, mk::kLips[0]);
    cairo_restore(cr);
}

}  // namespace gen::dressup
