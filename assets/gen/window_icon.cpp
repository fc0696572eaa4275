// The desktop window's icon: her face on a round badge.
#include "draw.h"
#include "girl_look.h"
#include "registry.h"

namespace {

using namespace gen;

void icon(cairo_t* cr) {
    circle(cr, 128, 128, 122);
    fillRadial(cr, 128, 110, 130, lighten(palette::pink, 0.55), palette::pink);
    stroke(cr, palette::white, 8);
    cairo_new_path(cr);
    cairo_save(cr);
    circle(cr, 128, 128, 118);
    cairo_clip(cr);
    girl::portrait(cr, 128, 142, 230);
    cairo_restore(cr);
}

const Register kWindowIcon({{"window_icon.png", 256, 256, icon}});

}  // namespace
