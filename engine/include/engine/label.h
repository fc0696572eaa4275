// A line (or lines) of shaped text drawn with a named font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"

namespace engine {

// One shaped glyph: what shaping produced, not one per character.
struct LabelGlyph {
    uint32_t glyph = 0;    // glyph id in its face
    uint32_t cluster = 0;  // byte offset in the text of the first character it draws
    Vec2 origin;           // pen position in points from the label's top-left, y down
    std::string family;    // face it comes from (a fallback face for scripts the font lacks)
};

// Lines split at '\n' and centred; colour and opacity tint the text.
class Label : public Sprite {
public:
    // Life
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);

    // Text (changes shape the text again)
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setFontName(const std::string& name);  // family, or a font file among the resources
    const std::string& fontName() const { return fontName_; }

    // Layout as shaped
    const std::vector<LabelGlyph>& glyphs() const { return glyphs_; }  // in visual order per line

    const char* className() const override { return "Label"; }

protected:
    Label() = default;

private:
    void updateText();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    std::vector<LabelGlyph> glyphs_;
};

}  // namespace engine
