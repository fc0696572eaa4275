// The spa girl and everything the spa scene lays on her face. The scene puts the girl, her
// eyes and all face overlays straight in design space (the character layer sits at the origin),
// so each picture is drawn in design coordinates around its sprite's position. Her eyes are
// where the closed-eye sprites go, (501, 442) and (639, 395); the eye targets, pads and dark
// circles lie just below them, and the outline holds all 96 mask check points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw.h"
#include "registry.h"
#include "spa_makeup_girl.h"

namespace {

using namespace gen;
using namespace gen::girl;

// Face frame: origin midway between the eyes, tilted like the line through them; her face
// seen from there, her head turned a little to her left.
const FaceFrame kFace{{570, 418.5}, -18.81};
const FaceView kView{72.9, 0.07, 3, 0.2};
const Eye kEyeLeft = kView.eye(-1);
const Eye kEyeRight = kView.eye(1);
const Pt kIrisLeft{kEyeLeft.centre.x, face::kIrisRise*kView.unit},
    kIrisRight{kEyeRight.centre.x, face::kIrisRise*kView.unit};
const double kIrisLeftRadius = kView.irisRadius(-1), kIrisRightRadius = kView.irisRadius(1);

const Color kBrowColour = tone::brow;

// Where the turban towel's lower edge crosses the forehead: above every mask check point.
double towelEdge(double u) {
    return 204 - 0.0012 * u * u;
}

void faceOutline(cairo_t* cr) {
    girl::faceOutline(cr, kView);
}

Eye grownEye(Eye eye, double by) {
    eye.halfWidth += by;
    eye.upper += by;
    eye.lower += by;
    return eye;
}

void eyeHoles(cairo_t* cr, double grow) {
    compoundPath(cr, {[&](cairo_t* c) { almond(c, grownEye(kEyeLeft, grow)); },
                      [&](cairo_t* c) { almond(c, grownEye(kEyeRight, grow)); }});
}

// Later drawing stays on her skin, clear of the eyes by the margin.
void clipToSkin(cairo_t* cr, double eyeMargin) {
    faceOutline(cr);
    cairo_clip(cr);
    clipOutside(cr, [&](cairo_t* c) { eyeHoles(c, eyeMargin); });
}

// A band under an eye from corner to corner, between two depths below the lower lid.
void underEye(cairo_t* cr, const Eye& eye, double top, double bottom, double overhang) {
    const double a = eye.halfWidth + overhang;
    const double kTop = -(eye.lower + top) * 4 / 3, kBottom = -(eye.lower + bottom) * 4 / 3;
    const Pt from = eyePoint(eye, {-a, -top * 0.4}), to = eyePoint(eye, {a, -top * 0.4});
    const Pt t1 = eyePoint(eye, {-a * 0.55, kTop}), t2 = eyePoint(eye, {a * 0.55, kTop});
    const Pt b1 = eyePoint(eye, {a * 0.5, kBottom}), b2 = eyePoint(eye, {-a * 0.5, kBottom});
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, t1.x, t1.y, t2.x, t2.y, to.x, to.y);
    cairo_curve_to(cr, b1.x, b1.y, b2.x, b2.y, from.x, from.y);
    cairo_close_path(cr);
}

// Pseudo-random but fixed scatter for speckles.
struct Scatter {
    unsigned state;
    double next() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) % 10000) / 10000.0;
    }
};

// ---------------------------------------------------------------- the girl

