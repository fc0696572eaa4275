// The spa tools, on the tray and in the hand. A dragged tool's picture puts its working end
// where the scene's probe or particle sits relative to the sprite, after the sprite's own
// rotation and flip (all offsets are the scene's: probe offset minus drag offset).
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "registry.h"
#include "spa_makeup_girl.h"

namespace {

using namespace gen;
using gen::girl::Pt;
using gen::girl::recolouredEmoji;
using gen::girl::smoothOpen;

constexpr double kPi = 3.14159265358979323846;
const Color kSilver = hex(0xd7dce6);
const Color kSilverLine = hex(0x9aa4b4);

// The working end of a dragged tool, in picture pixels (y down), from the probe's offset to
// the sprite centre (y up) seen through the sprite's rotation (clockwise) and flip.
Pt workingEnd(int w, int h, Pt probe, double rotationDeg, bool flipped) {
    const double a = rotationDeg * kPi / 180;  // undo a clockwise turn: turn anticlockwise
    // Brush 1 as an example: probe (-35, 35) turned by 30 degrees becomes about (-47.8, 12.8),
    // which in a 270 by 90 picture is pixel (87.2, 32.2).
    Pt p{probe.x * std::cos(a) - probe.y * std::sin(a),
         probe.x * std::sin(a) + probe.y * std::cos(a)};
    // The flip is undone after the turn, the reverse of a sprite that is mirrored first and then
    // rotated. Swapping the two steps would put the end elsewhere for any angle that is not a
    // multiple of 180.
    if (flipped) p.x = -p.x;
    return {w / 2.0 + p.x, h / 2.0 - p.y};
}

// Lays the user space along a tool: origin at the tip, +x toward the handle end.
void alongTool(cairo_t* cr, Pt tip, Pt end) {
    // Leaves the context moved and turned, so callers wrap this in cairo_save and cairo_restore.
    // Afterwards y runs across the tool's thickness, whatever its slope in the picture.
    cairo_translate(cr, tip.x, tip.y);
    cairo_rotate(cr, std::atan2(end.y - tip.y, end.x - tip.x));
}

double length(Pt a, Pt b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

void fillStroke(cairo_t* cr, Color c, Color line, double width) {
    // The fill goes first so the inner half of the outline stays visible on top of it. The path is
    // then dropped so that the next shape does not join it.
    fill(cr, c);
    stroke(cr, line, width);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- mask brushes

enum class Bristles { Flat, Fan, Round };

// Draws in tool space, with the tip at x 0 and the handle end at x len. The tool must be clearly
// longer than head + 14, where the ferrule stops, or no handle shows.
void maskBrush(cairo_t* cr, Pt tip, Pt end, Bristles kind, Color bristle, Color handle) {
    const double len = length(tip, end);
    cairo_save(cr);
    alongTool(cr, tip, end);
    // Head is the bristle length along the tool, half the control width to each side of its axis.
    const double head = kind == Bristles::Fan ? 52 : 44;
    const double half = kind == Bristles::Fan ? 32 : kind == Bristles::Flat ? 19 : 14;
    // Handle, then the ferrule, then the bristles over it.
    cairo_new_path(cr);
    cairo_move_to(cr, head + 10, -8);
    cairo_line_to(cr, len - 6, -5);
    cairo_arc(cr, len - 6, 0, 5, -kPi / 2, kPi / 2);
    cairo_line_to(cr, head + 10, 8);
    cairo_close_path(cr);
    // The gradient runs over y, which here is the handle's thickness, so the shading follows the
    // tool when it is tilted.
    fillVertical(cr, -6, lighten(handle, 0.3), 6, darken(handle, 0.1));
    stroke(cr, darken(handle, 0.35), 2);
    cairo_new_path(cr);
    roundedRect(cr, head - 4, -10, 18, 20, 3);
    fillStroke(cr, kSilver, kSilverLine, 2);
    cairo_new_path(cr);
    if (kind == Bristles::Fan) {
        cairo_move_to(cr, head, -6);
        cairo_curve_to(cr, head * 0.5, -half * 1.2, 4, -half, 0, -half * 0.6);
        // Both control points sit at x -4, so the fan's front edge bows out to x -3 at its middle,
        // slightly past the tip.
        cairo_curve_to(cr, -4, 0, -4, 0, 0, half * 0.6);
        cairo_curve_to(cr, 4, half, head * 0.5, half * 1.2, head, 6);
    } else {
        cairo_move_to(cr, head, -7);
        cairo_curve_to(cr, head * 0.6, -half, 6, -half, 0, -half * 0.3);
        // Flat and round heads share this outline and differ only in half: the straight front edge
        // spans 5.7 to each side for the flat one and 4.2 for the round one.
        cairo_line_to(cr, 0, half * 0.3);
        cairo_curve_to(cr, 6, half, head * 0.6, half, head, 7);
    }
    cairo_close_path(cr);
    fillVertical(cr, -half, lighten(bristle, 0.5), half, bristle);
    stroke(cr, darken(bristle, 0.3), 2);
    cairo_new_path(cr);
    // The cream on the tip.
    ellipse(cr, 5, 0, 7, half * 0.5);
    fill(cr, withAlpha(bristle, 0.9));
    cairo_new_path(cr);
    for (double k : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, head - 6, k * half * 0.6);
        // The hair lines widen from 0.6 of their spacing at the ferrule to the full spacing near
        // the tip, following the spread of the bristles.
        cairo_line_to(cr, 10, k * half);
    }
    stroke(cr, withAlpha(palette::white, 0.6), 1.5);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// One dragged brush. The rotation and flip are not applied when painting; they only serve
// workingEnd, which finds the pixel that meets the probe once the scene has turned the sprite.
struct BrushSpec {
    const char* name;
    int w, h;
    Pt probe;  // probe offset minus drag offset, y up
    double rotationDeg;
    bool flipped;
    Bristles kind;
    Color bristle, handle;
};

// Cream colours of the three masks: blue clay, white cream, green clay.
const Color kMaskColours[3] = {hex(0x8fd3ff), hex(0xfff8ee), hex(0x9ee6a0)};
// Indexed like kMaskColours: entry k is the darker tone of the same cream, used on the bottle.
const Color kMaskShades[3] = {hex(0x4fa8e0), hex(0xd8c8e0), hex(0x5fb860)};

// Entry k takes its bristle colour from kMaskColours[k], so brush k matches bottle k. The pictures
// keep references to these entries, which therefore have to live as long as the program.
const BrushSpec kBrushes[3] = {
    {"spa_Use_brush_1.png",
     270,
     90,
     {-35, 35},
     30,
     false,
     Bristles::Flat,
     kMaskColours[0],
     palette::pink},
    {"spa_Use_brush_2.png",
     170,
     170,
     {-15, -10},
     20,
     true,
     Bristles::Fan,
     kMaskColours[1],
     palette::lavender},
    {"spa_Use_brush_3.png",
     260,
     84,
     {-5, 40},
     70,
     false,
     Bristles::Round,
     kMaskColours[2],
     palette::mint},
};

// The bristles end just past the probe; the handle runs back through the picture's centre.
void brushPicture(cairo_t* cr, const BrushSpec& b) {
    const Pt probe = workingEnd(b.w, b.h, b.probe, b.rotationDeg, b.flipped);
    const Pt centre{b.w / 2.0, b.h / 2.0};
    // Mirrors the probe through the centre and stretches it by 2.4. Brush 1 has its probe 47.8
    // left of and 12.8 above the centre, so its handle ends near (249.7, 75.7), still inside 270
    // by 90. A probe exactly on the centre would give a zero length and a division by zero below.
    Pt end{centre.x + (centre.x - probe.x) * 2.4, centre.y + (centre.y - probe.y) * 2.4};
    // The fan's probe is only about 18 pixels from the centre, so the rule above would give a
    // brush some 67 long, nearly all of it taken by the 52 long head and its ferrule. A fixed end
    // near the top left corner gives about 130.
    if (b.kind == Bristles::Fan) end = {10, 10};
    const double len = length(probe, end);
    const Pt along{(probe.x - end.x) / len, (probe.y - end.y) / len};
    // Along is the unit vector from handle to probe; the tip goes 6 pixels further so that the
    // bristles cover the probe point instead of just touching it.
    maskBrush(cr, {probe.x + along.x * 6, probe.y + along.y * 6}, end, b.kind, b.bristle, b.handle);
}

// ---------------------------------------------------------------- bottles, towels, shower

void creamBottle(cairo_t* cr, int k) {
    const Color c = kMaskColours[k], shade = kMaskShades[k];
    // The source colours must match the SVG text exactly, including upper case. One that does not
    // occur is passed over without an error, and that part of the bottle keeps its original
    // colour.
    recolouredEmoji(cr, "1f9f4", {{"#FFCC4D", c}, {"#FFAC33", shade}, {"#FFE8B6", lighten(c, 0.6)}},
                    60, 72, 132);
}

void towelCloth(cairo_t* cr, double x, double y, double w, double h, Color c, bool folded) {
    Look look;
    look.outline = 3;
    look.outlineColor = darken(c, 0.2);
    look.shadowOffset = 3;
    look.gloss = false;
    // Folded changes nothing but the corner radius, 14 instead of 22.
    friendlyShape(
        cr, [&](cairo_t* p) { roundedRect(p, x, y, w, h, folded ? 14 : 22); }, c, look);
    // One dot per whole 9 units of width: 166 gives 18 dots, the last one 159 from the left edge,
    // so the row stays on the cloth.
    for (int i = 0; i < int(w / 9); ++i) {
        circle(cr, x + 6 + i * 9, y + h - 10, 1.6);
        fill(cr, withAlpha(palette::white, 0.7));
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, x + 4, y + h * 0.62, w - 8, 7);
    fill(cr, withAlpha(palette::white, 0.65));
    cairo_new_path(cr);
}

void towelStack(cairo_t* cr) {
    towelCloth(cr, 12, 66, 166, 50, hex(0xffffff), true);
    // Painted second because it lies on top: it ends at y 72 and hides the first 6 units of the
    // white towel, which starts at 66.
    towelCloth(cr, 20, 22, 150, 50, hex(0xffc6dd), true);
    EmojiLook look;
    look.shadowOffset = 1;
    emoji(cr, "1f380", 95, 34, 44, look);
}

// A towel held by a corner, hanging in soft folds.
void towelInHand(cairo_t* cr) {
    const Color c = hex(0xffc6dd);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 22);
    cairo_curve_to(cr, 50, 6, 90, 6, 124, 20);
    cairo_curve_to(cr, 132, 60, 128, 96, 118, 116);
    cairo_curve_to(cr, 90, 108, 50, 120, 18, 112);
    cairo_curve_to(cr, 8, 80, 10, 50, 20, 22);
    cairo_close_path(cr);
    fillVertical(cr, 6, lighten(c, 0.4), 120, c);
    stroke(cr, darken(c, 0.25), 3);
    cairo_new_path(cr);
    for (double x : {48.0, 76.0, 102.0}) {
        cairo_move_to(cr, x, 16);
        cairo_curve_to(cr, x - 6, 50, x + 6, 80, x - 2, 112);
    }
    stroke(cr, withAlpha(darken(c, 0.15), 0.7), 3);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        // Every second thread sits 3 lower, which makes the fringe uneven.
        cairo_move_to(cr, 22 + i * 8.5, 108 + (i % 2) * 3);
        cairo_line_to(cr, 22 + i * 8.5, 118 + (i % 2) * 3);
    }
    stroke(cr, palette::white, 2.5);
    cairo_new_path(cr);
}

// Hose, handle and head of the hand shower; y up, origin at the picture centre.
void showerHead(cairo_t* cr, Pt nozzle, double tiltDeg) {
    cairo_save(cr);
    cairo_translate(cr, nozzle.x, nozzle.y);
    // The tilt turns anticlockwise because this is drawn in y-up space; there the dome, at
    // positive y, also stands above the plate.
    cairo_rotate(cr, tiltDeg * kPi / 180);
    // Body of the head above the nozzle plate.
    cairo_new_path(cr);
    cairo_move_to(cr, -54, 0);
    cairo_curve_to(cr, -50, 44, 50, 44, 54, 0);
    cairo_close_path(cr);
    fillVertical(cr, 40, hex(0xf3f6fb), 0, hex(0xb8c2d2));
    stroke(cr, kSilverLine, 3);
    cairo_new_path(cr);
    ellipse(cr, 0, 0, 56, 14);
    fill(cr, hex(0x8fd3ff));
    stroke(cr, kSilverLine, 3);
    cairo_new_path(cr);
    for (int i = -3; i <= 3; ++i)
        for (int j = -1; j <= 1; ++j) {
            // Drops the outer two holes at each end of the 7 by 3 grid, leaving 17 in a pattern
            // that follows the oval plate.
            if (std::abs(i) == 3 && j != 0) continue;
            circle(cr, i * 13, j * 5, 2.2);
            fill(cr, hex(0x3f7fc0));
        }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void showerInHand(cairo_t* cr) {
    // Offsets from the sprite: the finger at (-110, 500), the spray's nozzle at (-175, 620).
    const Pt nozzle{-175, 620}, grip{-110, 500};
    // Continues the line from nozzle to grip past the finger by 1.1 times their distance: (65,
    // -120) becomes (71.5, -132), so the handle ends at (-38.5, 368).
    const Pt handleEnd{grip.x + (grip.x - nozzle.x) * 1.1, grip.y + (grip.y - nozzle.y) * 1.1};
    // The hose starts at the handle's end and is painted first, so the handle covers the joint. It
    // runs down to y -690, close to the picture's lower edge at -700.
    smoothOpen(cr, {handleEnd, {-10, 300}, {60, 80}, {10, -200}, {-40, -460}, {0, -690}});
    stroke(cr, kSilverLine, 20);
    // The same path stroked again but narrower leaves a rim of 3 units on each side. This relies
    // on stroke keeping the path.
    stroke(cr, kSilver, 14);
    cairo_new_path(cr);
    // Handle from the head through the finger.
    const Pt headBase{nozzle.x + 10, nozzle.y + 30};
    cairo_move_to(cr, headBase.x, headBase.y);
    cairo_line_to(cr, handleEnd.x, handleEnd.y);
    stroke(cr, hex(0xe07aa8), 30);
    stroke(cr, palette::pink, 24);
    cairo_new_path(cr);
    // Painted last so that the dome hides the upper end of the handle, which starts inside it.
    showerHead(cr, nozzle, 8);
}

void showerOnTray(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 140, 84);
    cairo_curve_to(cr, 205, 104, 205, 30, 146, 44);
    cairo_curve_to(cr, 96, 56, 110, 118, 170, 112);
    stroke(cr, kSilverLine, 11);
    stroke(cr, kSilver, 6);
    cairo_new_path(cr);
    EmojiLook look;
    look.shadowOffset = 3;
    emoji(cr, "1f6bf", 72, 62, 118, look);
}

// ---------------------------------------------------------------- cucumbers

void cucumberSlice(cairo_t* cr, double cx, double cy, double r, double seedTurn) {
    circle(cr, cx, cy, r);
    fill(cr, hex(0x3f8f3a));
    stroke(cr, hex(0x2f6f2a), 2.5);
    circle(cr, cx, cy, r * 0.9);
    fill(cr, hex(0x8fd46a));
    circle(cr, cx, cy, r * 0.8);
    fillRadial(cr, cx, cy, r * 0.8, hex(0xf2ffe0), hex(0xcdeea8));
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        const double a = seedTurn + i * 2 * kPi / 3;
        for (int s = 0; s < 3; ++s) {
            // Seeds sit at 0.22, 0.37 and 0.52 of the radius; for a radius of 52 that is about 11,
            // 19 and 27 from the middle.
            const double d = r * (0.22 + s * 0.15);
            cairo_save(cr);
            cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a));
            // Turns the seed so that its long axis points away from the middle.
            cairo_rotate(cr, a);
            ellipse(cr, 0, 0, r * 0.07, r * 0.035);
            fill(cr, hex(0xe6f0c8));
            stroke(cr, hex(0xa8c878), 1.2);
            cairo_restore(cr);
        }
        // cairo_restore does not bring back an earlier path, so the last seed's outline is dropped
        // here before the divider is started.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Dividers lie 60 degrees after each seed row, halfway to the next one, as the rows are
        // 120 degrees apart.
        cairo_line_to(cr, cx + r * 0.75 * std::cos(a + kPi / 3),
                      cy + r * 0.75 * std::sin(a + kPi / 3));
        stroke(cr, withAlpha(hex(0xb8dc90), 0.8), 1.5);
    }
    cairo_new_path(cr);
    // With y down, these angles run from just above the left side towards the top, so the shine
    // sits at the upper left.
    cairo_arc(cr, cx, cy, r * 0.65, kPi * 1.1, kPi * 1.45);
    stroke(cr, withAlpha(palette::white, 0.8), 3);
    cairo_new_path(cr);
}

