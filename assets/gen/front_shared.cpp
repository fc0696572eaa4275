// Widgets several scenes share: iris ring, dimming overlay, hint hand, twinkle star.
#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

constexpr double kDesignW = 1024, kDesignH = 768;

// Dark with a small hole: at scale 1 the hole is a peephole, at scale 17 it is wider than
// the screen's diagonal (42 * 17 > 640), so the new scene shows whole.
void irisRing(cairo_t* cr) {
    const double cx = kDesignW / 2, cy = kDesignH / 2, hole = 42;
    cairo_rectangle(cr, 0, 0, kDesignW, kDesignH);
    fillRadial(cr, cx, cy, 640, palette::plum, palette::night);
    cairo_new_path(cr);
    circle(cr, cx, cy, hole + 4);
    stroke(cr, palette::pink, 5);
    cairo_new_path(cr);
    circle(cr, cx, cy, hole + 9);
    stroke(cr, withAlpha(palette::lavender, 0.6), 2.5);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, cx, cy, hole);
    cairo_fill(cr);
}

void popupDim(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kDesignW, kDesignH);
    fillRadial(cr, kDesignW / 2, kDesignH / 2, 700, hex(0x3a2060, 0.45), hex(0x1e1038, 0.72));
    cairo_new_path(cr);
}

// Fingertip at the picture's centre: the hint sprite's anchor is its centre, so the
// picture is as tall again above the tip as the hand is below it.
constexpr int kHandW = 160, kHandH = 240;
void hintHand(cairo_t* cr) {
    const double size = 104, cx = kHandW / 2.0, cy = kHandH / 2.0;
    glow(
        cr, [=](cairo_t* c) { circle(c, cx, cy, 24); }, 10, withAlpha(palette::lemon, 0.9));
    circle(cr, cx, cy, 20);
    stroke(cr, palette::white, 5);
    cairo_new_path(cr);
    EmojiLook look;
    look.outline = 4;
    look.outlineColor = palette::white;
    look.shadowOffset = 3;
    // In the pointing-up hand the fingertip is at (0.375, 0) of its square.
    emoji(cr, "1f446", cx + size * 0.125, cy + size / 2 + 2, size, look);
}

void twinkleStar(cairo_t* cr) {
    glow(
        cr, [](cairo_t* c) { circle(c, 40, 40, 16); }, 12, withAlpha(palette::lemon, 0.9));
    sparkle(cr, 40, 40, 36);
    fillRadial(cr, 40, 40, 36, palette::white, palette::lemon);
    stroke(cr, withAlpha(palette::white, 0.9), 2);
    cairo_new_path(cr);
    sparkle(cr, 40, 40, 16);
    fill(cr, withAlpha(palette::white, 0.9));
    cairo_new_path(cr);
}

const Register kShared({
    {"iris_ring.png", 1024, 768, irisRing},
    {"Complete_PopupBg.png", 1024, 768, popupDim},
    {"Indication_Hand.png", kHandW, kHandH, hintHand},
    {"star1.png", 80, 80, twinkleStar},
});

}  // namespace
