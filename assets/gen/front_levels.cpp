// Level carousel cards: the centred card is 400 x 440 at (514, 408), clear of the arrows
// hanging below y 150 and the buttons hanging from y 749.
#include <string>

#include "draw.h"
#include "girl_look.h"
#include "registry.h"

namespace {

using namespace gen;

constexpr int kCardW = 400, kCardH = 440;

// What the girl does on a card: she is shown in the activity, the props say which.
enum class Activity { Spa, Makeup, Search, DressUp, None };

struct Level {
    Color color;
    Activity activity;
    const char* prop;  // held up in front of her (or the lock of the unplayable card)
    const char* left;  // small companions
    const char* right;
    bool locked;
};
const Level kLevels[5] = {
    {palette::mint, Activity::Spa, "1f9fd", "1f952", "1f9f4", false},          // sponge
    {palette::pink, Activity::Makeup, "1f484", "1f48b", "1f485", false},       // lipstick
    {palette::sky, Activity::Search, "1f50d", "1f451", "1f48e", false},        // magnifier
    {palette::lavender, Activity::DressUp, "1f457", "1f460", "1f452", false},  // dress
    {hex(0xc9c0d6), Activity::None, "1f512", "2728", "2728", true},            // never playable
};

// The girl at her activity, in the card's window (centre x, y 176).
void heroine(cairo_t* cr, const Level& l) {
    const double cx = kCardW / 2.0;
    if (l.activity == Activity::None) {
        EmojiLook hero{.tint = withAlpha(hex(0x9d93ad), 0.35), .outline = 6, .shadowOffset = 5};
        emoji(cr, l.prop, cx, 176, 190, hero);
        return;
    }
    const bool spa = l.activity == Activity::Spa;
    girl::portrait(cr, cx - 6, 172, 222, {.towel = spa, .closedEyes = spa});
    EmojiLook prop{.outline = 5, .shadowOffset = 4, .rotationDeg = -14};
    if (l.activity == Activity::DressUp) {
        emoji(cr, "1f451", cx - 6, 66, 70, EmojiLook{.outline = 4, .shadowOffset = 3});
        emoji(cr, l.prop, cx + 104, 236, 104, prop);
    } else {
        emoji(cr, l.prop, cx + 100, 240, 96, prop);
    }
}

void levelCard(cairo_t* cr, int number, const Level& l) {
    Look look;
    look.outline = 8;
    look.shadowOffset = 8;
    look.shadowBlur = 10;
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 12, 10, kCardW - 24, kCardH - 30, 48); }, l.color,
        look);
    // picture window
    roundedRect(cr, 38, 36, kCardW - 76, 286, 34);
    fillRadial(cr, kCardW / 2.0, 170, 220, palette::white, lighten(l.color, 0.55));
    stroke(cr, withAlpha(palette::white, 0.95), 5);
    cairo_new_path(cr);
    EmojiLook small{.outline = 4, .shadowOffset = 3};
    if (l.locked) small.tint = withAlpha(hex(0xffffff), 0.3);
    heroine(cr, l);
    emoji(cr, l.left, 92, 266, 78, EmojiLook{small.tint, 4, palette::white, 3, -12});
    emoji(cr, l.right, kCardW - 92, 90, 74, EmojiLook{small.tint, 4, palette::white, 3, 14});
    // number badge
    const double by = 372;
    for (int side : {-1, 1}) {
        star(cr, kCardW / 2.0 + side * 96, by + 4, 24, 11, 5, side * 12);
        fill(cr, l.locked ? hex(0xe6e0ee) : palette::lemon);
        stroke(cr, palette::white, 3);
        cairo_new_path(cr);
    }
    roundButton(cr, kCardW / 2.0, by, 46, l.locked ? hex(0xa79dba) : darken(l.color, 0.12));
    TextStyle digits;
    digits.size = 56;
    digits.outline = 3;
    digits.outlineColor = darken(l.color, 0.5);
    drawText(cr, l.locked ? "?" : std::to_string(number), kCardW / 2.0, by, digits);
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list;
    for (int i = 0; i < 5; ++i)
        list.push_back({"Level_" + std::to_string(i + 1) + ".png", kCardW, kCardH,
                        [i](cairo_t* cr) { levelCard(cr, i + 1, kLevels[i]); }});
    return list;
}

const Register kLevelCards(pictureList());

}  // namespace
