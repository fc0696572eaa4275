// Decoded pictures and PNG in/out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // straight RGBA8, top row first

    bool isEmpty() const { return width == 0 || height == 0; }

    // PNG
    static constexpr int kPngFilterType = 1;    // every row filtered with Sub
    static constexpr int kPngDeflateLevel = 4;  // libdeflate's: levels 1-3 save little time
    static Image decodePng(const std::vector<uint8_t>& bytes);  // empty on bad data
    std::vector<uint8_t> encodePng() const;                     // empty on failure
    static Image loadPngFile(const std::string& path);          // empty on failure, logged once
    bool savePngFile(const std::string& path) const;  // temp name + rename; false on failure

    // Textures
    static Image fromTexture(const Texture& texture);  // upright copy; flips a bottom-up texture
};

}  // namespace engine
