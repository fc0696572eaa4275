// The salon girl's look, defined once. Every picture of her takes its colours and shapes from
// here: the title skeleton, the spa and makeup faces, the dress-up girl, the level cards and
// the window icon, so she is recognisably the same child everywhere.
//
// She is a little girl of about six: a round face with full cheeks and a small round chin,
// fair warm skin and rosy cheeks; big round eyes with violet irises, dark lashes and a white
// catch-light; soft, thin warm-brown brows; a button nose; a small smiling pink mouth; long
// warm-brown hair with a fringe swept to her left and a pink bow above her left temple.
//
// Her face is drawn in face units: seen from the front, x to the viewer's right, y up, the
// origin midway between her eye centres, one unit half the distance between them. A picture
// sees her through a FaceView (its scale, and how far her head is turned), so every face is
// the same face whatever the picture.
#pragma once

#include <cairo.h>

#include <vector>

#include "draw.h"

namespace gen::girl {

namespace tone {
inline constexpr Color skin = hex(0xffe1cf);
inline constexpr Color skinShade = hex(0xf7c4ad);
inline constexpr Color skinLine = hex(0xe5a187);
inline constexpr Color cheek = hex(0xff9fb5);
inline constexpr Color hair = hex(0x9a5b45);
inline constexpr Color hairLight = hex(0xc47e5e);
inline constexpr Color hairDark = hex(0x6e3b2f);
inline constexpr Color iris = hex(0x8a5ad6);
inline constexpr Color irisDark = hex(0x4a2a7a);
inline constexpr Color pupil = hex(0x24123a);
inline constexpr Color lash = hex(0x3d2436);
inline constexpr Color brow = hex(0x7e4a3a);
inline constexpr Color lips = hex(0xf58ca4);
inline constexpr Color lipsLine = hex(0xc8446a);
inline constexpr Color white = hex(0xfffbff);
inline constexpr Color bow = hex(0xff5c9a);
inline constexpr Color bowDark = hex(0xc8326e);
}  // namespace tone

struct Pt {
    double x = 0, y = 0;
};

// Curves; each starts a new path
void smoothClosed(cairo_t* cr, const std::vector<Pt>& points);  // through every point
void smoothOpen(cairo_t* cr, const std::vector<Pt>& points);
void ribbon(cairo_t* cr, const std::vector<Pt>& spine, double startWidth, double midWidth,
            double endWidth);  // a filled stroke of varying width (brows, lashes, strands)
void rotatedEllipse(cairo_t* cr, Pt centre, double rx, double ry, double angleDeg);

// Eyes, in a y-up frame
struct Eye {
    Pt centre;
    double halfWidth = 30, upper = 20, lower = 15;  // the opening: corners and lid heights
    double tiltDeg = 0;                             // lifts the +x corner
};
Pt eyePoint(const Eye& eye, Pt offset);  // offset along the eye's own axes
Pt eyeCorner(const Eye& eye, int side);  // side -1: the -x corner, +1: the +x corner
void almond(cairo_t* cr, const Eye& eye);
void upperLid(cairo_t* cr, const Eye& eye);  // open, from the -x corner to the +x corner
void lowerLid(cairo_t* cr, const Eye& eye);
void eyeWhite(cairo_t* cr, const Eye& eye);
void iris(cairo_t* cr, Pt centre, double radius, Color color);
// Upper lash line thickening to the outer corner, with three short lashes; outer is -1 or +1.
void lashes(cairo_t* cr, const Eye& eye, int outerSide, Color color, double weight);
// A closed eye: the lid covers the opening grown by a few pixels (closedLid); the line of the
// closed lashes with a few lashes hanging down.
Eye closedLid(const Eye& eye);
void closedEye(cairo_t* cr, const Eye& eye, int outerSide, Color line);

// Her face in face units (front view)
namespace face {
inline constexpr double kEyeHalfWidth = 0.6, kEyeUpper = 0.56, kEyeLower = 0.24;
inline constexpr double kEyeTiltDeg = 4;  // outer corners lifted a little: a cheerful look
inline constexpr double kIrisRadius = 0.33, kIrisRise = 0.05;  // a little above the middle
inline constexpr double kMouthY = -1.72;                       // the middle of her lips
inline constexpr Pt kCheek = {1.5, -1.05};                     // rosy cheeks at (-x, y) and (x, y)
inline constexpr Pt kBow = {1.85, 3.25};                       // her bow, above her left temple
inline constexpr double kBowSize = 1.45, kBowAngleDeg = 20;
std::vector<Pt> outline();  // closed: round, full cheeks, a small round chin
std::vector<Pt> fringe();   // closed: the crown and a fringe swept to her left, side locks
std::vector<Pt> backHair(double length, double spread);  // closed: her long hair behind her
                                                         // head, ends `length` below her eyes
std::vector<Pt> brow(int side);                          // her natural brow, inner end to outer end
}  // namespace face

// How a picture sees her face: face units to pixels in the picture's y-up face frame.
struct FaceView {
    double unit = 1;         // pixels per face unit
    double turn = 0;         // head turned: the +x side narrows and the -x side widens
    double lineWidth = 3;    // her outline; the other lines follow it
    double farBrowDrop = 0;  // a turned and tilted head shows the far brow a little lower
    Pt at(Pt p) const;
    std::vector<Pt> at(const std::vector<Pt>& points) const;
    double eyeScale(int side) const;  // the far eye looks a little smaller
    Eye eye(int side) const;          // side -1: the viewer's left eye
    double irisRadius(int side) const;
    std::vector<Pt> brow(int side) const;  // the spine of a brow, inner end to outer end
};

// Parts of her face, drawn in the view's y-up face frame
void faceOutline(cairo_t* cr, const FaceView& view);  // path only
void faceSkin(cairo_t* cr, const FaceView& view);     // skin, outline and soft jaw shading
// Her skin as faceSkin paints it, only inside the region (lids, skin round the eyes).
void skinOver(cairo_t* cr, const FaceView& view, const PathFn& region);
void rosyCheeks(cairo_t* cr, const FaceView& view, Color colour, double alpha);
void nose(cairo_t* cr, const FaceView& view);
void lipsPath(cairo_t* cr, const FaceView& view);  // her closed lips, path only
void lipsSeam(cairo_t* cr, const FaceView& view);  // the smile line between them, path only
void lips(cairo_t* cr, const FaceView& view, Color colour);
void openMouth(cairo_t* cr, const FaceView& view);  // speaking
void brows(cairo_t* cr, const FaceView& view, Color colour);
void eyeOpening(cairo_t* cr, const FaceView& view, int side);  // path only
void openEyes(cairo_t* cr, const FaceView& view);              // whites, irises and lashes
void closedEyes(cairo_t* cr, const FaceView& view);
void fringe(cairo_t* cr, const FaceView& view, Color hair);
void hairBow(cairo_t* cr, const FaceView& view);
void backHair(cairo_t* cr, const FaceView& view, double length, double spread, Color hair);

// Her bow: two loops and a knot, centred on (cx, cy), `size` wide, turned by `angleDeg`, y down.
void bow(cairo_t* cr, double cx, double cy, double size, double angleDeg);

// Her body: soft round limbs, each circles swept along a polyline with a radius changing
// linearly, filled as one union; the hand, a small round palm with a thumb, grown out of the
// wrist so it never looks stuck on. `size` 1 is the dress-up girl's; y down.
struct Limb {
    std::vector<Pt> points;
    std::vector<double> radii;
};
void fillLimb(cairo_t* cr, const Limb& limb, double extra);    // the current source, radii + extra
void skinLimb(cairo_t* cr, const Limb& limb, double outline);  // outlined in her skin line
void hand(cairo_t* cr, Pt at, double angleDeg, Pt wrist, double size);

// Her head seen from the front, for small pictures: `size` is the head's width with its hair,
// centred on (cx, cy), y down.
struct PortraitOptions {
    bool towel = false;       // hair wrapped in the spa's turban towel, no bow
    bool closedEyes = false;  // resting under cucumber slices, which are drawn too
};
void portrait(cairo_t* cr, double cx, double cy, double size, const PortraitOptions& options = {});

}  // namespace gen::girl
