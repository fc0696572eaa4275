// The dress-up room: the dressing-room background, the two cupboards behind the panels and
// the done button.
#include <cmath>
#include <vector>

#include "draw.h"
#include "dressup_look.h"
#include "registry.h"

namespace gen::dressup {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The screen layout is 1024 by 768. The phone picture is 88 pixels wider, and background() splits
// that evenly between the two sides.
constexpr int kScreenW = 1024, kScreenH = 768, kWideW = 1112;
constexpr double kFloorY = 392;  // the wall meets the floor

const Color kWallLight = hex(0xf6ecff), kWallDark = hex(0xeddcfb);
const Color kCabinet = hex(0xf7a8cc), kCabinetInside = hex(0xfbe3ef);
const Color kPlank = hex(0xe9b98f);

// Both ends drop straight down by the thickness, so a sloping shelf becomes a parallelogram and
// the thickness is measured vertically, not across the plank.
void shelfPlank(cairo_t* cr, Point from, Point to, double thickness) {
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_line_to(cr, to.x, to.y + thickness);
    cairo_line_to(cr, from.x, from.y + thickness);
    cairo_close_path(cr);
    // The shading runs from the higher end's top to the lower end's bottom. Taking min and max
    // makes that hold whichever way the shelf slopes.
    fillVertical(cr, std::min(from.y, to.y), lighten(kPlank, 0.2),
                 std::max(from.y, to.y) + thickness, darken(kPlank, 0.15));
    stroke(cr, darken(kPlank, 0.35), 1.5);
    cairo_new_path(cr);
}

// Wall stripes, a dado rail, a wooden floor, bunting, a big mirror behind her and the round
// podium she stands on.
// Drawn around the design centre, so the wide phone picture is the same room, wider.
void background(cairo_t* cr, int width) {
    cairo_translate(cr, (width - kScreenW) / 2.0, 0);
    // After the shift, x = 0 is still the design's left edge, and left and right are the picture's
    // real edges. At width 1112 they are -44 and 1068; at 1024 they are 0 and 1024.
    const double left = -(width - kScreenW) / 2.0, right = kScreenW - left;
    // Stripes are counted from the left edge until one starts past the right edge. At width 1024
    // that makes 26, and the last one, from 1000 to 1040, is cut off by the picture.
    for (int i = 0; left + i * 40 < right; ++i) {
        cairo_rectangle(cr, left + i * 40, 0, 40, kFloorY);
        fill(cr, i % 2 ? kWallDark : kWallLight);
        cairo_new_path(cr);
    }
    for (double x = left + 20; x < right; x += 80)
        for (double y = 40; y < 300; y += 90) {
            sparkle(cr, x + (int(y) % 180 ? 40 : 0), y, 5);
            fill(cr, withAlpha(palette::white, 0.8));
            cairo_new_path(cr);
        }
    cairo_rectangle(cr, left, 318, right - left, kFloorY - 318);
    fillVertical(cr, 318, hex(0xffffff), kFloorY, hex(0xf5e2f0));
    cairo_new_path(cr);
    // The rail spans y 312 to 322, so it must come after the panel that starts at 318 to cover the
    // seam.
    cairo_rectangle(cr, left, 312, right - left, 10);
    fill(cr, hex(0xe7b9d7));
    cairo_new_path(cr);
    cairo_rectangle(cr, left, kFloorY, right - left, kScreenH - kFloorY);
    fillVertical(cr, kFloorY, hex(0xf3d2b4), kScreenH, hex(0xdcab82));
    cairo_new_path(cr);
    // Each gap grows with the distance from the wall, which makes the boards look nearer towards
    // the viewer. The lines start at 414, then about 444.8, then about 482.5.
    for (double y = kFloorY + 22; y < kScreenH; y += 26 + (y - kFloorY) * 0.22) {
        cairo_new_path(cr);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        stroke(cr, withAlpha(hex(0xb98358), 0.45), 1.5);
    }
    cairo_new_path(cr);

    // Bunting across the top.
    cairo_new_path(cr);
    cairo_move_to(cr, left, 14);
    // The string swings between y 14 and 30 in one and a half waves, whatever the width. Both
    // widths are multiples of 8, so the last step lands exactly on the right edge.
    for (double x = left; x <= right; x += 8)
        cairo_line_to(cr, x, 14 + 16 * std::sin((x - left) / (right - left) * kPi * 3) * 0.5 + 8);
    stroke(cr, hex(0xc9a0dc), 2);
    cairo_new_path(cr);
    const Color flags[4] = {palette::pink, palette::lemon, palette::sky, palette::mint};
    int k = 0;
    for (double x = left + 24; x < right; x += 48, ++k) {
        // This has to stay the same formula as the string above, or the flags come away from it.
        const double y = 14 + 16 * std::sin((x - left) / (right - left) * kPi * 3) * 0.5 + 8;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 14, y);
        cairo_line_to(cr, x + 14, y);
        cairo_line_to(cr, x, y + 26);
        cairo_close_path(cr);
        fill(cr, flags[k % 4]);
        stroke(cr, palette::white, 1.5);
        cairo_new_path(cr);
    }

