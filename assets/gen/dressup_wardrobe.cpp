// The dress-up wardrobe: hair styles, necklaces, shoes and dresses as she wears them, and the
// panel items that choose them (hair stands, necklace busts, shoe tags, dresses on hangers).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "dressup_look.h"
#include "registry.h"

namespace gen::dressup {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A new style needs a case in hairStyle() and its own entry in kSlide, which is sized by this
// number and would otherwise be filled with a zero. Its extras go into hairBack() and hairFront()
// under the same number.
constexpr int kHairStyles = 8;  // 0 is her own hair

std::string numbered(const std::string& prefix, int n, const std::string& suffix) {
    return prefix + std::to_string(n) + suffix;
}

// Paints the current path and then clears it, so the next shape does not join on to this one. The
// outline is derived from the fill, which keeps a part and its edge in one colour family.
void outlined(cairo_t* cr, Color base, double width = 1.3) {
    fill(cr, base);
    stroke(cr, darken(base, 0.32), width);
    cairo_new_path(cr);
}

// Hair -------------------------------------------------------------------------------------

struct HairStyle {
    // One colour serves the whole style: outlines, shine and curls are darkened or lightened from
    // it.
    Color color;
    std::vector<Point> back;   // behind the head, hanging down
    std::vector<Point> front;  // over the top of the head and the forehead
};

// Wavy side of long hair from the temple down to the ends, for u > 0 (mirrored for u < 0).
std::vector<Point> wavyOutline(double bottom, double width, double wave) {
    // The right side is built from the top down, and the wave moves its edge by at most the given
    // amount. With width 50 and wave 4 the edge stays between 46 and 54.
    std::vector<Point> right = {{26, -59}, {40, -42}};
    for (double v = -18; v <= bottom; v += 12) right.push_back({width + wave * std::sin(v / 9), v});
    std::vector<Point> all = {{0, -64}};
    for (const Point& p : right) all.push_back(p);
    // The ends run from right to left just below the bottom, with a small ripple. For width 50
    // that gives seven points, from u = 42 to u = -42.
    for (double u = width - 8; u > -width + 4; u -= 14)
        all.push_back({u, bottom + 6 + 4 * std::sin(u / 5)});
    // The left side is the right one mirrored and walked backwards, from the ends up to the
    // temple. In the other order the outline would cross itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) all.push_back({-it->x, it->y});
    return all;
}

// Side-swept fringe: the tips stay above the eyebrows (v < -17).
const std::vector<Point> kSweptFringe = {{-35, -2},  {-39, -28}, {-30, -53}, {-10, -63}, {11, -63},
                                         {30, -53},  {39, -28},  {35, -2},   {31, -6},   {29, -20},
                                         {18, -25},  {6, -20},   {-2, -28},  {-12, -24}, {-22, -28},
                                         {-29, -18}, {-31, -6}};

// The fringe tables share one order: from the left end over the crown to the right end, then back
// along the forehead edge. Keep it when moving points, or the closed curve crosses itself. Here
// the side strands reach down to v 26, while the edge over the forehead stays near -20.
const std::vector<Point> kBluntFringe = {{-36, 26}, {-40, -28}, {-31, -54}, {-10, -64}, {11, -64},
                                         {31, -54}, {40, -28},  {36, 26},   {31, 24},   {30, -18},
                                         {20, -20}, {0, -21},   {-20, -20}, {-30, -18}, {-31, 24}};

// The two points at u = 1 and u = -1 lift the forehead edge to v -40, and that narrow peak is the
// parting.
const std::vector<Point> kMiddlePart = {
    {-34, -1}, {-38, -28}, {-30, -53}, {-12, -63}, {12, -63}, {30, -53},  {38, -28},  {34, -1},
    {30, -4},  {27, -24},  {14, -34},  {1, -40},   {-1, -40}, {-14, -34}, {-27, -24}, {-30, -4}};

// The forehead edge stays between v -30 and -40 over the middle, higher than in the blunt and
// swept fringes, so more of the forehead shows.
const std::vector<Point> kPulledBack = {{-34, -6}, {-38, -30}, {-30, -54}, {-12, -64}, {12, -64},
                                        {30, -54}, {38, -30},  {34, -6},   {30, -10},  {26, -30},
                                        {12, -38}, {0, -40},   {-12, -38}, {-26, -30}, {-30, -10}};

// Curly fringe for the fluffy style: a scalloped edge above the eyebrows.
const std::vector<Point> kCurlyFringe = {{-39, 0},   {-42, -30}, {-33, -56}, {-12, -67}, {12, -67},
                                         {32, -56},  {40, -30},  {36, 0},    {30, -10},  {28, -22},
                                         {22, -18},  {16, -25},  {8, -19},   {0, -26},   {-8, -19},
                                         {-16, -25}, {-24, -18}, {-30, -23}, {-34, -8}};

std::vector<Point> closeBack(double bottom) {
    // The sides go down from v -12 to bottom - 10, so bottom has to be greater than -2 for the
    // points to stay in order. The smallest value used is 6.
    return {{0, -64},           {26, -59},    {40, -42},       {44, -12},
            {43, bottom - 10},  {32, bottom}, {0, bottom + 4}, {-32, bottom},
            {-43, bottom - 10}, {-44, -12},   {-40, -42},      {-26, -59}};
}

// Builds a new set of outlines on each call. Style 0 and unknown numbers fall to the default,
// whose outlines are empty, so hairBack() and hairFront() deal with style 0 before they ask.
HairStyle hairStyle(int style) {
    switch (style) {
        case 1:
            return {hex(0xf4c65a), closeBack(20), kBluntFringe};
        case 2:
            return {hex(0x2f2a4a), closeBack(38), kBluntFringe};
        case 3:
            return {hex(0xe8923a), wavyOutline(128, 50, 4), kMiddlePart};
        case 4:
            return {hex(0xa98be8), closeBack(8), kPulledBack};
        case 5:
            return {hex(0x7a4528), closeBack(6), kMiddlePart};
        case 6:
            // The back outline is empty because hairBack() draws this style as a ring of curls and
            // returns before it would use the outline.
            return {hex(0xf27fb2), {}, kCurlyFringe};
        case 7:
            return {hex(0xc0502d), closeBack(30), kSweptFringe};
        case 8:
            return {hex(0xe9dcf7), wavyOutline(136, 48, 1.5), kMiddlePart};
        default:  // her own hair is drawn from girl_look.h
            return {girl::tone::hair, {}, {}};
    }
}

void shine(cairo_t* cr, Color base) {
    cairo_new_path(cr);
    // Angles grow clockwise here and minus a quarter turn is straight up, so this arc lies on the
    // upper left of the crown and stops just short of the top.
    cairo_arc(cr, 0, -22, 36, -0.78 * kPi, -0.52 * kPi);
    stroke(cr, withAlpha(lighten(base, 0.6), 0.7), 3);
    cairo_new_path(cr);
}

// Tufts of curls as a ring of balls, for the fluffy style.
void curlCloud(cairo_t* cr, Color base, double cx, double cy, double rx, double ry, double from,
               double to, double ball) {
    const int n = 22;
    // The first pass lays down dark balls that are 1.3 larger, and the second covers them with the
    // base colour. Drawing each ball with its own outline instead would leave dark lines between
    // the curls; this way only the rim of the whole cloud is dark.
    for (int pass = 0; pass < 2; ++pass) {
        // Both ends of the arc get a ball, so n = 22 steps make 23 balls.
        for (int i = 0; i <= n; ++i) {
            const double a = from + (to - from) * i / n;
            circle(cr, cx + rx * std::cos(a), cy + ry * std::sin(a), ball + (pass == 0 ? 1.3 : 0));
            fill(cr, pass == 0 ? darken(base, 0.32) : base);
            cairo_new_path(cr);
        }
    }
}

void ringlet(cairo_t* cr, Point at, Color base) {
    cairo_new_path(cr);
    // Three quarters of a circle, left open so that it reads as a loose curl and not as a ring.
    cairo_arc(cr, at.x, at.y, 4.5, 0.1 * kPi, 1.6 * kPi);
    stroke(cr, darken(base, 0.3), 1.3);
    cairo_new_path(cr);
}

// The side is 1 or -1 and multiplies only the u values, so one set of points gives both pigtails.
void pigtail(cairo_t* cr, double side, Color base) {
    girl::smoothClosed(cr, {{side * 36, -30},
                            {side * 52, -22},
                            {side * 61, 4},
                            {side * 60, 40},
                            {side * 52, 68},
                            {side * 45, 56},
                            {side * 45, 26},
                            {side * 40, -2}});
    outlined(cr, base);
}

void ponytail(cairo_t* cr, Color base) {
    girl::smoothClosed(cr, {{6, -60},
                            {26, -80},
                            {48, -68},
                            {58, -36},
                            {60, 4},
                            {54, 46},
                            {42, 76},
                            {38, 60},
                            {44, 20},
                            {42, -20},
                            {30, -50}});
    outlined(cr, base);
}

void braid(cairo_t* cr, Color base) {
    // Each link sits 11 lower and 1.8 further out than the one before and is slightly narrower. At
    // 14 high they overlap by 3, and each is painted over the one above it. The last is at (44,
    // 57), just above the tie.
    for (int i = 0; i < 6; ++i) {
        const double v = 2 + i * 11, u = 35 + i * 1.8;
        ellipse(cr, u, v, 7.5 - i * 0.4, 7);
        outlined(cr, base);
    }
    circle(cr, 46, 69, 4);
    outlined(cr, palette::mint);
    girl::smoothClosed(cr, {{42, 72}, {50, 72}, {52, 86}, {46, 92}, {40, 86}});
    outlined(cr, base);
}

// Her own long hair, in head-local space, a little fuller than in the makeup scene so her head
// reads big on her small body.
void ownHair(cairo_t* cr, bool front) {
    constexpr double kFuller = 1.12, kAboutY = 1.0;  // grown about a point between her brows
    cairo_save(cr);
    faceFrame(cr);
    // Moving the fixed point to the origin, scaling and moving back makes the hair grow around
    // that point. The point itself stays put, and something 10 away from it ends up 11.2 away. The
    // unit belongs to the face frame, so faceFrame() has to come first.
    cairo_translate(cr, 0, kAboutY * kFaceView.unit);
    cairo_scale(cr, kFuller, kFuller);
    cairo_translate(cr, 0, -kAboutY * kFaceView.unit);
    // The back and the front are separate calls, so the caller can put a face between them. Both
    // get the same enlargement and therefore still meet.
    if (front) {
        girl::fringe(cr, kFaceView, girl::tone::hair);
        girl::hairBow(cr, kFaceView);
    } else {
        girl::backHair(cr, kFaceView, 6.8, 0.5, girl::tone::hair);
    }
    cairo_restore(cr);
}

void hairBack(cairo_t* cr, int style) {
    if (style == 0) return ownHair(cr, false);
    const HairStyle h = hairStyle(style);
    if (style == 6) {
        // The ring covers three quarters of a turn, from lower left over the top to lower right,
        // and stays open at the neck.
        curlCloud(cr, h.color, -4, -8, 46, 52, -1.25 * kPi, 0.25 * kPi, 14);
        return;
    }
    girl::smoothClosed(cr, h.back);
    outlined(cr, h.color);
    if (style == 1) {
        pigtail(cr, -1, h.color);
        pigtail(cr, 1, h.color);
    }
    // The tail starts near the crown at the right. Being back hair, it is painted before the head,
    // and the band that hides its root comes later, in hairFront().
    if (style == 4) ponytail(cr, h.color);
    if (style == 5) {
        // The bun reaches from v -87 to -53. The front hair starts at about -63 and is painted
        // later, so it covers the bun's lower part.
        circle(cr, 0, -70, 17);
        outlined(cr, h.color);
        cairo_new_path(cr);
        cairo_arc(cr, 0, -70, 10, -0.9 * kPi, -0.3 * kPi);
        stroke(cr, darken(h.color, 0.25), 1.4);
        cairo_new_path(cr);
    }
}

void hairFront(cairo_t* cr, int style) {
    if (style == 0) return ownHair(cr, true);
    const HairStyle h = hairStyle(style);
    // The front hair and its shine come before the switch, so bows, bands and flowers lie on top
    // of them.
    girl::smoothClosed(cr, h.front);
    outlined(cr, h.color);
    shine(cr, h.color);
    switch (style) {
        case 1:
            // The bows sit at v -30, the height at which both pigtails start, and so hide where
            // they join the head.
            emoji(cr, "1f380", -40, -30, 20);
            emoji(cr, "1f380", 40, -30, 20);
            break;
        case 2:
            cairo_new_path(cr);
            // The band follows the head from side to side. Its bow at (26, -52) is about 38 from
            // the band's centre, which is the band's own radius, so it sits right on the band.
            cairo_arc(cr, 0, -24, 38, -0.92 * kPi, -0.08 * kPi);
            stroke(cr, palette::rose, 4.5);
            cairo_new_path(cr);
            emoji(cr, "1f380", 26, -52, 18, {.rotationDeg = 20});
            break;
        case 3:  // a pink bow: the crown is style 8's alone
            girl::bow(cr, 26, -52, 24, 20);
            break;
        case 4: {
            // This band covers the root of the ponytail that hairBack() drew.
            circle(cr, 10, -64, 6.5);
            outlined(cr, palette::pink);
            break;
        }
        case 5:
            emoji(cr, "1f338", 15, -78, 17);
            break;
        case 6:
            for (const Point p :
                 {Point{-24, -44}, Point{-6, -54}, Point{14, -48}, Point{26, -34}, Point{-30, -28}})
                ringlet(cr, p, h.color);
            break;
        case 7:
            // The braid belongs to the front hair because it hangs over her shoulder. Drawn with
            // the back hair, it would be erased where it crosses her body.
            braid(cr, h.color);
            break;
        case 8:
            emoji(cr, "1f451", 0, -66, 30);
            break;
    }
}

// Her hair as the scene draws it: the back hair stays behind her face and body.
void hairOnGirl(cairo_t* cr, int style) {
    headSpace(cr);
    hairBack(cr, style);
    cairo_save(cr);
    // This picture holds back and front hair in one layer. Clearing makes the back hair
    // transparent wherever her face and upper body are, so that she shows through. It must happen
    // before hairFront(), or the fringe would be erased as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    faceOutline(cr);
    cairo_fill(cr);
    // The face is outlined in head space but the body in screen space, hence the switch. The
    // restore below brings back both the head space and the normal operator for the front hair.
    unHeadSpace(cr);
    upperBody(cr);
    cairo_restore(cr);
    hairFront(cr, style);
}

// A round badge with a smiling mannequin head wearing the style, standing on its sloping
// shelf. The places are about 50 points apart and the two by the wall lie on the screen's
// edge, so the badges slide right along their shelves (rising with them), as far as their
// touch boxes allow, until none is cut by the edge or touches its neighbour.
void hairStand(cairo_t* cr, int style, int size) {
    constexpr double kRadius = 23;
    constexpr double kSlide[kHairStyles] = {0, 2, 4, 6, 0, 3, -2, 5};  // along x, points
    // Styles count from 1, so the tables are read at style - 1 and style 0 must not be passed in.
    const double slide = kSlide[style - 1];
    // Styles 1 to 4 stand on the upper shelf and the others on the lower. The slide times the
    // slope is the height gained, and it is subtracted below because y grows downwards.
    const double rise = slide * (style <= 4 ? kUpperShelf : kLowerShelf).rise();
    // In a picture of 62, the largest slide of 6 puts the centre at 37 and the badge's right edge
    // at 60, still inside. The smallest, -2, puts its left edge at 6.
    const double cx = size / 2.0 + slide, cy = size / 2.0 + 6 - rise;
    const Color badge[8] = {palette::lilac, palette::blush, hex(0xd7f3ff), hex(0xfff0c2),
                            hex(0xe6fff4),  palette::lilac, hex(0xffe4d6), palette::blush};
    roundButton(cr, cx, cy, kRadius, badge[(style - 1) % 8]);
    cairo_save(cr);
    // Long styles need this clip: hair that hangs to v 128 is still about 45 long at scale 0.35,
    // while the circle's radius is 20. The 3 left over keep the badge's rim visible.
    circle(cr, cx, cy, kRadius - 3);
    cairo_clip(cr);
    cairo_translate(cr, cx, cy + 5);
    cairo_scale(cr, 0.35, 0.35);
    // Nothing has to be cleared here, unlike on the girl, because the mannequin head is painted
    // over the back hair.
    hairBack(cr, style);
    mannequinHead(cr);
    hairFront(cr, style);
    cairo_restore(cr);
}

// Necklaces ----------------------------------------------------------------------------------

// The chain hangs in a U below the neck's base; pendants sit at its lowest point.
void chainCurve(cairo_t* cr) {
    // Only lays the path and leaves the stroking to the caller. The U is lowest in the middle, at
    // y 12.5.
    cairo_new_path(cr);
    cairo_move_to(cr, -15, -4);
    cairo_curve_to(cr, -12, 18, 12, 18, 15, -4);
}

void chain(cairo_t* cr, Color metal, double width) {
    chainCurve(cr);
    stroke(cr, metal, width);
    cairo_new_path(cr);
}

// The point at t, from 0 to 1, on the curve that chainCurve() draws. The numbers are the same
// control points written out, so a change to one needs the same change to the other. At t = 0.5 it
// gives (0, 12.5).
Point onChain(double t) {
    const double a = 1 - t;
    return {a * a * a * -15 + 3 * a * a * t * -12 + 3 * a * t * t * 12 + t * t * t * 15,
            a * a * a * -4 + 3 * a * a * t * 18 + 3 * a * t * t * 18 + t * t * t * -4};
}

void beads(cairo_t* cr, int count, double radius, const std::vector<Color>& colors) {
    for (int i = 0; i < count; ++i) {
        // Half a step of offset keeps the row symmetric and the end beads off the chain's ends: 14
        // beads run from t = 0.036 to 0.964.
        const Point p = onChain((i + 0.5) / count);
        // Colours repeat in turn, so the list must hold at least one.
        const Color c = colors[i % colors.size()];
        circle(cr, p.x, p.y, radius);
        // The light centre lies up and to the left of the bead's middle, which makes it look
        // round.
        fillRadial(cr, p.x - radius * 0.4, p.y - radius * 0.4, radius * 1.4, lighten(c, 0.7), c);
        stroke(cr, darken(c, 0.3), 0.5);
        cairo_new_path(cr);
    }
}

void drawNecklace(cairo_t* cr, int variant) {
    const Color gold = hex(0xf4b63c), silver = hex(0xcfd6e6);
    switch (variant) {
        case 1:
            beads(cr, 14, 2.1, {hex(0xfff8f0)});
            break;
        case 2:
            chain(cr, gold, 1.3);
            emoji(cr, "1f496", 0, 19, 12);
            break;
        case 3:
            chain(cr, silver, 1.3);
            emoji(cr, "2b50", 0, 19, 12);
            break;
        case 4:
            // This one has no chain. It is a band from y -14 to -9.5, above the points where the
            // chains begin.
            roundedRect(cr, -10.5, -14, 21, 4.5, 2);
            outlined(cr, palette::pink, 0.8);
            emoji(cr, "1f380", 0, -10.5, 13);
            break;
        case 5:
            chain(cr, gold, 1.2);
            // The values mirror each other around 0.5, which puts two beads on each side and
            // leaves the middle free for the pendant.
            for (double t : {0.22, 0.36, 0.64, 0.78}) {
                const Point p = onChain(t);
                circle(cr, p.x, p.y, 1.8);
                outlined(cr, t < 0.5 ? palette::sky : palette::pink, 0.6);
            }
            emoji(cr, "1f48e", 0, 18, 13);
            break;
        // Variant 0 ends up here and leaves its picture fully transparent.
        default:
            break;
    }
}

// A velvet bust that shows the necklace twice its size.
void necklaceBust(cairo_t* cr, int variant, int size) {
    const double c = size / 2.0;
    auto bust = [&](cairo_t* k) {
        cairo_new_path(k);
        cairo_move_to(k, c - 9, 8);
        // The neck is 18 wide and the shoulders spread to 72, so in a picture of 80 the bust keeps
        // 4 free on each side for its outline and shadow.
        cairo_line_to(k, c - 9, 30);
        cairo_curve_to(k, c - 22, 34, c - 34, 40, c - 36, size - 6);
        cairo_line_to(k, c + 36, size - 6);
        cairo_curve_to(k, c + 34, 40, c + 22, 34, c + 9, 30);
        cairo_line_to(k, c + 9, 8);
        cairo_curve_to(k, c + 5, 4, c - 5, 4, c - 9, 8);
        cairo_close_path(k);
    };
    Look look;
    look.outline = 2.5;
    look.shadowOffset = 2;
    look.shadowBlur = 3;
    friendlyShape(cr, bust, hex(0x9c6fd6), look);
    cairo_save(cr);
    // The necklace has its origin at the base of the neck, so this point decides where it hangs.
    // At twice the size its lowest point comes to 27 + 25 = 52, and its lines become twice as
    // thick too.
    cairo_translate(cr, c, 27);
    cairo_scale(cr, 2, 2);
    drawNecklace(cr, variant);
    cairo_restore(cr);
}

// Shoes ------------------------------------------------------------------------------------

const char* const kShoeEmoji[] = {"1f460", "1f461", "1f97f", "1f462"};
constexpr double kShoeSize = 40;

// Feet turned out: Twemoji shoes point right, so the left one is mirrored.
void shoePair(cairo_t* cr, int variant) {
    // Variants run from 1 to 4. There is no entry for 0, which is why pictureList() skips this
    // call for bare feet.
    const char* code = kShoeEmoji[variant - 1];
    cairo_save(cr);
    cairo_translate(cr, body::kLeftAnkle.x - 10, body::kSoleY - 12);
    // The origin is moved to the shoe before the flip, so the shoe mirrors about its own middle
    // and stays in place.
    cairo_scale(cr, -1, 1);
    emoji(cr, code, 0, 0, kShoeSize);
    cairo_restore(cr);
    emoji(cr, code, body::kRightAnkle.x + 10, body::kSoleY - 12, kShoeSize);
}

// The shoe on a round badge: a flat sandal alone would be too thin to hit.
void shoeTag(cairo_t* cr, int variant, int w, int h) {
    // The shorter side sets the radius: 60 by 56 gives 26, which leaves 2 free above and below.
    roundButton(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 2, hex(0xfff0f7));
    EmojiLook look;
    look.outline = 2.5;
    look.shadowOffset = 2;
    emoji(cr, kShoeEmoji[variant - 1], w / 2.0, h / 2.0, h - 12, look);
}

// Dresses ----------------------------------------------------------------------------------

constexpr Point kDressTop = body::kNeckBase;  // screen: where a hanger holds a dress

void clothShape(cairo_t* cr, const std::vector<Point>& points, Color base) {
    girl::smoothClosed(cr, points);
    double x1, y1, x2, y2;
    // The shading is measured from the path itself, so each garment goes from light at its top to
    // dark at its hem whatever its length. This has to happen before the path is cleared.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    fillVertical(cr, y1, lighten(base, 0.25), y2, darken(base, 0.08));
    stroke(cr, darken(base, 0.35), 1.4);
    cairo_new_path(cr);
}

// The sleeves are set 32 to either side of x 478, the middle line of her body, and go on after the
// dress so that they cover its shoulder corners.
void puffSleeves(cairo_t* cr, Color base) {
    for (const Point p : {Point{446, 170}, Point{510, 170}}) {
        ellipse(cr, p.x, p.y, 11.5, 9.5);
        fillVertical(cr, p.y - 9, lighten(base, 0.35), p.y + 9, base);
        stroke(cr, darken(base, 0.35), 1.3);
        cairo_new_path(cr);
    }
}

void sparkles(cairo_t* cr, const std::vector<Point>& at, double r) {
    for (const Point& p : at) {
        sparkle(cr, p.x, p.y, r);
        fill(cr, withAlpha(palette::white, 0.9));
        cairo_new_path(cr);
    }
}

// A cairo clip can only get smaller, so call this between a save and a restore, or whatever is
// drawn afterwards is cut as well.
void clipTo(cairo_t* cr, const std::vector<Point>& points) {
    girl::smoothClosed(cr, points);
    cairo_clip(cr);
}

// Screen space, around her body: shoulders at y 163, waist at 218, knees at 368, ankles at 452.
const std::vector<Point> kBallGown = {
    {449, 165}, {464, 158}, {478, 164}, {492, 158}, {507, 165}, {506, 190}, {504, 218}, {518, 250},
    {540, 300}, {560, 350}, {574, 394}, {540, 402}, {505, 397}, {478, 404}, {451, 397}, {416, 402},
    {382, 394}, {396, 350}, {416, 300}, {438, 250}, {452, 218}, {450, 190}};

// At the waist, y 218, the dress outlines are about 452 to 504 wide. waistBand() draws its belt to
// that width, so a change to these points needs one there.
const std::vector<Point> kPartyDress = {{450, 160}, {464, 168}, {492, 168}, {506, 160}, {506, 190},
                                        {504, 218}, {520, 252}, {540, 300}, {550, 318}, {478, 328},
                                        {406, 318}, {418, 292}, {436, 252}, {452, 218}, {450, 190}};

// The neckline climbs from y 170 on the left to 154 on the right, and the skirt's sides differ, so
// this outline must not be mirrored from one half.
const std::vector<Point> kPrincessGown = {
    {447, 170}, {466, 164}, {490, 160}, {508, 154}, {515, 164}, {508, 190},
    {505, 218}, {514, 260}, {520, 300}, {528, 350}, {546, 394}, {478, 402},
    {410, 394}, {428, 350}, {436, 320}, {442, 260}, {451, 218}, {448, 190}};

const std::vector<Point> kSundress = {{450, 174}, {464, 170}, {478, 176}, {492, 170}, {506, 174},
                                      {506, 196}, {504, 218}, {522, 254}, {540, 288}, {554, 316},
                                      {520, 324}, {478, 320}, {436, 324}, {402, 316}, {416, 288},
                                      {434, 254}, {452, 218}, {450, 196}};

const std::vector<Point> kDotDress = {
    {446, 162}, {466, 156}, {478, 162}, {490, 156}, {510, 162}, {508, 192}, {505, 218}, {520, 254},
    {536, 290}, {548, 318}, {478, 326}, {408, 318}, {420, 290}, {436, 254}, {451, 218}, {448, 192}};

// Short sleeves over her shoulders and the tops of her arms.
const std::vector<Point> kTShirt = {
    {446, 156}, {466, 154}, {478, 160}, {490, 154}, {510, 156}, {525, 181}, {513, 193}, {507, 187},
    {506, 218}, {508, 246}, {478, 250}, {448, 246}, {450, 218}, {449, 187}, {443, 193}, {431, 181}};

const std::vector<Point> kSkirt = {{452, 240}, {478, 244}, {504, 240}, {516, 272},
                                   {524, 298}, {478, 305}, {432, 298}, {440, 272}};

void waistBand(cairo_t* cr, Color c, double y = body::kWaistY) {
    cairo_new_path(cr);
    cairo_move_to(cr, 452, y);
    // The belt sags by 3 in the middle, three quarters of the 4 given to the control points, and
    // so looks wrapped around her.
    cairo_curve_to(cr, 466, y + 4, 490, y + 4, 504, y);
    // The darker, wider stroke comes first and leaves an edge of 1.25 above and below the belt.
    stroke(cr, darken(c, 0.35), 7.5);
    stroke(cr, c, 5);
    cairo_new_path(cr);
}

void ownOutfit(cairo_t* cr) {
    const Color tee = hex(0xffb3d1), denim = hex(0x7fa7e0);
    // The skirt goes first because the shirt's hem, at y 246 to 250, has to cover the skirt's top
    // edge at 240.
    clothShape(cr, kSkirt, denim);
    for (double x : {450.0, 470.0, 490.0, 506.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + 1, 250);
        // The folds fan out from the middle line: the one at 450 ends near 440, and the one at 506
        // ends near 516.
        cairo_line_to(cr, x + (x - 478) * 0.35, 298);
        stroke(cr, darken(denim, 0.2), 1);
        cairo_new_path(cr);
    }
    clothShape(cr, kTShirt, tee);
    emoji(cr, "2764", 490, 200, 16);
}

// The dresses are layered alike: cloth, then pattern or sparkles, then sleeves where there are
// any, then the belt and what sits on it. Variant 0 falls to the default, her own clothes.
void drawDress(cairo_t* cr, int variant) {
    switch (variant) {
        case 1: {
            const Color pink = hex(0xff9ccc);
            clothShape(cr, kBallGown, pink);
            cairo_save(cr);
            clipTo(cr, kBallGown);
            for (int i = 0; i < 7; ++i) {
                cairo_new_path(cr);
                // Seven upper half circles, 30 apart from x 388 to 568, make a lace edge along the
                // hem. At radius 17 neighbours overlap by 4, and the clip removes what falls
                // outside the gown.
                cairo_arc(cr, 388 + i * 30, 400, 17, kPi, 2 * kPi);
                stroke(cr, withAlpha(palette::white, 0.7), 2.5);
            }
            cairo_new_path(cr);
            cairo_restore(cr);
            sparkles(cr, {{440, 310}, {516, 322}, {470, 360}, {414, 374}, {542, 374}, {488, 280}},
                     6);
            puffSleeves(cr, pink);
            waistBand(cr, palette::rose);
            emoji(cr, "1f380", 478, 220, 24);
            break;
        }
        case 2: {
            const Color blue = hex(0x8fcfff);
            girl::smoothClosed(
                cr, {{416, 316}, {478, 336}, {540, 316}, {542, 324}, {478, 342}, {414, 324}});
            // This white strip is painted before the dress and reaches down to y 342, while the
            // dress ends at about 328, so it shows as a petticoat under the hem.
            outlined(cr, palette::white, 1);
            clothShape(cr, kPartyDress, blue);
            for (double x : {451.0, 505.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, 170);
                // The straps lean outwards by 3 on each side, from 451 to 448 and from 505 to 508.
                cairo_line_to(cr, x + (x < 478 ? -3 : 3), 158);
                stroke(cr, darken(blue, 0.2), 3);
                cairo_new_path(cr);
            }
            puffSleeves(cr, blue);
            waistBand(cr, palette::white);
            emoji(cr, "1f380", 478, 218, 28);
            break;
        }
        case 3: {
            const Color lilac = hex(0xb59af0);
            clothShape(cr, kPrincessGown, lilac);
            sparkles(cr, {{462, 196}, {494, 186}, {470, 280}, {488, 320}, {452, 366}, {510, 376}},
                     6);
            puffSleeves(cr, lilac);
            waistBand(cr, hex(0xffd35c));
            emoji(cr, "1f48e", 478, 220, 15);
            break;
        }
        case 4: {
            const Color lemon = hex(0xffe27a);
            // The straps are drawn before the cloth here, so the edge of the dress covers their
            // lower ends.
            for (double x : {455.0, 501.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, 174);
                cairo_line_to(cr, x + (x < 478 ? -4 : 4), 158);
                stroke(cr, darken(lemon, 0.3), 2.2);
                cairo_new_path(cr);
            }
            clothShape(cr, kSundress, lemon);
            cairo_save(cr);
            // Some flowers lie close to the side or the hem. The clip cuts them like printed cloth
            // instead of letting them stick out.
            clipTo(cr, kSundress);
            for (const Point p : {Point{466, 196}, Point{494, 206}, Point{438, 280},
                                  Point{478, 262}, Point{520, 282}, Point{420, 306},
                                  Point{466, 302}, Point{534, 306}, Point{500, 296}})
                emoji(cr, "1f33c", p.x, p.y, 14);
            cairo_restore(cr);
            waistBand(cr, palette::white);
            break;
        }
        case 5: {
            const Color red = hex(0xf0506a);
            clothShape(cr, kDotDress, red);
            cairo_save(cr);
            clipTo(cr, kDotDress);
            for (int row = 0; row < 9; ++row)
                for (int col = 0; col < 8; ++col) {
                    // Odd rows shift by half a step. The grid spans x 396 to 561 and y 168 to 344,
                    // wider and lower than the dress, and the clip trims it.
                    circle(cr, 396 + col * 22 + (row % 2) * 11, 168 + row * 22, 3.3);
                    fill(cr, palette::white);
                    cairo_new_path(cr);
                }
            cairo_restore(cr);
            // The two halves of the collar mirror each other about x 478 and meet there.
            for (double side : {-1.0, 1.0}) {
                girl::smoothClosed(cr, {{478, 160},
                                        {478 + side * 15, 155},
                                        {478 + side * 17, 165},
                                        {478 + side * 7, 171}});
                outlined(cr, palette::white, 1);
            }
            puffSleeves(cr, red);
            waistBand(cr, hex(0x4a2a50));
            // The buckle has to follow the belt, since it sits on top of it.
            roundedRect(cr, 473, 214, 11, 9, 2);
            outlined(cr, hex(0xffd35c), 1);
            break;
        }
        default:
            ownOutfit(cr);
            break;
    }
}

// A dress on its hanger, hanging from the wardrobe rail at screen y 245.
constexpr double kRailY = 245;
constexpr double kHangerScale = 0.36;

void hanging(cairo_t* cr, int variant, double x) {
    cairo_new_path(cr);
    // The hook is a little more than a half circle, centred just below the rail's middle line, so
    // that it passes over the rail.
    cairo_arc(cr, x, kRailY + 1, 4.5, kPi, 2.1 * kPi);
    stroke(cr, hex(0xb8a5c8), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, x, kRailY + 5);
    cairo_line_to(cr, x - 24, kRailY + 17);
    cairo_line_to(cr, x + 24, kRailY + 17);
    cairo_close_path(cr);
    stroke(cr, palette::wood, 2.4);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, kRailY + 14);
    cairo_scale(cr, kHangerScale, kHangerScale);
    // Read from the bottom up: the base of the neck moves to the origin, the dress shrinks to
    // 0.36, and it is then set at the hanger, 14 below the rail. Painted after the hanger, it
    // covers the hanger's middle.
    cairo_translate(cr, -kDressTop.x, -kDressTop.y);
    drawDress(cr, variant);
    cairo_restore(cr);
}

