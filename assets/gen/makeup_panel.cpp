// The makeup scene's controls: the shelf with its five tabs, the pop-up panel with the colour
// items, stickers and buttons, the tools that come in from the right, and the progress bar.
// Sizes follow the scene's layout: items fit the pop-up's slots 160 x 90 apart (stickers 90 x
// 75), the buttons its right edge 67 points apart, and every tool holds its tip at the left
// edge's middle, where the scene rubs (the finger holds it at 80 % of its width).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "draw.h"
#include "makeup_colours.h"
#include "registry.h"
#include "spa_makeup_girl.h"

namespace {

using namespace gen;
using gen::girl::recolouredEmoji;
namespace mk = gen::makeup;
using mk::Colours;

constexpr double kPi = 3.14159265358979323846;
// An item picture leaves 36 points free across and 10 down in a 160 x 90 slot; the 66-point
// sticker picture leaves 24 and 9 in its 90 x 75 slot. Larger values eat into those gaps.
constexpr int kItemW = 124, kItemH = 80;
constexpr int kStickerItem = 66;
constexpr int kButton = 60;
constexpr int kToolW = 200, kToolH = 84;
// Half the tool height, 42, is the centre line of every tool picture. The tools are built
// symmetrically about it or close to it, so changing kToolH moves the artwork with it but does not
// scale it.
constexpr double kTipY = kToolH / 2.0;

const Color kCase = hex(0xfff3fb);
const Color kCaseRim = hex(0xe6a6cf);
const Color kSilver = hex(0xd7dce6);
const Color kGoldCase = hex(0xffcc4d);

// Formats one or two integers into a file name. A pattern with a single %d ignores b, so the
// default of 0 does no harm; a pattern must not ask for more than two integers. Names longer than
// 95 characters would be cut short by snprintf. For example, "Panel_Object_%d_%d.png" with 3 and 5
// gives Panel_Object_3_5.png.
std::string numbered(const char* pattern, int a, int b = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Fills and outlines the current path, then drops it, so the caller can start the next shape with
// a bare cairo_rectangle or cairo_move_to without the old outline being painted again.
void fillStroke(cairo_t* cr, Color fillColour, Color line, double width) {
    fill(cr, fillColour);
    stroke(cr, line, width);
    cairo_new_path(cr);
}

// Lipstick swaps of the Twemoji lipstick's bullet.
girl::ColourSwaps lipstickSwaps(Color c) {
    // The darker and lighter tones are derived from the one shade passed in, so the bullet keeps
    // its shading whatever the colour.
    return {{"#EA596E", c}, {"#DD2E44", darken(c, 0.2)}, {"#F4ABBA", lighten(c, 0.45)}};
}

// ---------------------------------------------------------------- colour items

void pan(cairo_t* cr, double cx, double cy, double r, Color c) {
    // The silver disc is 4 pixels larger in radius than the colour, and what stays uncovered
    // becomes the pan's rim.
    circle(cr, cx, cy, r + 4);
    fill(cr, kSilver);
    stroke(cr, darken(kSilver, 0.25), 2);
    circle(cr, cx, cy, r);
    // The gradient's centre is moved up and to the left, which puts the light there and the darker
    // tone at the lower right.
    fillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 1.4, lighten(c, 0.35), darken(c, 0.12));
    cairo_new_path(cr);
    // With y pointing down, angles run clockwise on screen, so 1.1 pi to 1.45 pi is a short arc at
    // the upper left, on the same side as the gradient's light. The path is cleared first because
    // cairo_arc would otherwise draw a line from the current point.
    cairo_arc(cr, cx, cy, r * 0.7, kPi * 1.1, kPi * 1.45);
    stroke(cr, withAlpha(palette::white, 0.7), 4);
    cairo_new_path(cr);
}

// Draws one eye shadow in its case. Without shimmer it is a plain pan of the lid colour and wing
// is ignored; with shimmer the round pan is split diagonally between the two colours and sprinkled
// with sparkles.
void eyeShadowItem(cairo_t* cr, double cx, double cy, Color lid, Color wing, bool shimmer) {
    Look look;
    look.outlineColor = kCaseRim;
    look.outline = 3;
    look.shadowOffset = 3;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, cx - 52, cy - 34, 104, 68, 20); }, kCase, look);
    if (!shimmer) {
        pan(cr, cx, cy, 24, lid);
        return;
    }
    circle(cr, cx, cy, 28);
    fill(cr, kSilver);
    cairo_new_path(cr);
    // The clip confines the square, the triangle and the sparkles to a circle of radius 24,
    // leaving 4 pixels of the silver disc as a rim. The save is needed because a cairo clip can
    // only be narrowed, and is undone by the matching restore.
    cairo_save(cr);
    circle(cr, cx, cy, 24);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 30, cy - 30, 60, 60);
    fill(cr, lid);
    cairo_new_path(cr);
    // This triangle covers the half of the square below the diagonal from upper right to lower
    // left, so the wing colour lies at the lower right and the lid colour stays at the upper left.
    cairo_move_to(cr, cx + 30, cy - 30);
    cairo_line_to(cr, cx + 30, cy + 30);
    cairo_line_to(cr, cx - 30, cy + 30);
    cairo_close_path(cr);
    fill(cr, wing);
    cairo_new_path(cr);
    // Each row is an x offset and a y offset from the pan's centre, then the sparkle's size.
    const double sparkles[][3] = {{-10, -8, 5}, {9, 6, 4}, {-2, 12, 3}, {12, -11, 3}};
    for (const auto& s : sparkles) {
        sparkle(cr, cx + s[0], cy + s[1], s[2]);
        fill(cr, withAlpha(palette::white, 0.9));
    }
    cairo_restore(cr);
    // cairo_restore brings back the clip but not the path, which is not part of the saved state,
    // so the path is cleared separately.
    cairo_new_path(cr);
}

