// The spa room: the background behind the reclining girl, the tool tray along the bottom (its
// top edge at design y 174, under the page arrows at y 200), the page arrows, the hint
// arrow, and the small invisible or particle-sized pieces the spa scene places.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw.h"
#include "registry.h"
#include "spa_makeup_girl.h"

namespace {

using namespace gen;
using gen::girl::parentSpace;
using gen::girl::Pt;

// Emoji are drawn upright in y-down space; the room is drawn with y up.
void uprightEmoji(cairo_t* cr, const char* codepoint, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, -1);
    EmojiLook look;
    look.shadowOffset = 2;
    emoji(cr, codepoint, 0, 0, size, look);
    cairo_restore(cr);
}

// Design coordinates, y up; wide enough for the wide-phone picture (x -110 to 1150).
void room(cairo_t* cr) {
    cairo_rectangle(cr, -120, 0, 1280, 768);
    fillVertical(cr, 768, hex(0xe4f7f1), 0, hex(0xbfe9dd));
    cairo_new_path(cr);
    // Tiles on the lower wall.
    for (double x = -120; x < 1160; x += 64) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 330);
    }
    for (double y = 10; y < 330; y += 64) {
        cairo_move_to(cr, -120, y);
        cairo_line_to(cr, 1160, y);
    }
    stroke(cr, withAlpha(palette::white, 0.55), 2);
    cairo_new_path(cr);
    cairo_rectangle(cr, -120, 322, 1280, 16);
    fill(cr, hex(0x9fdccb));
    cairo_new_path(cr);
    // A round window with the sky, top left.
    circle(cr, 150, 560, 110);
    fill(cr, hex(0xfff6ec));
    stroke(cr, hex(0xd9c2a8), 5);
    circle(cr, 150, 560, 92);
    fillVertical(cr, 652, hex(0x9fd8ff), 468, hex(0xe3f4ff));
    cairo_new_path(cr);
    cairo_move_to(cr, 58, 560);
    cairo_line_to(cr, 242, 560);
    cairo_move_to(cr, 150, 468);
    cairo_line_to(cr, 150, 652);
    stroke(cr, hex(0xfff6ec), 8);
    cairo_new_path(cr);
    for (const Pt& c : {Pt{110, 600}, Pt{135, 610}, Pt{185, 530}}) {
        circle(cr, c.x, c.y, 16);
        fill(cr, withAlpha(palette::white, 0.9));
    }
    cairo_new_path(cr);
    // The spa chair's back and the big pillow the girl rests on.
    roundedRect(cr, 250, 150, 560, 420, 120);
    fillVertical(cr, 570, hex(0xffd1e3), 150, hex(0xf7a8c8));
    stroke(cr, hex(0xe07aa8), 5);
    cairo_new_path(cr);
    ellipse(cr, 540, 420, 250, 190);
    fillRadial(cr, 520, 470, 260, hex(0xffffff), hex(0xeee4f4));
    stroke(cr, hex(0xd9c6e6), 4);
    cairo_new_path(cr);
    // Shelf with candles and rolled towels on the right, plants on the left.
    roundedRect(cr, 830, 470, 230, 18, 8);
    fill(cr, hex(0xd9a77a));
    stroke(cr, hex(0xb07a50), 3);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        const double x = 870 + i * 44;
        circle(cr, x, 510, 21);
        fill(cr, i == 1 ? hex(0xffffff) : hex(0xffc6dd));
        stroke(cr, hex(0xe0a0c0), 3);
        circle(cr, x, 510, 8);
        stroke(cr, hex(0xe0a0c0), 2.5);
        cairo_new_path(cr);
    }
    uprightEmoji(cr, "1f56f", 870, 580, 60);
    uprightEmoji(cr, "1f56f", 940, 575, 48);
    uprightEmoji(cr, "1fab4", 60, 380, 120);
    uprightEmoji(cr, "1f33a", 880, 400, 54);
    // Bubbles drifting up.
    const double bubbles[][3] = {{250, 640, 16}, {330, 700, 10},  {780, 660, 18},
                                 {860, 720, 11}, {1000, 560, 14}, {20, 520, 12}};
    for (const auto& b : bubbles) {
        circle(cr, b[0], b[1], b[2]);
        fill(cr, withAlpha(palette::white, 0.35));
        stroke(cr, withAlpha(palette::white, 0.9), 2);
        circle(cr, b[0] - b[2] * 0.35, b[1] + b[2] * 0.35, b[2] * 0.22);
        fill(cr, palette::white);
        cairo_new_path(cr);
    }
}

// The tool tray, from the given top edge down past the screen.
void tray(cairo_t* cr, double left, double right, double top) {
    Look look;
    look.outline = 5;
    look.outlineColor = palette::white;
    look.shadowOffset = 0;
    look.gloss = false;
    cairo_save(cr);
    cairo_scale(cr, 1, -1);  // friendlyShape lights its shapes from the top of y-down space
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, left, -top, right - left, top + 300, 40); },
        hex(0xf6c9e2), look);
    roundedRect(cr, left + 18, -top + 22, right - left - 36, top + 260, 28);
    fill(cr, withAlpha(palette::white, 0.35));
    const double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, withAlpha(hex(0xe07aa8), 0.6), 3);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Turning the tray's page of tools: a stack of two mint pages, the top one with its corner
