// Hidden-object room and its ten objects. The furniture is placed under the positions at
// which the scene puts the objects (design points, y up), so every object rests on
// something: the crown and the lotion on the shelf, mirror and ribbon on the vanity, the
// lipstick on the night stand, the gem on the pouffe, the rest on the rug. Each object takes
// a little of the colour behind it and sits among clutter of its own kind (bottles by the
// lotion, hair things by the ribbon, sequins round the gem, a patterned rug with cushions),
// so a child has to look; the panel's silhouettes keep the objects' own clear shapes.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

struct HiddenObject {
    const char* codepoint;
    double x, y;  // where the scene puts it (design points, y up)
    int side;     // square picture: its size is the touch area
    // Where it is drawn in its square: the mirror and the ribbon share a corner of the
    // vanity, so each keeps to its own side; thin things lie turned to be big enough.
    double dx, size, rotationDeg;
    Color surround;  // the colour behind it, of which it takes a little
};
// Sizes keep the purse (y 158) and the ring (y 164) above the bottom panel (top at y 132).
const HiddenObject kObjects[10] = {
    {"1f451", 531, 515, 76, 0, 68, 0, hex(0xe9c49a)},    // crown, on the shelf
    {"1f460", 782, 223, 70, 0, 62, -8, hex(0xc9b4ec)},   // high-heeled shoe, rug
    {"1f484", 885, 319, 70, 0, 62, 0, palette::mint},    // lipstick (turned 5 by the scene)
    {"1fa9e", 227, 409, 80, 12, 66, 8, hex(0xf7c9de)},   // hand mirror, right of the ribbon
    {"1f380", 183, 387, 64, -8, 50, -6, hex(0xf7c9de)},  // ribbon, left of the mirror
    {"1f45b", 911, 158, 52, 0, 50, 0, hex(0xe7b98f)},    // purse, on the floor
    {"1f48e", 519, 306, 60, 0, 56, 0, palette::coral},   // gem, on the pouffe
    {"1f9f4", 616, 523, 76, 0, 68, 0, hex(0xe9c49a)},    // lotion bottle, on the shelf
    {"1f576", 711, 242, 70, 0, 68, -40, hex(0xc9b4ec)},  // sunglasses, rug
    {"1f48d", 632, 164, 60, 0, 56, 30, hex(0xc9b4ec)},   // ring, rug
};

// Screen y (down) of an object's resting edge, with the emoji's own margin.
double restY(const HiddenObject& o) {
    return 768 - o.y + o.side * 0.42;
}

void wood(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, lighten(palette::wood, 0.2), y + h, darken(palette::wood, 0.1));
    stroke(cr, darken(palette::wood, 0.35), 3);
    cairo_new_path(cr);
}

// A table top seen slightly from above: objects further back rest on its far edge.
void topSurface(cairo_t* cr, double x, double back, double w, double front) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 10, back);
    cairo_line_to(cr, x + w - 10, back);
    cairo_line_to(cr, x + w, front + 4);
    cairo_line_to(cr, x, front + 4);
    cairo_close_path(cr);
    fillVertical(cr, back, lighten(palette::wood, 0.35), front, lighten(palette::wood, 0.1));
    stroke(cr, darken(palette::wood, 0.35), 3);
    cairo_new_path(cr);
}

// A little glass bottle with a cap: the shelf's look-alikes beside the lotion.
void bottle(cairo_t* cr, double cx, double bottom, double w, double h, Color glass) {
    roundedRect(cr, cx - w / 2, bottom - h, w, h, w * 0.3);
    fillVertical(cr, bottom - h, lighten(glass, 0.45), bottom, glass);
    stroke(cr, darken(glass, 0.3), 2);
    cairo_new_path(cr);
    roundedRect(cr, cx - w * 0.22, bottom - h - w * 0.45, w * 0.44, w * 0.5, 3);
    fill(cr, darken(glass, 0.25));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.25, bottom - h * 0.8);
    cairo_line_to(cr, cx - w * 0.25, bottom - h * 0.3);
    stroke(cr, withAlpha(palette::white, 0.7), 2.5);
    cairo_new_path(cr);
}

