/*
 * Draws shapes, buttons, text and emoji on a Cairo context. The path builders replace the current
 * path and the fill and stroke helpers keep it, so one shape can take several layers of paint.
 * Effects receive the path as a function because they must replay it, once into a blurred alpha
 * mask and again for the visible paint. Buttons are built from friendlyShape, which stacks shadow,
 * gradient, gloss and outline in that order. Text is turned into glyph paths and uses the same
 * shadow code, while emoji are rendered from SVG into an off-screen picture first.
 */
#include "draw.h"

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The owning wrappers free Cairo objects on every way out of a scope, including the exceptions
// thrown by renderSvg.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

double deviceScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Square root of the area factor, that is, the mean scale: 2 x 2 gives 2, and 2 x 8 gives 4.
    // The absolute value is needed for mirrored contexts, whose determinant is negative.
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

// One horizontal and one vertical running-sum pass over an A8 surface.
void boxBlurPass(cairo_surface_t* a8, int radius) {
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty after they
    // were changed.
    cairo_surface_flush(a8);
    const int w = cairo_image_surface_get_width(a8);
    const int h = cairo_image_surface_get_height(a8);
    const int stride = cairo_image_surface_get_stride(a8);
    unsigned char* data = cairo_image_surface_get_data(a8);
    const int window = 2 * radius + 1;
    std::vector<unsigned char> line(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + y * stride;
        // The row is overwritten as the window moves, while the sum still needs unblurred values
        // to its left, so they are read from a copy.
        std::copy(row, row + w, line.begin());
        int sum = 0;
        // Positions outside the row repeat its edge pixel, so the divisor stays the same up to the
        // border.
        for (int x = -radius; x <= radius; ++x) sum += line[std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            // Adding half the window rounds to nearest: with radius 1 and a sum of 5, (5 + 1) / 3
            // is 2, where plain division would give 1.
            row[x] = static_cast<unsigned char>((sum + window / 2) / window);
            // Slides the window by one pixel, adding the one that enters and dropping the one that
            // leaves. With radius 1 at x = 4 it adds pixel 6 and drops pixel 3, so the cost does
            // not grow with the radius.
            sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
        }
    }
    // Works on the output of the first pass; blurring rows and then columns equals a square box,
    // apart from rounding.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) line[y] = data[y * stride + x];
        int sum = 0;
        for (int y = -radius; y <= radius; ++y) sum += line[std::clamp(y, 0, h - 1)];
        for (int y = 0; y < h; ++y) {
            data[y * stride + x] = static_cast<unsigned char>((sum + window / 2) / window);
            sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
        }
    }
    cairo_surface_mark_dirty(a8);
}

// Three box passes approximate a gaussian of about the given radius.
void blurAlpha(cairo_surface_t* a8, double radius) {
    // Each pass uses half the radius, but at least 1 so that a small blur still softens. Radius 6
    // gives passes of 3, which together reach 9 pixels out.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 2.0)));
    for (int i = 0; i < 3; ++i) boxBlurPass(a8, r);
}

// Paints colour c through a blurred copy of the path, shifted by (dx, dy) in user space.
void blurredPathPaint(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Color c) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    path(cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    // Copied after the translation and in user space, so the mask context must get the same matrix
    // before the path is appended.
    cairo_path_t* shape = cairo_copy_path(cr);
    cairo_new_path(cr);
    // All four corners are converted, because under a rotation any of them may become the
    // outermost one.
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    const double blurPx = blur * deviceScale(cr);
    // Room for the blur to run out inside the mask: a blur of 6 pixels gives a margin of 14, while
    // the three passes reach 9. A smaller margin would cut the soft edge off.
    const int margin = static_cast<int>(std::ceil(blurPx * 2)) + 2;
    const int ox = static_cast<int>(std::floor(minX)) - margin;
    const int oy = static_cast<int>(std::floor(minY)) - margin;
    const int w = static_cast<int>(std::ceil(maxX)) + margin - ox;
    const int h = static_cast<int>(std::ceil(maxY)) + margin - oy;
    // An empty path has zero extents, so maxX equals minX and nothing is painted.
    if (w > 0 && h > 0 && maxX > minX) {
        Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
        Context m(cairo_create(mask.get()));
        // With the origin shift set first and the user matrix second, points go through the user
        // matrix and are then moved into the mask.
        cairo_translate(m.get(), -ox, -oy);
        cairo_transform(m.get(), &userToDevice);
        cairo_append_path(m.get(), shape);
        cairo_set_source_rgba(m.get(), 0, 0, 0, 1);
        cairo_fill(m.get());
        blurAlpha(mask.get(), blurPx);
        // The mask is already in device pixels; the user matrix would scale and place it a second
        // time.
        cairo_identity_matrix(cr);
        setColor(cr, c);
        cairo_mask_surface(cr, mask.get(), ox, oy);
    }
    cairo_path_destroy(shape);
    // Restores the matrix and the source, but a path is not part of the saved state: callers come
    // back with an empty path and must build theirs again.
    cairo_restore(cr);
}

}  // namespace

