#include "spa_makeup_girl.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gen::girl {

namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double deg) {
    return deg * kPi / 180;
}

Pt add(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt sub(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
Pt scale(Pt a, double k) {
    return {a.x * k, a.y * k};
}
Pt rotate(Pt p, double deg) {
    const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Catmull-Rom segment i..i+1 as a cubic Bezier; the ends repeat their neighbours.
void catmullSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3) {
    const Pt c1 = add(p1, scale(sub(p2, p0), 1.0 / 6));
    const Pt c2 = sub(p2, scale(sub(p3, p1), 1.0 / 6));
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}

Pt catmullPoint(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                      (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

Pt eyeLocal(const Eye& eye, Pt p) {
    return add(eye.centre, rotate(p, eye.tiltDeg));
}

}  // namespace

void parentSpace(cairo_t* cr, Pt centre, int width, int height) {
    cairo_translate(cr, width / 2.0 - centre.x, height / 2.0 + centre.y);
    cairo_scale(cr, 1, -1);
}

Pt FaceFrame::toParent(Pt p) const {
    return add(origin, rotate(p, angleDeg));
}

Pt FaceFrame::fromParent(Pt p) const {
    return rotate(sub(p, origin), -angleDeg);
}

void FaceFrame::enter(cairo_t* cr) const {
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, rad(angleDeg));
}

Picture parentPicture(std::string name, Pt centre, int width, int height, const PaintFn& draw) {
    return {std::move(name), width, height, [=](cairo_t* cr) {
                parentSpace(cr, centre, width, height);
                draw(cr);
            }};
}

Picture facePicture(const FaceFrame& face, std::string name, Pt centre, int width, int height,
                    const PaintFn& draw) {
    return parentPicture(std::move(name), centre, width, height, [=](cairo_t* cr) {
        face.enter(cr);
        draw(cr);
    });
}

void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    if (n < 3) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i)
        catmullSegment(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
    cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    if (n < 2) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < n; ++i)
        catmullSegment(cr, p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(i + 2, n - 1)]);
}

void ribbon(cairo_t* cr, const std::vector<Pt>& spine, double startWidth, double midWidth,
            double endWidth) {
    cairo_new_path(cr);
    const size_t n = spine.size();
    if (n < 2) return;
    std::vector<Pt> samples;
    constexpr int kSteps = 12;
    for (size_t i = 0; i + 1 < n; ++i)
        for (int s = 0; s < kSteps; ++s)
            samples.push_back(catmullPoint(spine[i == 0 ? 0 : i - 1], spine[i], spine[i + 1],
                                           spine[std::min(i + 2, n - 1)], double(s) / kSteps));
    samples.push_back(spine.back());
    const size_t m = samples.size();
    std::vector<Pt> left(m), right(m);
    for (size_t i = 0; i < m; ++i) {
        const Pt d = sub(samples[std::min(i + 1, m - 1)], samples[i == 0 ? 0 : i - 1]);
        const double len = std::max(1e-6, std::hypot(d.x, d.y));
        const Pt normal{-d.y / len, d.x / len};
        const double t = double(i) / (m - 1);
        const double k = t < 0.5 ? std::sin(t * kPi) : 1.0;  // ease into the middle width
        const double w = t < 0.5 ? startWidth + (midWidth - startWidth) * k
                                 : midWidth + (endWidth - midWidth) * std::sin((t - 0.5) * kPi);
        left[i] = add(samples[i], scale(normal, w / 2));
        right[i] = sub(samples[i], scale(normal, w / 2));
    }
    std::vector<Pt> outline(left.begin(), left.end());
    outline.insert(outline.end(), right.rbegin(), right.rend());
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Pt& a = outline[i];
        const Pt& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Caps wind the same way as the outline, so the non-zero fill joins rather than cuts.
    auto cap = [&](Pt c, double r) {
        cairo_new_sub_path(cr);
        if (area >= 0)
            cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
        else
            cairo_arc_negative(cr, c.x, c.y, r, 0, -2 * kPi);
        cairo_close_path(cr);
    };
    cairo_move_to(cr, outline[0].x, outline[0].y);
    for (size_t i = 1; i < outline.size(); ++i) cairo_line_to(cr, outline[i].x, outline[i].y);
    cairo_close_path(cr);
    if (startWidth > 1.5) cap(spine.front(), startWidth / 2);
    if (endWidth > 1.5) cap(spine.back(), endWidth / 2);
}

