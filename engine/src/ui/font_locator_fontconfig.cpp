/*
 * Answers font requests through fontconfig. Both lookups build a pattern, let the configuration
 * and then the defaults fill it in, and take the file and face index of the nearest match. As
 * fontconfig offers some face even for an unknown family, byName() also compares the matched
 * family with the expanded request and marks a mere default as a substitute.
 */
#include <fontconfig/fontconfig.h>

#include "ui/font_locator.h"

namespace engine::render {
namespace {

// unique_ptr skips the deleter for null, so a failed match needs no special care.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Copies the name, since the pattern owns the string. An index past the last family gives "",
// which ends the walk in matchIsRequested().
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
    // An empty request picks up nothing but the defaults, so its first family marks where they
    // begin in other requests.
    Pattern p(FcPatternCreate());
    FcConfigSubstitute(config, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    return familyOf(p.get());
}

// True when the match is the family asked for or one its configuration names as a
// substitute (Arial -> Liberation Sans), not merely fontconfig's default face.
bool matchIsRequested(FcConfig* config, FcPattern* request, const std::string& matched) {
    // `request` has already been expanded. With the families Arial, Liberation Sans, DejaVu Sans
    // and the default head DejaVu Sans, a match on Liberation Sans is accepted at i = 1, while
    // DejaVu Sans stops the walk at i = 2.
    const std::string head = defaultFamily(config);
    for (int i = 0;; ++i) {
        const std::string f = familyOf(request, i);
        // The first family is exempt from the head test, so asking for the default family by name
        // still counts as a real match.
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
// The language goes into the request beside the family. A script without a row here is matched by
// its code points and the defaults alone.
const ScriptFont kScriptFonts[] = {
    {HB_SCRIPT_ARABIC, "Noto Sans Arabic", "ar"},
    {HB_SCRIPT_DEVANAGARI, "Noto Sans Devanagari", "hi"},
    {HB_SCRIPT_HAN, "Noto Sans CJK SC", "zh-cn"},
    {HB_SCRIPT_HIRAGANA, "Noto Sans CJK JP", "ja"},
    {HB_SCRIPT_KATAKANA, "Noto Sans CJK JP", "ja"},
    {HB_SCRIPT_HANGUL, "Noto Sans CJK KR", "ko"},
};

std::optional<FontMatch> fileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontMatch found;
    found.file = reinterpret_cast<const char*>(file);
    // If the pattern has no index, the 0 from FontMatch stays.
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    return found;
}

class FontconfigLocator : public FontLocator {
public:
    // A configuration of our own, so that its whole life is ours: the process default one
    // is shared with other users (the desktop host's text) and never fully released.
    FontconfigLocator() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontconfigLocator() override {
        if (config_) FcConfigDestroy(config_);
    }

    std::optional<FontMatch> byName(const std::string& name) override {
        // The name is read in fontconfig's pattern syntax, so "Serif:bold" asks for a style too.
        Pattern request(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
        if (!request) return std::nullopt;
        // FcFontMatch expects both substitutions done first, the configuration's before the
        // defaults.
        FcConfigSubstitute(config_, request.get(), FcMatchPattern);
        FcDefaultSubstitute(request.get());
        FcResult result;
        Pattern match(FcFontMatch(config_, request.get(), &result));
        std::optional<FontMatch> found = fileOf(match.get());
        if (found)
            found->substitute = !matchIsRequested(config_, request.get(), familyOf(match.get()));
        return found;
    }

    std::optional<FontMatch> forScript(hb_script_t script,
                                       const std::vector<uint32_t>& codePoints) override {
        Pattern request(FcPatternCreate());
        for (const ScriptFont& s : kScriptFonts) {
            if (s.script != script) continue;
            FcPatternAddString(request.get(), FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(s.family));
            FcPatternAddString(request.get(), FC_LANG,
                               reinterpret_cast<const FcChar8*>(s.language));
        }
        // The match is the nearest one and may still lack some of these characters.
        FcCharSet* chars = FcCharSetCreate();
        for (uint32_t c : codePoints) FcCharSetAddChar(chars, c);
        FcPatternAddCharSet(request.get(), FC_CHARSET, chars);
        // The pattern holds its own reference to the set, so ours can go.
        FcCharSetDestroy(chars);
        FcConfigSubstitute(config_, request.get(), FcMatchPattern);
        FcDefaultSubstitute(request.get());
        FcResult result;
        Pattern match(FcFontMatch(config_, request.get(), &result));
        return fileOf(match.get());
    }

private:
    FcConfig* config_;
};

}  // namespace

std::unique_ptr<FontLocator> makeFontconfigLocator() {
    return std::make_unique<FontconfigLocator>();
}

}  // namespace engine::render