    // The mirror, framed in gold, behind her.
    ellipse(cr, 480, 222, 112, 160);
    fill(cr, hex(0xffcf5c));
    stroke(cr, hex(0xd99a2b), 3);
    cairo_new_path(cr);
    ellipse(cr, 480, 222, 99, 147);
    // The shading covers exactly the glass, 222 minus and plus 147. The fill leaves the ellipse as
    // the current path, and the clip below needs it, so the path must not be cleared in between.
    fillVertical(cr, 75, hex(0xd9f1ff), 369, hex(0xb9ddf7));
    cairo_save(cr);
    cairo_clip(cr);
    // The glints run well past the glass at both ends and rely on the clip to trim them. The
    // middle one is the broad one.
    for (double x : {360.0, 420.0, 560.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 420);
        cairo_line_to(cr, x + 140, 60);
        stroke(cr, withAlpha(palette::white, 0.45), x == 420 ? 22 : 10);
    }
    // The clip has to go before the heart is drawn, because the heart sits at y 62, the top of the
    // frame and outside the glass.
    cairo_restore(cr);
    cairo_new_path(cr);
    heart(cr, 480, 62, 28);
    fill(cr, palette::rose);
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);

    // The round podium she stands on, its top at her soles.
    constexpr double cx = 476, top = body::kSoleY + 8, rx = 120, ry = 24, depth = 40;
    // A round rug with a scalloped rim under it.
    for (int i = 0; i < 28; ++i) {
        // The 28 white circles are centred on the rug's own edge. The rug is painted next and
        // hides their inner parts, which leaves the scallops.
        const double a = 2 * kPi * i / 28;
        circle(cr, cx + 236 * std::cos(a), top + 70 + 62 * std::sin(a), 14);
        fill(cr, palette::white);
        cairo_new_path(cr);
    }
    ellipse(cr, cx, top + 70, 236, 62);
    fillRadial(cr, cx, top + 70, 236, hex(0xe9ddff), hex(0xcdb8f5));
    cairo_new_path(cr);
    ellipse(cr, cx, top + 70, 196, 48);
    stroke(cr, withAlpha(palette::white, 0.8), 3);
    cairo_new_path(cr);
    ellipse(cr, cx, top + depth + 10, rx + 34, ry + 8);
    fillRadial(cr, cx, top + depth + 10, rx + 34, hex(0x8a5a70, 0.3), hex(0x8a5a70, 0));
    cairo_new_path(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, top);
    cairo_line_to(cr, cx - rx, top + depth);
    // A curve like this reaches three quarters of the way to its control points: 0.75 * 1.33 * 24
    // is about 24. The bottom edge therefore bulges by ry, just like the ellipse on top.
    cairo_curve_to(cr, cx - rx, top + depth + ry * 1.33, cx + rx, top + depth + ry * 1.33, cx + rx,
                   top + depth);
    cairo_line_to(cr, cx + rx, top);
    cairo_close_path(cr);
    fillVertical(cr, top, hex(0xf06aa8), top + depth + ry, hex(0xd9488a));
    stroke(cr, hex(0xc23a7a), 2);
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {  // a row of little stars round its side
        // The angles stop at 0.1 and 0.9 of a half turn to keep the stars off the side edges. The
        // middle star, i = 4, sits lowest, 44 below the top, so the row follows the curve.
        const double a = kPi * (0.1 + 0.8 * i / 8.0);
        star(cr, cx - rx * std::cos(a), top + depth * 0.5 + ry * std::sin(a), 5.5, 2.4, 5);
        fill(cr, withAlpha(palette::white, 0.85));
        cairo_new_path(cr);
    }
    // The top goes on after the side, since it has to cover the side's straight upper edge.
    ellipse(cr, cx, top, rx, ry);
    fillRadial(cr, cx, top - 6, rx, hex(0xffd6ea), hex(0xff9cc8));
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);
    ellipse(cr, cx, top, rx - 22, ry - 5);
    stroke(cr, withAlpha(palette::white, 0.8), 2.5);
    cairo_new_path(cr);
}