// Horizontal mascara: wand on the left, tube to the right.
void mascara(cairo_t* cr, double x, double y, double length, double h, Color c) {
    roundedRect(cr, x + length * 0.42, y - h / 2, length * 0.58, h, h / 2);
    fillVertical(cr, y - h / 2, lighten(c, 0.3), y + h / 2, darken(c, 0.1));
    stroke(cr, darken(c, 0.35), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + length * 0.56, y - h / 2, length * 0.06, h);
    fillStroke(cr, kGoldCase, darken(kGoldCase, 0.3), 1.5);
    cairo_rectangle(cr, x + length * 0.22, y - h * 0.12, length * 0.2, h * 0.24);
    fillStroke(cr, kSilver, darken(kSilver, 0.3), 1.5);
    roundedRect(cr, x, y - h * 0.42, length * 0.24, h * 0.84, h * 0.3);
    fill(cr, hex(0x3a2a3a));
    cairo_new_path(cr);
    // Six slanted bristles in the product's colour, standing slightly out of the dark brush body.
    // At length 112 they are 3.92 apart and the last one ends about 26.6 from x, just inside the
    // brush's 26.9. All six are separate subpaths painted by one stroke.
    for (int i = 0; i < 6; ++i) {
        const double bx = x + 4 + i * length * 0.035;
        cairo_move_to(cr, bx, y - h * 0.46);
        cairo_line_to(cr, bx + 3, y + h * 0.46);
    }
    stroke(cr, c, 2.2);
    cairo_new_path(cr);
}

