// Splash, title screen and level-menu pictures.
#include <cmath>
#include <string>

#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

constexpr double kPi = 3.14159265358979323846;

// Backgrounds are placed at (512, 385): 772 rows cover the screen from -1 to 771. The
// wide-screen variants are 1116 wide because their layer is shifted 44 points right, so
// they must reach 44 points past the left edge of the layer.
constexpr int kBackgroundH = 772;
// 1116 is 1024 plus 46 on either side: the 44 points of shift and 2 spare.
constexpr int kWideW = 1116;

// Lets the scene be drawn in screen coordinates (1024 x 768, y down) whatever the width.
void toScreenSpace(cairo_t* cr, int width) {
    // The picture's top edge sits at 771, 3 above the 768-point screen top, so row 3 becomes
    // screen y 0. A width of 1116 moves screen x 0 to column 46, and a width of 1024 moves it
    // nowhere.
    cairo_translate(cr, (width - 1024) / 2.0, 3);
}

// Scatters count sparkles over the rectangle from a private generator, so the same seed gives the
// same picture on each run. A sparkle takes four numbers in the order x, y, radius, opacity;
// adding or reordering a draw changes the whole field.
void sparkleField(cairo_t* cr, double x0, double y0, double x1, double y1, int count, unsigned seed,
                  Color c) {
    unsigned s = seed;
    // Linear congruential step that relies on unsigned wraparound. The low 8 bits, the least
    // random in such a generator, are dropped; dividing the remaining 24 by 2^24 gives a value
    // from 0 up to but not including 1.
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    };
    for (int i = 0; i < count; ++i) {
        const double x = x0 + (x1 - x0) * next(), y = y0 + (y1 - y0) * next();
        const double r = 3 + 7 * next();
        sparkle(cr, x, y, r);
        fill(cr, withAlpha(c, 0.5 + 0.5 * next()));
        // The fill and stroke helpers leave the path in place, which is what lets one shape be
        // filled and then stroked. It has to be cleared here or the next sparkle would be added to
        // this one.
        cairo_new_path(cr);
    }
}

// Draws one upright petal in a frame moved to the flower's centre and rotated a further 1/petals
// of a turn each time, so 6 petals stand 60 degrees apart. turn is in radians. Later petals
// overlap earlier ones, and the round heart goes on last to cover the point where they meet.
void bloom(cairo_t* cr, double cx, double cy, double r, Color petal, int petals, double turn) {
    for (int i = 0; i < petals; ++i) {
        // Saved and restored per petal, otherwise the translations and rotations would add up.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn + 2 * kPi * i / petals);
        // Centred 0.52 r above the origin, so the petal grows outwards from the flower's centre.
        ellipse(cr, 0, -r * 0.52, r * 0.34, r * 0.52);
        fillVertical(cr, -r, lighten(petal, 0.45), 0, petal);
        stroke(cr, withAlpha(palette::white, 0.85), r * 0.05);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, r * 0.22);
    fillRadial(cr, cx - r * 0.05, cy - r * 0.05, r * 0.22, palette::white, palette::gold);
    cairo_new_path(cr);
}

// Three puffs and a flat base go into one path that is filled once. Callers pass translucent
// colours, and separate fills would show darker or brighter patches where the shapes overlap. With
// scale s the cloud spans x - 30s to x + 114s and y - 54s to y + 32s.
void cloud(cairo_t* cr, double x, double y, double s, Color c) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 30 * s, 0, 2 * kPi);
    // Without a new sub-path cairo would join the end of one circle to the start of the next with
    // a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 38 * s, y - 16 * s, 38 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 84 * s, y - 4 * s, 30 * s, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_new_sub_path(cr);
    // A unit circle under a scale makes the ellipse. Cairo keeps path points already transformed,
    // so the shape survives the restore that follows.
    cairo_save(cr);
    cairo_translate(cr, x + 42 * s, y + 10 * s);
    cairo_scale(cr, 66 * s, 22 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fill(cr, c);
    cairo_new_path(cr);
}

