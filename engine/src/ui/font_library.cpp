#include "ui/font_library.h"

#include <fontconfig/fontconfig.h>
#include <hb-ft.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"

namespace engine::render {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool looksLikeFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

std::string familyOf(FcPattern* p, int i = 0) {
    FcChar8* family = nullptr;
    return FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch
               ? reinterpret_cast<const char*>(family)
               : std::string();
}

bool sameFamily(const std::string& a, const std::string& b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                              reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// Families fontconfig adds for every request (its defaults), first one.
std::string defaultFamily(FcConfig* config) {
    Pattern p(FcPatternCreate());
    FcConfigSubstitute(config, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    return familyOf(p.get());
}

// True when the match is the family asked for or one its configuration names as a
// substitute (Arial -> Liberation Sans), not merely fontconfig's default face.
bool matchIsRequested(FcConfig* config, FcPattern* request, const std::string& matched) {
    const std::string head = defaultFamily(config);
    for (int i = 0;; ++i) {
        const std::string f = familyOf(request, i);
        if (f.empty() || (i > 0 && sameFamily(f, head))) return false;
        if (sameFamily(f, matched)) return true;
    }
}

// Fallback families per script, as fonts-noto-core and fonts-noto-cjk name them.
struct ScriptFont {
    hb_script_t script;
    const char* family;
    const char* language;
};
const ScriptFont kScriptFonts[] = {
    {HB_SCRIPT_ARABIC, "Noto Sans Arabic", "ar"},
    {HB_SCRIPT_DEVANAGARI, "Noto Sans Devanagari", "hi"},
    {HB_SCRIPT_HAN, "Noto Sans CJK SC", "zh-cn"},
    {HB_SCRIPT_HIRAGANA, "Noto Sans CJK JP", "ja"},
    {HB_SCRIPT_KATAKANA, "Noto Sans CJK JP", "ja"},
    {HB_SCRIPT_HANGUL, "Noto Sans CJK KR", "ko"},
};

}  // namespace

FontFace::~FontFace() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
}

void FontFace::setPixelSize(float size) {
    FT_Set_Char_Size(ft, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
    hb_ft_font_changed(hb);
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&ft_) != 0) {
        log(kEngineTag, "FreeType could not start: no text will be drawn");
        ft_ = nullptr;
    }
    // A configuration of our own, so that its whole life is ours: the process default one
    // is shared with other users (the desktop host's text) and never fully released.
    config_ = FcInitLoadConfigAndFonts();
}

FontLibrary::~FontLibrary() {
    byName_.clear();
    fallbacks_.clear();
    faces_.clear();
    if (ft_) FT_Done_FreeType(ft_);
    if (config_) FcConfigDestroy(config_);
}

FontFace* FontLibrary::openFile(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!ft_) return nullptr;
    auto face = std::make_unique<FontFace>();
    if (FT_New_Face(ft_, path.c_str(), index, &face->ft) != 0) {
        face->ft = nullptr;
        return nullptr;
    }
    face->hb = hb_ft_font_create_referenced(face->ft);
    face->family = face->ft->family_name ? face->ft->family_name : path;
    return (faces_[key] = std::move(face)).get();
}

FontFace* FontLibrary::openResource(const std::string& name) {
    auto key = std::make_pair("resource:" + name, 0);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!ft_) return nullptr;
    auto bytes = Files::instance().readResource(name);
    if (!bytes) return nullptr;
    auto face = std::make_unique<FontFace>();
    face->bytes = std::move(*bytes);
    if (FT_New_Memory_Face(ft_, face->bytes.data(), FT_Long(face->bytes.size()), 0, &face->ft) !=
        0) {
        face->ft = nullptr;
        return nullptr;
    }
    face->hb = hb_ft_font_create_referenced(face->ft);
    face->family = face->ft->family_name ? face->ft->family_name : name;
    return (faces_[key] = std::move(face)).get();
}

FontFace* FontLibrary::anyFace() {
    return faceNamed("sans-serif");
}

FontFace* FontLibrary::faceNamed(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    FontFace* face = nullptr;
    if (looksLikeFontFile(name)) {
        face = openResource(name);
        if (!face)
            log(kEngineTag, "font %s missing or broken; using the default face", name.c_str());
    } else {
        Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
        if (request) {
            FcConfigSubstitute(config_, request.get(), FcMatchPattern);
            FcDefaultSubstitute(request.get());
            FcResult result;
            Pattern match(FcFontMatch(config_, request.get(), &result));
            FcChar8* file = nullptr;
            int index = 0;
            if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
                face = openFile(reinterpret_cast<const char*>(file), index);
                if (face && name != "sans-serif" &&
                    !matchIsRequested(config_, request.get(), familyOf(match.get()))) {
                    log(kEngineTag, "font %s not installed; using %s", name.c_str(),
                        face->family.c_str());
                }
            }
        }
        if (!face) log(kEngineTag, "font %s could not be opened", name.c_str());
    }
    if (!face && name != "sans-serif") face = anyFace();
    byName_[name] = face;
    return face;
}

FontFace* FontLibrary::fallbackFor(hb_script_t script, const std::vector<uint32_t>& codePoints) {
    if (auto it = fallbacks_.find(script); it != fallbacks_.end()) {
        FontFace* cached = it->second;
        if (cached && std::all_of(codePoints.begin(), codePoints.end(),
                                  [&](uint32_t c) { return cached->hasGlyph(c); })) {
            return cached;
        }
    }
    Pattern request(FcPatternCreate());
    for (const ScriptFont& s : kScriptFonts) {
        if (s.script != script) continue;
        FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(s.family));
        FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>(s.language));
    }
    FcCharSet* chars = FcCharSetCreate();
    for (uint32_t c : codePoints) FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(request.get(), FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcConfigSubstitute(config_, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result;
    Pattern match(FcFontMatch(config_, request.get(), &result));
    FontFace* face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        face = openFile(reinterpret_cast<const char*>(file), index);
    }
    if (face && !fallbacks_.count(script)) fallbacks_[script] = face;
    return face;
}

}  // namespace engine::render