// Horizontal pencil with its tip on the left.
void pencil(cairo_t* cr, double x, double y, double length, double h, Color c) {
    const double cone = length * 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, x + cone, y - h / 2);
    cairo_line_to(cr, x + length - h * 0.3, y - h / 2);
    // The half circle has radius h / 2 but its centre is only 0.3 h short of x + length, which is
    // where the extra 0.2 h comes from.
    cairo_arc(cr, x + length - h * 0.3, y, h / 2, -kPi / 2, kPi / 2);
    cairo_line_to(cr, x + cone, y + h / 2);
    cairo_close_path(cr);
    fillVertical(cr, y - h / 2, lighten(c, 0.3), y + h / 2, darken(c, 0.15));
    stroke(cr, darken(c, 0.4), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, x + cone, y - h / 2);
    cairo_line_to(cr, x + length * 0.04, y);
    cairo_line_to(cr, x + cone, y + h / 2);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xf5d2a8), hex(0xc99a6a), 2);
    // The lead is painted over the wooden cone, which stops at 4 % of the length, so the foremost
    // point is the lead and not the wood.
    cairo_move_to(cr, x + cone * 0.38, y - h * 0.3);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + cone * 0.38, y + h * 0.3);
    cairo_close_path(cr);
    fill(cr, c);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + length * 0.82, y - h / 2, length * 0.05, h);
    fillStroke(cr, kGoldCase, darken(kGoldCase, 0.3), 1.5);
}

// Used at radius 34 for the items and 40 for the shelf tab. The colour, light and heart all scale
// with r, while the outline and shadow keep their fixed width.
void blushCompact(cairo_t* cr, double cx, double cy, double r, Color c) {
    Look look;
    look.outlineColor = darken(kGoldCase, 0.25);
    look.outline = 3;
    look.shadowOffset = 3;
    friendlyShape(
        cr, [&](cairo_t* p) { circle(p, cx, cy, r); }, kGoldCase, look);
    circle(cr, cx, cy, r * 0.78);
    fillRadial(cr, cx - r * 0.25, cy - r * 0.3, r, lighten(c, 0.35), darken(c, 0.1));
    stroke(cr, withAlpha(palette::white, 0.8), 2);
    cairo_new_path(cr);
    heart(cr, cx, cy + r * 0.05, r * 0.55);
    fill(cr, withAlpha(lighten(c, 0.5), 0.7));
    cairo_new_path(cr);
}

// Draws the artwork shared by the plain and the selected picture of an item. Both numbers count
// from 1, and item - 1 indexes the colour table unchecked, so each table needs an entry for every
// item that panelPictures lists, which is 8. An unlisted tool draws nothing.
void colourItem(cairo_t* cr, int tool, int item) {
    const double cx = kItemW / 2.0, cy = kItemH / 2.0;
    const int i = item - 1;
    switch (tool) {
        case 1:
            // The lid colour is passed twice only to fill the wing parameter, which is not read
            // when shimmer is false.
            eyeShadowItem(cr, cx, cy, mk::kEyeShadow[i], mk::kEyeShadow[i], false);
            break;
        case 2:
            mascara(cr, 6, cy, 112, 48, mk::kLash[i]);
            break;
        case 3:
            // The length is 6 less than the mascara's because the pencil's rounded end sticks out
            // beyond it.
            pencil(cr, 6, cy, 106, 46, mk::kBrow[i]);
            break;
        case 4:
            blushCompact(cr, cx, cy, 34, mk::kBlush[i]);
            break;
        case 5:
            recolouredEmoji(cr, "1f484", lipstickSwaps(mk::kLips[i]), cx, cy, 72, 0);
            break;
        case 6:
            eyeShadowItem(cr, cx, cy, mk::kShimmerLid[i], mk::kShimmerWing[i], true);
            break;
        default:
            break;
    }
}

// Here side is the width of the square picture and size that of the emoji, so the difference is
// the room for outline and shadow: 58 in 66 for the panel, 42 in 58 for the sticker in use. Items
// count from 1.
void stickerItem(cairo_t* cr, double side, int item, double size) {
    EmojiLook look;
    look.outline = 3;
    look.shadowOffset = 2;
    emoji(cr, mk::kStickers[item - 1], side / 2, side / 2, size, look);
}

