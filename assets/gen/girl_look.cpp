#include "girl_look.h"

#include <cmath>

namespace gen::girl {
namespace {

constexpr double kPi = 3.14159265358979323846;

void curve(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
           double y3) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
}

void longHair(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -96);
    cairo_curve_to(cr, 70, -98, 100, -52, 96, 6);
    cairo_curve_to(cr, 94, 52, 104, 84, 90, 106);
    cairo_curve_to(cr, 60, 116, 36, 100, 30, 80);
    cairo_line_to(cr, -30, 80);
    cairo_curve_to(cr, -36, 100, -60, 116, -90, 106);
    cairo_curve_to(cr, -104, 84, -94, 52, -96, 6);
    cairo_curve_to(cr, -100, -52, -70, -98, 0, -96);
    cairo_close_path(cr);
    fillVertical(cr, -96, tone::hairLight, 110, tone::hairDark);
    stroke(cr, darken(tone::hairDark, 0.2), 3);
    cairo_new_path(cr);
}

void face(cairo_t* cr) {
    for (int side : {-1, 1}) {
        ellipse(cr, side * 64, 18, 10, 14);
        fill(cr, tone::skin);
        stroke(cr, tone::skinLine, 2.5);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, 0, -62);
    cairo_curve_to(cr, 44, -62, 66, -32, 66, 8);
    cairo_curve_to(cr, 66, 48, 40, 78, 0, 80);
    cairo_curve_to(cr, -40, 78, -66, 48, -66, 8);
    cairo_curve_to(cr, -66, -32, -44, -62, 0, -62);
    cairo_close_path(cr);
    fillVertical(cr, -62, tone::skin, 80, mix(tone::skin, tone::skinShade, 0.5));
    stroke(cr, tone::skinLine, 3);
    cairo_new_path(cr);
}

// Fringe swept to her left (the viewer's right), one soft lock over each temple.
void fringe(cairo_t* cr) {
    cairo_move_to(cr, -70, 10);
    cairo_curve_to(cr, -80, -50, -40, -82, 6, -80);
    cairo_curve_to(cr, 54, -80, 82, -46, 72, 12);
    cairo_curve_to(cr, 64, -10, 56, -26, 44, -34);
    cairo_curve_to(cr, 30, -14, 0, -8, -28, -12);
    cairo_curve_to(cr, -16, -22, -10, -30, -8, -38);
    cairo_curve_to(cr, -30, -30, -50, -16, -70, 10);
    cairo_close_path(cr);
    fillVertical(cr, -82, tone::hairLight, 12, tone::hair);
    stroke(cr, darken(tone::hairDark, 0.2), 3);
    cairo_new_path(cr);
    cairo_arc(cr, 4, 0, 64, 1.2 * kPi, 1.45 * kPi);
    stroke(cr, withAlpha(palette::white, 0.45), 5);
    cairo_new_path(cr);
}

void towel(cairo_t* cr) {
    const Color cloth = hex(0xffc6dd), fold = hex(0xf29cc2);
    cairo_move_to(cr, -78, -4);
    cairo_curve_to(cr, -92, -74, -40, -112, 6, -108);
    cairo_curve_to(cr, 60, -106, 96, -66, 78, -4);
    cairo_curve_to(cr, 50, -30, -50, -30, -78, -4);
    cairo_close_path(cr);
    fillVertical(cr, -110, lighten(cloth, 0.4), 0, cloth);
    stroke(cr, fold, 3);
    cairo_new_path(cr);
    for (double x : {-30.0, 8.0, 44.0}) {
        curve(cr, x - 20, -30, x - 10, -60, x + 8, -88, x + 20, -96);
        stroke(cr, withAlpha(fold, 0.8), 3);
        cairo_new_path(cr);
    }
}

