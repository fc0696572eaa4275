// The makeup girl. The scene puts her face pictures in the local space of "Character_Layer.png"
// (580 x 530, centred on design (670, 200), so local (x, y) is design (x + 380, y - 65)) and
// the full-screen character at design (512, 385). Every feature is drawn around the points the
// scene rubs: the zones below are ellipses fitted to each tool's check points.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw.h"
#include "makeup_colours.h"
#include "registry.h"
#include "spa_makeup_girl.h"

namespace {

using namespace gen;
using namespace gen::girl;
namespace mk = gen::makeup;

constexpr int kLayerWidth = 580, kLayerHeight = 530;
constexpr Pt kDesignOfLocalOrigin{670 - kLayerWidth / 2.0, 200 - kLayerHeight / 2.0};
constexpr Pt kCharacterCentre{512, 385};  // design; the full-screen pictures
constexpr double kPi = 3.14159265358979323846;

// Face frame: origin midway between the eye whites at local (259, 553) and (380, 517); her face
// seen from there, her head turned a little to her left.
const FaceFrame kFace{{319.5, 535}, -16.57};
const FaceView kView{63.1, 0.07, 3, 0.2};
const Eye kEyeLeft = kView.eye(-1);
const Eye kEyeRight = kView.eye(1);
// The eye balls are centred on their rest points, so their irises are drawn mid-picture.
const double kIrisLeftRadius = kView.irisRadius(-1), kIrisRightRadius = kView.irisRadius(1);

// A rubbing zone in local space: centre, radii and angle of the fitted ellipse.
struct Zone {
    Pt centre;
    double rx, ry, angleDeg;
    Zone grown(double by) const { return {centre, rx + by, ry + by, angleDeg}; }
    void path(cairo_t* cr) const { rotatedEllipse(cr, centre, rx, ry, angleDeg); }
    Pt halfExtent() const {
        const double a = angleDeg * kPi / 180;
        return {std::hypot(rx * std::cos(a), ry * std::sin(a)),
                std::hypot(rx * std::sin(a), ry * std::cos(a))};
    }
};
const Zone kShadowLeft{{261, 564}, 58, 34, -46}, kShadowRight{{386, 521}, 36, 32, 31};
const Zone kLashLeft{{256, 553}, 50, 37, -24}, kLashRight{{379, 515}, 43, 32, 7.5};
const Zone kBrowLeft{{273, 614}, 73, 19, -8.6}, kBrowRight{{398, 565}, 52, 17.5, -4.4};
const Zone kBlushLeft{{194, 468}, 86, 43, -59}, kBlushRight{{373, 446}, 61, 23, 55.6};
const Zone kLips{{296, 416}, 50, 26, -20};
constexpr double kHintGrowth = 10;

// Half the size of a zone's hint picture; its box is where stickers may go for the cheeks.
Pt hintHalfSize(const Zone& zone) {
    const Pt e = zone.grown(kHintGrowth).halfExtent();
    return {std::ceil(e.x + 12), std::ceil(e.y + 12)};
}

// ---------------------------------------------------------------- the room and the girl

void faceOutline(cairo_t* cr) {
    girl::faceOutline(cr, kView);
}

// Everything below draws in design coordinates (y up).

// The wall with its soft pattern of little hearts, and the vanity table along the bottom,
// from x0 to x1: the design area, or a strip beside it that the wide screen shows. Only whole
// hearts: a strip's edge meets the picture beside it.
void wall(cairo_t* cr, double x0, double x1) {
    cairo_rectangle(cr, x0, 0, x1 - x0, 768);
    fillVertical(cr, 768, hex(0xfbe3f2), 0, hex(0xeccdf3));
    cairo_new_path(cr);
    for (int row = 0; row < 9; ++row)
        for (int col = int(std::floor((x0 - 84) / 88)); 40 + col * 88 < x1; ++col) {
            const double x = 40 + col * 88 + (row % 2) * 44, y = 60 + row * 86;
            if (x < x0 + 16 || x > x1 - 16) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, -1);
            heart(cr, 0, 0, 16);
            fill(cr, withAlpha(palette::white, 0.45));
            cairo_restore(cr);
        }
    cairo_new_path(cr);
    roundedRect(cr, x0 - 20, -20, x1 - x0 + 40, 130, 24);
    fillVertical(cr, 110, hex(0xffffff), -20, hex(0xf1d6ea));
    stroke(cr, hex(0xd7a8c8), 4);
    cairo_new_path(cr);
}