// The hair stand on the left: two sloping shelves of hair styles above a chest of drawers.
void leftCupboard(cairo_t* cr) {
    auto body = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, -20, 690);
        cairo_line_to(c, -20, 150);
        cairo_curve_to(c, 60, 110, 180, 110, 248, 150);
        cairo_line_to(c, 248, 690);
        cairo_close_path(c);
    };
    Look look;
    look.outline = 4;
    look.gloss = false;
    friendlyShape(cr, body, kCabinet, look);
    roundedRect(cr, -10, 160, 248, 262, 18);
    fillVertical(cr, 160, kCabinetInside, 422, hex(0xf4cfe2));
    cairo_new_path(cr);
    // These are the same two shelves whose slope hairStand() uses to lift its badges, so moving
    // them here moves both.
    for (const Shelf& shelf : {kUpperShelf, kLowerShelf}) shelfPlank(cr, shelf.from, shelf.to, 9);
    // Three closed drawers: a raised front with a bevel, a bar handle on two mounts.
    for (int i = 0; i < 3; ++i) {
        // The drawers start at 438, 520 and 602, which leaves gaps of 12. The last ends at 672,
        // inside the chest's lower edge at 690.
        const double top = 438 + i * 82;
        roundedRect(cr, 0, top, 228, 70, 12);
        fill(cr, darken(kCabinet, 0.12));
        cairo_new_path(cr);
        roundedRect(cr, 6, top + 5, 216, 58, 10);
        fillVertical(cr, top + 5, lighten(kCabinet, 0.4), top + 63, kCabinet);
        stroke(cr, palette::white, 3);
        cairo_new_path(cr);
        roundedRect(cr, 18, top + 14, 192, 40, 8);
        stroke(cr, withAlpha(darken(kCabinet, 0.25), 0.6), 2);
        cairo_new_path(cr);
        // This is the middle of the raised front, which runs from top + 5 to top + 63. The mounts
        // come first so that the bar lies over them, flush with their outer sides.
        const double hy = top + 34;
        for (double mx : {84.0, 144.0}) {
            roundedRect(cr, mx - 6, hy - 8, 12, 16, 4);
            fill(cr, darken(palette::gold, 0.15));
            cairo_new_path(cr);
        }
        roundedRect(cr, 78, hy - 6, 72, 12, 6);
        fillVertical(cr, hy - 6, lighten(palette::gold, 0.5), hy + 6, palette::gold);
        stroke(cr, darken(palette::gold, 0.35), 2);
        cairo_new_path(cr);
    }
    heart(cr, 114, 136, 26);
    fill(cr, palette::rose);
    stroke(cr, palette::white, 2.5);
    cairo_new_path(cr);
}