// Things that are not on the list, drawn in the room's own colours round the ten objects.
void clutter(cairo_t* cr, double shelfY, double vanityTop, double standTop, double pouffeTop) {
    const EmojiLook soft{.tint = withAlpha(hex(0xf3d6e8), 0.35)};
    // shelf: books, jars and bottles in the lotion's and the crown's colours
    const Color books[] = {palette::lavender, palette::pink, palette::mint, palette::lemon};
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, 452 + i * 9, shelfY - 58 + (i % 2) * 6, 9, 58 - (i % 2) * 6, 2);
        fill(cr, books[i]);
        stroke(cr, darken(books[i], 0.3), 1.5);
        cairo_new_path(cr);
    }
    bottle(cr, 572, shelfY, 18, 34, hex(0xffd08a));
    bottle(cr, 660, shelfY, 22, 46, hex(0xffc46b));
    bottle(cr, 680, shelfY, 14, 28, palette::sky);
    emoji(cr, "1f56f", 498, shelfY - 22, 40, soft);  // a candle by the crown
    // vanity: a comb, a brush and a jewellery box among the hair things
    emoji(cr, "1faae", 300, vanityTop - 18, 42, soft);
    emoji(cr, "1f338", 118, vanityTop - 14, 34, soft);
    emoji(cr, "1f36c", 284, vanityTop - 44, 30, soft);
    // night stand: flowers and a bottle of nail varnish by the lipstick
    emoji(cr, "1f490", 946, standTop - 34, 62, soft);
    bottle(cr, 842, standTop, 16, 26, palette::rose);
    // pouffe: sequins that glitter like the gem
    for (int i = 0; i < 7; ++i) {
        const double x = 474 + i * 15, y = pouffeTop + 32 + (i % 3) * 17;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, y - 4);
        cairo_line_to(cr, x + 9, y - 4);
        cairo_line_to(cr, x, y + 9);
        cairo_close_path(cr);
        fill(cr, i % 2 ? hex(0xb8c8f0) : hex(0xe8eefc));
        stroke(cr, withAlpha(hex(0x8090c0), 0.6), 1.5);
        cairo_new_path(cr);
    }
    // rug: cushions, a book and balls of wool in the rug's colours
    emoji(cr, "1f4d6", 700, 552, 52, EmojiLook{.tint = withAlpha(palette::lavender, 0.4)});
    for (const auto& [x, y, c] :
         {std::tuple{806.0, 556.0, palette::pink}, std::tuple{560.0, 590.0, palette::lilac}}) {
        roundedRect(cr, x - 34, y - 22, 68, 44, 18);
        fillVertical(cr, y - 22, lighten(c, 0.4), y + 22, c);
        stroke(cr, palette::white, 3);
        cairo_new_path(cr);
        heart(cr, x, y, 20);
        fill(cr, withAlpha(palette::white, 0.6));
        cairo_new_path(cr);
    }
    emoji(cr, "1f9f6", 668, 636, 36, EmojiLook{.tint = withAlpha(palette::lavender, 0.4)});
    // floor: a basket of toys beside the purse, a ball, a slipper under the night stand
    emoji(cr, "1f9fa", 970, 612, 64, soft);
    emoji(cr, "1f3c0", 860, 630, 34, EmojiLook{.tint = withAlpha(hex(0xe7b98f), 0.5)});
    emoji(cr, "1f45f", 905, 540, 40, EmojiLook{.tint = withAlpha(hex(0xe7b98f), 0.45)});
    // more on the rug: a hair clip and a card of stickers near the ring and the shoe
    emoji(cr, "1f48c", 590, 560, 38, EmojiLook{.tint = withAlpha(palette::lavender, 0.4)});
    emoji(cr, "1f36d", 760, 610, 36, EmojiLook{.tint = withAlpha(palette::lavender, 0.4)});
    // on the vanity a perfume and a second mirror-bright jar beside the hand mirror
    bottle(cr, 322, vanityTop, 16, 30, palette::lilac);
    emoji(cr, "1f52e", 140, vanityTop - 20, 32, soft);
}

