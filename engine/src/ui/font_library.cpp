/*
 * Finds, opens and caches font faces for the whole process. A name or script goes to the locator,
 * or straight to the resources when it looks like a file name, and open() turns the match into a
 * face. `faces_` owns the faces, while `byName_` and `fallbacks_` only point into it, so a face
 * stays valid as long as the library does.
 */
#include "ui/font_library.h"

#include <hb-ft.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/files.h"
#include "engine/font_faces.h"
#include "engine/log.h"

namespace engine::render {

namespace {

// Case does not matter: "Title.TTF" counts as a file, "Noto Sans" as a family.
bool looksLikeFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::unique_ptr<FontLocator> makeLocator() {
#ifdef MOONBLOOM_FONT_MAP
    // No fontconfig here: the resource set says which of its files stand for which name.
    std::optional<std::vector<uint8_t>> map = Files::instance().readResource(kFontMapFile);
    if (!map) log(kEngineTag, "font map %s missing: text has no faces", kFontMapFile);
    return makeMapLocator(map ? std::string(map->begin(), map->end()) : std::string());
#else
    return makeFontconfigLocator();
#endif
}

}  // namespace

// `bytes` is released after this body has run, so a face opened from memory still has its data
// while it closes.
FontFace::~FontFace() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}

// FreeType takes 1/64 units, so 12.5 becomes 800; at 72 dpi a point is one pixel. HarfBuzz must
// then be told, or it would shape with the old size.
void FontFace::setPixelSize(float size) {
    FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
    hb_ft_font_changed(hb);
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : locator_(makeLocator()) {
    if (FT_Init_FreeType(&ft_) != 0) {
        log(kEngineTag, "FreeType could not start: no text will be drawn");
        ft_ = nullptr;
    }
}

// Faces must close before FreeType shuts down, since FT_Done_FreeType frees the faces still open.
FontLibrary::~FontLibrary() {
    byName_.clear();
    fallbacks_.clear();
    faces_.clear();
    if (ft_) FT_Done_FreeType(ft_);
}

FontFace* FontLibrary::open(const FontMatch& match) {
    // The prefix keeps a resource apart from a system file of the same name.
    auto key = std::make_pair((match.resource ? "resource:" : "") + match.file, match.index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!ft_) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->source = match;
    FT_Error error;
    if (match.resource) {
        auto bytes = Files::instance().readResource(match.file);
        if (!bytes) return nullptr;
        // FreeType does not copy this buffer, so the face has to own it for its whole life.
        face->bytes = std::move(*bytes);
        error = FT_New_Memory_Face(ft_, face->bytes.data(), FT_Long(face->bytes.size()),
                                   match.index, &face->ft);
    } else {
        error = FT_New_Face(ft_, match.file.c_str(), match.index, &face->ft);
    }
    if (error != 0) {
        face->ft = nullptr;
        return nullptr;
    }
    // Takes its own reference to the FreeType face, which is why the destructor releases both.
    face->hb = hb_ft_font_create_referenced(face->ft);
    face->family = face->ft->family_name ? face->ft->family_name : match.file;
    return (faces_[key] = std::move(face)).get();
}

FontFace* FontLibrary::anyFace() {
    return faceNamed("sans-serif");
}

FontFace* FontLibrary::faceNamed(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    FontFace* face = nullptr;
    if (looksLikeFontFile(name)) {
        FontMatch resource;
        resource.file = name;
        resource.resource = true;
        face = open(resource);
        if (!face)
            log(kEngineTag, "font %s missing or broken; using the default face", name.c_str());
    } else {
        if (std::optional<FontMatch> match = locator_->byName(name)) {
            face = open(*match);
            if (face && name != "sans-serif" && match->substitute) {
                log(kEngineTag, "font %s not installed; using %s", name.c_str(),
                    face->family.c_str());
            }
        }
        if (!face) log(kEngineTag, "font %s could not be opened", name.c_str());
    }
    // The name test ends the recursion, as anyFace() comes back here with "sans-serif". The
    // outcome is cached even when it is null, so a bad name is searched for and logged once.
    if (!face && name != "sans-serif") face = anyFace();
    byName_[name] = face;
    return face;
}

FontFace* FontLibrary::fallbackFor(hb_script_t script, const std::vector<uint32_t>& codePoints) {
    // A cached face serves only if it has all the code points; otherwise the locator is asked
    // again. The first face stored for a script stays, and later ones are returned without being
    // recorded.
    if (auto it = fallbacks_.find(script); it != fallbacks_.end()) {
        FontFace* cached = it->second;
        if (cached && std::all_of(codePoints.begin(), codePoints.end(),
                                  [&](uint32_t c) { return cached->hasGlyph(c); })) {
            return cached;
        }
    }
    std::optional<FontMatch> match = locator_->forScript(script, codePoints);
    FontFace* face = match ? open(*match) : nullptr;
    if (face && !fallbacks_.count(script)) fallbacks_[script] = face;
    return face;
}

}  // namespace engine::render