// Pictures ---------------------------------------------------------------------------------

Picture placed(std::string name, Point design, int w, int h,
               const std::function<void(cairo_t*)>& f) {
    // The painter keeps its own copies of the point, the size and f, because f is often a
    // temporary that is gone by the time the picture is painted.
    return {std::move(name), w, h, [=](cairo_t* cr) {
                screenSpace(cr, design, w, h);
                f(cr);
            }};
}

std::vector<Picture> pictureList() {
    std::vector<Picture> list;
    for (int style = 0; style <= kHairStyles; ++style) {
        // The fluffy style is wider and taller than the others, so its picture is centred on a
        // different point of the screen.
        const Point at = style == 6 ? Point{480, 632} : Point{465, 640};
        list.push_back(placed(numbered("Hair_Use_(", style, ").png"), at, 320, 360,
                              [style](cairo_t* cr) { hairOnGirl(cr, style); }));
    }
    for (int style = 1; style <= kHairStyles; ++style)
        list.push_back({numbered("P4_Hair_", style, ".png"), 62, 62,
                        [style](cairo_t* cr) { hairStand(cr, style, 62); }});

    // Variant 0 is asked for when a necklace or shoes are taken off: nothing to wear.
    for (int n = 0; n <= 5; ++n)
        list.push_back(placed(numbered("Necklace_Use_Object_(", n, ").png"), {481, 570}, 80, 130,
                              [n](cairo_t* cr) {
                                  // placed() has already set up screen space. This moves the
                                  // origin on to the base of her neck, where drawNecklace()
                                  // expects it.
                                  cairo_translate(cr, body::kNeckBase.x, body::kNeckBase.y);
                                  drawNecklace(cr, n);
                              }));
    for (int n = 1; n <= 5; ++n)
        list.push_back({numbered("P4_Necklace_Panel_ (", n, ").png"), 80, 80,
                        [n](cairo_t* cr) { necklaceBust(cr, n, 80); }});

    // Number 0 is still listed, as an empty picture, so that taking the shoes off has something to
    // show.
    for (int n = 0; n <= 4; ++n) {
        // The scene nudges shoes 2, 3 and 4 by a point or two; the pair stays on her feet.
        const Point at = n == 3               ? Point{454, 110}
                         : (n == 2 || n == 4) ? Point{455, 111}
                                              : Point{453, 108};
        list.push_back(placed(numbered("shoeUse_", n, ".png"), at, 150, 580, [n](cairo_t* cr) {
            if (n > 0) shoePair(cr, n);
        }));
    }
    for (int n = 1; n <= 4; ++n)
        list.push_back({numbered("P4_Shose", n, ".png"), 60, 56,
                        [n](cairo_t* cr) { shoeTag(cr, n, 60, 56); }});

    // Her own clothes end at about y 305, so number 0 gets a smaller picture with a point of its
    // own. The dresses share one large size that also holds the long gowns.
    for (int n = 0; n <= 5; ++n)
        list.push_back(placed(numbered("Dress_Use_ (", n, ").png"),
                              n == 0 ? Point{477, 495} : Point{474, 331}, n == 0 ? 200 : 340,
                              n == 0 ? 280 : 600, [n](cairo_t* cr) { drawDress(cr, n); }));

    // The rail pictures and, over them, the invisible touch areas that choose a dress.
    const Point rail[5] = {{813, 407}, {860, 437}, {888, 419}, {966, 399}, {989, 456}};
    // These points differ slightly from the rail points, for instance 852 against 860 for the
    // second dress. Both lists go by dress number and must stay in the same order.
    const Point touch[5] = {{797, 408}, {852, 435}, {902, 427}, {946, 410}, {1014, 457}};
    // Wide enough to hit, narrow enough that neighbours 44 points apart do not cover each
    // other; the last, half off the screen's edge, is wider so its visible part is too.
    const int touchWidth[5] = {54, 54, 48, 48, 70};
    for (int n = 1; n <= 5; ++n) {
        // Both pictures of a dress use the rail's x, even though the touch picture has its own
        // centre. In screen space the dress therefore falls on the same spot in both.
        const double x = rail[n - 1].x;
        list.push_back(placed(numbered("p4_panel_Dress_ (", n, ").png"), rail[n - 1], 120, 260,
                              [n, x](cairo_t* cr) { hanging(cr, n, x); }));
        // The last one, 70 wide around 1014, runs from 979 to 1049, so 45 of it lie on a screen
        // 1024 wide.
        list.push_back(placed(numbered("1p4_panel_Dress_ (", n, ").png"), touch[n - 1],
                              touchWidth[n - 1], 150, [n, x](cairo_t* cr) { hanging(cr, n, x); }));
    }
    return list;
}

// Registers 53 pictures at start-up. It stands last because the outline tables above are built in
// the order they are written, and the painters read them.
const Register kWardrobe(pictureList());

}  // namespace

}  // namespace gen::dressup
