// Where font files come from: fontconfig on desktops, a map in the resource set where there
// is no fontconfig (the web build). Both answer with a file and a face index.
#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct FontMatch {
    std::string file;         // a path, or a resource name when `resource`
    int index = 0;            // the face in a collection
    bool resource = false;    // read through Files from the resource root
    bool substitute = false;  // not the family asked for, nor one configured to stand for it
};

class FontLocator {
public:
    virtual ~FontLocator() = default;
    virtual std::optional<FontMatch> byName(const std::string& name) = 0;
    virtual std::optional<FontMatch> forScript(hb_script_t script,
                                               const std::vector<uint32_t>& codePoints) = 0;
};

std::unique_ptr<FontLocator> makeFontconfigLocator();
// Lines "name NAME FILE" and "script TAG FILE" (ISO 15924 tag, e.g. Arab), '#' comments;
// FILE is a resource name.
std::unique_ptr<FontLocator> makeMapLocator(const std::string& mapText);

}  // namespace engine::render