void dish(cairo_t* cr, double w, double h, Color c) {
    ellipse(cr, w / 2, h * 0.58, w / 2 - 6, h * 0.36);
    fill(cr, darken(c, 0.12));
    stroke(cr, darken(c, 0.3), 3);
    // The inner ellipse is smaller and sits higher, so the darker one shows mainly at the front as
    // the dish's thickness. For 180 by 84 the bottoms lie at about 79 and 67, while the tops are
    // less than 2 apart.
    ellipse(cr, w / 2, h * 0.5, w / 2 - 12, h * 0.3);
    fillVertical(cr, h * 0.2, lighten(c, 0.5), h * 0.8, c);
    stroke(cr, withAlpha(palette::white, 0.9), 3);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- page 5 and 6 tools

// A soft mat under a slim tool on the tray: the size of what a small finger can hit.
void toolMat(cairo_t* cr, double w, double h, double matHeight) {
    Look look;
    look.outline = 3;
    look.shadowOffset = 2;
    look.shadowBlur = 3;
    look.gloss = false;
    friendlyShape(
        cr,
        [&](cairo_t* c) {
            // A radius of half the height rounds the ends fully. The mat is centred vertically, so
            // a height of 58 in an 80 high picture covers y 11 to 69.
            roundedRect(c, 4, (h - matHeight) / 2, w - 8, matHeight, matHeight / 2);
        },
        hex(0xfbeaf4), look);
}

// Tweezers pointing left; the tips meet at the working end when closed.
void tweezers(cairo_t* cr, Pt tip, double len, bool open) {
    // The inner edges of the tips sit half of this to each side of the axis: 12 apart when open,
    // 2.5 when closed, a gap the outlines narrow further.
    const double spread = open ? 12 : 2.5;
    cairo_save(cr);
    cairo_translate(cr, tip.x, tip.y);
    // Side mirrors one arm across the axis. The gradient below is not mirrored, so both arms
    // appear lit from the same direction.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, len, side * 2);
        cairo_curve_to(cr, len * 0.6, side * (spread + 10), len * 0.2, side * (spread + 4), 0,
                       side * spread * 0.5);
        cairo_line_to(cr, 3, side * (spread * 0.5 + 6));
        cairo_curve_to(cr, len * 0.25, side * (spread + 14), len * 0.6, side * (spread + 21), len,
                       side * 13);
        cairo_close_path(cr);
        fillVertical(cr, -20, hex(0xffc1dc), 20, hex(0xf27ab4));
        stroke(cr, hex(0xc84a8a), 2);
    }
    cairo_new_path(cr);
    // Comes after both arms to cover their open ends at x len, which reach 13 to each side against
    // the collar's 14.
    roundedRect(cr, len - 10, -14, 20, 28, 7);
    fillStroke(cr, kSilver, kSilverLine, 2);
    heart(cr, len * 0.6, 0, 14);
    fill(cr, palette::white);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A comedone loop on a slim rod, drawn from the loop to the handle end.
void pimpleRemover(cairo_t* cr, Pt loop, Pt end) {
    const double len = length(loop, end);
    cairo_save(cr);
    alongTool(cr, loop, end);
    cairo_new_path(cr);
    // Starts under the ring, whose stroke covers radii 6 to 12, so the rod never shows inside the
    // loop.
    cairo_move_to(cr, 8, 0);
    cairo_line_to(cr, len - 4, 0);
    stroke(cr, kSilverLine, 10);
    stroke(cr, kSilver, 6);
    cairo_new_path(cr);
    // The loop is only stroked, not filled, so whatever lies under it stays visible through the
    // middle.
    circle(cr, 0, 0, 9);
    stroke(cr, kSilverLine, 6);
    stroke(cr, kSilver, 3);
    cairo_new_path(cr);
    roundedRect(cr, len * 0.42, -11, len * 0.42, 22, 11);
    fillVertical(cr, -11, hex(0xc8f5e4), 11, hex(0x5ccfa8));
    stroke(cr, palette::teal, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // The four ridges run from 0.48 to 0.75 of the length, inside the grip that spans 0.42 to
        // 0.84.
        cairo_move_to(cr, len * 0.48 + i * len * 0.09, -9);
        cairo_line_to(cr, len * 0.48 + i * len * 0.09, 9);
    }
    stroke(cr, withAlpha(palette::white, 0.7), 2);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A pen with a glowing head, drawn from the head to the back end.
void dotRemover(cairo_t* cr, Pt head, Pt end) {
    const double len = length(head, end);
    cairo_save(cr);
    alongTool(cr, head, end);
    roundedRect(cr, 16, -15, len - 16, 30, 15);
    fillVertical(cr, -15, hex(0xe3d6ff), 15, hex(0xa98ae8));
    stroke(cr, palette::plum, 2.5);
    cairo_new_path(cr);
    roundedRect(cr, len * 0.55, -15, 10, 30, 2);
    fill(cr, palette::gold);
    cairo_new_path(cr);
    circle(cr, len * 0.35, 0, 6);
    fill(cr, palette::mint);
    stroke(cr, palette::white, 2);
    cairo_new_path(cr);
    // The metal cone is painted over the pen's rounded front, and the lamp after it over the
    // cone's narrow end.
    cairo_move_to(cr, 20, -12);
    cairo_line_to(cr, 4, -6);
    cairo_line_to(cr, 4, 6);
    cairo_line_to(cr, 20, 12);
    cairo_close_path(cr);
    fillStroke(cr, kSilver, kSilverLine, 2);
    circle(cr, 3, 0, 7);
    fillRadial(cr, 3, 0, 9, hex(0xffffff), hex(0x8fd3ff));
    glow(
        cr, [](cairo_t* c) { circle(c, 3, 0, 7); }, 5, withAlpha(hex(0x8fd3ff), 0.9));
    cairo_restore(cr);
}

// A facial steamer's round hood seen from the front; steam leaves the ring's centre.
void steamerHood(cairo_t* cr, Pt mouth, double r) {
    // The shell sits 0.08 of its radius below the mouth, so more of it shows under the rings than
    // above. The rings stay centred on the mouth, where the steam leaves.
    circle(cr, mouth.x, mouth.y + r * 0.08, r);
    fillVertical(cr, mouth.y - r, hex(0xffffff), mouth.y + r, hex(0xdfe6f2));
    stroke(cr, kSilverLine, 3);
    circle(cr, mouth.x, mouth.y, r * 0.62);
    fill(cr, hex(0xc8f0ff));
    stroke(cr, hex(0x8fc8e0), 3);
    circle(cr, mouth.x, mouth.y, r * 0.32);
    fillRadial(cr, mouth.x, mouth.y, r * 0.32, hex(0xffffff), hex(0x9fdcf5));
    cairo_new_path(cr);
    cairo_arc(cr, mouth.x, mouth.y, r * 0.85, kPi * 1.15, kPi * 1.45);
    stroke(cr, withAlpha(palette::white, 0.9), 4);
    cairo_new_path(cr);
}

void steamerInHand(cairo_t* cr) {
    // The steam leaves 20 points above the sprite's centre: picture (85, 75).
    const Pt mouth{85, 75};
    // The handle starts at y 110 while the hood reaches down to about 135, so painting the hood
    // afterwards hides the joint.
    roundedRect(cr, 68, 110, 34, 72, 12);
    fillVertical(cr, 110, hex(0xffd1e3), 182, hex(0xff8fc4));
    stroke(cr, hex(0xd9589a), 2.5);
    cairo_new_path(cr);
    steamerHood(cr, mouth, 56);
}

void steamerOnTray(cairo_t* cr) {
    roundedRect(cr, 22, 106, 106, 36, 14);
    fillVertical(cr, 106, hex(0xffd1e3), 142, hex(0xff8fc4));
    stroke(cr, hex(0xd9589a), 2.5);
    cairo_new_path(cr);
    // The arm rises from the base and ends well inside the hood, which is painted over it.
    cairo_move_to(cr, 75, 108);
    cairo_curve_to(cr, 70, 80, 50, 76, 52, 60);
    stroke(cr, kSilverLine, 12);
    stroke(cr, kSilver, 8);
    cairo_new_path(cr);
    steamerHood(cr, {64, 52}, 42);
    circle(cr, 108, 124, 6);
    fill(cr, palette::mint);
    stroke(cr, palette::white, 2);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- the list

std::vector<Picture> toolPictures() {
    std::vector<Picture> list;
    for (int k = 0; k < 3; ++k) {
        list.push_back({"spa_Cream_Botal_" + std::to_string(k + 1) + ".png", 120, 144,
                        [k](cairo_t* cr) { creamBottle(cr, k); }});
        // A reference is enough here because the entry belongs to a namespace-scope array; k is
        // captured by copy above because it ends with the loop.
        const BrushSpec& b = kBrushes[k];
        list.push_back({b.name, b.w, b.h, [&b](cairo_t* cr) { brushPicture(cr, b); }});
    }
    list.push_back({"spa_Towel_Panel.png", 190, 124, towelStack});
    list.push_back({"spa_Towel_Use.png", 140, 130, towelInHand});
    list.push_back({"spa_Shawer.png", 210, 130, showerOnTray});
    list.push_back({"spa_Shawer_Use.png", 480, 1400, [](cairo_t* cr) {
                        // Centred on (0, 0) with y up, so showerInHand can use the scene's offsets
                        // from the sprite directly. The other pictures in this list paint in plain
                        // pixels with y down.
                        girl::parentSpace(cr, {0, 0}, 480, 1400);
                        showerInHand(cr);
                    }});
    list.push_back({"spa_Cocumber_Panel_dish.png", 180, 84,
                    [](cairo_t* cr) { dish(cr, 180, 84, hex(0xd8f5e8)); }});
    list.push_back({"spa_Cocumber_Panel.png", 72, 72,
                    [](cairo_t* cr) { cucumberSlice(cr, 36, 36, 33, 0.3); }});
    // The slices laid on the eyes are wide enough to hide an open eye.
    list.push_back({"spa_Cocumber_Use_left.png", 112, 112,
                    [](cairo_t* cr) { cucumberSlice(cr, 56, 56, 52, 0.3); }});
    // Differs from the left slice only in its seed turn, 0.9 radians more, so the two do not look
    // like copies.
    list.push_back({"spa_Cocumber_Use_right.png", 112, 112,
                    [](cairo_t* cr) { cucumberSlice(cr, 56, 56, 52, 1.2); }});
    // Tweezers: the probe sits 100 points left of the sprite and 10 up.
    list.push_back({"spa_Eye_Bro_Hair_Remover_Use.png", 240, 80, [](cairo_t* cr) {
                        // The probe falls on pixel (120 - 100, 40 - 10) = (20, 30), and the tip
                        // goes 2 pixels beyond it. The closed picture must keep the same tip and
                        // length, or the tool would jump when the two are exchanged.
                        tweezers(cr, {18, 30}, 200, true);
                    }});
    list.push_back({"spa_Eye_Bro_Hair_Remover_Use1.png", 240, 80, [](cairo_t* cr) {
                        tweezers(cr, {18, 30}, 200, false);
                    }});
    list.push_back({"spa_Eye_Bro_Hair_Remover_Panel.png", 240, 80, [](cairo_t* cr) {
                        toolMat(cr, 240, 80, 58);
                        tweezers(cr, {14, 40}, 204, false);
                    }});
    // Pimple remover: flipped in the hand, its loop at the probe (50 left, 90 up).
    list.push_back({"spa_Pimple_remover_Use.png", 160, 240, [](cairo_t* cr) {
                        // No rotation, only the flip: -50 becomes 50, so the loop is at (80 + 50,
                        // 120 - 90) = (130, 30). The handle runs to the lower left here and
                        // appears at the lower right once the sprite is mirrored.
                        const Pt loop = workingEnd(160, 240, {-50, 90}, 0, true);
                        pimpleRemover(cr, loop, {22, 232});
                    }});
    list.push_back({"spa_Pimple_remover_Panel.png", 210, 60, [](cairo_t* cr) {
                        toolMat(cr, 210, 60, 52);
                        pimpleRemover(cr, {16, 30}, {200, 30});
                    }});
    list.push_back({"spa_Eye_Dark_Part_Remover_Plate.png", 190, 84,
                    [](cairo_t* cr) { dish(cr, 190, 84, hex(0xffe0ee)); }});
    // Dot remover: turned 100 degrees in the hand, its head at the probe (50 right, 80 up).
    list.push_back({"spa_Dot_Remover_Use.png", 220, 110, [](cairo_t* cr) {
                        // Turning (50, 80) by 100 degrees gives about (-87.5, 35.4), so the head
                        // is near pixel (22.5, 19.6) and the pen runs to the lower right.
                        const Pt head = workingEnd(220, 110, {50, 80}, 100, false);
                        dotRemover(cr, head, {212, 96});
                    }});
    list.push_back({"spa_Dot_Remover_Panel.png", 200, 60, [](cairo_t* cr) {
                        toolMat(cr, 200, 60, 52);
                        dotRemover(cr, {10, 30}, {194, 30});
                    }});
    list.push_back({"spa_Steamer_Use.png", 170, 190, steamerInHand});
    list.push_back({"spa_Steamer_Panel.png", 150, 150, steamerOnTray});
    return list;
}

// Its constructor receives the list during static initialisation, so the definition stays below
// the colour and brush tables that the list draws on.
const Register kToolPictures(toolPictures());

}  // namespace
