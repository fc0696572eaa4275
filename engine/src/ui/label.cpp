/*
 * Turns a string, a font name and a size into a texture plus a list of placed glyphs. Each setter
 * returns early on an unchanged value and otherwise redoes the whole layout and picture through
 * updateText.
 */
#include "engine/label.h"

#include "ui/font_library.h"
#include "ui/text_layout.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = autoreleased(new Label(), &Label::init);
    if (!label) return nullptr;
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->updateText();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateText();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateText();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    updateText();
}

// A null face, empty text or a size not above zero gives an empty layout, which leaves glyphs_
// empty and ends in the empty texture.
void Label::updateText() {
    render::FontFace* face = render::FontLibrary::instance().faceNamed(fontName_);
    const render::TextLayout layout = render::layoutText(text_, face, fontSize_);
    glyphs_.clear();
    for (const render::PlacedGlyph& g : layout.glyphs) {
        glyphs_.push_back({g.glyph, g.cluster, Vec2(g.x, g.y), g.face->family});
    }
    const Image picture = render::rasterizeText(layout, fontSize_);
    setTexture(picture.isEmpty() ? Texture::createEmpty() : Texture::createWithImage(picture));
}

}  // namespace engine