// The selected item stands on a glowing golden plate.
void selectedPlate(cairo_t* cr, double w, double h) {
    // The plate's path is needed twice, once inside glow and once for the fill and the gold line,
    // so it is kept as a function. The 4-pixel inset leaves room for the glow at the picture's
    // edge.
    const PathFn plate = [&](cairo_t* c) { roundedRect(c, 4, 4, w - 8, h - 8, 18); };
    glow(cr, plate, 6, withAlpha(palette::lemon, 0.9));
    plate(cr);
    fill(cr, withAlpha(palette::white, 0.75));
    stroke(cr, palette::gold, 3);
    cairo_new_path(cr);
    sparkle(cr, w - 13, 13, 8);
    fill(cr, palette::gold);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- tabs on the shelf

// A halo that lifts each product off the shelf.
void tabHalo(cairo_t* cr, double w, double h) {
    // The ellipse lies 8 above the picture's bottom with a half height of 7, so it ends one pixel
    // short of the edge. Tabs call this first, so that the product covers it.
    ellipse(cr, w / 2, h - 8, w * 0.42, 7);
    fill(cr, withAlpha(palette::shadow, 0.3));
    cairo_new_path(cr);
}

void paletteTab(cairo_t* cr) {
    tabHalo(cr, 170, 100);
    Look look;
    look.outlineColor = palette::white;
    look.outline = 4;
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 8, 14, 154, 76, 18); }, hex(0xf5b8d8), look);
    // Lays the first six eye shadows out in two rows of three: i % 3 picks the column and i / 3
    // the row. For i = 4 that is column 1, row 1, at (85, 68).
    for (int i = 0; i < 6; ++i) {
        const double x = 36 + (i % 3) * 49, y = 36 + (i / 3) * 32;
        circle(cr, x, y, 13);
        fillRadial(cr, x - 4, y - 4, 16, lighten(mk::kEyeShadow[i], 0.3), mk::kEyeShadow[i]);
        stroke(cr, kSilver, 3);
        cairo_new_path(cr);
    }
}

// A long tool, drawn lying along x from its centre, stood upright in the middle of its tab.
void uprightTab(cairo_t* cr, double w, double h, const std::function<void(cairo_t*)>& tool) {
    // The halo is drawn before the rotation so that it stays flat at the foot of the tab.
    tabHalo(cr, w, h);
    cairo_save(cr);
    // Moving to the middle first makes the quarter turn happen about the tab's centre. The turn is
    // clockwise on screen, so a tool's left end, its tip, points up: the mascara's at -88 lands at
    // 95 - 88 = 7 from the top.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, kPi / 2);
    tool(cr);
    cairo_restore(cr);
}

void mascaraTab(cairo_t* cr) {
    uprightTab(cr, 90, 190, [](cairo_t* c) { mascara(c, -88, 0, 176, 46, mk::kLash[3]); });
}

void pencilTab(cairo_t* cr) {
    // With its rounded end the pencil reaches from -88 to 92, which is 10 to 190 in a tab 196
    // high.
    uprightTab(cr, 70, 196, [](cairo_t* c) { pencil(c, -88, 0, 170, 50, mk::kBrow[0]); });
}