void room(cairo_t* cr, int width) {
    cairo_translate(cr, (width - 1024) / 2.0, 0);
    const double left = -(width - 1024) / 2.0 - 2, right = 1024 + (width - 1024) / 2.0 + 2;
    const double floorY = 470;

    // wall with a soft wallpaper of dots and hearts
    cairo_rectangle(cr, left, -2, right - left, floorY + 4);
    fillVertical(cr, 0, hex(0xe6d9ff), floorY, hex(0xfbe3f1));
    cairo_new_path(cr);
    for (double y = 40, row = 0; y < floorY - 20; y += 70, ++row)
        for (double x = left + (int(row) % 2) * 45; x < right; x += 90) {
            heart(cr, x, y, 14);
            fill(cr, withAlpha(palette::white, 0.55));
            cairo_new_path(cr);
        }
    cairo_rectangle(cr, left, floorY - 70, right - left, 70);
    fill(cr, withAlpha(palette::pink, 0.25));
    cairo_new_path(cr);
    cairo_rectangle(cr, left, floorY - 74, right - left, 6);
    fill(cr, palette::white);
    cairo_new_path(cr);

    // window with curtains, upper right
    roundedRect(cr, 742, 120, 180, 190, 90);
    fillVertical(cr, 120, hex(0x9fd8ff), 310, hex(0xe2f4ff));
    stroke(cr, palette::white, 12);
    cairo_new_path(cr);
    circle(cr, 880, 175, 22);
    fill(cr, palette::cream);
    cairo_new_path(cr);
    cairo_move_to(cr, 832, 126);
    cairo_line_to(cr, 832, 306);
    cairo_move_to(cr, 746, 220);
    cairo_line_to(cr, 918, 220);
    stroke(cr, palette::white, 6);
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        const double edge = 832 + side * 112;
        cairo_new_path(cr);
        cairo_move_to(cr, edge - side * 46, 100);
        cairo_line_to(cr, edge + side * 14, 100);
        cairo_curve_to(cr, edge + side * 10, 200, edge + side * 26, 280, edge + side * 18, 340);
        cairo_line_to(cr, edge - side * 10, 340);
        cairo_curve_to(cr, edge - side * 6, 260, edge - side * 40, 200, edge - side * 46, 100);
        cairo_close_path(cr);
        fillVertical(cr, 100, palette::pink, 340, palette::rose);
        stroke(cr, palette::white, 3);
        cairo_new_path(cr);
    }
    roundedRect(cr, 700, 92, 264, 14, 7);
    fill(cr, palette::gold);
    stroke(cr, palette::white, 2);
    cairo_new_path(cr);

    // wall shelf under the crown and the lotion
    const double shelfBack = std::min(restY(kObjects[0]), restY(kObjects[7])) - 4;
    const double shelfY = std::max(restY(kObjects[0]), restY(kObjects[7]));
    for (double bx : {490.0, 650.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx, shelfY + 12);
        cairo_line_to(cr, bx, shelfY + 44);
        cairo_line_to(cr, bx + 24, shelfY + 12);
        cairo_close_path(cr);
        fill(cr, darken(palette::wood, 0.2));
        cairo_new_path(cr);
    }
    topSurface(cr, 448, shelfBack, 240, shelfY);
    wood(cr, 448, shelfY, 240, 14, 6);

    // framed picture above the pouffe
    roundedRect(cr, 380, 100, 110, 130, 14);
    fill(cr, palette::white);
    stroke(cr, palette::gold, 6);
    cairo_new_path(cr);
    roundedRect(cr, 392, 112, 86, 106, 8);
    fillVertical(cr, 112, palette::sky, 218, palette::mint);
    cairo_new_path(cr);
    emoji(cr, "1f984", 435, 168, 64);

    // wall mirror with bulbs over the vanity
    const double vanityBack = std::min(restY(kObjects[3]), restY(kObjects[4])) - 6;
    const double vanityTop = std::max(restY(kObjects[3]), restY(kObjects[4]));
    ellipse(cr, 200, 200, 110, 128);
    fill(cr, palette::white);
    stroke(cr, palette::gold, 10);
    cairo_new_path(cr);
    ellipse(cr, 200, 200, 92, 110);
    fillVertical(cr, 90, hex(0xd8f1ff), 310, hex(0xb8d8f5));
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 130);
    cairo_line_to(cr, 120, 190);
    cairo_move_to(cr, 180, 120);
    cairo_line_to(cr, 135, 220);
    stroke(cr, withAlpha(palette::white, 0.8), 8);
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = 3.14159265 * (0.95 + 1.1 * i / 8.0);
        const double x = 200 + 122 * std::cos(a), y = 200 + 140 * std::sin(a);
        glow(
            cr, [=](cairo_t* c) { circle(c, x, y, 8); }, 8, withAlpha(palette::lemon, 0.9));
        circle(cr, x, y, 8);
        fillRadial(cr, x - 2, y - 2, 9, palette::white, palette::lemon);
        cairo_new_path(cr);
    }

    // floor
    cairo_rectangle(cr, left, floorY, right - left, 300);
    fillVertical(cr, floorY, hex(0xf0cfae), 768, hex(0xd6a57f));
    cairo_new_path(cr);
    for (double x = -600; x < 1700; x += 100) {
        cairo_move_to(cr, 512 + (x - 512) * 0.55, floorY);
        cairo_line_to(cr, x, 770);
    }
    stroke(cr, withAlpha(palette::white, 0.3), 2);
    cairo_new_path(cr);

    // rug under the shoe, sunglasses and ring
    ellipse(cr, 705, 588, 250, 72);
    fill(cr, palette::lavender);
    cairo_new_path(cr);
    ellipse(cr, 705, 584, 232, 62);
    fillRadial(cr, 705, 584, 240, palette::lilac, palette::lavender);
    cairo_set_dash(cr, (const double[]){3, 12}, 2, 0);
    stroke(cr, palette::white, 4);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    // a pattern of little flowers and rings over the rug
    for (int i = 0; i < 26; ++i) {
        const double a = i * 2.399, r = std::sqrt((i + 0.5) / 26.0);
        const double x = 705 + 215 * r * std::cos(a), y = 586 + 52 * r * std::sin(a);
        if (i % 3 == 0) {
            circle(cr, x, y, 7);
            stroke(cr, withAlpha(palette::white, 0.75), 3);
        } else {
            for (int k = 0; k < 5; ++k) {
                const double pa = k * 1.2566;
                circle(cr, x + 5 * std::cos(pa), y + 3.5 * std::sin(pa), 3.5);
                fill(cr, withAlpha(i % 2 ? palette::pink : palette::white, 0.7));
                cairo_new_path(cr);
            }
        }
        cairo_new_path(cr);
    }

    // vanity table under the mirror and the ribbon
    wood(cr, 96, vanityTop + 14, 18, 150, 6);
    wood(cr, 300, vanityTop + 14, 18, 150, 6);
    Look plain;
    plain.gloss = false;
    plain.outline = 3;
    plain.outlineColor = palette::white;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, 110, vanityTop + 14, 194, 70, 10); }, palette::pink,
        plain);
    for (double dx : {160.0, 254.0}) {
        circle(cr, dx, vanityTop + 48, 7);
        fill(cr, palette::gold);
        cairo_new_path(cr);
    }
    topSurface(cr, 80, vanityBack, 256, vanityTop);
    wood(cr, 80, vanityTop, 256, 20, 8);

    // night stand under the lipstick (its legs leave room for the purse on the floor)
    const double standTop = restY(kObjects[2]);
    wood(cr, 836, standTop + 14, 14, 130, 5);
    wood(cr, 948, standTop + 14, 14, 130, 5);
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, 840, standTop + 12, 118, 56, 10); }, palette::mint,
        plain);
    circle(cr, 899, standTop + 40, 7);
    fill(cr, palette::gold);
    cairo_new_path(cr);
    wood(cr, 826, standTop, 146, 18, 8);

    // pouffe under the gem
    const double pouffeTop = restY(kObjects[6]) + 6;
    softShadow(
        cr, [&](cairo_t* c) { ellipse(c, 519, pouffeTop + 84, 70, 14); }, 0, 0, 8, palette::shadow);
    cairo_new_path(cr);
    cairo_move_to(cr, 455, pouffeTop);
    cairo_line_to(cr, 583, pouffeTop);
    cairo_line_to(cr, 578, pouffeTop + 80);
    cairo_curve_to(cr, 560, pouffeTop + 94, 478, pouffeTop + 94, 460, pouffeTop + 80);
    cairo_close_path(cr);
    fillVertical(cr, pouffeTop, palette::coral, pouffeTop + 90, darken(palette::coral, 0.15));
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);
    ellipse(cr, 519, pouffeTop, 64, 14);
    fill(cr, lighten(palette::coral, 0.35));
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);

    // a potted plant and a teddy: things to look at that are not on the list
    emoji(cr, "1fab4", 40, 520, 90);
    emoji(cr, "1f9f8", 372, 586, 84, EmojiLook{.shadowOffset = 3});
    clutter(cr, shelfY, vanityTop, standTop, pouffeTop);
}

