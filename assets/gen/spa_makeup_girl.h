// Drawing kit of the spa and makeup scenes and their salon girl. The scenes place sprites by
// their centre in a parent's space with y up, so face pictures are drawn in that space: every
// feature lands where the scene puts its sprite, whatever the picture's size.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "draw.h"
#include "girl_look.h"
#include "registry.h"

namespace gen::girl {

struct Pt {
    double x = 0, y = 0;
};

// Placement
void parentSpace(cairo_t* cr, Pt centre, int width, int height);  // parent coordinates, y up
struct FaceFrame {        // u to her left-to-right, v up; origin between the eye centres
    Pt origin;            // in parent coordinates
    double angleDeg = 0;  // head tilt; negative tilts the screen-right side down
    Pt toParent(Pt p) const;
    Pt fromParent(Pt p) const;
    void enter(cairo_t* cr) const;  // later drawing in face coordinates
};

// Pictures centred on a parent point
using PaintFn = std::function<void(cairo_t*)>;
Picture parentPicture(std::string name, Pt centre, int width, int height,
                      const PaintFn& draw);  // drawn in parent coordinates
Picture facePicture(const FaceFrame& face, std::string name, Pt centre, int width, int height,
                    const PaintFn& draw);  // drawn in that face's coordinates

// Curves; each starts a new path
void smoothClosed(cairo_t* cr, const std::vector<Pt>& points);  // through every point
void smoothOpen(cairo_t* cr, const std::vector<Pt>& points);
void ribbon(cairo_t* cr, const std::vector<Pt>& spine, double startWidth, double midWidth,
            double endWidth);  // a filled stroke of varying width (brows, lashes, strands)
void rotatedEllipse(cairo_t* cr, Pt centre, double rx, double ry, double angleDeg);
void compoundPath(cairo_t* cr, const std::vector<PathFn>& parts);  // all parts as sub-paths
void clipOutside(cairo_t* cr, const PathFn& hole);                 // later drawing skips the hole

// Eyes
struct Eye {
    Pt centre;
    double halfWidth = 30, upper = 20, lower = 15;  // almond: corners and lid heights
    double tiltDeg = 0;                             // lifts the +u corner
};
Pt eyePoint(const Eye& eye, Pt offset);  // offset along the eye's own axes
Pt eyeCorner(const Eye& eye, int side);  // side -1: the -u corner, +1: the +u corner
void almond(cairo_t* cr, const Eye& eye);
void upperLid(cairo_t* cr, const Eye& eye);  // open, from the -u corner to the +u corner
void lowerLid(cairo_t* cr, const Eye& eye);
void eyeWhite(cairo_t* cr, const Eye& eye);
void iris(cairo_t* cr, Pt centre, double radius, Color color);  // y-up space
// Upper lash line thickening to the outer corner, with flicks; outer is -1 or +1.
void lashes(cairo_t* cr, const Eye& eye, int outerSide, Color color, double weight);
// Closed lid over the eye opening, lashes hanging down.
void closedEye(cairo_t* cr, const Eye& eye, int outerSide, Color skin, Color line);

// Twemoji drawn as vectors in y-down space, with some of its colours swapped ("#EA596E" to a
// new colour); throws if the graphic is missing.
using ColourSwaps = std::vector<std::pair<std::string, Color>>;
void recolouredEmoji(cairo_t* cr, const std::string& codepoint, const ColourSwaps& swaps, double cx,
                     double cy, double size, double rotationDeg = 0);

// Hints: a dashed glowing outline of where to rub
void hintOutline(cairo_t* cr, const PathFn& path);

}  // namespace gen::girl