// Colours

Color mix(Color from, Color to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}
Color lighten(Color c, double t) {
    // The white takes the alpha of c, so transparency is unchanged. A channel of 0.5 with t = 0.28
    // becomes 0.64.
    return mix(c, Color{1, 1, 1, c.a}, t);
}
Color darken(Color c, double t) {
    return mix(c, Color{0, 0, 0, c.a}, t);
}
Color withAlpha(Color c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}
void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Paths

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Half the shorter side is the limit, or the corner arcs would overlap: a 100 x 40 box with
    // radius 50 gets 20 and becomes a pill.
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_path(cr);
    // cairo_arc adds a line from the current point to the start of the arc, so the four corners
    // alone also produce the straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // The scale applies just while the path is built. Restoring it before any painting keeps a
    // later outline equally thick all round.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotationDeg) {
    cairo_new_path(cr);
    // Minus a quarter turn puts the first point straight up, since y grows downwards.
    const double start = -kPi / 2 + rotationDeg * kPi / 180;
    // Outer and inner corners alternate, so five points make ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = start + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    const double k = r * 0.12;  // waist of the concave sides
    cairo_move_to(cr, cx, cy - r);
    // Both control points coincide close to the centre, which pulls each side inwards. With r = 50
    // they lie 6 units from the centre on each axis.
    cairo_curve_to(cr, cx + k, cy - k, cx + k, cy - k, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k, cx + k, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k, cy + k, cx - k, cy + k, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k, cx - k, cy - k, cx, cy - r);
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    // The curves use half the size: for size 100 the tip lies 42.5 below the centre and the notch
    // 25 above it.
    const double s = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.85);
    cairo_curve_to(cr, cx - s * 1.3, cy - s * 0.05, cx - s * 0.75, cy - s * 1.15, cx, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.75, cy - s * 1.15, cx + s * 1.3, cy - s * 0.05, cx,
                   cy + s * 0.85);
    cairo_close_path(cr);
}

// Painting

void fill(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
}

