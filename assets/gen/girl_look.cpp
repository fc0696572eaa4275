/*
 * Draws a cartoon girl's head, eyes, hair, bow, limbs and hands with cairo. Her face shapes are
 * point tables in face units; FaceView::at turns them into pixels, smoothClosed, smoothOpen or
 * ribbon makes a path of them, and a fill or stroke paints it. The steps share the context's
 * current path, so a path builder must run straight before the paint that uses it, and most
 * painters end by clearing the path. The face parts expect a frame with y up, while portrait, bow
 * and the body parts are called with y down. Paint order stands in for depth: portrait works from
 * the back hair forward to the fringe or towel.
 */
#include "girl_look.h"

#include <algorithm>
#include <cmath>

namespace gen::girl {
namespace {

constexpr double kPi = 3.14159265358979323846;

Pt add(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt sub(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
Pt scaled(Pt a, double k) {
    return {a.x * k, a.y * k};
}
// Positive angles turn +x toward +y: {1, 0} by 90 degrees gives {0, 1}. On the page that is
// anticlockwise in the y-up face frame and clockwise where y runs down.
Pt rotated(Pt p, double deg) {
    const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Catmull-Rom segment p1..p2 as a cubic Bezier.
void catmullSegment(cairo_t* cr, Pt p0, Pt p1, Pt p2, Pt p3) {
    // The curve's tangent at p1 is (p2 - p0) / 2, and a Bezier handle is a third of the tangent,
    // hence the sixth. The current point must already be p1, as only the handles and the end are
    // passed on.
    const Pt c1 = add(p1, scaled(sub(p2, p0), 1.0 / 6));
    const Pt c2 = sub(p2, scaled(sub(p3, p1), 1.0 / 6));
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}

// Evaluates the curve that catmullSegment draws, for callers that need points rather than a path:
// t = 0 gives p1 and t = 1 gives p2, while p0 and p3 only shape the tangents.
Pt catmullPoint(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                      (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// The tilt turns the offset about the eye's centre, so it has to come before the centre is added.
Pt eyeLocal(const Eye& eye, Pt p) {
    return add(eye.centre, rotated(p, eye.tiltDeg));
}

// The upper lid is round and the lower one flatter, so the eye reads round and open: the
// Bezier handles of a lid sit this far along the eye from its middle.
constexpr double kUpperHandle = 0.8, kLowerHandle = 0.55;

// The sign of the height picks the lid, so callers pass eye.upper as it is and eye.lower negated.
double handleOf(double height) {
    return height > 0 ? kUpperHandle : kLowerHandle;
}

// One lid from the -x corner to the +x corner; height > 0 bulges up (the upper lid).
void lidCurve(cairo_t* cr, const Eye& eye, double height, bool moveFirst) {
    // A cubic whose two handles share a height k peaks at 3/4 of k, so the handles go 4/3 as high
    // as the lid should reach: for height 15, k is 20 and the middle of the curve lies at 15.
    const double a = eye.halfWidth, k = height * 4 / 3, h = handleOf(height);
    const Pt from = eyeLocal(eye, {-a, 0}), c1 = eyeLocal(eye, {-a * h, k}),
             c2 = eyeLocal(eye, {a * h, k}), to = eyeLocal(eye, {a, 0});
    // Without the move, the curve carries on from the current point, which must then be the -x
    // corner.
    if (moveFirst) cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
}

// The same lid walked backwards, from the +x corner to the -x corner.
void lidCurveBack(cairo_t* cr, const Eye& eye, double height) {
    const double a = eye.halfWidth, k = height * 4 / 3, h = handleOf(height);
    // Both handles swap places against lidCurve, which retraces the same curve. There is no move
    // here: the path must already stand at the +x corner.
    const Pt c1 = eyeLocal(eye, {a * h, k}), c2 = eyeLocal(eye, {-a * h, k}),
             to = eyeLocal(eye, {-a, 0});
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
}

// A point of a lid in the eye's own axes, t from 0 at the -x corner to 1 at the +x corner.
Pt lidPoint(const Eye& eye, double height, double t) {
    const double a = eye.halfWidth, k = height * 4 / 3, h = handleOf(height);
    const double u = 1 - t;
    // The Bezier of lidCurve written out, so points found here lie exactly on the drawn lid before
    // the tilt. In y the corners add nothing and both handles are k, which shortens the sum to
    // 3kut; at t = 0.5 that is 0.75k, the full height.
    const double x = -a * u * u * u - 3 * a * h * u * u * t + 3 * a * h * u * t * t + a * t * t * t;
    return {x, 3 * k * u * t};
}

// A parabola of the given peak at x along an eye of half-width a.
double lidHeight(double x, double a, double peak) {
    // Gives the peak at x = 0, three quarters of it at x = a / 2, and zero at the corners and
    // beyond. The half-width a must not be zero.
    return peak * std::max(0.0, 1 - (x / a) * (x / a));
}

// A closed outline from its right half, listed from the top (x 0) down to the bottom (x 0).
std::vector<Pt> mirrored(const std::vector<Pt>& rightHalf) {
    std::vector<Pt> all = rightHalf;
    // Walks back up the left side, leaving out the first and last points: they lie on the axis,
    // and a second copy would put a kink in the smoothed curve. Twelve points become 22. The list
    // needs at least two points for the iterators to stay in range.
    for (auto it = rightHalf.rbegin() + 1; it + 1 != rightHalf.rend(); ++it)
        all.push_back({-it->x, it->y});
    return all;
}

// Her lips around their middle, in face units: corners turned up in a small smile.
const std::vector<Pt> kUpperLip = {{-0.42, 0.07}, {-0.24, 0.1}, {-0.08, 0.13}, {0, 0.1},
                                   {0.08, 0.13},  {0.24, 0.1},  {0.42, 0.07}};
// Runs right to left and leaves out the corners, because lipsPath appends it to kUpperLip, which
// runs left to right and already holds both.
const std::vector<Pt> kLowerLip = {{0.27, -0.08}, {0, -0.15}, {-0.27, -0.08}};
const std::vector<Pt> kSeam = {{-0.4, 0.08}, {-0.2, -0.01}, {0, -0.035}, {0.2, -0.01}, {0.4, 0.08}};

// Nose and mouth stand out from her face, so a turned head shows them a little further over.
Pt featureAt(const FaceView& view, Pt p, double standOut) {
    // The extra shift comes after the view's own mapping and moves only x. With unit 50, turn 0.1
    // and a stand-out of 1.6, the feature moves 8 pixels further toward +x.
    const Pt at = view.at(p);
    return {at.x + view.turn * standOut * view.unit, at.y};
}

std::vector<Pt> mouthPoints(const FaceView& view, const std::vector<Pt>& shape) {
    std::vector<Pt> out;
    // The shapes are listed around the middle of the mouth, so kMouthY moves them down the face
    // first: a lip point at 0.13 lands at -1.59. A stand-out of 0.8 is half the nose's, so the
    // mouth shifts less as the head turns.
    for (const Pt& p : shape) out.push_back(featureAt(view, {p.x, p.y + face::kMouthY}, 0.8));
    return out;
}

}  // namespace

// ---------------------------------------------------------------- curves

void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    // Too few points leave an empty path, so a fill or stroke that follows paints nothing.
    if (n < 3) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    // Indices wrap round, so the joint at p[0] is as smooth as the others. Adding n before taking
    // one away keeps the unsigned index from underflowing at i = 0.
    for (size_t i = 0; i < n; ++i)
        catmullSegment(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
    cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_new_path(cr);
    const size_t n = p.size();
    if (n < 2) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    // The end points stand in for their own missing neighbours, which lets the curve start and
    // finish exactly on them. The path stays open, ready for a stroke.
    for (size_t i = 0; i + 1 < n; ++i)
        catmullSegment(cr, p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(i + 2, n - 1)]);
}

// Samples the smooth curve through the spine, pushes each sample out to both sides by half the
// local width, and joins the two sides into one closed outline. It only builds the path; the
// caller fills it. A spine of fewer than two points gives an empty path.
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
    // Each segment stops at 11/12 of its length because the next one begins at its end, so the
    // final point has to be added by hand. A spine of three points gives 25 samples.
    samples.push_back(spine.back());
    const size_t m = samples.size();
    std::vector<Pt> left(m), right(m);
    for (size_t i = 0; i < m; ++i) {
        // The direction comes from the samples on either side, or from the sample itself and its
        // one neighbour at the ends.
        const Pt d = sub(samples[std::min(i + 1, m - 1)], samples[i == 0 ? 0 : i - 1]);
        // The floor keeps the division finite where neighbouring samples coincide; the normal is
        // then zero and the ribbon pinches to nothing there.
        const double len = std::max(1e-6, std::hypot(d.x, d.y));
        const Pt normal{-d.y / len, d.x / len};
        const double t = double(i) / (m - 1);
        const double k = t < 0.5 ? std::sin(t * kPi) : 1.0;  // ease into the middle width
        // Both halves meet at midWidth when t is 0.5. With widths 6, 11 and 16, t = 0.25 gives 6 +
        // 5 * 0.707, about 9.5, and t = 0.75 about 14.5. Here t counts samples, not length, so
        // unevenly spaced spine points shift where the middle width falls.
        const double w = t < 0.5 ? startWidth + (midWidth - startWidth) * k
                                 : midWidth + (endWidth - midWidth) * std::sin((t - 0.5) * kPi);
        left[i] = add(samples[i], scaled(normal, w / 2));
        right[i] = sub(samples[i], scaled(normal, w / 2));
    }
    std::vector<Pt> outline(left.begin(), left.end());
    // The right side goes in backwards, so the outline runs out along one edge and home along the
    // other without crossing itself at the ends.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    // The shoelace sum gives twice the signed area; only its sign matters, as it tells which way
    // the outline winds.
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Pt& a = outline[i];
        const Pt& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Caps wind the same way as the outline, so the non-zero fill joins rather than cuts.
    auto cap = [&](Pt c, double r) {
        cairo_new_sub_path(cr);
        // A positive area means winding from +x toward +y, which is also the way cairo_arc runs.
        // Both are measured in user coordinates, so the test holds whether the frame has y up or
        // down.
        if (area >= 0)
            cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
        else
            cairo_arc_negative(cr, c.x, c.y, r, 0, -2 * kPi);
        cairo_close_path(cr);
    };
    cairo_move_to(cr, outline[0].x, outline[0].y);
    for (size_t i = 1; i < outline.size(); ++i) cairo_line_to(cr, outline[i].x, outline[i].y);
    cairo_close_path(cr);
    // Narrow ends stay uncapped: the lashes finish at width 0.4 and so keep their pointed tips.
    if (startWidth > 1.5) cap(spine.front(), startWidth / 2);
    if (endWidth > 1.5) cap(spine.back(), endWidth / 2);
}

void rotatedEllipse(cairo_t* cr, Pt centre, double rx, double ry, double angleDeg) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    cairo_rotate(cr, angleDeg * kPi / 180);
    // The circle is squashed only while the path is built. Restoring the context keeps the path
    // but drops the scale, so a later stroke has an even width all round. Neither radius may be
    // zero, since cairo rejects such a matrix and puts the context into an error state.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------- eyes

Pt eyePoint(const Eye& eye, Pt offset) {
    return eyeLocal(eye, offset);
}

Pt eyeCorner(const Eye& eye, int side) {
    return eyeLocal(eye, {side * eye.halfWidth, 0});
}

// Goes out along the upper lid and back along the lower one, making a single closed shape that can
// be filled or used as a clip. It leaves the path for the caller.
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
    // The gradient runs between the two lids after tilting, with the darker tint at the top, as if
    // the upper lid cast a shadow on the eye.
    fillVertical(cr, top.y, hex(0xe6dcf5), bottom.y, tone::white);
    cairo_new_path(cr);
}

// Paints from the back forward: coloured disc and rim, dark centre, then two highlights that must
// come last to lie on top. The offsets assume y up, so the larger highlight sits up and to the
// left. Everything but the rim's minimum width follows r: for r = 10 the dark centre has radius
// 4.8 and the larger highlight 2.8.
void iris(cairo_t* cr, Pt c, double r, Color color) {
    circle(cr, c.x, c.y, r);
    fillRadial(cr, c.x, c.y - r * 0.3, r * 1.2, lighten(color, 0.45), darken(color, 0.25));
    stroke(cr, darken(color, 0.45), std::max(1.0, r * 0.08));
    circle(cr, c.x, c.y, r * 0.48);
    fill(cr, hex(0x2b1838));
    circle(cr, c.x - r * 0.32, c.y + r * 0.34, r * 0.28);
    fill(cr, palette::white);
    circle(cr, c.x + r * 0.36, c.y - r * 0.3, r * 0.13);
    fill(cr, withAlpha(palette::white, 0.85));
    cairo_new_path(cr);
}

void lashes(cairo_t* cr, const Eye& eye, int outerSide, Color color, double weight) {
    const double a = eye.halfWidth, h = eye.upper;
    // Points of the upper lid in the eye's axes, s from the inner corner to the outer one.
    auto along = [&](double s) { return lidPoint(eye, h, outerSide > 0 ? s : 1 - s); };
    // The lash line follows the upper lid and swells toward the outer corner.
    std::vector<Pt> line;
    // Thirteen points along the lid, lowered a little before the tilt is applied, so the shift
    // follows the eye's own axes. They run from the inner corner outward on either eye, which puts
    // the ribbon's widest end at the outer corner.
    for (int i = 0; i <= 12; ++i) {
        const Pt p = along(i / 12.0);
        line.push_back(eyeLocal(eye, {p.x, p.y - weight * 0.15}));
    }
    ribbon(cr, line, weight * 0.6, weight * 1.1, weight * 1.6);
    fill(cr, color);
    // Three short lashes at the outer end, curling outward and up.
    for (int i = 0; i < 3; ++i) {
        // The roots sit on the lid curve itself, at 0.97, 0.88 and 0.79 of the way to the outer
        // corner, so the lashes stay attached whatever the eye's shape.
        const Pt root = along(0.97 - i * 0.09);
        const Pt mid = {root.x + outerSide * a * 0.1, root.y + h * 0.2};
        // Lashes further in reach less far out: 0.2, 0.17 and 0.14 of the half-width, all rising
        // by the same 0.32 of the lid height.
        const Pt tip = {root.x + outerSide * a * (0.2 - i * 0.03), root.y + h * 0.32};
        ribbon(cr, {eyeLocal(eye, root), eyeLocal(eye, mid), eyeLocal(eye, tip)}, weight * 0.85,
               weight * 0.6, 0.4);
        fill(cr, color);
    }
    cairo_new_path(cr);
}

// Works on a copy and leaves the given eye alone. The growth is a fixed amount and does not scale
// with the eye: 30, 20 and 15 become 34, 25 and 20.
Eye closedLid(const Eye& eye) {
    Eye lid = eye;
    lid.halfWidth += 4;
    lid.upper += 5;
    lid.lower += 5;
    return lid;
}

void closedEye(cairo_t* cr, const Eye& eye, int outerSide, Color line) {
    // The closed lid: a gentle smile-shaped line a little below the middle.
    const double a = eye.halfWidth;
    std::vector<Pt> seam;
    for (int i = 0; i <= 8; ++i) {
        const double x = -a + 2 * a * i / 8.0;
        // The minus sign hangs the line below the corners, by at most 0.4 of the lower lid: for a
        // lower height of 15 the middle sits 6 down.
        seam.push_back(eyeLocal(eye, {x, -lidHeight(x, a, eye.lower * 0.4)}));
    }
    // The points were made from -x to +x; when the outer corner is on the -x side they are turned
    // round, so that the ribbon still ends thicker at the outer corner.
    if (outerSide < 0) std::reverse(seam.begin(), seam.end());
    const double w = std::max(1.2, a * 0.12);
    ribbon(cr, seam, w * 0.5, w * 0.9, w * 1.1);
    fill(cr, line);
    for (int i = 0; i < 3; ++i) {
        const double x = outerSide * a * (0.8 - i * 0.25);
        // The same parabola as the seam, so each root lies on the line. Changing the 0.4 in only
        // one of the two places would detach the lashes.
        const double v = -lidHeight(x, a, eye.lower * 0.4);
        const Pt root = eyeLocal(eye, {x, v});
        const Pt tip = eyeLocal(eye, {x + outerSide * a * 0.08, v - eye.lower * 0.45});
        ribbon(cr, {root, tip}, w * 0.5, w * 0.36, 0.4);
        fill(cr, line);
    }
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- her face

namespace face {

// Her face is symmetrical, so only its right half is listed, from the forehead to the chin. It is
// widest at 2.47, level with the eyes.
std::vector<Pt> outline() {
    return mirrored({{0, 3.0},
                     {0.95, 2.9},
                     {1.75, 2.52},
                     {2.22, 1.85},
                     {2.42, 0.95},
                     {2.47, 0.0},
                     {2.44, -0.85},
                     {2.3, -1.6},
                     {2.0, -2.22},
                     {1.5, -2.6},
                     {0.84, -2.83},
                     {0, -2.91}});
}

// Listed in full because the sweep is lopsided. The points go over the crown from left to right
// and return along the lower edge; that order must be kept or the smoothed outline crosses itself.
std::vector<Pt> fringe() {
    return {// the crown, from the lock at her right temple over the top
            {-2.8, -0.1},
            {-3.05, 0.9},
            {-3.02, 2.05},
            {-2.58, 3.1},
            {-1.6, 3.86},
            {0, 4.2},
            {1.65, 3.88},
            {2.66, 3.1},
            {3.08, 2.05},
            {3.12, 0.9},
            {2.84, -0.1},
            // the lock at her left temple, then the fringe swept to her left
            {2.5, -0.26},
            {2.4, 0.55},
            {2.08, 1.18},
            {1.52, 1.34},
            {0.88, 1.46},
            {0.22, 1.56},
            {-0.28, 1.66},
            {-0.56, 1.46},
            {-1.0, 1.64},
            {-1.56, 1.6},
            {-2.02, 1.36},
            {-2.3, 0.82},
            {-2.44, 0.1},
            {-2.56, -0.26}};
}

// The crown is fixed, and only the points below the eye line follow length and spread. With length
// 3.6 and spread 0.2 the lowest point is at (3.06, -3.6), while the middle ends higher, at -3.26.
// A length under about 1.45 puts the point at -l + 0.8 above the one before it, and the side of
// the outline doubles back.
std::vector<Pt> backHair(double length, double spread) {
    const double s = spread, l = length;
    return mirrored({{0, 4.24},
                     {1.84, 3.9},
                     {2.96, 3.0},
                     {3.36, 1.55},
                     {3.42, 0},
                     {3.4 + s * 0.35, -l * 0.45},
                     {3.28 + s, -l + 0.8},
                     {2.86 + s, -l},
                     {1.86 + s * 0.6, -l + 0.32},
                     {0.92 + s * 0.2, -l + 0.1},
                     {0, -l + 0.34}});
}

// Multiplying x by the side mirrors the brow and keeps the order from inner end to outer end,
// which ribbon needs to put the right width at each end.
std::vector<Pt> brow(int side) {
    return {{side * 0.38, 0.97}, {side * 0.76, 1.13}, {side * 1.16, 1.15}, {side * 1.55, 0.99}};
}

}  // namespace face

// The eye centres at x = -1 and 1 stay put, points between them move toward +x, and points outside
// move toward -x. With turn 0.1, 0 goes to 0.1, 2 to 1.7 and -2 to -2.3. Points keep their
// left-to-right order only while 2 * turn * x is below 1, so at the face's rim of 2.47 a turn
// above about 0.2 folds the outline over.
Pt FaceView::at(Pt p) const {
    return {(p.x + turn * (1 - p.x * p.x)) * unit, p.y * unit};
}

std::vector<Pt> FaceView::at(const std::vector<Pt>& points) const {
    std::vector<Pt> out;
    out.reserve(points.size());
    for (const Pt& p : points) out.push_back(at(p));
    return out;
}

// With turn 0.1 the +x eye shrinks to 0.93 and the -x eye grows to 1.07.
double FaceView::eyeScale(int side) const {
    return 1 - side * turn * 0.7;
}

// Width, heights and iris share one scale, so an eye keeps its proportions as the head turns. The
// tilt changes sign with the side, which lifts the outer corner of both eyes. With unit 50 and no
// turn, the half-width is 30 and the lids are 28 and 12 high.
Eye FaceView::eye(int side) const {
    const double k = unit * eyeScale(side);
    return {at({double(side), 0}), face::kEyeHalfWidth * k, face::kEyeUpper * k,
            face::kEyeLower * k, side * face::kEyeTiltDeg};
}

double FaceView::irisRadius(int side) const {
    return face::kIrisRadius * unit * eyeScale(side);
}

void faceOutline(cairo_t* cr, const FaceView& view) {
    smoothClosed(cr, view.at(face::outline()));
}

namespace {

// Shared by faceSkin and skinOver, so a repainted patch has exactly the shading of the skin around
// it. It leaves the face outline as the current path, which faceSkin then strokes.
void paintSkin(cairo_t* cr, const FaceView& view) {
    faceOutline(cr, view);
    fill(cr, tone::skin);
    // Light from above her right eye; a soft shade toward the rim rounds her cheeks and chin.
    const Pt light = view.at({-0.4, 0.7});
    // Both stops have the same colour and differ only in alpha. The shade is clear up to 0.55 of
    // the radius, about 1.87 face units from the light, and deepens from there to the rim.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(light.x, light.y, 0, light.x, light.y, 3.4 * view.unit);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, tone::skinShade.r, tone::skinShade.g,
                                      tone::skinShade.b, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, tone::skinShade.r, tone::skinShade.g,
                                      tone::skinShade.b, 0.7);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up only the one created
    // here; without it each call would leak a pattern.
    cairo_pattern_destroy(shade);
}

}  // namespace

void faceSkin(cairo_t* cr, const FaceView& view) {
    paintSkin(cr, view);
    stroke(cr, tone::skinLine, view.lineWidth);
    cairo_new_path(cr);
}

// Repaints the whole face through a clip rather than filling the region with a flat colour, which
// would show against the shading. The region callback must leave its path on the context. Save and
// restore matter because a cairo clip can only shrink until it is restored.
void skinOver(cairo_t* cr, const FaceView& view, const PathFn& region) {
    cairo_save(cr);
    region(cr);
    cairo_clip(cr);
    paintSkin(cr, view);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void rosyCheeks(cairo_t* cr, const FaceView& view, Color colour, double alpha) {
    for (int side : {-1, 1}) {
        const Pt c = view.at({side * face::kCheek.x, face::kCheek.y});
        const double rx = 0.52 * view.unit * view.eyeScale(side), ry = 0.32 * view.unit;
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        // Scaling a unit circle stretches the round gradient into an ellipse along with its shape.
        // With unit 50 and no turn the blush reaches 26 pixels sideways and 16 up and down, fading
        // to nothing at its edge.
        cairo_scale(cr, rx, ry);
        circle(cr, 0, 0, 1);
        fillRadial(cr, 0, 0, 1, withAlpha(colour, alpha), withAlpha(colour, 0));
        cairo_restore(cr);
        cairo_new_path(cr);
    }
}

void nose(cairo_t* cr, const FaceView& view) {
    smoothOpen(cr, {featureAt(view, {0.08, -0.7}, 1.6), featureAt(view, {0.17, -0.84}, 1.6),
                    featureAt(view, {0.05, -0.94}, 1.6)});
    stroke(cr, tone::skinLine, view.lineWidth * 0.9);
    // Line and shine use the same stand-out, so they move together as the head turns.
    const Pt shine = featureAt(view, {-0.02, -0.78}, 1.6);
    circle(cr, shine.x, shine.y, std::max(0.6, 0.05 * view.unit));
    fill(cr, withAlpha(palette::white, 0.7));
    cairo_new_path(cr);
}

void lipsPath(cairo_t* cr, const FaceView& view) {
    std::vector<Pt> all = mouthPoints(view, kUpperLip);
    const std::vector<Pt> lower = mouthPoints(view, kLowerLip);
    all.insert(all.end(), lower.begin(), lower.end());
    smoothClosed(cr, all);
}

void lipsSeam(cairo_t* cr, const FaceView& view) {
    smoothOpen(cr, mouthPoints(view, kSeam));
}

void lips(cairo_t* cr, const FaceView& view, Color colour) {
    // These repeat the highest and lowest y of kUpperLip and kLowerLip, so a change to those
    // tables has to be made here too. Scaling by the unit is enough, as turning the head leaves y
    // alone.
    const double top = (face::kMouthY + 0.13) * view.unit,
                 bottom = (face::kMouthY - 0.15) * view.unit;
    lipsPath(cr, view);
    fillVertical(cr, top, darken(colour, 0.06), bottom, lighten(colour, 0.12));
    stroke(cr, darken(colour, 0.3), view.lineWidth * 0.7);
    lipsSeam(cr, view);
    stroke(cr, darken(colour, 0.42), view.lineWidth * 0.8);
    const Pt shine = featureAt(view, {0.08, face::kMouthY - 0.1}, 0.8);
    ellipse(cr, shine.x, shine.y, 0.14 * view.unit, 0.04 * view.unit);
    fill(cr, withAlpha(palette::white, 0.55));
    cairo_new_path(cr);
}

void openMouth(cairo_t* cr, const FaceView& view) {
    smoothClosed(cr, mouthPoints(view, {{-0.38, 0.08},
                                        {-0.14, 0.1},
                                        {0.14, 0.1},
                                        {0.38, 0.08},
                                        {0.26, -0.2},
                                        {0, -0.32},
                                        {-0.26, -0.2}}));
    fill(cr, hex(0xb8325a));
    stroke(cr, hex(0x8e2446), view.lineWidth * 0.7);
    const Pt tongue = featureAt(view, {0, face::kMouthY - 0.22}, 0.8);
    ellipse(cr, tongue.x, tongue.y, 0.17 * view.unit, 0.08 * view.unit);
    fill(cr, hex(0xff8aa6));
    cairo_new_path(cr);
}

std::vector<Pt> FaceView::brow(int side) const {
    std::vector<Pt> spine = at(face::brow(side));
    // Only the +x brow drops, as that is the far side of a turned head; y points up, so
    // subtracting lowers it.
    if (side > 0)
        for (Pt& p : spine) p.y -= farBrowDrop * unit;
    return spine;
}

void brows(cairo_t* cr, const FaceView& view, Color colour) {
    // The width follows the face but does not fall below the line width: with unit 50 and a line
    // of 3 it is 7, and the ribbon runs 3.15, 7 and 4.2 wide.
    const double w = std::max(view.lineWidth * 1.1, 0.14 * view.unit);
    for (int side : {-1, 1}) {
        ribbon(cr, view.brow(side), w * 0.45, w, w * 0.6);
        fill(cr, colour);
    }
    cairo_new_path(cr);
}

void eyeOpening(cairo_t* cr, const FaceView& view, int side) {
    almond(cr, view.eye(side));
}

void openEyes(cairo_t* cr, const FaceView& view) {
    for (int side : {-1, 1}) {
        const Eye e = view.eye(side);
        eyeWhite(cr, e);
        cairo_save(cr);
        almond(cr, e);
        // The iris is meant to be cut by the lids. In an unturned face it reaches down to 0.05 -
        // 0.33 = -0.28, past the lower lid at -0.24, and would spill onto the cheek without the
        // clip.
        cairo_clip(cr);
        iris(cr, {e.centre.x, e.centre.y + face::kIrisRise * view.unit}, view.irisRadius(side),
             tone::iris);
        // The clip has to go before the lids are drawn, or it would trim the outer half of their
        // lines and the lashes.
        cairo_restore(cr);
        upperLid(cr, e);
        stroke(cr, tone::lash, view.lineWidth * 0.8);
        lowerLid(cr, e);
        stroke(cr, withAlpha(tone::skinLine, 0.8), view.lineWidth * 0.5);
        cairo_new_path(cr);
        lashes(cr, e, side, tone::lash, view.lineWidth * 1.1);
    }
}

void closedEyes(cairo_t* cr, const FaceView& view) {
    for (int side : {-1, 1}) {
        const Eye e = view.eye(side);
        // Skin goes over the eye area first, hiding an open eye painted there before; the closed
        // line is then drawn on top.
        skinOver(cr, view, [&](cairo_t* c) { almond(c, closedLid(e)); });
        closedEye(cr, e, side, tone::lash);
    }
}

void fringe(cairo_t* cr, const FaceView& view, Color hair) {
    smoothClosed(cr, view.at(face::fringe()));
    fillVertical(cr, 4 * view.unit, lighten(hair, 0.3), 0, hair);
    stroke(cr, darken(hair, 0.45), view.lineWidth);
    cairo_new_path(cr);
    // A few strands falling into the fringe, and a shine across the crown.
    const double strand = std::max(0.8, view.lineWidth * 0.7);
    for (const std::vector<Pt>& s : {std::vector<Pt>{{0.3, 3.6}, {0.9, 2.7}, {1.5, 1.7}},
                                     std::vector<Pt>{{-0.5, 3.7}, {0.1, 2.8}, {0.4, 2.0}},
                                     std::vector<Pt>{{-1.5, 3.3}, {-1.4, 2.6}, {-1.1, 2.1}},
                                     std::vector<Pt>{{-2.5, 2.4}, {-2.55, 1.2}, {-2.45, 0}},
                                     std::vector<Pt>{{2.5, 2.4}, {2.6, 1.2}, {2.5, -0.1}}}) {
        smoothOpen(cr, view.at(s));
        stroke(cr, withAlpha(darken(hair, 0.35), 0.55), strand);
    }
    smoothOpen(cr, view.at({{-1.9, 2.9}, {-0.9, 3.45}, {0.3, 3.52}}));
    stroke(cr, withAlpha(palette::white, 0.45), 0.16 * view.unit);
    cairo_new_path(cr);
}

void hairBow(cairo_t* cr, const FaceView& view) {
    const Pt b = view.at(face::kBow);
    cairo_save(cr);
    cairo_translate(cr, b.x, b.y);
    // bow is laid out with y down, so the y-up face frame is flipped back around it. Otherwise its
    // tails would point upward.
    cairo_scale(cr, 1, -1);
    bow(cr, 0, 0, face::kBowSize * view.unit, face::kBowAngleDeg);
    cairo_restore(cr);
}

void backHair(cairo_t* cr, const FaceView& view, double length, double spread, Color hair) {
    smoothClosed(cr, view.at(face::backHair(length, spread)));
    fillVertical(cr, 4 * view.unit, lighten(hair, 0.2), -length * view.unit, darken(hair, 0.3));
    stroke(cr, darken(hair, 0.45), view.lineWidth);
    cairo_new_path(cr);
    for (double x : {-2.6, -1.9, 1.9, 2.6}) {
        const double d = x < 0 ? -1 : 1;
        // The strands bulge outward by 0.15 halfway down and stop 0.7 above the hair's full
        // length: for length 3.6 they run from -0.8 through -1.8 to -2.9.
        smoothOpen(cr, view.at({{x, -0.8}, {x + d * 0.15, -length * 0.5}, {x, -length + 0.7}}));
        stroke(cr, withAlpha(darken(hair, 0.35), 0.5), std::max(0.8, view.lineWidth * 0.7));
    }
    cairo_new_path(cr);
}

void bow(cairo_t* cr, double cx, double cy, double size, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * kPi / 180);
    // The shape below is laid out about 100 wide and scaled to size, its line widths included: at
    // size 50 the outline of 5 comes out as 2.5. A size of zero is not allowed, as cairo cannot
    // use such a matrix.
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
    // The knot comes last so that it covers the middle, where the loops and tails meet.
    ellipse(cr, 0, 0, 13, 15);
    fill(cr, tone::bow);
    stroke(cr, tone::bowDark, 5);
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {

// The spa's turban towel over her hair, down to just above her brows (face units, y up).
void towel(cairo_t* cr, const FaceView& view) {
    const Color cloth = hex(0xffc6dd), fold = hex(0xf29cc2);
    // The lower edge stays between 1.3 and 1.58, clear of the brows, whose spines peak at 1.15.
    smoothClosed(cr, view.at({{-3.0, 1.3},
                              {-3.1, 2.6},
                              {-2.2, 3.8},
                              {0, 4.35},
                              {2.2, 3.85},
                              {3.1, 2.6},
                              {3.0, 1.3},
                              {1.6, 1.52},
                              {0, 1.58},
                              {-1.6, 1.52}}));
    fillVertical(cr, 4.4 * view.unit, lighten(cloth, 0.4), 1.3 * view.unit, cloth);
    stroke(cr, fold, view.lineWidth);
    for (double x : {-1.2, 0.1, 1.3}) {
        smoothOpen(cr, view.at({{x - 0.6, 1.9}, {x - 0.1, 2.8}, {x + 0.6, 3.7}}));
        stroke(cr, withAlpha(fold, 0.8), view.lineWidth);
    }
    // The rolled end is painted after the wrap and its folds so that it overlaps them. With y up,
    // 25 degrees raises its right side.
    rotatedEllipse(cr, view.at({1.9, 3.9}), 0.9 * view.unit, 0.6 * view.unit, 25);
    fillVertical(cr, 4.5 * view.unit, lighten(cloth, 0.4), 3.3 * view.unit, cloth);
    stroke(cr, fold, view.lineWidth);
    cairo_new_path(cr);
}

void cucumbers(cairo_t* cr, const FaceView& view) {
    for (int side : {-1, 1}) {
        const Eye e = view.eye(side);
        // A little more than the half-width, so the slice hides both corners of the eye and, at
        // 0.67 face units against 0.56, the upper lid as well.
        const double r = e.halfWidth * 1.12;
        circle(cr, e.centre.x, e.centre.y, r);
        fillRadial(cr, e.centre.x, e.centre.y, r, hex(0xe8f8c8), hex(0x7cc44a));
        stroke(cr, hex(0x3f8a2a), view.lineWidth);
        circle(cr, e.centre.x, e.centre.y, r * 0.62);
        stroke(cr, withAlpha(hex(0xb8e08a), 0.9), view.lineWidth * 0.8);
        cairo_new_path(cr);
    }
}

}  // namespace

void portrait(cairo_t* cr, double cx, double cy, double size, const PortraitOptions& options) {
    const FaceView view{size / 6.6, 0, std::max(1.5, size / 75)};
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 0.5 * view.unit);  // her eyes a little below the middle
    // From here to the restore y points up, as the face parts expect. The shift above comes before
    // the flip, so it moves her down the page.
    cairo_scale(cr, 1, -1);
    // Under the towel her hair still shows below it, shorter as it is half tucked up.
    backHair(cr, view, options.towel ? 2.6 : 3.6, 0.2, tone::hair);
    // The ears go between the back hair and the face: their centres lie just outside the rim, at
    // 2.58 against 2.47, and the face covers their inner part.
    for (int side : {-1, 1}) {
        const Pt ear = view.at({side * 2.58, 0.05});
        ellipse(cr, ear.x, ear.y, 0.3 * view.unit, 0.45 * view.unit);
        fill(cr, tone::skin);
        stroke(cr, tone::skinLine, view.lineWidth);
        cairo_new_path(cr);
    }
    faceSkin(cr, view);
    rosyCheeks(cr, view, tone::cheek, 0.8);
    nose(cr, view);
    lips(cr, view, tone::lips);
    if (options.closedEyes)
        closedEyes(cr, view);
    else
        openEyes(cr, view);
    if (options.closedEyes) cucumbers(cr, view);
    // Drawn before the fringe, so hair that reaches a brow falls over it.
    brows(cr, view, tone::brow);
    if (options.towel) {
        towel(cr, view);
    } else {
        fringe(cr, view, tone::hair);
        hairBow(cr, view);
    }
    cairo_restore(cr);
}

// Body -------------------------------------------------------------------------------------

void fillLimb(cairo_t* cr, const Limb& limb, double extra) {
    cairo_new_path(cr);
    // Each point needs a radius at the same index. A limb with no points or just one draws
    // nothing, as there is no stretch to sweep.
    for (size_t i = 0; i + 1 < limb.points.size(); ++i) {
        const Pt a = limb.points[i], b = limb.points[i + 1];
        // Two circles per unit of length: a stretch of 10 takes 20 steps. The minimum of one
        // avoids dividing by zero when two points coincide.
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * 2));
        for (int s = 0; s <= steps; ++s) {
            const double t = double(s) / steps;
            const double r = limb.radii[i] + (limb.radii[i + 1] - limb.radii[i]) * t + extra;
            // Without a new sub-path cairo would join each circle to the last with a straight
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, r, 0, 2 * kPi);
        }
    }
    // The winding rule makes overlapping circles one solid shape, where the even-odd rule would
    // leave holes. The setting stays on the context after the call.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// The outline is the limb itself, grown and painted in the line colour, with the true limb laid
// over it. This leaves an even rim and no lines across the joints.
void skinLimb(cairo_t* cr, const Limb& limb, double outline) {
    setColor(cr, tone::skinLine);
    fillLimb(cr, limb, outline);
    setColor(cr, tone::skin);
    fillLimb(cr, limb, 0);
}

void hand(cairo_t* cr, Pt at, double angleDeg, Pt wrist, double size) {
    rotatedEllipse(cr, at, 7.8 * size, 9 * size, angleDeg);
    // The thumb's offset turns with the palm, while the wrist is given as a finished position and
    // ignores the angle.
    const Pt thumb = add(at, rotated({-6.2 * size, -3.2 * size}, angleDeg));
    cairo_new_sub_path(cr);
    cairo_arc(cr, thumb.x, thumb.y, 3.4 * size, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, wrist.x, wrist.y, 8 * size, 0, 2 * kPi);
    setColor(cr, tone::skinLine);
    cairo_save(cr);
    cairo_set_line_width(cr, 2.4 * size);
    // Palm, thumb and wrist are one path, stroked first and then filled. The fill hides the inner
    // half of the line and the arcs where the shapes overlap, leaving a single contour 1.2 * size
    // wide around the whole hand.
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    fill(cr, tone::skin);
    cairo_new_path(cr);
}

}  // namespace gen::girl