void blusherTab(cairo_t* cr) {
    tabHalo(cr, 150, 140);
    // The open lid with its mirror behind the pan.
    Look look;
    look.outline = 3;
    look.outlineColor = darken(kGoldCase, 0.25);
    friendlyShape(
        cr, [](cairo_t* c) { ellipse(c, 66, 44, 48, 36); }, kGoldCase, look);
    ellipse(cr, 66, 44, 38, 27);
    // The gradient's ends, 17 and 71, are the mirror's top and bottom, 44 minus and plus 27; they
    // must move with the ellipse.
    fillVertical(cr, 17, hex(0xe6f6ff), 71, hex(0xbfdcf5));
    cairo_new_path(cr);
    blushCompact(cr, 66, 96, 40, mk::kBlush[0]);
    // A fluffy brush leaning on it.
    cairo_save(cr);
    cairo_translate(cr, 118, 92);
    // About 66 degrees anticlockwise: the handle, along positive x, points up and to the right,
    // and the bristles on the negative side come down over the compact's right edge. The compact
    // therefore has to be drawn before.
    cairo_rotate(cr, -1.15);
    roundedRect(cr, -4, -6, 50, 12, 6);
    fillStroke(cr, hex(0xd9a77a), hex(0xa8744a), 2);
    ellipse(cr, -16, 0, 18, 12);
    fillVertical(cr, -12, hex(0xffd1e3), 12, hex(0xff8fc4));
    stroke(cr, hex(0xe06aa8), 2);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void lipsTab(cairo_t* cr) {
    tabHalo(cr, 100, 112);
    recolouredEmoji(cr, "1f484", lipstickSwaps(mk::kLips[1]), 50, 54, 104, 0);
}

// ---------------------------------------------------------------- tools in hand

void applicatorTool(cairo_t* cr) {
    // The handle, collar and sponge are painted in that order, each overlapping the end of the one
    // before, so no gap shows at the joints.
    roundedRect(cr, 62, kTipY - 12, 134, 24, 12);
    fillVertical(cr, kTipY - 12, hex(0xe3d6ff), kTipY + 12, hex(0xb79cf2));
    stroke(cr, palette::plum, 2);
    cairo_new_path(cr);
    roundedRect(cr, 54, kTipY - 6, 14, 12, 3);
    fillStroke(cr, kSilver, darken(kSilver, 0.3), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 56, kTipY - 18);
    // Both curves meet at x = 2 on the centre line with upright tangents, which gives a round tip.
    // The 2 pixels leave room for the outline's outer half, 1.25.
    cairo_curve_to(cr, 20, kTipY - 30, 2, kTipY - 8, 2, kTipY);
    cairo_curve_to(cr, 2, kTipY + 8, 20, kTipY + 30, 56, kTipY + 18);
    cairo_close_path(cr);
    fillVertical(cr, kTipY - 24, hex(0xffd1e3), kTipY + 24, hex(0xff8fc4));
    stroke(cr, hex(0xd9589a), 2.5);
    cairo_new_path(cr);
}

void brushTool(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 104, kTipY - 7);
    cairo_line_to(cr, 190, kTipY - 4);
    cairo_arc(cr, 190, kTipY, 4, -kPi / 2, kPi / 2);
    cairo_line_to(cr, 104, kTipY + 7);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xd9a77a), hex(0xa8744a), 2);
    roundedRect(cr, 80, kTipY - 10, 28, 20, 4);
    fillStroke(cr, kSilver, darken(kSilver, 0.3), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 84, kTipY - 12);
    cairo_curve_to(cr, 40, kTipY - 34, 2, kTipY - 20, 2, kTipY);
    cairo_curve_to(cr, 2, kTipY + 20, 40, kTipY + 34, 84, kTipY + 12);
    cairo_close_path(cr);
    fillVertical(cr, kTipY - 30, hex(0xffe3ef), kTipY + 30, hex(0xff9fc8));
    stroke(cr, hex(0xe06aa8), 2.5);
    cairo_new_path(cr);
    // The three light strokes fan out towards the tip, from 6 off the centre line at the ferrule
    // to 10 near the hairs' end.
    for (double dy : {-10.0, 0.0, 10.0}) {
        cairo_move_to(cr, 70, kTipY + dy * 0.6);
        cairo_line_to(cr, 16, kTipY + dy);
    }
    stroke(cr, withAlpha(palette::white, 0.6), 2);
    cairo_new_path(cr);
}