void rotatedEllipse(cairo_t* cr, Pt centre, double rx, double ry, double angleDeg) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, rad(angleDeg));
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void compoundPath(cairo_t* cr, const std::vector<PathFn>& parts) {
    std::vector<cairo_path_t*> built;
    for (const PathFn& part : parts) {
        part(cr);
        built.push_back(cairo_copy_path(cr));
    }
    cairo_new_path(cr);
    for (cairo_path_t* p : built) {
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
    }
}

void clipOutside(cairo_t* cr, const PathFn& hole) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    compoundPath(cr, {[&](cairo_t* c) {
                          cairo_new_path(c);
                          cairo_rectangle(c, x1 - 1, y1 - 1, x2 - x1 + 2, y2 - y1 + 2);
                      },
                      hole});
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, rule);
}

Pt eyePoint(const Eye& eye, Pt offset) {
    return eyeLocal(eye, offset);
}

Pt eyeCorner(const Eye& eye, int side) {
    return eyeLocal(eye, {side * eye.halfWidth, 0});
}

namespace {

// One lid from the -u corner to the +u corner; height > 0 bulges up.
void lidCurve(cairo_t* cr, const Eye& eye, double height, bool moveFirst) {
    const double a = eye.halfWidth, k = height * 4 / 3;
    const Pt from = eyeLocal(eye, {-a, 0}), c1 = eyeLocal(eye, {-a * 0.55, k}),
             c2 = eyeLocal(eye, {a * 0.55, k}), to = eyeLocal(eye, {a, 0});
    if (moveFirst) cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
}

// The same lid walked backwards, from the +u corner to the -u corner.
void lidCurveBack(cairo_t* cr, const Eye& eye, double height) {
    const double a = eye.halfWidth, k = height * 4 / 3;
    const Pt c1 = eyeLocal(eye, {a * 0.55, k}), c2 = eyeLocal(eye, {-a * 0.55, k}),
             to = eyeLocal(eye, {-a, 0});
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
}

}  // namespace

void almond(cairo_t* cr, const Eye& eye) {
    cairo_new_path(cr);
    lidCurve(cr, eye, eye.upper, true);
    lidCurveBack(cr, eye, -eye.lower);
    cairo_close_path(cr);
}

void upperLid(cairo_t* cr, const Eye& eye) {
    cairo_new_path(cr);
    lidCurve(cr, eye, eye.upper, true);
}

void lowerLid(cairo_t* cr, const Eye& eye) {
    cairo_new_path(cr);
    lidCurve(cr, eye, -eye.lower, true);
}

void eyeWhite(cairo_t* cr, const Eye& eye) {
    almond(cr, eye);
    const Pt top = eyeLocal(eye, {0, eye.upper}), bottom = eyeLocal(eye, {0, -eye.lower});
    fillVertical(cr, top.y, hex(0xe6dcf5), bottom.y, tone::white);
    cairo_new_path(cr);
}

void iris(cairo_t* cr, Pt c, double r, Color color) {
    circle(cr, c.x, c.y, r);
    fillRadial(cr, c.x, c.y - r * 0.3, r * 1.2, lighten(color, 0.45), darken(color, 0.25));
    stroke(cr, darken(color, 0.45), std::max(1.5, r * 0.08));
    circle(cr, c.x, c.y, r * 0.5);
    fill(cr, hex(0x2b1838));
    circle(cr, c.x - r * 0.32, c.y + r * 0.34, r * 0.26);
    fill(cr, palette::white);
    circle(cr, c.x + r * 0.36, c.y - r * 0.3, r * 0.12);
    fill(cr, withAlpha(palette::white, 0.85));
    cairo_new_path(cr);
}

