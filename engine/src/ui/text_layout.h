// Shaping UTF-8 text into positioned glyphs and rasterising them into a coverage picture.
#pragma once

#include <string>
#include <vector>

#include "engine/image.h"
#include "ui/font_library.h"

namespace engine::render {

struct PlacedGlyph {
    FontFace* face = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float x = 0, y = 0;  // pen position, pixels from the top-left, y down
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // visual order, line by line
    float width = 0, height = 0;      // the text box
};

// Lines split at '\n', centred in the widest one; runs ordered for mixed directions.
TextLayout layoutText(const std::string& utf8, FontFace* primary, float pixelSize);

// White text whose alpha is the glyph coverage, rows top first.
Image rasterizeText(const TextLayout& layout, float pixelSize);

}  // namespace engine::render