// Horizontal lipstick, bullet on the left.
void lipstickTool(cairo_t* cr, Color c) {
    roundedRect(cr, 82, kTipY - 25, 114, 50, 9);
    fillVertical(cr, kTipY - 25, hex(0xffe08a), kTipY + 25, hex(0xf0a830));
    stroke(cr, hex(0xc98a1a), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 118, kTipY - 25, 10, 50);
    fill(cr, withAlpha(palette::white, 0.45));
    cairo_new_path(cr);
    roundedRect(cr, 58, kTipY - 16, 28, 32, 4);
    fillStroke(cr, kSilver, darken(kSilver, 0.3), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 62, kTipY - 13);
    cairo_line_to(cr, 22, kTipY - 13);
    // The curve runs down to the foremost point at x = 2, and the straight line after it cuts back
    // to x = 14 on the lower side, which makes the slanted face of the bullet.
    cairo_curve_to(cr, 8, kTipY - 13, 2, kTipY - 4, 2, kTipY + 2);
    cairo_line_to(cr, 14, kTipY + 13);
    cairo_line_to(cr, 62, kTipY + 13);
    cairo_close_path(cr);
    fillVertical(cr, kTipY - 13, lighten(c, 0.2), kTipY + 13, darken(c, 0.15));
    stroke(cr, darken(c, 0.35), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, kTipY - 7);
    cairo_line_to(cr, 56, kTipY - 7);
    stroke(cr, withAlpha(palette::white, 0.55), 3);
    cairo_new_path(cr);
}

// Draws the single picture each of the tools 1 to 5 has, using the first shade where the tool
// shows one. Other numbers leave the picture empty.
void tool(cairo_t* cr, int t) {
    switch (t) {
        case 1:
            applicatorTool(cr);
            break;
        case 2:
            mascara(cr, 2, kTipY, 194, 50, mk::kLash[0]);
            break;
        case 3:
            pencil(cr, 2, kTipY, 186, 48, mk::kBrow[0]);
            break;
        case 4:
            brushTool(cr);
            break;
        case 5:
            lipstickTool(cr, mk::kLips[0]);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- pop-up panel and buttons

void popupPanel(cairo_t* cr) {
    // Body from local y 20 to 412 (y up), leaving the top rows clear of the settings buttons.
    Look look;
    look.outline = 5;
    look.shadowOffset = 5;
    look.shadowBlur = 8;
    look.gloss = false;
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 8, 28, 340, 392, 36); }, hex(0xf9d2ec), look);
    roundedRect(cr, 22, 42, 312, 364, 26);
    fill(cr, withAlpha(palette::white, 0.55));
    const double dash[] = {6, 6};
    // The dash pattern stays set on the context until it is changed, so it is switched off with a
    // count of 0 right after the stroke; otherwise later outlines would be dashed too.
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, hex(0xf2a6d2), 2.5);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    for (double x : {60.0, 296.0}) {
        heart(cr, x, 405, 18);
        fill(cr, palette::rose);
        cairo_new_path(cr);
    }
}

void replayButton(cairo_t* cr) {
    const double c = kButton / 2.0;
    roundButton(cr, c, c, c - 3, palette::mint);
    cairo_new_path(cr);
    // The ring runs clockwise from 27 to 315 degrees, leaving a gap of 72 degrees on the right.
    cairo_arc(cr, c, c, 13, kPi * 0.15, kPi * 1.75);
    stroke(cr, palette::white, 6);
    cairo_new_path(cr);
    const double a = kPi * 0.15;
    // The arrowhead is placed around the ring's starting point, about (41.6, 35.9), computed from
    // the same radius 13 and angle as the arc; change them together.
    const double tx = c + 13 * std::cos(a), ty = c + 13 * std::sin(a);
    cairo_move_to(cr, tx + 9, ty - 4);
    cairo_line_to(cr, tx - 2, ty + 9);
    cairo_line_to(cr, tx - 7, ty - 6);
    cairo_close_path(cr);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// Page buttons: state 2 marks the page on show.
void pageButton(cairo_t* cr, int pageTool, int page, int state) {
    const double c = kButton / 2.0;
    const bool on = state == 2;
    if (on)
        glow(
            cr, [&](cairo_t* p) { circle(p, c, c, c - 5); }, 4, withAlpha(palette::lemon, 0.9));
    roundButton(cr, c, c, c - 4, on ? palette::rose : palette::lilac);
    if (pageTool == 4 && page == 2) {
        emoji(cr, "2b50", c, c, 30);
    } else if (pageTool == 4) {
        circle(cr, c, c, 12);
        fillRadial(cr, c - 3, c - 3, 14, lighten(mk::kBlush[0], 0.3), mk::kBlush[0]);
        stroke(cr, kGoldCase, 3);
    } else {
        const Colours& dots = page == 1 ? mk::kEyeShadow : mk::kShimmerWing;
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks left or right and i / 2 picks top or bottom, so i = 2 is the
            // lower left dot. Centres 14 apart with radius 6 leave 2 pixels between the dots.
            circle(cr, c + (i % 2 ? 7 : -7), c + (i / 2 ? 7 : -7), 6);
            fill(cr, dots[i]);
            stroke(cr, palette::white, 1.5);
        }
        if (page == 2) {
            sparkle(cr, c + 12, c - 12, 7);
            fill(cr, palette::white);
        }
    }
    cairo_new_path(cr);
    TextStyle number;
    number.size = 16;
    number.outline = 2.5;
    number.outlineColor = palette::plum;
    drawText(cr, page == 1 ? "1" : "2", c + 15, c + 15, number);
}