void room(cairo_t* cr) {
    wall(cr, 0, 1024);
    // Vanity mirror behind the girl, framed with bulbs.
    roundedRect(cr, 470, 170, 460, 560, 70);
    fill(cr, hex(0xffd98a));
    stroke(cr, hex(0xe8a94a), 5);
    roundedRect(cr, 500, 200, 400, 500, 50);
    fillVertical(cr, 700, hex(0xd9f0ff), 200, hex(0xe9dcff));
    stroke(cr, withAlpha(palette::white, 0.9), 4);
    cairo_save(cr);
    roundedRect(cr, 500, 200, 400, 500, 50);
    cairo_clip(cr);
    for (double x : {560.0, 640.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 700);
        cairo_line_to(cr, x + 60, 700);
        cairo_line_to(cr, x - 140, 200);
        cairo_line_to(cr, x - 200, 200);
        cairo_close_path(cr);
        fill(cr, withAlpha(palette::white, 0.35));
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) {
        for (double x : {485.0, 915.0}) {
            const double y = 240 + i * 75;
            circle(cr, x, y, 11);
            fillRadial(cr, x, y, 11, hex(0xffffff), hex(0xfff0b0));
            stroke(cr, hex(0xe8a94a), 2);
        }
    }
    for (int i = 0; i < 5; ++i) {
        const double x = 560 + i * 70;
        circle(cr, x, 715, 11);
        fillRadial(cr, x, 715, 11, hex(0xffffff), hex(0xfff0b0));
        stroke(cr, hex(0xe8a94a), 2);
    }
    cairo_new_path(cr);
    // A shelf with a few salon things on the left wall.
    roundedRect(cr, 30, 300, 400, 22, 10);
    fill(cr, hex(0xe9b8d8));
    stroke(cr, hex(0xc98ab8), 3);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_scale(cr, 1, -1);  // emoji are drawn upright in y-down space
    emoji(cr, "1f9f4", 95, -350, 64);
    emoji(cr, "1f490", 205, -356, 76);
    emoji(cr, "1f485", 315, -346, 56);
    emoji(cr, "1f338", 120, -560, 60);
    emoji(cr, "1f496", 320, -600, 54);
    cairo_restore(cr);
}

void backHair(cairo_t* cr) {
    cairo_save(cr);
    kFace.enter(cr);
    backHair(cr, kView, 7.4, 0.5, tone::hair);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// The neck's outline, from its top-left corner (local coordinates).
void neck(cairo_t* cr, double topLeft) {
    cairo_new_path(cr);
    cairo_move_to(cr, topLeft, 240);
    cairo_line_to(cr, 222, 380);
    cairo_line_to(cr, 326, 380);
    cairo_line_to(cr, 334, 240);
    cairo_close_path(cr);
}

// Neck and the salon cape, upright below the tilted head (local coordinates).
void body(cairo_t* cr) {
    neck(cr, 212);
    fill(cr, tone::skin);
    stroke(cr, tone::skinLine, 3);
    cairo_new_path(cr);
    // Shadow of the chin on the neck, kept inside its outline.
    cairo_save(cr);
    neck(cr, 214);
    cairo_clip(cr);
    ellipse(cr, 272, 345, 80, 36);
    fill(cr, withAlpha(tone::skinShade, 0.9));
    cairo_restore(cr);
    cairo_new_path(cr);
    // Cape with a frilly collar.
    cairo_move_to(cr, 30, -80);
    cairo_curve_to(cr, 50, 180, 140, 262, 232, 280);
    cairo_line_to(cr, 316, 280);
    cairo_curve_to(cr, 408, 262, 498, 180, 522, -80);
    cairo_close_path(cr);
    fillVertical(cr, 280, hex(0xffa8d2), -80, hex(0xf27ab4));
    stroke(cr, hex(0xd9589a), 3);
    cairo_save(cr);
    cairo_clip(cr);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
            circle(cr, 70 + col * 55 + (row % 2) * 27, 238 - row * 50, 7);
            fill(cr, withAlpha(palette::white, 0.7));
        }
    cairo_restore(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) {
        const double x = 199 + i * 25;
        circle(cr, x, 284 - std::abs(i - 3) * 3, 15);
        fill(cr, palette::white);
        stroke(cr, hex(0xf0c0dc), 2);
    }
    cairo_new_path(cr);
}

