/*
 * Hands out textures by picture name, loading each from its PNG on the first request and from the
 * map afterwards. When a picture cannot be loaded, a list of picture sizes is consulted: a listed
 * name gets a drawn placeholder of that size, any other an empty texture. The list is read only
 * when it is first needed, and it is tied to the resource root it came from.
 */
#include "engine/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"

namespace engine {

namespace {

// Stays below the largest side Texture::create accepts, so placeholder() can write its pixels
// without checking for a refusal.
constexpr int kMaxPlaceholderSide = 8192;

struct Rgba {
    uint8_t r, g, b, a;
};
constexpr Rgba kCardColour{236, 230, 246, 255};
constexpr Rgba kFrameColour{150, 130, 190, 255};

// A pale card with a darker frame and both diagonals: plainly a picture that is missing.
Texture* placeholder(Size size) {
    const int width = int(size.width), height = int(size.height);
    Texture* texture = Texture::create(width, height);
    // The line is a 32nd of the shorter side but at least 2 pixels: 320 x 240 gives 240 / 32 = 7.
    const float line = float(std::max(2, std::min(width, height) / 32));
    uint8_t* out = texture->mutablePixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < line || y < line || x >= width - line || y >= height - line;
            // Distance to each diagonal, in pixels across the shorter side.
            const float u = (float(x) + 0.5f) / float(width), v = (float(y) + 0.5f) / float(height);
            const float shorter = float(std::min(width, height));
            // u and v run from 0 to 1 whatever the shape, so u = v and u + v = 1 are the diagonals
            // of a picture that is not square as well.
            const bool diagonal = std::fabs(u - v) * shorter < line * 0.5f ||
                                  std::fabs(u + v - 1) * shorter < line * 0.5f;
            const Rgba c = frame || diagonal ? kFrameColour : kCardColour;
            uint8_t* p = out + (size_t(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return texture;
}

// One "WIDTH HEIGHT NAME" line; false if it is not one.
bool readSizeLine(std::string_view line, std::string& name, Size& size) {
    // strtol needs a terminated string, which a view into the file does not give.
    const std::string text(line);
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ' ') return false;
    const char* heightAt = end + 1;
    const long height = std::strtol(heightAt, &end, 10);
    // The name is all that follows the second space, so it may contain spaces itself: "640 480 big
    // card.png" names "big card.png". An empty name is refused.
    if (end == heightAt || *end != ' ' || end[1] == '\0') return false;
    if (width < 1 || height < 1 || width > kMaxPlaceholderSide || height > kMaxPlaceholderSide)
        return false;
    name = end + 1;
    size = Size(float(width), float(height));
    return true;
}

}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // A picture that cannot be read is kept as its stand-in, so it is reported only once.
    const Image image = Image::loadPngFile(Files::instance().fullPathForResource(name));
    Texture* texture = nullptr;
    if (!image.isEmpty()) {
        texture = Texture::createWithImage(image);
    } else if (const std::optional<Size> size = listedSize(name)) {
        texture = placeholder(*size);
        log(kEngineTag, "picture %s shown as a %d x %d placeholder", name.c_str(), int(size->width),
            int(size->height));
    } else {
        texture = Texture::createEmpty();
    }
    texture->setName(name);
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // Forgetting the root makes the next failed picture read the size list again; removeTexture
    // leaves the list as it is.
    sizesRoot_.reset();
}

void TextureCache::removeTexture(const std::string& name) {
    textures_.erase(name);
}

std::optional<Size> TextureCache::listedSize(const std::string& name) {
    if (sizesRoot_ != Files::instance().resourceRoot()) readPictureSizes();
    const auto it = sizes_.find(name);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
}

// Read when a picture first fails, and again after the cache is emptied or the root changes.
void TextureCache::readPictureSizes() {
    // Set before reading, so that a missing list is reported once and not tried again for each
    // failed picture.
    sizesRoot_ = Files::instance().resourceRoot();
    sizes_.clear();
    const auto bytes = Files::instance().readResource(kPictureSizesFile);
    const std::string path = Files::instance().fullPathForResource(kPictureSizesFile);
    if (!bytes) {
        log(kEngineTag, "cannot read %s: pictures that cannot be read show nothing", path.c_str());
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    size_t bad = 0;
    for (size_t at = 0; at < text.size();) {
        // The last line may lack a newline: find then gives npos, which is cut to the text's size,
        // and the next start lies past the end and stops the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        std::string name;
        Size size;
        // A zero byte would end the C string early and hide the rest of the line, so such a line
        // counts as bad. If a name is listed twice, the later size wins.
        if (line.find('\0') == std::string_view::npos && readSizeLine(line, name, size)) {
            sizes_[name] = size;
        } else {
            ++bad;
        }
    }
    if (bad) log(kEngineTag, "%s: %zu unreadable lines skipped", path.c_str(), bad);
}

}  // namespace engine