// Beyond y0 and y1 the end colours continue, as Cairo pads gradients by default, so the range need
// not cover the whole shape.
void fillVertical(cairo_t* cr, double y0, Color top, double y1, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be dropped right away.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, double middleAt,
                Color middle, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    // middleAt is a fraction of r from 0 to 1 and not a distance.
    cairo_pattern_add_color_stop_rgba(p, middleAt, middle.r, middle.g, middle.b, middle.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void stroke(cairo_t* cr, Color c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The line is centred on the path, half inside and half outside; callers inset the path or
    // double the width to allow for that.
    cairo_stroke_preserve(cr);
}

// Effects

void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Color c) {
    blurredPathPaint(cr, path, dx, dy, blur, c);
}

void glow(cairo_t* cr, const PathFn& path, double blur, Color c) {
    blurredPathPaint(cr, path, 0, 0, blur, c);
}

void friendlyShape(cairo_t* cr, const PathFn& path, Color base, const Look& look) {
    if (look.shadowOffset > 0)
        softShadow(cr, path, 0, look.shadowOffset, look.shadowBlur, palette::shadow);
    // Needed even after a shadow was drawn, because the shadow code leaves the path empty.
    path(cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    fillVertical(cr, y1, lighten(base, 0.28), y2, darken(base, 0.06));
    if (look.gloss) {
        cairo_save(cr);
        // Keeps the gloss inside the shape; its ellipse is sized from the bounding box and could
        // stick out at rounded corners.
        cairo_clip_preserve(cr);
        const double w = x2 - x1, h = y2 - y1;
        ellipse(cr, x1 + w * 0.5, y1 + h * 0.22, w * 0.42, h * 0.2);
        // The white reaches zero at 0.42 of the height, exactly where the ellipse ends (0.22 +
        // 0.2), so no lower edge shows.
        fillVertical(cr, y1, withAlpha(palette::white, 0.55), y1 + h * 0.42,
                     withAlpha(palette::white, 0.0));
        cairo_restore(cr);
        // The ellipse has replaced the path, so the shape is built again for the outline.
        path(cr);
    }
    if (look.outline > 0) stroke(cr, look.outlineColor, look.outline);
    cairo_new_path(cr);
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Color base) {
    Look look;
    look.outline = std::max(2.0, r * 0.1);
    look.shadowOffset = r * 0.07;
    look.shadowBlur = r * 0.1;
    // Moved in by half the outline, so the rim ends at r: for r = 40 the outline is 4, the path
    // has radius 38 and the stroke covers 36 to 40.
    friendlyShape(
        cr, [&](cairo_t* c) { circle(c, cx, cy, r - look.outline / 2); }, base, look);
}

void pillButton(cairo_t* cr, double x, double y, double w, double h, Color base) {
    Look look;
    look.outline = std::max(2.0, h * 0.07);
    look.shadowOffset = h * 0.06;
    look.shadowBlur = h * 0.08;
    // Same inset as in roundButton. The radius h / 2 is then slightly too large for the smaller
    // box, and roundedRect reduces it to a full half circle.
    const double o = look.outline / 2;
    friendlyShape(
        cr, [&](cairo_t* c) { roundedRect(c, x + o, y + o, w - 2 * o, h - 2 * o, h / 2); }, base,
        look);
}

void arrowButton(cairo_t* cr, double cx, double cy, double r, bool pointsRight, double tail,
                 double tip) {
    roundButton(cr, cx, cy, r, palette::pink);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The arrow is drawn pointing right, and a mirrored x axis turns it left.
    if (!pointsRight) cairo_scale(cr, -1, 1);
    cairo_new_path(cr);
    // The shaft is 12 units high and the head 28 whatever r is; only tail and tip change the
    // length, so callers must choose them to fit the button.
    cairo_move_to(cr, -tail, -6);
    cairo_line_to(cr, 0, -6);
    cairo_line_to(cr, 0, -14);
    cairo_line_to(cr, tip, 0);
    cairo_line_to(cr, 0, 14);
    cairo_line_to(cr, 0, 6);
    cairo_line_to(cr, -tail, 6);
    cairo_close_path(cr);
    // Stroked before the fill, which covers the inner half and leaves a rim of 3 units.
    stroke(cr, palette::rose, 6);
    fill(cr, palette::white);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void offSlash(cairo_t* cr, double cx, double cy, double r) {
    const double d = r * 0.62;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    // The wide white line lies under the narrower coloured one and leaves a border of 0.07 r on
    // each side, which is 3.5 for r = 50.
    stroke(cr, palette::white, r * 0.32);
    stroke(cr, hex(0xe8344f), r * 0.18);
    cairo_new_path(cr);
}

// Text

namespace {

struct LayoutDeleter {
    // A layout is a GObject, so it is released by dropping the reference that creation gave us.
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style, double size) {
    Layout layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    // Unhinted outlines keep the pictures identical whatever the machine's font settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    if (!style.language.empty())
        pango_context_set_language(context, pango_language_from_string(style.language.c_str()));
    PangoFontDescription* font = pango_font_description_from_string(style.family.c_str());
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units rather than points, so the font resolution does not
    // enter into it. Pango counts in units of 1 / PANGO_SCALE.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), utf8.c_str(), -1);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_cairo_update_layout(cr, layout.get());
    return layout;
}

PangoRectangle inkExtents(PangoLayout* layout) {
    PangoRectangle ink;
    // The ink box covers the marks actually drawn. Its x and y are often not zero, and callers
    // must allow for them when centring.
    pango_layout_get_extents(layout, &ink, nullptr);
    return ink;
}

double fittedSize(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    double size = style.size;
    // Zero or less means no width limit.
    if (style.maxWidth <= 0) return size;
    // The outline does not shrink with the font, so a single correction can fall short. At size
    // 40, a width of 250 against a limit of 200 gives 40 * 0.8 * 0.995 = 31.84, which is then
    // measured again, for four rounds at most.
    for (int i = 0; i < 4; ++i) {
        Layout layout = makeLayout(cr, utf8, style, size);
        const double width =
            inkExtents(layout.get()).width / double(PANGO_SCALE) + 2 * style.outline;
        if (width <= style.maxWidth) break;
        size *= style.maxWidth / width * 0.995;
    }
    return size;
}

}  // namespace

TextBox measureText(const std::string& utf8, const TextStyle& style) {
    // Measuring needs a context but paints nothing, so one pixel is enough.
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    Context cr(cairo_create(scratch.get()));
    Layout layout = makeLayout(cr.get(), utf8, style, fittedSize(cr.get(), utf8, style));
    const PangoRectangle ink = inkExtents(layout.get());
    // The outline counts on both sides, as in fittedSize; the shadow is not included.
    return {ink.width / double(PANGO_SCALE) + 2 * style.outline,
            ink.height / double(PANGO_SCALE) + 2 * style.outline};
}

void drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    Layout layout = makeLayout(cr, utf8, style, fittedSize(cr, utf8, style));
    const PangoRectangle ink = inkExtents(layout.get());
    // Centres the visible ink and not the line box. With cx = 200, ink starting at 2 and 100 wide
    // gives x = 148.
    const double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    const double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout.get());
    // Kept as a copy because the shadow and the visible text both replay it. The function below
    // holds just the pointer, so it must not be used after the path is destroyed.
    cairo_path_t* glyphs = cairo_copy_path(cr);
    const PathFn glyphPath = [glyphs](cairo_t* c) {
        cairo_new_path(c);
        cairo_append_path(c, glyphs);
    };
    if (style.shadowOffset > 0)
        softShadow(cr, glyphPath, 0, style.shadowOffset, style.shadowOffset * 1.2, palette::shadow);
    glyphPath(cr);
    // Twice the outline width, since the fill afterwards hides the inner half: an outline of 3 is
    // stroked with 6.
    if (style.outline > 0) stroke(cr, style.outlineColor, style.outline * 2);
    fill(cr, style.color);
    cairo_new_path(cr);
    cairo_path_destroy(glyphs);
    cairo_restore(cr);
}

std::string fontFamilyFor(const std::string& language) {
    // The first two letters decide, so zh-Hans is treated like zh. Other languages, and an empty
    // string, fall through to the default. The returned lists are in order of preference.
    const std::string lang = language.substr(0, 2);
    if (lang == "zh") return "Noto Sans CJK SC, Noto Sans";
    if (lang == "ja") return "Noto Sans CJK JP, Noto Sans";
    if (lang == "ko") return "Noto Sans CJK KR, Noto Sans";
    if (lang == "ar") return "Noto Sans Arabic, Noto Naskh Arabic, Noto Sans";
    if (lang == "hi") return "Noto Sans Devanagari, Noto Sans";
    return "Noto Sans";
}

// Twemoji

std::string twemojiDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CACHE_HOME counts as unset, as the XDG rules ask; the fallback is .cache in the
    // home directory.
    std::filesystem::path cache = (xdg && *xdg)
                                      ? std::filesystem::path(xdg)
                                      : std::filesystem::path(home ? home : "") / ".cache";
    return (cache / "moonbloom" / "twemoji-15.0.0" / "svg").string();
}

