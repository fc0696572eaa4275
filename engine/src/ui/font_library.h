// Font faces found through a locator (or read from resources), opened once and shared.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/font_locator.h"

namespace engine::render {

struct FontFace {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    std::string family;
    FontMatch source;            // where it was opened from
    std::vector<uint8_t> bytes;  // the file, when the face was read from a resource
    ~FontFace();
    bool hasGlyph(uint32_t codePoint) const { return FT_Get_Char_Index(ft, codePoint) != 0; }
    void setPixelSize(float size);  // faces are shared: set before shaping or rasterising
};

class FontLibrary {
public:
    static FontLibrary& instance();

    // Faces
    FontFace* faceNamed(const std::string& name);  // family or resource file; never null
    FontFace* fallbackFor(hb_script_t script,
                          const std::vector<uint32_t>& codePoints);  // null if none
    const std::map<hb_script_t, FontFace*>& fallbacks() const { return fallbacks_; }

private:
    FontLibrary();
    ~FontLibrary();
    FontFace* open(const FontMatch& match);
    FontFace* anyFace();

    FT_Library ft_ = nullptr;
    std::unique_ptr<FontLocator> locator_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;  // by (file, index)
    std::map<std::string, FontFace*> byName_;
    std::map<hb_script_t, FontFace*> fallbacks_;
};

}  // namespace engine::render
