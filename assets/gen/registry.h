// Every generated picture registers itself here; main() writes them all.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace gen {

struct Picture {
    std::string name;  // resource file name, exactly as the game spells it
    int width = 0;     // pixels
    int height = 0;
    std::function<void(cairo_t*)> draw;  // draws onto a transparent ARGB32 surface, y down
};

std::vector<Picture>& pictures();  // the registry, filled before main()

// Registers at static-initialisation time: static gen::Register r({...});
struct Register {
    explicit Register(std::vector<Picture> list);
};

}  // namespace gen