// Scalloped curtain valance along the top edge.
void valance(cairo_t* cr, double x0, double x1, Color c) {
    const double w = 64;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, -10);
    cairo_line_to(cr, x0, 30);
    // With y pointing down, going from pi back to 0 passes through the lowest point, so the
    // scallops hang to 30 + 32 = 62, where the gradient below ends. The last one may run past x1:
    // from -2 to 1026 there are 17 scallops ending at 1086, which is off the picture.
    for (double x = x0; x < x1; x += w) cairo_arc_negative(cr, x + w / 2, 30, w / 2, kPi, 0);
    cairo_line_to(cr, x1, -10);
    cairo_close_path(cr);
    // The outline is needed twice, for the shadow and for the fill, so it is copied. The shadow
    // callback holds the bare pointer, so the copy is freed after the last append.
    cairo_path_t* shape = cairo_copy_path(cr);
    softShadow(
        cr,
        [shape](cairo_t* c2) {
            cairo_new_path(c2);
            cairo_append_path(c2, shape);
        },
        0, 5, 6, palette::shadow);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    fillVertical(cr, -10, darken(c, 0.05), 62, lighten(c, 0.2));
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);
    for (double x = x0; x < x1; x += w) {
        circle(cr, x + w / 2, 66, 5);
        fill(cr, palette::lemon);
        cairo_new_path(cr);
    }
}

// One side curtain: dir 1 hangs it from a left edge, -1 mirrors it for a right edge. It starts 60
// points outside the edge, reaches 120 inwards at the top and narrows to 55 at y 420, where the
// two curves meet under the tie-back.
void drape(cairo_t* cr, double edgeX, double dir, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, edgeX - dir * 60, -10);
    cairo_line_to(cr, edgeX + dir * 120, -10);
    cairo_curve_to(cr, edgeX + dir * 90, 220, edgeX + dir * 30, 330, edgeX + dir * 55, 420);
    cairo_curve_to(cr, edgeX + dir * 20, 560, edgeX + dir * 20, 700, edgeX + dir * 40, 780);
    cairo_line_to(cr, edgeX - dir * 60, 780);
    cairo_close_path(cr);
    fillVertical(cr, 0, c, 780, darken(c, 0.12));
    stroke(cr, withAlpha(palette::white, 0.8), 3);
    cairo_new_path(cr);
    // tie-back
    ellipse(cr, edgeX + dir * 48, 420, 22, 12);
    fill(cr, palette::gold);
    stroke(cr, palette::white, 2.5);
    cairo_new_path(cr);
}

// Paints from back to front: sky, sparkles, moon, clouds, hills, flowers, curtains. Items placed
// from left or right follow the picture's width; those with fixed coordinates keep their screen
// position in both widths.
void titleBackground(cairo_t* cr, int width) {
    toScreenSpace(cr, width);
    // The picture's side edges in screen coordinates, plus 2 points: -2 and 1026 for width 1024,
    // -48 and 1072 for 1116. The margin keeps the side strokes of the hills and the valance out of
    // view.
    const double left = -(width - 1024) / 2.0 - 2, right = 1024 + (width - 1024) / 2.0 + 2;
    cairo_rectangle(cr, left, -4, right - left, 780);
    // Built by hand because the sky has three colour stops. The context holds its own reference to
    // the pattern, so it can be released right after the fill.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.55, 0.45, 0.86);
    cairo_pattern_add_color_stop_rgb(sky, 0.5, 0.97, 0.66, 0.84);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 1.0, 0.86, 0.80);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    sparkleField(cr, left, 40, right, 420, 46, 7u, palette::white);
    // the moon behind the girl
    glow(
        cr, [](cairo_t* c) { circle(c, 290, 230, 170); }, 40, withAlpha(palette::cream, 0.9));
    circle(cr, 290, 230, 165);
    fillRadial(cr, 250, 190, 200, palette::white, hex(0xffe9c4));
    cairo_new_path(cr);
    // The element type comes from the first entry, the one that spells out std::tuple, so its
    // numbers need their decimals; the rest can be plain braces.
    for (auto [x, y, r] : {std::tuple{230.0, 170.0, 22.0},
                           {340.0, 270.0, 30.0},
                           {300.0, 150.0, 12.0},
                           {210.0, 300.0, 16.0}}) {
        circle(cr, x, y, r);
        fill(cr, hex(0xf7d9b0, 0.5));
        cairo_new_path(cr);
    }
    cloud(cr, left + 40, 520, 1.3, withAlpha(palette::white, 0.75));
    cloud(cr, 470, 470, 0.9, withAlpha(palette::white, 0.6));
    cloud(cr, 820, 500, 1.2, withAlpha(palette::white, 0.7));

    // rolling hills
    cairo_new_path(cr);
    cairo_move_to(cr, left, 600);
    // The two curves meet at (560, 610) with nearly equal slopes, 50/140 and 50/160, so the ridge
    // shows no corner.
    cairo_curve_to(cr, 200, 540, 420, 560, 560, 610);
    cairo_curve_to(cr, 720, 660, 900, 560, right, 580);
    cairo_line_to(cr, right, 780);
    cairo_line_to(cr, left, 780);
    cairo_close_path(cr);
    fillVertical(cr, 540, hex(0xa6ecd0), 780, palette::teal);
    stroke(cr, withAlpha(palette::white, 0.7), 3);
    cairo_new_path(cr);
    cairo_move_to(cr, left, 690);
    cairo_curve_to(cr, 300, 640, 600, 720, right, 660);
    cairo_line_to(cr, right, 780);
    cairo_line_to(cr, left, 780);
    cairo_close_path(cr);
    fillVertical(cr, 640, hex(0x7fd9bb), 780, hex(0x2f9c8c));
    cairo_new_path(cr);

    bloom(cr, left + 70, 700, 70, palette::pink, 6, 0.2);
    bloom(cr, 150, 745, 48, palette::lavender, 5, 0.5);
    bloom(cr, right - 60, 690, 66, palette::lavender, 6, 0.0);
    bloom(cr, 600, 740, 40, palette::pink, 5, 0.3);
    for (auto [x, y, s] : {std::tuple{470.0, 690.0, 34.0},
                           {540.0, 650.0, 26.0},
                           {990.0, 610.0, 30.0},
                           {60.0, 620.0, 28.0}}) {
        emoji(cr, "1f338", x, y, s);
    }
    // Hung exactly on the picture's edges. The valance comes last, to cover the curtain tops.
    drape(cr, left + 2, 1, palette::rose);
    drape(cr, right - 2, -1, palette::rose);
    valance(cr, left, right, palette::rose);
}

