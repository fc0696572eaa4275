// Drawing kit of the spa and makeup scenes. The scenes place sprites by their centre in a
// parent's space with y up, so face pictures are drawn in that space: every feature lands
// where the scene puts its sprite, whatever the picture's size. The girl herself, her curves
// and her eyes are girl_look.h.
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

// Paths
void compoundPath(cairo_t* cr, const std::vector<PathFn>& parts);  // all parts as sub-paths
void clipOutside(cairo_t* cr, const PathFn& hole);                 // later drawing skips the hole

// Twemoji drawn as vectors in y-down space, with some of its colours swapped ("#EA596E" to a
// new colour); throws if the graphic is missing.
using ColourSwaps = std::vector<std::pair<std::string, Color>>;
void recolouredEmoji(cairo_t* cr, const std::string& codepoint, const ColourSwaps& swaps, double cx,
                     double cy, double size, double rotationDeg = 0);

// Hints: a dashed glowing outline of where to rub
void hintOutline(cairo_t* cr, const PathFn& path);

}  // namespace gen::girl
