// Language popup: the box behind the grid and one button per language, each showing the
// language's own name in its own script.
#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

// The box is shown rotated by 90 degrees, so it is drawn portrait: 600 x 740 here is a
// 740 x 600 landscape panel around the flag grid (x 269..765, y 201..594 at scale 0.6),
// with the close button (880, 691) on its top-right corner. Its decoration is symmetric
// under a half turn, so the direction of the rotation does not matter.
constexpr int kBoxW = 600, kBoxH = 740;

void box(cairo_t* cr) {
    const double m = 22;
    glow(
        cr, [&](cairo_t* c) { roundedRect(c, m, m, kBoxW - 2 * m, kBoxH - 2 * m, 48); }, 14,
        hex(0x2a1640, 0.45));
    roundedRect(cr, m, m, kBoxW - 2 * m, kBoxH - 2 * m, 48);
    fillRadial(cr, kBoxW / 2.0, kBoxH / 2.0, 480, palette::cream, palette::blush);
    stroke(cr, palette::lavender, 14);
    stroke(cr, palette::white, 5);
    cairo_new_path(cr);
    const double in = m + 26;
    roundedRect(cr, in, in, kBoxW - 2 * in, kBoxH - 2 * in, 30);
    cairo_set_dash(cr, (const double[]){2, 14}, 2, 0);
    stroke(cr, withAlpha(palette::pink, 0.8), 6);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    for (double x : {m + 8.0, kBoxW - m - 8.0})
        for (double y : {m + 8.0, kBoxH - m - 8.0}) {
            sparkle(cr, x, y, 20);
            fill(cr, palette::lemon);
            stroke(cr, palette::white, 2.5);
            cairo_new_path(cr);
        }
}

struct Language {
    const char* name;  // in its own script
    const char* lang;
    const char* flag;  // Twemoji code point
    Color color;
};
// Indexed as the game numbers its languages.
const Language kLanguages[11] = {
    {"简体中文", "zh-cn", "1f1e8-1f1f3", palette::coral},
    {"Français", "fr", "1f1eb-1f1f7", palette::sky},
    {"Deutsch", "de", "1f1e9-1f1ea", palette::gold},
    {"Español", "es", "1f1ea-1f1f8", palette::peach},
    {"Русский", "ru", "1f1f7-1f1fa", palette::lavender},
    {"한국어", "ko", "1f1f0-1f1f7", palette::mint},
    {"日本語", "ja", "1f1ef-1f1f5", palette::pink},
    {"Nederlands", "nl", "1f1f3-1f1f1", palette::peach},
    {"العربية", "ar", "1f1e6-1f1ea", palette::teal},
    {"हिन्दी", "hi", "1f1ee-1f1f3", palette::gold},
    {"English", "en", "1f1ec-1f1e7", palette::sky},
};

// Drawn at scale 0.6: 150 x 150 points on screen, filling the grid's 165 x 195 cells.
constexpr int kCardW = 250, kCardH = 250;

void card(cairo_t* cr, const Language& l) {
    Look look;
    look.outline = 6;
    look.shadowOffset = 6;
    look.shadowBlur = 7;
    look.gloss = false;
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 8, 6, kCardW - 16, kCardH - 18, 30); }, l.color, look);
    roundedRect(cr, 20, 18, kCardW - 40, kCardH - 42, 22);
    fill(cr, withAlpha(palette::white, 0.88));
    cairo_new_path(cr);
    emoji(cr, l.flag, kCardW / 2.0, 88, 116, EmojiLook{.outline = 4, .shadowOffset = 3});
    TextStyle text;
    text.family = fontFamilyFor(l.lang);
    text.language = l.lang;
    text.size = 42;
    text.color = darken(l.color, 0.45);
    text.maxWidth = kCardW - 60;
    drawText(cr, l.name, kCardW / 2.0, 180, text);
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list = {{"PopUp_Box.png", kBoxW, kBoxH, box}};
    for (int i = 0; i < 11; ++i)
        list.push_back({"Language_" + std::to_string(i) + ".png", kCardW, kCardH,
                        [i](cairo_t* cr) { card(cr, kLanguages[i]); }});
    return list;
}

const Register kLanguagePictures(pictureList());

}  // namespace