void levelBackground(cairo_t* cr, int width) {
    toScreenSpace(cr, width);
    const double left = -(width - 1024) / 2.0 - 2, right = 1024 + (width - 1024) / 2.0 + 2;
    // striped salon wallpaper
    cairo_rectangle(cr, left, -4, right - left, 780);
    fillVertical(cr, 0, hex(0xffc6de), 620, hex(0xffe3ee));
    cairo_new_path(cr);
    // Rounding down to a multiple of 64 starts the stripes at -64 for both -2 and -48, so they
    // land on the same screen positions in both widths and leave no gap at the left.
    for (double x = std::floor(left / 64) * 64; x < right; x += 64) {
        cairo_rectangle(cr, x, -4, 28, 624);
        fill(cr, withAlpha(palette::white, 0.35));
        cairo_new_path(cr);
    }
    // 46 is midway between a stripe's end at 28 and the next start at 64. Rows at y 60, 210, 360
    // and 510 give 0, 1, 2 and 3 after the integer division, so odd rows shift by 64, half a step,
    // and still miss the stripes.
    for (double x = std::floor(left / 128) * 128 + 46; x < right; x += 128)
        for (double y = 60; y < 600; y += 150) {
            heart(cr, x + ((int(y) / 150) % 2) * 64, y, 18);
            fill(cr, withAlpha(palette::white, 0.55));
            cairo_new_path(cr);
        }
    // bokeh lights
    for (auto [x, y, r] : {std::tuple{120.0, 200.0, 60.0},
                           {900.0, 160.0, 70.0},
                           {700.0, 540.0, 50.0},
                           {260.0, 520.0, 44.0},
                           {520.0, 120.0, 40.0}}) {
        circle(cr, x, y, r);
        fillRadial(cr, x, y, r, withAlpha(palette::white, 0.5), withAlpha(palette::white, 0));
        cairo_new_path(cr);
    }
    // vanity bulbs along the top
    cairo_rectangle(cr, left, -4, right - left, 44);
    fillVertical(cr, 0, hex(0xd9a0ff), 40, palette::lavender);
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);
    for (double x = std::floor(left / 96) * 96 + 48; x < right; x += 96) {
        glow(
            cr, [x](cairo_t* c) { circle(c, x, 40, 12); }, 12, withAlpha(palette::lemon, 0.9));
        circle(cr, x, 40, 11);
        fillRadial(cr, x - 3, 37, 12, palette::white, palette::lemon);
        cairo_new_path(cr);
    }
    // floor
    cairo_rectangle(cr, left, 620, right - left, 160);
    fillVertical(cr, 620, hex(0xe8c5a8), 780, hex(0xcf9f7c));
    cairo_new_path(cr);
    // Board joints fan out from x 512: a line at distance d from it at y 620 is at 1.25 d by y
    // 780, as if all met at y -20. They share one path and one stroke.
    for (double x = std::floor(left / 90) * 90; x < right; x += 90) {
        cairo_move_to(cr, x, 620);
        cairo_line_to(cr, x + (x - 512) * 0.25, 780);
    }
    stroke(cr, withAlpha(palette::white, 0.35), 2);
    cairo_new_path(cr);
    // Skirting board from 612 to 626, drawn after the floor to hide the seam at 620.
    cairo_rectangle(cr, left, 612, right - left, 14);
    fill(cr, palette::white);
    cairo_new_path(cr);
    bloom(cr, left + 60, 700, 56, palette::pink, 6, 0.3);
    bloom(cr, right - 60, 705, 56, palette::lavender, 6, 0.1);
}