void girl(cairo_t* cr) {
    // Hair fanned out on the pillow, behind everything.
    cairo_save(cr);
    kFace.enter(cr);
    backHair(cr, kView, 3.6, 0.5, tone::hair);
    cairo_restore(cr);
    // Neck and the bath towel round her shoulders, upright below the tilted head.
    cairo_new_path(cr);
    cairo_move_to(cr, 446, 120);
    cairo_line_to(cr, 456, 280);
    cairo_line_to(cr, 548, 280);
    cairo_line_to(cr, 556, 120);
    cairo_close_path(cr);
    fill(cr, tone::skin);
    stroke(cr, tone::skinLine, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 150, -100);
    cairo_curve_to(cr, 180, 120, 320, 175, 460, 168);
    cairo_line_to(cr, 540, 168);
    cairo_curve_to(cr, 690, 175, 830, 120, 860, -100);
    cairo_close_path(cr);
    fillVertical(cr, 175, hex(0xffffff), -100, hex(0xf3e6f4));
    stroke(cr, hex(0xd8b8d8), 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 300, 150);
    cairo_curve_to(cr, 400, 180, 600, 180, 700, 150);
    stroke(cr, palette::pink, 10);
    cairo_new_path(cr);

    cairo_save(cr);
    kFace.enter(cr);
    faceSkin(cr, kView);
    rosyCheeks(cr, kView, tone::cheek, 0.6);
    nose(cr, kView);
    lips(cr, kView, tone::lips);
    // Brows (the stray hairs grow on them), and a lock escaping the towel at her right temple.
    brows(cr, kView, kBrowColour);
    ribbon(cr, {{-196, 168}, {-226, 90}, {-232, 10}}, 20, 13, 2);
    fillVertical(cr, 168, tone::hairLight, 10, tone::hair);
    cairo_new_path(cr);
    // The eye openings, where the eye whites below show through.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    eyeHoles(cr, 0);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Lids, crease and lashes over the open eyes.
void openEyeLines(cairo_t* cr) {
    for (const Eye& eye : {kEyeLeft, kEyeRight}) {
        Eye crease = eye;
        crease.upper += 9;
        crease.halfWidth -= 5;
        upperLid(cr, crease);
        stroke(cr, withAlpha(tone::skinLine, 0.8), 2.5);
        upperLid(cr, eye);
        stroke(cr, tone::lash, 3);
        lowerLid(cr, eye);
        stroke(cr, withAlpha(tone::skinLine, 0.9), 2);
        cairo_new_path(cr);
    }
    lashes(cr, kEyeLeft, -1, tone::lash, 5);
    lashes(cr, kEyeRight, 1, tone::lash, 4.5);
}

void closedEyeOn(cairo_t* cr, const Eye& eye, int outerSide) {
    skinOver(cr, kView, [&](cairo_t* c) { almond(c, closedLid(eye)); });
    closedEye(cr, eye, outerSide, tone::lash);
}

void darkCircle(cairo_t* cr, const Eye& eye) {
    underEye(cr, eye, 1, 19, 2);
    const Pt c = eyePoint(eye, {0, -eye.lower - 6});
    fillRadial(cr, c.x, c.y, eye.halfWidth * 1.1, hex(0x7a5a8a, 0.55), hex(0x7a5a8a, 0.12));
    cairo_new_path(cr);
}

// A gel patch hugging the lower lid.
void eyePad(cairo_t* cr, const Eye& eye) {
    underEye(cr, eye, -2, 28, 7);
    const Pt c = eyePoint(eye, {0, -eye.lower - 12});
    fillRadial(cr, c.x, c.y, eye.halfWidth * 1.2, hex(0xffc2dc, 0.96), hex(0xff9cc8, 0.92));
    stroke(cr, hex(0xf06aa8), 2.5);
    cairo_new_path(cr);
    Eye shine = eye;
    shine.halfWidth -= 10;
    shine.upper = -(eye.lower + 8);
    upperLid(cr, shine);
    stroke(cr, withAlpha(palette::white, 0.75), 3.5);
    const Pt s = eyePoint(eye, {eye.halfWidth * 0.45, -eye.lower - 18});
    sparkle(cr, s.x, s.y, 6);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

void spots(cairo_t* cr) {
    const double dots[][3] = {{-14, 8, 6},    {6, 12, 5},   {16, -4, 6.5},
                              {-4, -10, 4.5}, {-20, -8, 4}, {24, 10, 3.5}};
    for (const auto& d : dots) {
        circle(cr, d[0], d[1], d[2]);
        fill(cr, hex(0x9a6a4a, 0.75));
        cairo_new_path(cr);
    }
}

// ---------------------------------------------------------------- masks and dirt

void mask(cairo_t* cr, int kind) {
    cairo_save(cr);
    clipToSkin(cr, 1);  // hugs the lids: some checkpoints lie right under the eyes
    faceOutline(cr);
    const Color base[3] = {hex(0x9fd8ff), hex(0xfffcf4), hex(0xa9e5a4)};
    const Color edge[3] = {hex(0x5fb4e8), hex(0xe6d6e8), hex(0x6fc06a)};
    const Color c = base[kind - 1];
    fillRadial(cr, -30, 30, 230, lighten(c, 0.25), c);
    stroke(cr, edge[kind - 1], 8);
    cairo_new_path(cr);
    Scatter r{unsigned(kind * 977)};
    for (int i = 0; i < 70; ++i) {
        const double u = -220 + r.next() * 380, v = -210 + r.next() * 410;
        const double size = 3 + r.next() * 6;
        if (kind == 1) {
            circle(cr, u, v, size);
            fill(cr, withAlpha(palette::white, 0.35));
        } else if (kind == 2) {
            cairo_new_path(cr);
            cairo_arc(cr, u, v, size * 2.2, 0.3, 2.2);
            stroke(cr, withAlpha(hex(0xe9d6f2), 0.8), 2.5);
        } else {
            circle(cr, u, v, size * 0.5);
            fill(cr, withAlpha(hex(0x4f9a4a), 0.5));
        }
        cairo_new_path(cr);
    }
    smoothOpen(cr, {{-150, 60}, {-120, 130}, {-60, 168}});
    stroke(cr, withAlpha(palette::white, 0.6), 10);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void dirt(cairo_t* cr, int kind) {
    cairo_save(cr);
    clipToSkin(cr, 2);
    Scatter r{unsigned(kind * 131)};
    if (kind == 1) {  // mud smudges
        const double blobs[][3] = {{-120, 40, 26},  {-60, 140, 20}, {40, 150, 18},
                                   {-132, -62, 28}, {74, -60, 22},  {-22, -166, 22},
                                   {-82, -118, 16}, {14, -92, 14}};
        for (const auto& b : blobs) {
            for (int k = 0; k < 3; ++k) {
                circle(cr, b[0] + (r.next() - 0.5) * b[2], b[1] + (r.next() - 0.5) * b[2],
                       b[2] * (0.55 + r.next() * 0.3));
                fill(cr, hex(0x8a6a4a, 0.2));
                cairo_new_path(cr);
            }
        }
    } else if (kind == 2) {  // blackheads on the nose, chin and forehead
        const double groups[][2] = {{8, -62}, {-14, -170}, {-24, 150}, {-100, -40}, {70, -30}};
        for (const auto& g : groups)
            for (int k = 0; k < 9; ++k) {
                circle(cr, g[0] + (r.next() - 0.5) * 40, g[1] + (r.next() - 0.5) * 30,
                       1.6 + r.next() * 1.6);
                fill(cr, hex(0x4a3a3a, 0.7));
                cairo_new_path(cr);
            }
    } else {  // a dull film with a few grey patches
        faceOutline(cr);
        fill(cr, hex(0xa8a070, 0.14));
        cairo_new_path(cr);
        for (int k = 0; k < 10; ++k) {
            ellipse(cr, -170 + r.next() * 280, -180 + r.next() * 340, 14 + r.next() * 14,
                    9 + r.next() * 8);
            fill(cr, hex(0x8a8a70, 0.16));
            cairo_new_path(cr);
        }
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------- the turban towel

void turban(cairo_t* cr) {
    const Color towel = hex(0xffc6dd), fold = hex(0xf29cc2);
    // The wrap: its lower edge follows the forehead, then it rises round the head.
    cairo_new_path(cr);
    cairo_move_to(cr, -244, towelEdge(-244) - 6);
    for (double u = -230; u <= 196; u += 20) cairo_line_to(cr, u, towelEdge(u) - 6);
    const std::vector<Pt> top = {{196, towelEdge(196) - 6},
                                 {198, 228},
                                 {174, 300},
                                 {112, 352},
                                 {0, 366},
                                 {-126, 354},
                                 {-224, 302},
                                 {-258, 230},
                                 {-244, towelEdge(-244) - 6}};
    for (size_t i = 0; i + 1 < top.size(); ++i) {
        const Pt a = top[i], b = top[i + 1];
        const Pt before = top[i == 0 ? 0 : i - 1], after = top[std::min(i + 2, top.size() - 1)];
        cairo_curve_to(cr, a.x + (b.x - before.x) / 6, a.y + (b.y - before.y) / 6,
                       b.x - (after.x - a.x) / 6, b.y - (after.y - a.y) / 6, b.x, b.y);
    }
    cairo_close_path(cr);
    cairo_path_t* wrap = cairo_copy_path(cr);
    fillVertical(cr, 362, lighten(towel, 0.35), 120, towel);
    cairo_save(cr);
    cairo_clip(cr);
    // Folds and the terry texture.
    for (int i = 0; i < 4; ++i) {
        smoothOpen(cr, {{-210 + i * 30.0, 190},
                        {-60 + i * 40.0, 260 + i * 18.0},
                        {130 - i * 10.0, 310 - i * 26.0}});
        stroke(cr, withAlpha(fold, 0.7), 5);
    }
    Scatter r{41};
    for (int i = 0; i < 220; ++i) {
        circle(cr, -260 + r.next() * 470, 130 + r.next() * 240, 1.3);
        fill(cr, withAlpha(palette::white, 0.5));
    }
    // The band along the forehead.
    cairo_new_path(cr);
    cairo_move_to(cr, -250, towelEdge(-250) - 6);
    for (double u = -230; u <= 210; u += 20) cairo_line_to(cr, u, towelEdge(u) - 6);
    for (double u = 210; u >= -250; u -= 20) cairo_line_to(cr, u, towelEdge(u) + 22);
    cairo_close_path(cr);
    fill(cr, lighten(towel, 0.2));
    stroke(cr, withAlpha(fold, 0.8), 3);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, wrap);
    cairo_path_destroy(wrap);
    stroke(cr, darken(fold, 0.1), 4);
    cairo_new_path(cr);
    // A twisted knot on top.
    rotatedEllipse(cr, {118, 312}, 50, 34, 30);
    fillVertical(cr, 346, lighten(towel, 0.4), 278, towel);
    stroke(cr, darken(fold, 0.1), 4);
    smoothOpen(cr, {{86, 300}, {118, 320}, {152, 316}});
    stroke(cr, fold, 4);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- small pieces

void pimple(cairo_t* cr) {
    circle(cr, 13, 13, 10);
    fillRadial(cr, 11, 11, 12, hex(0xff8a8a), hex(0xe0485a));
    stroke(cr, hex(0xc8364a), 1.5);
    circle(cr, 10, 10, 3);
    fill(cr, withAlpha(palette::white, 0.85));
    cairo_new_path(cr);
}

// A stray brow hair, upright in its picture; the scene rotates and mirrors it.
void browHair(cairo_t* cr, int n) {
    const double bend = (n % 2 ? 1 : -1) * (2 + n % 3);
    const double length = 16 + (n * 5) % 7;
    const double top = 17 - length / 2;
    ribbon(cr, {{8, 17 + length / 2}, {8 + bend, 17}, {8 + bend * 0.4, top}}, 2.8, 2.1, 0.5);
    fill(cr, kBrowColour);
    cairo_new_path(cr);
}

std::vector<Picture> spaFacePictures() {
    std::vector<Picture> list;
    list.push_back(parentPicture("spa_mainCharacter.png", {509, 300}, 800, 780, girl));
    list.push_back(facePicture(kFace, "spa_White_part.png", {564, 416}, 260, 140, [](cairo_t* cr) {
        eyeWhite(cr, kEyeLeft);
        eyeWhite(cr, kEyeRight);
    }));
    list.push_back(facePicture(kFace, "spa_Eye_Ball.png", {570, 413}, 220, 130, [](cairo_t* cr) {
        iris(cr, kIrisLeft, kIrisLeftRadius, tone::iris);
        iris(cr, kIrisRight, kIrisRightRadius, tone::iris);
    }));
    list.push_back(facePicture(kFace, "spa_Eye_Lash.png", {566, 419}, 300, 170, openEyeLines));
    list.push_back(facePicture(kFace, "spa_CLoseEye_left.png", {501, 442}, 124, 104,
                               [](cairo_t* cr) { closedEyeOn(cr, kEyeLeft, -1); }));
    list.push_back(facePicture(kFace, "spa_CLoseEye_right.png", {639, 395}, 116, 96,
                               [](cairo_t* cr) { closedEyeOn(cr, kEyeRight, 1); }));
    list.push_back(facePicture(kFace, "spa_eye_blakage_left.png", {513, 431}, 130, 110,
                               [](cairo_t* cr) { darkCircle(cr, kEyeLeft); }));
    list.push_back(facePicture(kFace, "spa_eye_blakage_right.png", {636, 383}, 124, 104,
                               [](cairo_t* cr) { darkCircle(cr, kEyeRight); }));
    list.push_back(facePicture(kFace, "spa_Eye_Dark_Part_Remover_Use_1.png", {503, 411}, 150, 110,
                               [](cairo_t* cr) { eyePad(cr, kEyeLeft); }));
    list.push_back(facePicture(kFace, "spa_Eye_Dark_Part_Remover_Use_2.png", {635, 369}, 140, 104,
                               [](cairo_t* cr) { eyePad(cr, kEyeRight); }));
    // The pad as it lies in its dish: untilted, centred.
    list.push_back(
        parentPicture("spa_Eye_Dark_Part_Remover_IN_Plate.png", {0, 0}, 100, 60, [](cairo_t* cr) {
            Eye flat{{0, 26}, 28, 16, 12, 0};
            eyePad(cr, flat);
        }));
    list.push_back(
        facePicture(kFace, "spa_Dot_remover_left.png", {496, 368}, 72, 60, [](cairo_t* cr) {
            cairo_translate(cr, kFace.fromParent({496, 368}).x, kFace.fromParent({496, 368}).y);
            spots(cr);
        }));
    list.push_back(
        facePicture(kFace, "spa_Dot_remover_right.png", {616, 346}, 72, 60, [](cairo_t* cr) {
            cairo_translate(cr, kFace.fromParent({616, 346}).x, kFace.fromParent({616, 346}).y);
            spots(cr);
        }));
    const Pt masks[3] = {{528, 389}, {526, 390}, {522, 389}};
    const Pt dirts[3] = {{540, 378}, {530, 388}, {530, 388}};
    for (int k = 1; k <= 3; ++k) {
        list.push_back(facePicture(kFace, "spa_Mask_" + std::to_string(k) + ".png", masks[k - 1],
                                   440, 520, [k](cairo_t* cr) { mask(cr, k); }));
        list.push_back(facePicture(kFace, "spa_Dirty_Mask_" + std::to_string(k) + ".png",
                                   dirts[k - 1], 440, 520, [k](cairo_t* cr) { dirt(cr, k); }));
    }
    list.push_back(facePicture(kFace, "spa_Towel.png", {572, 571}, 560, 470, turban));
    // Never shown: the scene takes its box at scale 3.5 as the face region.
    list.push_back({"face_hidden.png", 90, 104, [](cairo_t* cr) {
                        ellipse(cr, 45, 52, 42, 50);
                        fill(cr, withAlpha(tone::skin, 0.8));
                        cairo_new_path(cr);
                    }});
    list.push_back({"spa_pimple_single.png", 26, 26, pimple});
    for (int n = 1; n <= 8; ++n)
        list.push_back({"character_eyeBrow_Hair" + std::to_string(n) + ".png", 16, 34,
                        [n](cairo_t* cr) { browHair(cr, n); }});
    return list;
}

const Register kSpaFacePictures(spaFacePictures());

}  // namespace
