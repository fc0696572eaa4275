// Shared drawing kit of the resource generator: one friendly flat look for every picture.
// All coordinates are cairo user space (pixels, y down). Path helpers start a fresh path;
// fill/stroke helpers keep it, so a shape can be filled and then outlined.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace gen {

// Colours
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};
constexpr Color hex(unsigned rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}
Color mix(Color from, Color to, double t);  // t 0 gives from, 1 gives to (alpha too)
Color lighten(Color c, double t);           // towards white by t
Color darken(Color c, double t);            // towards black by t
Color withAlpha(Color c, double alpha);
void setColor(cairo_t* cr, Color c);

// The soft pastel palette every picture draws from
namespace palette {
inline constexpr Color white = hex(0xffffff);
inline constexpr Color cream = hex(0xfff6ec);
inline constexpr Color pink = hex(0xff8fc4);
inline constexpr Color rose = hex(0xf2559b);
inline constexpr Color blush = hex(0xffd1e3);
inline constexpr Color lavender = hex(0xb79cf2);
inline constexpr Color lilac = hex(0xe3d6ff);
inline constexpr Color plum = hex(0x6b3f93);
inline constexpr Color night = hex(0x2e1f5e);
inline constexpr Color sky = hex(0x8fd3ff);
inline constexpr Color mint = hex(0x8ee6c4);
inline constexpr Color teal = hex(0x3fb8a6);
inline constexpr Color lemon = hex(0xffe27a);
inline constexpr Color gold = hex(0xffb938);
inline constexpr Color peach = hex(0xffb89a);
inline constexpr Color coral = hex(0xff7a7a);
inline constexpr Color wood = hex(0xd9a77a);
inline constexpr Color ink = hex(0x5a3a6e);  // outlines and dark details
inline constexpr Color shadow = hex(0x3a2050, 0.35);
}  // namespace palette

// Paths
using PathFn = std::function<void(cairo_t*)>;  // builds a path on the given context
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotationDeg = 0);
void sparkle(cairo_t* cr, double cx, double cy, double r);   // four-pointed twinkle
void heart(cairo_t* cr, double cx, double cy, double size);  // size = full width

// Painting the current path (the path is kept)
void fill(cairo_t* cr, Color c);
void fillVertical(cairo_t* cr, double y0, Color top, double y1, Color bottom);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, double middleAt,
                Color middle, Color outer);       // a third stop at the fraction middleAt of r
void stroke(cairo_t* cr, Color c, double width);  // round joins and caps

// Effects
void softShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Color c);
void glow(cairo_t* cr, const PathFn& path, double blur, Color c);  // centred halo, no offset

// Friendly shapes: soft shadow, top-lit gradient, white rim, glossy highlight
struct Look {
    double outline = 4;  // rim width in pixels, 0 for none
    Color outlineColor = palette::white;
    double shadowOffset = 4;  // 0 for no shadow
    double shadowBlur = 6;
    bool gloss = true;
};
void friendlyShape(cairo_t* cr, const PathFn& path, Color base, const Look& look = {});
void roundButton(cairo_t* cr, double cx, double cy, double r, Color base);
void pillButton(cairo_t* cr, double x, double y, double w, double h, Color base);
void offSlash(cairo_t* cr, double cx, double cy, double r);  // red "switched off" bar
// Pink round button with a white block arrow from x -tail to x tip about its centre
void arrowButton(cairo_t* cr, double cx, double cy, double r, bool pointsRight, double tail,
                 double tip);

// Text, shaped by pango (Arabic joins right to left, Devanagari forms conjuncts)
struct TextStyle {
    std::string family = "Noto Sans";  // fontconfig family names, comma separated
    double size = 32;                  // pixels (em size)
    bool bold = true;
    Color color = palette::white;
    double outline = 0;  // pixels of rim around the glyphs
    Color outlineColor = palette::ink;
    double shadowOffset = 0;  // soft drop shadow when > 0
    double maxWidth = 0;      // shrink to fit this ink width when > 0
    std::string language;     // BCP-47 tag ("zh-cn", "ja", "ar", "hi"): glyph choice
};
struct TextBox {
    double width = 0, height = 0;  // ink extents in pixels
};
TextBox measureText(const std::string& utf8, const TextStyle& style);
void drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);
std::string fontFamilyFor(const std::string& language);  // a family that covers its script

// Twemoji graphics by code point ("1f484", "1f1eb-1f1f7"), from the bootstrap's cache
struct EmojiLook {
    Color tint{0, 0, 0, 0};  // blend colours towards tint by tint.a (1 = silhouette)
    double outline = 0;      // rim width in pixels around the shape
    Color outlineColor = palette::white;
    double shadowOffset = 0;  // soft drop shadow when > 0
    double rotationDeg = 0;
};
std::string twemojiDir();  // where the SVGs are looked up
void emoji(cairo_t* cr, const std::string& codepoint, double cx, double cy, double size,
           const EmojiLook& look = {});  // size = side of the square; throws
                                         // if the SVG is missing
// A round button showing a Twemoji icon; off = greyed with a red bar across
void iconButton(cairo_t* cr, double cx, double cy, double r, Color base,
                const std::string& codepoint, bool off = false, double iconScale = 1.15);
}  // namespace gen