// folded on the side it turns to and a curling arrow. Square and mint, so it never reads as
// the level's round pink next arrow.
void pageTurn(cairo_t* cr, bool forward, int w, int h) {
    const double side = forward ? 1 : -1, ear = 18;
    const double x0 = 6, y0 = 8, x1 = w - 6, y1 = h - 6;
    Look back;
    back.outline = 3;
    back.shadowOffset = 3;
    back.gloss = false;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, x0 - side * 3, y0 + 3, x1 - x0, y1 - y0, 9); },
        lighten(palette::teal, 0.45), back);
    // The top page, its turning corner cut off and folded back.
    const double cx = forward ? x1 : x0;
    const PathFn page = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, forward ? x0 : x1, y0);
        cairo_line_to(c, cx - side * ear, y0);
        cairo_line_to(c, cx, y0 + ear);
        cairo_line_to(c, cx, y1);
        cairo_line_to(c, forward ? x0 : x1, y1);
        cairo_close_path(c);
    };
    Look front;
    front.outline = 3;
    front.shadowOffset = 0;
    front.gloss = false;
    friendlyShape(cr, page, palette::mint, front);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - side * ear, y0);
    cairo_line_to(cr, cx - side * ear, y0 + ear);
    cairo_line_to(cr, cx, y0 + ear);
    cairo_close_path(cr);
    fill(cr, palette::white);
    stroke(cr, darken(palette::teal, 0.2), 2);
    cairo_new_path(cr);
    // A curling arrow over the page, towards the fold.
    const double mx = w / 2.0 - side * 2, my = h / 2.0 + 6;
    cairo_arc(cr, mx, my + 10, 14, 1.15 * 3.14159265, 1.85 * 3.14159265);
    if (!forward) {
        cairo_new_path(cr);
        cairo_arc_negative(cr, mx, my + 10, 14, 1.85 * 3.14159265, 1.15 * 3.14159265);
    }
    stroke(cr, darken(palette::teal, 0.35), 8);
    stroke(cr, palette::white, 4);
    cairo_new_path(cr);
    const double tx = mx + side * 13, ty = my + 4;
    cairo_move_to(cr, tx + side * 8, ty + 2);
    cairo_line_to(cr, tx - side * 5, ty - 8);
    cairo_line_to(cr, tx - side * 3, ty + 9);
    cairo_close_path(cr);
    fill(cr, palette::white);
    stroke(cr, darken(palette::teal, 0.35), 2);
    cairo_new_path(cr);
}

// Points down; its tip is the picture's centre, so the arrow stands over the spot it marks.
void hintArrow(cairo_t* cr) {
    const PathFn arrow = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 50, 98);
        cairo_line_to(c, 10, 52);
        cairo_line_to(c, 32, 52);
        cairo_line_to(c, 32, 8);
        cairo_line_to(c, 68, 8);
        cairo_line_to(c, 68, 52);
        cairo_line_to(c, 90, 52);
        cairo_close_path(c);
    };
    Look look;
    look.outline = 6;
    look.shadowOffset = 3;
    friendlyShape(cr, arrow, palette::rose, look);
}

std::vector<Picture> roomPictures() {
    return {
        {"spa_Bg_I_Pad.png", 1024, 768,
         [](cairo_t* cr) {
             parentSpace(cr, {512, 384}, 1024, 768);
             room(cr);
         }},
        {"spa_Bg_I_phone.png", 1240, 768,
         [](cairo_t* cr) {
             parentSpace(cr, {518, 384}, 1240, 768);
             room(cr);
         }},
        {"spa_Panel.png", 1024, 300,
         [](cairo_t* cr) {
             parentSpace(cr, {511, 43}, 1024, 300);
             tray(cr, -20, 1044, 174);
         }},
        {"spa_Panel_iphone.png", 1240, 300,
         [](cairo_t* cr) {
             parentSpace(cr, {517, 30}, 1240, 300);
             tray(cr, -110, 1146, 164);
         }},
        {"next_dummy.png", 64, 68, [](cairo_t* cr) { pageTurn(cr, true, 64, 68); }},
        {"prev_dummy.png", 64, 68, [](cairo_t* cr) { pageTurn(cr, false, 64, 68); }},
        {"Indication2.png", 100, 200, hintArrow},
        // Invisible check points, markers and the eraser: a soft round dab.
        {"Brush.png", 20, 20,
         [](cairo_t* cr) {
             circle(cr, 10, 10, 10);
             fillRadial(cr, 10, 10, 10, palette::white, 0.6, palette::white,
                        withAlpha(palette::white, 0));
             cairo_new_path(cr);
         }},
        {"Phase1_water-drop.png", 36, 36,
         [](cairo_t* cr) {
             EmojiLook look;
             look.outline = 1.5;
             emoji(cr, "1f4a7", 18, 18, 32, look);
         }},
    };
}

const Register kRoomPictures(roomPictures());

}  // namespace
