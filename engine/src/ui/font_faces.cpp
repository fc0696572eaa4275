/*
 * Reports which font files a set of texts uses: the named face plus the fallback faces the shared
 * library holds by script.
 */
#include "engine/font_faces.h"

#include "ui/font_library.h"
#include "ui/text_layout.h"

namespace engine {
namespace {

FontFile fileOf(const render::FontFace& face) {
    return {face.source.file, face.source.index};
}

}  // namespace

bool facesForText(const std::string& fontName, const std::vector<std::string>& texts,
                  TextFaces& faces) {
    render::FontLibrary& library = render::FontLibrary::instance();
    render::FontFace* primary = library.faceNamed(fontName);
    if (!primary) return false;
    // The layouts are thrown away; the fallback list is read only after they have run.
    for (const std::string& text : texts) render::layoutText(text, primary, 40);
    faces.primary = fileOf(*primary);
    faces.byScript.clear();
    for (const auto& [script, face] : library.fallbacks()) {
        // Four letters and a terminator, which hb_tag_to_string does not write.
        char tag[5] = {};
        hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
        faces.byScript.emplace_back(tag, fileOf(*face));
    }
    return true;
}

}  // namespace engine