void splash(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 1024, 768);
    fillRadial(cr, 512, 330, 700, hex(0xfff3f8), hex(0xf6b8d8));
    cairo_new_path(cr);
    sparkleField(cr, 0, 0, 1024, 768, 40, 3u, palette::white);
    // emblem: a crescent cradling a flower
    glow(
        cr, [](cairo_t* c) { circle(c, 512, 290, 120); }, 30, withAlpha(palette::white, 0.9));
    circle(cr, 512, 290, 118);
    fillVertical(cr, 172, palette::lavender, 408, palette::plum);
    stroke(cr, palette::white, 6);
    cairo_new_path(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 512, 290, 80, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 545, 262, 70, 2 * kPi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill(cr, palette::lemon);
    // The fill rule stays set on the context, so it is put back before the flower is drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    bloom(cr, 548, 318, 44, palette::pink, 5, 0.0);
    TextStyle word;
    word.size = 110;
    word.color = palette::plum;
    word.outline = 7;
    word.outlineColor = palette::white;
    word.shadowOffset = 5;
    drawText(cr, "tolvex", 512, 520, word);
    TextStyle sub;
    sub.size = 34;
    sub.color = palette::rose;
    sub.bold = true;
    drawText(cr, "g a m e s", 512, 600, sub);
}

// One row gives one title picture. lang selects the font family and is also passed on as the
// text's language.
struct TitleLanguage {
    const char* picture;
    const char* subtitle;  // "Beauty Salon" in the language's own words
    const char* lang;
};
const TitleLanguage kTitles[] = {
    {"Chinese(simplified).png", "美容沙龙", "zh-cn"},
    {"French.png", "Salon de beauté", "fr"},
    {"German.png", "Schönheitssalon", "de"},
    {"Spanish.png", "Salón de belleza", "es"},
    {"Russian.png", "Салон красоты", "ru"},
    {"Korean.png", "뷰티 살롱", "ko"},
    {"Japanese.png", "ビューティーサロン", "ja"},
    {"Dutch.png", "Schoonheidssalon", "nl"},
    {"Arabic.png", "صالون التجميل", "ar"},
    {"Hindi.png", "ब्यूटी सैलून", "hi"},
    {"English.png", "Beauty Salon", "en"},
};
constexpr int kTitleW = 530, kTitleH = 170;

// Sits at (713, 580): 170 rows keep it clear of the play button below (top at 483), and
// 530 columns keep it on screen when the wide-screen layer moves it 44 points right.
void title(cairo_t* cr, const TitleLanguage& t) {
    // ribbon banner with the subtitle
    const double by = 128, bw = 390, bh = 52;
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        // Tails reach x 40 and 490 and start 10 points inside the banner's ends at 70 and 460, so
        // the banner drawn afterwards covers the joins. They sit 8 points lower to look folded
        // behind it.
        const double ex = kTitleW / 2.0 + side * (bw / 2 + 30);
        cairo_move_to(cr, kTitleW / 2.0 + side * (bw / 2 - 10), by - bh / 2 + 8);
        cairo_line_to(cr, ex, by - bh / 2 + 8);
        cairo_line_to(cr, ex - side * 16, by + 4);
        cairo_line_to(cr, ex, by + bh / 2 + 8);
        cairo_line_to(cr, kTitleW / 2.0 + side * (bw / 2 - 10), by + bh / 2 + 8);
        cairo_close_path(cr);
    }
    fill(cr, darken(palette::lavender, 0.15));
    stroke(cr, palette::white, 3);
    cairo_new_path(cr);
    Look band;
    band.outline = 3.5;
    band.shadowOffset = 3;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, kTitleW / 2.0 - bw / 2, by - bh / 2, bw, bh, 14); },
        palette::lavender, band);
    TextStyle sub;
    sub.family = fontFamilyFor(t.lang);
    sub.language = t.lang;
    sub.size = 34;
    sub.color = palette::white;
    sub.outline = 2.5;
    sub.outlineColor = palette::plum;
    sub.maxWidth = bw - 36;
    drawText(cr, t.subtitle, kTitleW / 2.0, by, sub);

    // the wordmark
    TextStyle word;
    word.size = 92;
    word.color = palette::rose;
    word.outline = 8;
    word.outlineColor = palette::white;
    word.shadowOffset = 5;
    // Centred at 293 and limited to 420, the word stays between 83 and 503, while the moon ends at
    // 69.
    word.maxWidth = kTitleW - 110;  // leaves the crescent clear of the M
    drawText(cr, "Moonbloom", kTitleW / 2.0 + 28, 54, word);
    emoji(cr, "1f319", 38, 52, 62, EmojiLook{.outline = 3, .shadowOffset = 2});
    sparkle(cr, kTitleW - 26, 24, 16);
    fill(cr, palette::lemon);
    stroke(cr, palette::white, 2);
    cairo_new_path(cr);
}

