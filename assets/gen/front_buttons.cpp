// Round buttons of the title screen, level menu and in-level settings panel.
// 70 px buttons fit the 87-point spacing of the open settings row at scale 1.2 and the
// 109-point spacing of the title's top row at 1.3; arrows are 64 px because the panel
// draws them at 1.44 right under the top edge (980, 720).
#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

constexpr double kButton = 70;
constexpr double kArrow = 64;

Picture iconPicture(const char* name, Color base, const char* codepoint, bool off) {
    return {name, int(kButton), int(kButton), [=](cairo_t* cr) {
                iconButton(cr, kButton / 2, kButton / 2 - 1, kButton / 2 - 4, base, codepoint, off);
            }};
}

// Four rounded tiles: "all the levels".
void levelMenuIcon(cairo_t* cr) {
    const double cx = kButton / 2, cy = kButton / 2 - 1;
    roundButton(cr, cx, cy, kButton / 2 - 4, palette::lemon);
    const Color tiles[4] = {palette::pink, palette::sky, palette::mint, palette::lavender};
    for (int i = 0; i < 4; ++i) {
        const double x = cx - 15 + (i % 2) * 16, y = cy - 15 + (i / 2) * 16;
        roundedRect(cr, x, y, 14, 14, 4);
        fill(cr, tiles[i]);
        stroke(cr, palette::white, 2.5);
        cairo_new_path(cr);
    }
}

void closeIcon(cairo_t* cr) {
    const double c = 38;
    roundButton(cr, c, c - 1, 34, palette::coral);
    cairo_new_path(cr);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, c - 13, c - 1 - 13 * s);
        cairo_line_to(cr, c + 13, c - 1 + 13 * s);
    }
    stroke(cr, palette::ink, 12);
    stroke(cr, palette::white, 8);
    cairo_new_path(cr);
}

void pageArrow(cairo_t* cr, bool pointsRight) {
    arrowButton(cr, kArrow / 2, kArrow / 2 - 1, kArrow / 2 - 4, pointsRight, 12, 15);
}

const Register kButtons({
    iconPicture("vocal_on_button.png", palette::lavender, "1f3a4", false),
    iconPicture("vocal_off_button.png", palette::lavender, "1f3a4", true),
    iconPicture("sound_on_button.png", palette::mint, "1f3b5", false),
    iconPicture("sound_off_button.png", palette::mint, "1f3b5", true),
    iconPicture("mulity_button.png", palette::sky, "1f310", false),
    iconPicture("setting_button.png", palette::rose, "2699", false),
    iconPicture("share_button.png", palette::peach, "1f4f7", false),
    iconPicture("home_button.png", palette::mint, "1f3e0", false),
    {"menu_button.png", int(kButton), int(kButton), levelMenuIcon},
    {"PopUp_Close.png", 76, 76, closeIcon},
    {"next_button.png", int(kArrow), int(kArrow), [](cairo_t* cr) { pageArrow(cr, true); }},
    {"previous_button.png", int(kArrow), int(kArrow), [](cairo_t* cr) { pageArrow(cr, false); }},
});

}  // namespace