void eye(cairo_t* cr, double ex, double ey, int side, bool closed) {
    // drawn about its centre at 1.15, the eyes being the biggest feature of a child's face
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, 1.15, 1.15);
    const double cx = 0, cy = 0;
    if (closed) {
        curve(cr, cx - 17, cy, cx - 8, cy + 8, cx + 8, cy + 8, cx + 17, cy);
        stroke(cr, tone::lash, 4);
        cairo_new_path(cr);
        cairo_restore(cr);
        return;
    }
    // almond: the outer corner a little higher
    const double outer = side * 18, inner = -side * 17;
    cairo_move_to(cr, cx + inner, cy + 1);
    cairo_curve_to(cr, cx + inner * 0.5, cy - 16, cx + outer * 0.6, cy - 17, cx + outer, cy - 3);
    cairo_curve_to(cr, cx + outer * 0.6, cy + 12, cx + inner * 0.5, cy + 12, cx + inner, cy + 1);
    cairo_close_path(cr);
    fill(cr, tone::white);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    circle(cr, cx + side * 1, cy - 1, 11.5);
    fillVertical(cr, cy - 12, tone::irisDark, cy + 10, lighten(tone::iris, 0.25));
    circle(cr, cx + side * 1, cy - 1, 5.5);
    fill(cr, tone::pupil);
    circle(cr, cx - 3 + side, cy - 5, 3.5);
    fill(cr, palette::white);
    cairo_restore(cr);
    cairo_new_path(cr);
    // upper lash line, thicker to the outer corner, with a flick
    curve(cr, cx + inner, cy + 1, cx + inner * 0.5, cy - 16, cx + outer * 0.6, cy - 17, cx + outer,
          cy - 3);
    stroke(cr, tone::lash, 3.5);
    cairo_new_path(cr);
    curve(cr, cx + outer * 0.8, cy - 8, cx + outer * 1.05, cy - 11, cx + outer * 1.15, cy - 14,
          cx + outer * 1.25, cy - 16);
    stroke(cr, tone::lash, 3);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void features(cairo_t* cr, bool closedEyes) {
    for (int side : {-1, 1}) {
        eye(cr, side * 27, 16, side, closedEyes);
        curve(cr, side * 12, -6, side * 20, -13, side * 34, -14, side * 44, -8);
        stroke(cr, tone::brow, 4.5);
        cairo_new_path(cr);
        ellipse(cr, side * 42, 40, 13, 8);
        fillRadial(cr, side * 42, 40, 13, withAlpha(tone::cheek, 0.8), withAlpha(tone::cheek, 0));
        cairo_new_path(cr);
    }
    curve(cr, -3, 32, 0, 35, 2, 35, 4, 32);  // nose
    stroke(cr, tone::skinLine, 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, -14, 50);
    cairo_curve_to(cr, -6, 60, 6, 60, 14, 50);
    cairo_curve_to(cr, 6, 54, -6, 54, -14, 50);
    cairo_close_path(cr);
    fill(cr, tone::lips);
    stroke(cr, tone::lipsLine, 2.5);
    cairo_new_path(cr);
}

}  // namespace

void bow(cairo_t* cr, double cx, double cy, double size, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * kPi / 180);
    cairo_scale(cr, size / 100, size / 100);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 20, -36, side * 56, -34, side * 50, 0);
        cairo_curve_to(cr, side * 56, 34, side * 20, 36, 0, 0);
        cairo_close_path(cr);
        fillVertical(cr, -34, lighten(tone::bow, 0.3), 34, tone::bow);
        stroke(cr, tone::bowDark, 5);
        cairo_new_path(cr);
        cairo_move_to(cr, side * 6, 8);
        cairo_line_to(cr, side * 22, 42);
        stroke(cr, tone::bowDark, 9);
        cairo_new_path(cr);
    }
    ellipse(cr, 0, 0, 13, 15);
    fill(cr, tone::bow);
    stroke(cr, tone::bowDark, 5);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void portrait(cairo_t* cr, double cx, double cy, double size, const PortraitOptions& options) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 210, size / 210);
    longHair(cr);
    face(cr);
    features(cr, options.closedEyes);
    if (options.towel) {
        towel(cr);
    } else {
        fringe(cr);
        bow(cr, 56, -72, 58, 18);
    }
    cairo_restore(cr);
}

}  // namespace gen::girl