void faceSkin(cairo_t* cr) {
    cairo_save(cr);
    kFace.enter(cr);
    girl::faceSkin(cr, kView);
    rosyCheeks(cr, kView, tone::cheek, 0.35);
    nose(cr, kView);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// The girl in local coordinates, without her front hair and features.
void girlBase(cairo_t* cr) {
    backHair(cr);
    body(cr);
    faceSkin(cr);
}

void character(cairo_t* cr) {
    room(cr);
    cairo_translate(cr, kDesignOfLocalOrigin.x, kDesignOfLocalOrigin.y);
    girlBase(cr);
}

// Skin ring around an eye that clips the moving eye ball, with the lid lines.
void eyeRing(cairo_t* cr, const Eye& eye) {
    Eye outer = eye;
    outer.halfWidth += 12;
    outer.upper += 14;
    outer.lower += 11;
    skinOver(cr, kView, [&](cairo_t* c) { almond(c, outer); });
    Eye crease = eye;
    crease.upper += 9;
    crease.halfWidth -= 4;
    upperLid(cr, crease);
    stroke(cr, withAlpha(tone::skinLine, 0.6), 2);
    upperLid(cr, eye);
    stroke(cr, tone::skinLine, 3);
    lowerLid(cr, eye);
    stroke(cr, withAlpha(tone::skinLine, 0.8), 2);
    cairo_new_path(cr);
}

// The face mask: the character with the face cut out, except skin rings with holes for the
// eyes. So the eyes, the blush and the stickers below it only show on her face.
void characterMask(cairo_t* cr) {
    character(cr);  // leaves the context in local coordinates
    kFace.enter(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    faceOutline(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    faceOutline(cr);
    stroke(cr, tone::skinLine, 3);  // keep the outline crisp over what shows inside
    cairo_new_path(cr);
    for (const Eye& eye : {kEyeLeft, kEyeRight}) eyeRing(cr, eye);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Eye& eye : {kEyeLeft, kEyeRight}) {
        almond(cr, eye);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (const Eye& eye : {kEyeLeft, kEyeRight}) {
        upperLid(cr, eye);
        stroke(cr, tone::skinLine, 3);
    }
    cairo_new_path(cr);
}

// The cheek zones' boxes, which the sticker step tests and the restore clips to.
void cheekBoxes(cairo_t* cr) {
    cairo_new_path(cr);
    for (const Zone& z : {kBlushLeft, kBlushRight}) {
        const Pt half = hintHalfSize(z);
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, z.centre.x - half.x, z.centre.y - half.y, 2 * half.x, 2 * half.y);
    }
}

// ---------------------------------------------------------------- features

// Keeps drawing above the lower lid line and its extension past both corners.
void lidRegionClip(cairo_t* cr, const Eye& eye) {
    const Pt a = eyeCorner(eye, -1), b = eyeCorner(eye, 1);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const Pt dir{(b.x - a.x) / len, (b.y - a.y) / len}, up{-dir.y, dir.x};
    const double k = -eye.lower * 4 / 3;
    const Pt c1 = eyePoint(eye, {-eye.halfWidth * 0.55, k}),
             c2 = eyePoint(eye, {eye.halfWidth * 0.55, k});
    cairo_new_path(cr);
    cairo_move_to(cr, a.x - dir.x * 90, a.y - dir.y * 90);
    cairo_line_to(cr, a.x, a.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    cairo_line_to(cr, b.x + dir.x * 90, b.y + dir.y * 90);
    cairo_line_to(cr, b.x + dir.x * 90 + up.x * 200, b.y + dir.y * 90 + up.y * 200);
    cairo_line_to(cr, a.x - dir.x * 90 + up.x * 200, a.y - dir.y * 90 + up.y * 200);
    cairo_close_path(cr);
    cairo_clip(cr);
}

void clearEye(cairo_t* cr, const Eye& eye) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    almond(cr, eye);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Zones are in local space; the context is in face space here.
void zoneInFace(cairo_t* cr, const Zone& z) {
    const Pt c = kFace.fromParent(z.centre);
    rotatedEllipse(cr, c, z.rx, z.ry, z.angleDeg - kFace.angleDeg);
}

void eyeShadow(cairo_t* cr, const Eye& eye, const Zone& zone, Color lid, Color wing, bool shimmer) {
    cairo_save(cr);
    zoneInFace(cr, zone.grown(4));
    cairo_clip(cr);
    lidRegionClip(cr, eye);
    const Pt c = kFace.fromParent(zone.centre);
    zoneInFace(cr, zone.grown(4));
    cairo_pattern_t* p = cairo_pattern_create_radial(eye.centre.x, eye.centre.y + eye.upper * 0.3,
                                                     eye.halfWidth * 0.6, c.x, c.y, zone.rx + 6);
    const Color middle = mix(lid, wing, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, lid.r, lid.g, lid.b, 0.92);
    cairo_pattern_add_color_stop_rgba(p, 0.6, middle.r, middle.g, middle.b, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, wing.r, wing.g, wing.b, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (shimmer) {
        unsigned seed = 7;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double u = ((seed >> 8) % 1000) / 1000.0 * 2 - 1;
            seed = seed * 1103515245u + 12345u;
            const double v = ((seed >> 8) % 1000) / 1000.0 * 2 - 1;
            const Pt s{c.x + u * zone.rx, c.y + v * zone.ry};
            circle(cr, s.x, s.y, 1.2 + (i % 3) * 0.6);
            fill(cr, withAlpha(palette::white, 0.8));
        }
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    clearEye(cr, eye);
}

void eyeShadows(cairo_t* cr, int colour, bool secondPalette) {
    if (colour <= 0) return;
    const int i = colour - 1;
    const Color lid = secondPalette ? mk::kShimmerLid[i] : mk::kEyeShadow[i];
    const Color wing = secondPalette ? mk::kShimmerWing[i] : darken(mk::kEyeShadow[i], 0.15);
    eyeShadow(cr, kEyeLeft, kShadowLeft, lid, wing, secondPalette);
    eyeShadow(cr, kEyeRight, kShadowRight, lid, wing, secondPalette);
}

void eyeLashes(cairo_t* cr, int colour) {
    const Color c = mk::kLash[colour - 1];
    lashes(cr, kEyeLeft, -1, c, 4.5);
    lashes(cr, kEyeRight, 1, c, 4.0);
}

void eyeBrows(cairo_t* cr, int colour) {
    brows(cr, kView, mk::kBrow[colour - 1]);
}

void blush(cairo_t* cr, int colour) {
    if (colour <= 0) return;
    const Color c = mk::kBlush[colour - 1];
    for (const Zone& z : {kBlushLeft.grown(4), kBlushRight.grown(4)}) {
        cairo_save(cr);
        cairo_translate(cr, z.centre.x, z.centre.y);
        cairo_rotate(cr, z.angleDeg * kPi / 180);
        cairo_scale(cr, z.rx, z.ry);
        circle(cr, 0, 0, 1);
        fillRadial(cr, 0, 0, 1, withAlpha(c, 0.7), 0.65, withAlpha(c, 0.45), withAlpha(c, 0));
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
}

void lips(cairo_t* cr, int colour) {
    girl::lips(cr, kView, mk::kLips[colour - 1]);
}

void fringe(cairo_t* cr) {
    girl::fringe(cr, kView, tone::hair);
    hairBow(cr, kView);
}

// ---------------------------------------------------------------- hints

Picture hint(std::string name, const Zone& zone) {
    const Zone z = zone.grown(kHintGrowth);
    const Pt half = hintHalfSize(zone);
    const int w = 2 * int(half.x), h = 2 * int(half.y);
    return parentPicture(std::move(name), zone.centre, w, h,
                         [z](cairo_t* cr) { hintOutline(cr, [z](cairo_t* c) { z.path(c); }); });
}

// ---------------------------------------------------------------- the list

std::vector<Picture> facePictures() {
    std::vector<Picture> list;
    list.push_back({"P2_character.png", 1024, 768, [](cairo_t* cr) {
                        parentSpace(cr, kCharacterCentre, 1024, 768);
                        character(cr);
                    }});
    list.push_back({"P2_character_mask.png", 1024, 768, [](cairo_t* cr) {
                        parentSpace(cr, kCharacterCentre, 1024, 768);
                        characterMask(cr);
                    }});
    // Wide phones show 44 points beside the design area on each side: wall above, table below.
    list.push_back({"P2_character_mask_left.png", 60, 1216, [](cairo_t* cr) {
                        parentSpace(cr, {-29.5, 160}, 60, 1216);
                        wall(cr, -60, 2);  // past the half pixel its centre leaves at the edge
                    }});
    list.push_back({"P2_character_mask_right.png", 1128, 1216, [](cairo_t* cr) {
                        parentSpace(cr, {507, 161}, 1128, 1216);
                        wall(cr, 1024, 1112);
                    }});
    // The same pixels as the character under it, opaque over both cheek zones: invisible in
    // the scene, and its alpha is where restored stickers may show.
    list.push_back({"dummy_blush.png", 440, 420, [](cairo_t* cr) {
                        parentSpace(cr, {701, 305}, 440, 420);
                        // Painted as one layer through the boxes: a clip would let each
                        // shape's edge blend with the one below it.
                        cairo_push_group(cr);
                        cairo_save(cr);
                        character(cr);
                        cairo_restore(cr);
                        cairo_pop_group_to_source(cr);
                        cairo_save(cr);
                        cairo_translate(cr, kDesignOfLocalOrigin.x, kDesignOfLocalOrigin.y);
                        cheekBoxes(cr);
                        cairo_restore(cr);
                        cairo_fill(cr);
                    }});
    list.push_back({"Character_Layer.png", kLayerWidth, kLayerHeight, [](cairo_t*) {}});

    list.push_back(facePicture(kFace, "White_Part_1.png", {259, 553}, 96, 80,
                               [](cairo_t* cr) { eyeWhite(cr, kEyeLeft); }));
    list.push_back(facePicture(kFace, "White_Part_2.png", {380, 517}, 88, 74,
                               [](cairo_t* cr) { eyeWhite(cr, kEyeRight); }));
    list.push_back({"Eye_Ball_1.png", 48, 48, [](cairo_t* cr) {
                        parentSpace(cr, {0, 0}, 48, 48);
                        iris(cr, {0, 0}, kIrisLeftRadius, tone::iris);
                    }});
    list.push_back({"Eye_Ball_2.png", 44, 44, [](cairo_t* cr) {
                        parentSpace(cr, {0, 0}, 44, 44);
                        iris(cr, {0, 0}, kIrisRightRadius, tone::iris);
                    }});
    list.push_back(facePicture(kFace, "Hair.png", {255, 729}, 560, 620, fringe));

    auto numbered = [](const char* pattern, int n) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, pattern, n);
        return std::string(buffer);
    };
    for (int n = 0; n <= 8; ++n) {
        list.push_back(facePicture(kFace, numbered("Eye_Shadow_Use_Character_Object_(%d).png", n),
                                   {311, 547}, 260, 170,
                                   [n](cairo_t* cr) { eyeShadows(cr, n, false); }));
        list.push_back(facePicture(kFace, numbered("Eye_Shadow_2_Use_(%d).png", n), {309, 541}, 264,
                                   180, [n](cairo_t* cr) { eyeShadows(cr, n, true); }));
        list.push_back(parentPicture(numbered("Blusher_Use_Character_Object_(%d).png", n),
                                     {274, 470}, 310, 210, [n](cairo_t* cr) { blush(cr, n); }));
    }
    for (int n = 1; n <= 8; ++n) {
        list.push_back(facePicture(kFace, numbered("Eye_Lash__Use_Character_Object_(%d).png", n),
                                   {310, 543}, 280, 180, [n](cairo_t* cr) { eyeLashes(cr, n); }));
        list.push_back(facePicture(kFace, numbered("Eye_Bro__Use_Character_Object_(%d).png", n),
                                   {324, 596}, 280, 130, [n](cairo_t* cr) { eyeBrows(cr, n); }));
        list.push_back(facePicture(kFace, numbered("Lips_Use_Character_Object_(%d).png", n),
                                   {293, 415}, 140, 100, [n](cairo_t* cr) { lips(cr, n); }));
    }
    list.push_back(parentPicture("Blusher_Mask_Side.png", {277, 470}, 310, 210, [](cairo_t* cr) {
        for (const Zone& z : {kBlushLeft, kBlushRight}) {
            z.path(cr);
            fill(cr, tone::skin);
        }
        cairo_new_path(cr);
    }));

    list.push_back(hint("Eye_Shadow_L.png", kShadowLeft));
    list.push_back(hint("Eye_Shadow_R.png", kShadowRight));
    list.push_back(hint("Eye_L_L_Side.png", kLashLeft));
    list.push_back(hint("Eye_L_R_Side.png", kLashRight));
    list.push_back(hint("Eye_Rro_L_Side].png", kBrowLeft));
    list.push_back(hint("Eye_Rro_R_Side].png", kBrowRight));
    list.push_back(hint("Blusher_L_Side.png", kBlushLeft));
    list.push_back(hint("Blusher_R_Side.png", kBlushRight));
    list.push_back(hint("Lip_Hint.png", kLips));
    // Parked off the picture by the scene; the same outline drawn around its own centre.
    list.push_back(hint("Lip_Hint_dummy.png", {{0, 0}, kLips.rx, kLips.ry, kLips.angleDeg}));
    return list;
}

const Register kFacePictures(facePictures());

}  // namespace
