/*
 * Maps between picture pixels, a parent's y-up space and a tilted face's own axes, and paints
 * shared pieces in them. A picture closure first moves the context into parent space, then for
 * face pictures into the face frame, and only then runs the painter, so the transforms stack in
 * that order. Clipping outside a hole reuses the compound path, with a big rectangle as the other
 * part. Emoji recolouring edits the SVG text before librsvg parses it, and throws
 * std::runtime_error when loading or rendering fails.
 */
#include "spa_makeup_girl.h"

#include <librsvg/rsvg.h>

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
Pt rotate(Pt p, double deg) {
    const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

void parentSpace(cairo_t* cr, Pt centre, int width, int height) {
    // A parent point (x, y) lands on pixel (width/2 + x - centre.x, height/2 + centre.y - y). With
    // centre (512, 384) and 1024 by 768, parent (0, 0) falls on (0, 768), the bottom left corner.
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
    // Captured by copy, so the closure stays valid after the arguments are gone.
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

void compoundPath(cairo_t* cr, const std::vector<PathFn>& parts) {
    std::vector<cairo_path_t*> built;
    for (const PathFn& part : parts) {
        // Each part must start its own path: nothing is cleared between parts, so one that only
        // appended would be copied together with its predecessors.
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
    // Inside the hole a point is enclosed twice, which even-odd counts as outside. The rule is
    // context state, so it is put back for later fills.
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, rule);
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
        // The search resumes after the 7 characters just written, so swapping a colour for itself
        // still ends.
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
        // Where all three strokes overlap the cover is 1 - 0.78^3, about 0.52; the outermost band
        // keeps 0.22, so the halo fades outwards.
        stroke(cr, withAlpha(palette::rose, 0.22), width);
    }
    path(cr);
    fill(cr, withAlpha(palette::white, 0.16));
    const double dash[] = {9, 7};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, palette::white, 3.5);
    // The dash belongs to the context and would otherwise break up later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
}

}  // namespace gen::girl