// No rim and no shadow, a little see-through: the object sits in the room like everything
// else there.
void object(cairo_t* cr, const HiddenObject& o) {
    EmojiLook look{.tint = withAlpha(o.surround, 0.42), .rotationDeg = o.rotationDeg};
    cairo_push_group(cr);
    emoji(cr, o.codepoint, o.side / 2.0 + o.dx, o.side / 2.0, o.size, look);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.9);
}

// Panel pictures: coloured item and its silhouette share one geometry, so the item,
// drawn over the silhouette when found, covers it exactly.
constexpr int kSlot = 84;
void panelItem(cairo_t* cr, const HiddenObject& o, bool silhouette) {
    EmojiLook look{.outline = 3, .outlineColor = palette::white};
    if (silhouette) {
        look.tint = hex(0x7a5c9c);
        look.outlineColor = hex(0xf1e9ff);
    } else {
        look.shadowOffset = 2;
    }
    emoji(cr, o.codepoint, kSlot / 2.0, kSlot / 2.0, 66, look);
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list = {
        {"Background_I_Pad_Size_hidden.png", 1024, 768, [](cairo_t* cr) { room(cr, 1024); }},
        {"Background_I_Phone_Phase1.png", 1116, 768, [](cairo_t* cr) { room(cr, 1116); }},
    };
    for (int i = 0; i < 10; ++i) {
        const HiddenObject& o = kObjects[i];
        const std::string n = std::to_string(i);
        list.push_back({"Hidden_Object_Use (" + n + ").png", o.side, o.side,
                        [&o](cairo_t* cr) { object(cr, o); }});
        list.push_back({"Hidden_Object_Panel_(" + n + ").png", kSlot, kSlot,
                        [&o](cairo_t* cr) { panelItem(cr, o, false); }});
        list.push_back({"shadow_Object_Panel_(" + n + ").png", kSlot, kSlot,
                        [&o](cairo_t* cr) { panelItem(cr, o, true); }});
    }
    return list;
}

const Register kHiddenRoom(pictureList());

}  // namespace