void lashes(cairo_t* cr, const Eye& eye, int outerSide, Color color, double weight) {
    const double a = eye.halfWidth, h = eye.upper;
    // The lash line follows the upper lid and swells toward the outer corner.
    std::vector<Pt> line;
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        const double u = -a + 2 * a * t;
        const double v = h * (1 - (u / a) * (u / a)) * 0.98;
        line.push_back(eyeLocal(eye, {u, v}));
    }
    if (outerSide < 0) std::reverse(line.begin(), line.end());
    ribbon(cr, line, weight * 0.6, weight * 1.1, weight * 1.7);
    fill(cr, color);
    // Three flicks at the outer end, curling outward and up.
    for (int i = 0; i < 3; ++i) {
        const double base = a * (0.98 - i * 0.22);
        const double v0 = h * (1 - (base / a) * (base / a));
        const Pt root = eyeLocal(eye, {outerSide * base, v0});
        const Pt mid = eyeLocal(eye, {outerSide * (base + a * 0.16), v0 + h * 0.28});
        const Pt tip = eyeLocal(eye, {outerSide * (base + a * 0.3 - i * a * 0.04), v0 + h * 0.42});
        ribbon(cr, {root, mid, tip}, weight * 0.9, weight * 0.6, 0.4);
        fill(cr, color);
    }
    // Two small lower lashes near the outer corner.
    for (int i = 0; i < 2; ++i) {
        const double base = a * (0.75 - i * 0.22);
        const double v0 = -eye.lower * (1 - (base / a) * (base / a));
        const Pt root = eyeLocal(eye, {outerSide * base, v0});
        const Pt tip = eyeLocal(eye, {outerSide * (base + a * 0.1), v0 - eye.lower * 0.3});
        ribbon(cr, {root, tip}, weight * 0.45, weight * 0.3, 0.3);
        fill(cr, color);
    }
    cairo_new_path(cr);
}

void closedEye(cairo_t* cr, const Eye& eye, int outerSide, Color skin, Color line) {
    Eye lid = eye;
    lid.halfWidth += 4;
    lid.upper += 5;
    lid.lower += 5;
    almond(cr, lid);
    fill(cr, skin);
    cairo_new_path(cr);
    // The closed lid: a gentle smile-shaped line a little below the middle.
    const double a = eye.halfWidth;
    std::vector<Pt> seam;
    for (int i = 0; i <= 8; ++i) {
        const double u = -a + 2 * a * i / 8.0;
        seam.push_back(eyeLocal(eye, {u, -eye.lower * 0.35 * (1 - (u / a) * (u / a))}));
    }
    if (outerSide < 0) std::reverse(seam.begin(), seam.end());
    ribbon(cr, seam, 2.5, 4.5, 5.5);
    fill(cr, line);
    for (int i = 0; i < 4; ++i) {
        const double u = outerSide * a * (0.85 - i * 0.22);
        const double v = -eye.lower * 0.35 * (1 - (u / a) * (u / a));
        const Pt root = eyeLocal(eye, {u, v});
        const Pt tip = eyeLocal(eye, {u + outerSide * a * 0.08, v - eye.lower * 0.42});
        ribbon(cr, {root, tip}, 2.6, 1.8, 0.4);
        fill(cr, line);
    }
    cairo_new_path(cr);
}

void recolouredEmoji(cairo_t* cr, const std::string& codepoint, const ColourSwaps& swaps, double cx,
                     double cy, double size, double rotationDeg) {
    const std::string file = twemojiDir() + "/" + codepoint + ".svg";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("missing Twemoji graphic " + file + " (run tools/bootstrap)");
    std::stringstream text;
    text << in.rdbuf();
    std::string svg = text.str();
    for (const auto& [from, to] : swaps) {
        char hexColour[8];
        std::snprintf(hexColour, sizeof hexColour, "#%02X%02X%02X", int(std::lround(to.r * 255)),
                      int(std::lround(to.g * 255)), int(std::lround(to.b * 255)));
        for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + 7))
            svg.replace(at, from.size(), hexColour);
    }
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        const std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("cannot read " + file + ": " + why);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rad(rotationDeg));
    const RsvgRectangle viewport{-size / 2, -size / 2, size, size};
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_restore(cr);
    g_object_unref(handle);
    if (!ok) {
        const std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("cannot render " + file + ": " + why);
    }
}

void hintOutline(cairo_t* cr, const PathFn& path) {
    // A halo of widening translucent strokes, then a dashed white rim.
    for (double width : {16.0, 11.0, 7.0}) {
        path(cr);
        stroke(cr, withAlpha(palette::rose, 0.22), width);
    }
    path(cr);
    fill(cr, withAlpha(palette::white, 0.16));
    const double dash[] = {9, 7};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, palette::white, 3.5);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
}

}  // namespace gen::girl