namespace {

Surface renderSvg(const std::string& codepoint, int side) {
    const std::string file = twemojiDir() + "/" + codepoint + ".svg";
    if (!std::filesystem::exists(file))
        throw std::runtime_error("missing Twemoji graphic " + file + " (run tools/bootstrap)");
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        // The message is copied before the error that owns it is freed.
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("cannot read " + file + ": " + why);
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    Context c(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, double(side), double(side)};
    const gboolean ok = rsvg_handle_render_document(handle, c.get(), &viewport, &error);
    // Released before the result is checked, so success and failure both let go of the handle.
    g_object_unref(handle);
    if (!ok) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error("cannot render " + file + ": " + why);
    }
    return surface;
}

Surface alphaCopy(cairo_surface_t* argb) {
    const int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
    Surface a8(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    Context c(cairo_create(a8.get()));
    // An A8 target stores no colour, so painting the picture into it keeps its alpha alone, which
    // is the form blurAlpha works on.
    cairo_set_source_surface(c.get(), argb, 0, 0);
    cairo_paint(c.get());
    cairo_surface_flush(a8.get());
    return a8;
}

}  // namespace

void emoji(cairo_t* cr, const std::string& codepoint, double cx, double cy, double size,
           const EmojiLook& look) {
    const double scale = deviceScale(cr);
    // The art is rendered at the pixel size it will have on the target, so it is not enlarged
    // later: size 32 on a context scaled by 2 gives 64 pixels.
    const int side = std::max(1, static_cast<int>(std::lround(size * scale)));
    const double outlinePx = look.outline * scale;
    const double shadowPx = look.shadowOffset * scale;
    // Space around the art for the rim and for the shadow blur, which would otherwise be cut off
    // at the edge of the square.
    const int pad = static_cast<int>(std::ceil(outlinePx + shadowPx * 3)) + 2;
    const int full = side + 2 * pad;

    Surface art = renderSvg(codepoint, side);
    if (look.tint.a > 0) {
        Context t(cairo_create(art.get()));
        // ATOP paints only where the art already has alpha, so the tint recolours the emoji and
        // leaves its surroundings transparent.
        cairo_set_operator(t.get(), CAIRO_OPERATOR_ATOP);
        setColor(t.get(), look.tint);
        cairo_paint(t.get());
    }

    Surface composite(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, full, full));
    Context c(cairo_create(composite.get()));
    if (outlinePx > 0) {
        // Dilate the shape by stamping its alpha around a circle in the rim colour.
        setColor(c.get(), look.outlineColor);
        const int steps = 24;
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * kPi * i / steps;
            cairo_mask_surface(c.get(), art.get(), pad + outlinePx * std::cos(a),
                               pad + outlinePx * std::sin(a));
        }
        // Fills the middle, which the ring of stamps can miss when the outline is wide compared
        // with the art.
        cairo_mask_surface(c.get(), art.get(), pad, pad);
    }
    cairo_set_source_surface(c.get(), art.get(), pad, pad);
    cairo_paint(c.get());
    cairo_surface_flush(composite.get());

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, look.rotationDeg * kPi / 180);
    // The composite is already in device pixels, so the context scale is undone; without this it
    // would be enlarged a second time.
    cairo_scale(cr, 1 / scale, 1 / scale);
    if (shadowPx > 0) {
        // Taken from the composite, so the shadow follows the rim as well as the art.
        Surface shade = alphaCopy(composite.get());
        blurAlpha(shade.get(), shadowPx * 1.2);
        setColor(cr, palette::shadow);
        // The units are pixels by now, hence shadowPx. The offset lies along the rotated axis, so
        // the shadow turns with the emoji.
        cairo_mask_surface(cr, shade.get(), -full / 2.0, -full / 2.0 + shadowPx);
    }
    cairo_set_source_surface(cr, composite.get(), -full / 2.0, -full / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void iconButton(cairo_t* cr, double cx, double cy, double r, Color base,
                const std::string& codepoint, bool off, double iconScale) {
    const Color grey = hex(0xb8b0c4);
    // A switched-off button keeps 30 percent of its base colour and can still be recognised.
    roundButton(cr, cx, cy, r, off ? mix(base, grey, 0.7) : base);
    EmojiLook look;
    look.shadowOffset = r * 0.04;
    if (off) look.tint = withAlpha(hex(0x8d8499), 0.55);
    emoji(cr, codepoint, cx, cy, r * iconScale, look);
    // Drawn last, so that the slash crosses both the button and its icon.
    if (off) offSlash(cr, cx, cy, r);
}

}  // namespace gen
