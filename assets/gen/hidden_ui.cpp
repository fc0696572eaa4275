// Hidden-object controls: bottom panel, counters, popups and pointer arrow.
#include <cmath>
#include <tuple>

#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

// At (513, 77) it spans y 22..132: it holds the panel items (84 px at y 66) and stays
// below the lowest objects, since a tap on the panel is never a search.
constexpr int kPanelW = 1024, kPanelH = 110;

void panel(cairo_t* cr) {
    Look look;
    look.outline = 5;
    look.shadowOffset = 0;
    look.gloss = false;
    glow(
        cr, [](cairo_t* c) { roundedRect(c, 6, 8, kPanelW - 12, kPanelH - 14, 30); }, 6,
        palette::shadow);
    friendlyShape(
        cr, [](cairo_t* c) { roundedRect(c, 6, 8, kPanelW - 12, kPanelH - 14, 30); },
        palette::lavender, look);
    roundedRect(cr, 18, 18, kPanelW - 36, kPanelH - 34, 22);
    fillVertical(cr, 18, withAlpha(palette::white, 0.85), kPanelH - 16, palette::lilac);
    cairo_new_path(cr);
}

// Counter badges: the scene writes the number (magenta, 40 px) over the white middle.
void counter(cairo_t* cr, const char* icon, Color ring) {
    const double c = 52;
    roundButton(cr, c, c - 1, 46, ring);
    circle(cr, c, c - 1, 30);
    fill(cr, palette::white);
    stroke(cr, lighten(ring, 0.4), 3);
    cairo_new_path(cr);
    emoji(cr, icon, c + 30, c - 31, 40, EmojiLook{.outline = 3, .shadowOffset = 2});
}

// Popup card (540 x 260). The scene's white label text sits at x ~271, y 131..186 from
// the bottom (rows 49..154 from the top, glyphs included); its buttons straddle the bottom
// edge at y 2..20. The card is a deep berry so white text reads at better than 4.5 : 1, and
// nothing light (gloss, sparkles, the heart, the stitching) comes into the text's rows.
constexpr int kPopupW = 540, kPopupH = 260;
constexpr Color kPopupCard = hex(0x9e2a66);

void popup(cairo_t* cr) {
    Look look;
    look.outline = 8;
    look.shadowOffset = 7;
    look.shadowBlur = 9;
    look.gloss = false;
    const PathFn card = [](cairo_t* c) { roundedRect(c, 12, 22, kPopupW - 24, kPopupH - 44, 44); };
    friendlyShape(cr, card, kPopupCard, look);
    // a thin shine along the top rim only, above the text
    cairo_save(cr);
    card(cr);
    cairo_clip(cr);
    roundedRect(cr, 60, 28, kPopupW - 120, 12, 6);
    fillVertical(cr, 28, withAlpha(palette::white, 0.5), 40, withAlpha(palette::white, 0.05));
    cairo_restore(cr);
    cairo_new_path(cr);
    roundedRect(cr, 30, 42, kPopupW - 60, kPopupH - 84, 30);
    fill(cr, withAlpha(darken(kPopupCard, 0.35), 0.35));
    cairo_set_dash(cr, (const double[]){2, 12}, 2, 0);
    stroke(cr, darken(kPopupCard, 0.45), 4);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    for (auto [x, y, r] : {std::tuple{30.0, 26.0, 15.0}, {kPopupW - 30.0, 30.0, 12.0}}) {
        sparkle(cr, x, y, r);
        fill(cr, palette::lemon);
        stroke(cr, palette::white, 2);
        cairo_new_path(cr);
    }
    heart(cr, kPopupW / 2.0, 20, 34);
    fill(cr, palette::pink);
    stroke(cr, palette::white, 4);
    cairo_new_path(cr);
}

void okButton(cairo_t* cr) {
    pillButton(cr, 4, 4, 142, 66, palette::teal);
    cairo_new_path(cr);
    cairo_move_to(cr, 52, 37);
    cairo_line_to(cr, 68, 52);
    cairo_line_to(cr, 98, 22);
    stroke(cr, darken(palette::teal, 0.35), 15);
    stroke(cr, palette::white, 9);
    cairo_new_path(cr);
}

void tryAgainButton(cairo_t* cr) {
    pillButton(cr, 4, 4, 172, 70, palette::gold);
    // circular arrow: "once more"
    const double cx = 90, cy = 38, r = 19;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0.7, 5.6);
    stroke(cr, darken(palette::gold, 0.4), 14);
    stroke(cr, palette::white, 8);
    cairo_new_path(cr);
    const double ax = cx + r * std::cos(5.6), ay = cy + r * std::sin(5.6);
    cairo_move_to(cr, ax + 14, ay - 2);
    cairo_line_to(cr, ax - 6, ay - 12);
    cairo_line_to(cr, ax - 2, ay + 12);
    cairo_close_path(cr);
    stroke(cr, darken(palette::gold, 0.4), 5);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// Points right: the scene turns it 90 degrees to point down at the panel and -45 degrees
// to point up at the counters.
void arrow(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 28);
    cairo_line_to(cr, 66, 28);
    cairo_line_to(cr, 66, 8);
    cairo_line_to(cr, 114, 40);
    cairo_line_to(cr, 66, 72);
    cairo_line_to(cr, 66, 52);
    cairo_line_to(cr, 8, 52);
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    const PathFn path = [shape](cairo_t* c) {
        cairo_new_path(c);
        cairo_append_path(c, shape);
    };
    Look look;
    look.outline = 5;
    look.shadowOffset = 3;
    friendlyShape(cr, path, palette::gold, look);
    cairo_path_destroy(shape);
}

const Register kHiddenUi({
    {"NEW_Panel_IN_Hiddden.png", kPanelW, kPanelH, panel},
    {"Hint_Img.png", 104, 104, [](cairo_t* cr) { counter(cr, "1f4a1", palette::lemon); }},
    {"Click_img.png", 104, 104, [](cairo_t* cr) { counter(cr, "1f446", palette::sky); }},
    {"pop_up.png", kPopupW, kPopupH, popup},
    {"PopUpbutton.png", 150, 76, okButton},
    {"try-again.png", 180, 80, tryAgainButton},
    {"arrow.png", 120, 80, arrow},
});

}  // namespace