// The wardrobe on the right: a velvet board for the necklaces, a rail for the dresses and a
// shelf for the shoes.
void rightCupboard(cairo_t* cr) {
    auto body = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 662, 680);
        cairo_line_to(c, 662, 150);
        cairo_curve_to(c, 740, 96, 930, 96, 1008, 150);
        cairo_line_to(c, 1008, 680);
        cairo_close_path(c);
    };
    Look look;
    look.outline = 4;
    look.gloss = false;
    friendlyShape(cr, body, kCabinet, look);
    roundedRect(cr, 674, 160, 94, 450, 14);
    fillVertical(cr, 160, hex(0xc8a6ee), 610, hex(0xa883dc));
    stroke(cr, palette::white, 2.5);
    cairo_new_path(cr);
    roundedRect(cr, 778, 160, 220, 330, 14);
    fillVertical(cr, 160, kCabinetInside, 490, hex(0xf4cfe2));
    cairo_new_path(cr);
    cairo_new_path(cr);
    // The rail's height must equal kRailY in the wardrobe code, because the dresses on it are
    // separate pictures that are hooked on at that height.
    cairo_move_to(cr, 784, 245);
    cairo_line_to(cr, 992, 245);
    // Two strokes on one path: the wide dark one shows 1.25 on each side of the narrow light one
    // and outlines the rail.
    stroke(cr, hex(0xd99a2b), 6);
    stroke(cr, hex(0xffcf5c), 3.5);
    cairo_new_path(cr);
    roundedRect(cr, 778, 516, 220, 140, 14);
    fillVertical(cr, 516, kCabinetInside, 656, hex(0xf4cfe2));
    cairo_new_path(cr);
    // The upper plank covers the strip between the dress and shoe compartments, and the lower one
    // covers the bottom edge of the shoe compartment.
    shelfPlank(cr, {778, 494}, {998, 494}, 12);
    shelfPlank(cr, {778, 648}, {998, 648}, 10);
    heart(cr, 835, 124, 30);
    fill(cr, palette::rose);
    stroke(cr, palette::white, 2.5);
    cairo_new_path(cr);
}

// 72 pixels: at (900, 725) and scale 1.2 it ends at the top edge of the screen.
void doneButton(cairo_t* cr) {
    // This picture is painted in its own 72 by 72 space, not in screen space. Radius 34 about the
    // centre leaves a margin of 2.
    roundButton(cr, 36, 36, 34, hex(0x5ccf9a));
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 37);
    cairo_line_to(cr, 31, 48);
    cairo_line_to(cr, 52, 25);
    stroke(cr, darken(hex(0x5ccf9a), 0.45), 11);
    stroke(cr, palette::white, 7);
    cairo_new_path(cr);
}

// Lets a painter work in screen coordinates while the picture holds only a w by h piece of the
// screen. The values are captured by copy because the painter can run after this call has
// returned.
Picture placed(const char* name, Point design, int w, int h, void (*paint)(cairo_t*)) {
    return {name, w, h, [=](cairo_t* cr) {
                screenSpace(cr, design, w, h);
                paint(cr);
            }};
}

// Objects in one file are built from top to bottom, so standing last means the colours above
// already exist. The cupboards' numbers fit a design point whose y counts up from the bottom: 382
// is 386 from the top, and 600 tall gives 86 to 686, which holds the wardrobe drawn down to 680.
const Register kRoom({
    {"Dress-Up-VIew-Backgrpund_I_Pad_Size.png", kScreenW, kScreenH,
     [](cairo_t* cr) { background(cr, kScreenW); }},
    {"Dress-Up-VIew-Backgrpund_I_Phone_Size.png", kWideW, kScreenH,
     [](cairo_t* cr) { background(cr, kWideW); }},
    placed("Capboard__.png", {128, 293}, 268, 700, leftCupboard),
    placed("Capboard.png", {835, 382}, 360, 600, rightCupboard),
    {"done_button.png", 72, 72, doneButton},
});

}  // namespace

}  // namespace gen::dressup