// ---------------------------------------------------------------- progress bar

void progressBack(cairo_t* cr) {
    Look look;
    look.outline = 4;
    look.gloss = false;
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 4, 4, 40, 322, 20); }, hex(0xf6d6ee), look);
    // This groove, 24 x 302 with corner radius 12, has exactly the size of the bar in
    // progressFill, so resizing one means resizing the other. It starts at (12, 14) and the bar at
    // (4, 4), so they coincide when the bar's picture is placed 8 right and 10 down.
    roundedRect(cr, 12, 14, 24, 302, 12);
    fill(cr, hex(0xfff6fb));
    cairo_new_path(cr);
}

void progressFill(cairo_t* cr) {
    roundedRect(cr, 4, 4, 24, 302, 12);
    fillVertical(cr, 4, hex(0xb79cf2), 306, hex(0xff6fb5));
    cairo_new_path(cr);
    roundedRect(cr, 9, 12, 6, 286, 3);
    fill(cr, withAlpha(palette::white, 0.5));
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- the list

std::vector<Picture> panelPictures() {
    std::vector<Picture> list;
    list.push_back({"Panel.png", 1024, 120, [](cairo_t* cr) {
                        // The shelf's top edge sits at design y 74; the rest hides below.
                        roundedRect(cr, -20, 5, 1064, 130, 22);
                        // The rounded rectangle runs past the picture on both sides and down to y
                        // 135, so the side and bottom outlines are cut off and the shelf seems to
                        // go on beyond the screen.
                        fillVertical(cr, 5, hex(0xfbe0f0), 120, hex(0xe9b8d8));
                        stroke(cr, hex(0xc98ab8), 4);
                        cairo_new_path(cr);
                        cairo_rectangle(cr, 0, 14, 1024, 8);
                        fill(cr, withAlpha(palette::white, 0.6));
                        cairo_new_path(cr);
                        for (int i = 0; i < 26; ++i) {
                            circle(cr, 20 + i * 40, 40, 4);
                            fill(cr, withAlpha(palette::white, 0.55));
                        }
                        cairo_new_path(cr);
                    }});
    // Tab heights put every product's foot on the shelf (design y 45).
    list.push_back({"1_Eye_Shadow.png", 170, 100, paletteTab});
    list.push_back({"2_eye_Lash.png", 90, 190, mascaraTab});
    list.push_back({"3_Eyebro.png", 70, 196, pencilTab});
    list.push_back({"4_Blusher.png", 150, 140, blusherTab});
    list.push_back({"5_Lips.png", 100, 112, lipsTab});
    list.push_back({"Panel_PoP_PoP.png", 360, 440, popupPanel});
    for (int t = 1; t <= 6; ++t)
        for (int j = 1; j <= 8; ++j) {
            // The loop numbers are captured by value because the drawing runs long after the loops
            // have ended; a reference would dangle.
            list.push_back({numbered("Panel_Object_%d_%d.png", t, j), kItemW, kItemH,
                            [t, j](cairo_t* cr) { colourItem(cr, t, j); }});
            list.push_back({numbered("Selected_Panel_Object_%d_%d.png", t, j), kItemW, kItemH,
                            [t, j](cairo_t* cr) {
                                // The plate has to come first, since it would cover the item.
                                selectedPlate(cr, kItemW, kItemH);
                                colourItem(cr, t, j);
                            }});
        }
    // Stickers are item group 7, with 15 entries instead of 8 and square pictures, so they get a
    // loop of their own. The sticker table must hold at least 15 codes.
    for (int j = 1; j <= 15; ++j) {
        list.push_back({numbered("Panel_Object_7_%d.png", j), kStickerItem, kStickerItem,
                        [j](cairo_t* cr) { stickerItem(cr, kStickerItem, j, 58); }});
        list.push_back({numbered("Selected_Panel_Object_7_%d.png", j), kStickerItem, kStickerItem,
                        [j](cairo_t* cr) {
                            selectedPlate(cr, kStickerItem, kStickerItem);
                            stickerItem(cr, kStickerItem, j, 58);
                        }});
        // Item j places sticker j + 1.
        list.push_back({numbered("Stickr_Use_ (%d).png", j + 1), 58, 58,
                        [j](cairo_t* cr) { stickerItem(cr, 58, j, 42); }});
    }
    list.push_back({"p2_Replay.png", kButton, kButton, replayButton});
    for (int pageTool : {1, 4})
        for (int state : {1, 2}) {
            // The digit after penal is the page and is fixed in the pattern; the two inserted
            // numbers are tool and state. So penal1_4_2.png is page 1 of tool 4 while it is on
            // show.
            list.push_back({numbered("penal1_%d_%d.png", pageTool, state), kButton, kButton,
                            [=](cairo_t* cr) { pageButton(cr, pageTool, 1, state); }});
            list.push_back({numbered("penal2_%d_%d.png", pageTool, state), kButton, kButton,
                            [=](cairo_t* cr) { pageButton(cr, pageTool, 2, state); }});
        }
    for (int t = 1; t <= 5; ++t)
        list.push_back(
            {numbered("P2_Use_Tool_%d.png", t), kToolW, kToolH, [t](cairo_t* cr) { tool(cr, t); }});
    // One lipstick in hand for each shade, numbered like the items of tool 5, so picture j matches
    // item j. The first looks the same as P2_Use_Tool_5.png.
    for (int j = 1; j <= 8; ++j)
        list.push_back({numbered("p2_Lipstick_USe_%d.png", j), kToolW, kToolH,
                        [j](cairo_t* cr) { lipstickTool(cr, mk::kLips[j - 1]); }});
    list.push_back({"progress-bar-back.png", 56, 340, progressBack});
    list.push_back({"progress-bar.png", 32, 310, progressFill});
    // Check point marker, never shown: the scene only tests its box (a quarter of its size).
    list.push_back({"close.png", 64, 64, [](cairo_t* cr) {
                        roundButton(cr, 32, 32, 28, palette::coral);
                        cairo_new_path(cr);
                        // With y pointing down, s = 1 gives the stroke from upper left to lower
                        // right and s = -1 the other diagonal; a single stroke call then paints
                        // both.
                        for (int s : {-1, 1}) {
                            cairo_move_to(cr, 21, 32 - 11 * s);
                            cairo_line_to(cr, 43, 32 + 11 * s);
                        }
                        stroke(cr, palette::white, 7);
                        cairo_new_path(cr);
                    }});
    return list;
}

// Building this object during static initialisation is what adds the list to the shared registry.
// The colours and shade tables are read only inside the drawing functions, which run later;
// reading them while the list is built could make it depend on the initialisation order of other
// files.
const Register kPanelPictures(panelPictures());

}  // namespace
