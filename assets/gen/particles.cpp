// Textures of the particle lists: white shapes, so each emitter's colours tint them.
#include "draw.h"
#include "registry.h"

namespace {

using namespace gen;

const Color kClear = withAlpha(palette::white, 0);

void halo(cairo_t* cr, double c, double r, double strength) {
    circle(cr, c, c, r);
    fillRadial(cr, c, c, r, withAlpha(palette::white, strength), kClear);
    cairo_new_path(cr);
}

// Four-pointed twinkle with a bright core.
void toolBurst(cairo_t* cr) {
    halo(cr, 32, 30, 0.55);
    sparkle(cr, 32, 32, 30);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// Plump five-pointed star with a soft rim.
void phaseBurst(cairo_t* cr) {
    glow(
        cr, [](cairo_t* c) { star(c, 32, 33, 26, 12, 5); }, 5, withAlpha(palette::white, 0.7));
    star(cr, 32, 33, 26, 12, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fill(cr, palette::white);
    stroke(cr, palette::white, 5);
    cairo_new_path(cr);
}

// Faint glow with a thin cross of light, for the quiet background twinkles.
void ambientSparkle(cairo_t* cr) {
    halo(cr, 32, 22, 0.75);
    sparkle(cr, 32, 32, 31);
    fill(cr, withAlpha(palette::white, 0.9));
    cairo_new_path(cr);
    circle(cr, 32, 32, 4);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

// A falling drop: round at the bottom, pointed at the top.
void waterDrop(cairo_t* cr) {
    auto drop = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 16, 2);
        cairo_curve_to(c, 20, 10, 27, 15, 27, 21);
        cairo_curve_to(c, 27, 27, 22, 31, 16, 31);
        cairo_curve_to(c, 10, 31, 5, 27, 5, 21);
        cairo_curve_to(c, 5, 15, 12, 10, 16, 2);
        cairo_close_path(c);
    };
    drop(cr);
    fillRadial(cr, 13, 19, 16, palette::white, withAlpha(palette::white, 0.55));
    cairo_new_path(cr);
    ellipse(cr, 12, 20, 2.5, 4);
    fill(cr, palette::white);
    cairo_new_path(cr);
}

void softDot(cairo_t* cr) {
    circle(cr, 16, 16, 15);
    fillRadial(cr, 16, 16, 15, palette::white, 0.45, withAlpha(palette::white, 0.9), kClear);
    cairo_new_path(cr);
}

// A cloud puff of overlapping soft balls.
void steamPuff(cairo_t* cr) {
    struct Ball {
        double x, y, r, a;
    };
    const Ball balls[] = {
        {32, 36, 24, 0.5}, {22, 30, 15, 0.45}, {42, 28, 16, 0.45}, {31, 22, 14, 0.4}};
    for (const Ball& b : balls) {
        circle(cr, b.x, b.y, b.r);
        fillRadial(cr, b.x, b.y, b.r, withAlpha(palette::white, b.a), kClear);
        cairo_new_path(cr);
    }
}

const Register kParticleTextures({
    {"ToolCompleteParticle.png", 64, 64, toolBurst},
    {"PhaseCompleteParticle.png", 64, 64, phaseBurst},
    {"sparkleBg.png", 64, 64, ambientSparkle},
    {"shower_view1_particle.png", 32, 32, waterDrop},
    {"pimple_parti.png", 32, 32, softDot},
    {"Steam.png", 64, 64, steamPuff},
});

}  // namespace