void playButton(cairo_t* cr) {
    const double c = 75;
    glow(
        cr, [](cairo_t* x) { circle(x, 75, 73, 62); }, 10, withAlpha(palette::white, 0.9));
    roundButton(cr, c, c - 2, 66, palette::rose);
    cairo_new_path(cr);
    // The corners average to x 73.7, close to the button's centre at 75, so the triangle looks
    // centred although its box is not.
    cairo_move_to(cr, c - 18, c - 2 - 30);
    cairo_line_to(cr, c + 32, c - 2);
    cairo_line_to(cr, c - 18, c - 2 + 30);
    cairo_close_path(cr);
    // The wide dark stroke goes first; the 8-point white one over it leaves a 3-point dark rim.
    stroke(cr, darken(palette::rose, 0.25), 14);
    stroke(cr, palette::white, 8);
    fill(cr, palette::white);
    cairo_new_path(cr);
    for (auto [x, y, r] : {std::tuple{28.0, 30.0, 11.0}, {124.0, 120.0, 9.0}}) {
        sparkle(cr, x, y, r);
        fill(cr, palette::lemon);
        cairo_new_path(cr);
    }
}

// Hangs from its top centre (anchor (0.5, 1)) and swings, like a shop sign.
void musicSign(cairo_t* cr, bool off) {
    // The string is drawn before the board, whose top at 44 hides the string's ends at 52. The
    // icon and the slash share the board's centre, 44 + 94 / 2 = 91.
    const double w = 120;
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 52);
    cairo_line_to(cr, w / 2, 8);
    cairo_line_to(cr, w - 22, 52);
    stroke(cr, palette::ink, 4);
    cairo_new_path(cr);
    circle(cr, w / 2, 8, 6);
    fill(cr, palette::gold);
    stroke(cr, palette::white, 2);
    cairo_new_path(cr);
    const Color base = off ? hex(0xc7bfd0) : palette::mint;
    Look look;
    look.outline = 5;
    look.shadowOffset = 4;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, 6, 44, w - 12, 94, 26); }, base, look);
    EmojiLook icon;
    icon.shadowOffset = 2;
    if (off) icon.tint = withAlpha(hex(0x8d8499), 0.55);
    emoji(cr, "1f3b6", w / 2, 91, 64, icon);
    if (off) offSlash(cr, w / 2, 91, 40);
}

// Nothing is drawn while the list is built; its entries carry drawing functions, with the width or
// on/off state bound in by small lambdas.
std::vector<Picture> pictureList() {
    std::vector<Picture> list = {
        {"splash_tolvex.png", 1024, 768, splash},
        {"background.png", 1024, kBackgroundH, [](cairo_t* cr) { titleBackground(cr, 1024); }},
        {"background-i-phone-5.png", kWideW, kBackgroundH,
         [](cairo_t* cr) { titleBackground(cr, kWideW); }},
        {"background_level.png", 1024, kBackgroundH,
         [](cairo_t* cr) { levelBackground(cr, 1024); }},
        {"background-i-phone-5_level.png", kWideW, kBackgroundH,
         [](cairo_t* cr) { levelBackground(cr, kWideW); }},
        {"play_button.png", 150, 150, playButton},
        {"sound_on.png", 120, 144, [](cairo_t* cr) { musicSign(cr, false); }},
        {"sound_off.png", 120, 144, [](cairo_t* cr) { musicSign(cr, true); }},
    };
    // The lambdas keep a reference to the row, which is valid because kTitles has static storage.
    // Looping by value would leave them pointing at a dead copy.
    for (const TitleLanguage& t : kTitles)
        list.push_back({t.picture, kTitleW, kTitleH, [&t](cairo_t* cr) { title(cr, t); }});
    return list;
}

const Register kTitle(pictureList());

}  // namespace
