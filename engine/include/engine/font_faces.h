// The font files text is drawn with. A build without fontconfig (the web) reads the same
// answer from a font map in its resource set, written where fontconfig is at hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr const char* kFontMapFile = "fonts.map";

struct FontFile {
    std::string path;  // a file, or a resource name in a map-only build
    int index = 0;     // the face in a collection
};

struct TextFaces {
    FontFile primary;                                        // the face the font name stands for
    std::vector<std::pair<std::string, FontFile>> byScript;  // fallbacks by ISO 15924 tag
};

// Lays the texts out as labels in that font do; false when no face could be opened.
bool facesForText(const std::string& fontName, const std::vector<std::string>& texts,
                  TextFaces& faces);

}  // namespace engine
