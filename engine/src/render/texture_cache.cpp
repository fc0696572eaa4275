#include "engine/texture_cache.h"

#include "engine/files.h"
#include "engine/image.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // A missing or broken picture is kept as an empty texture, so it is reported only once.
    const Image image = Image::loadPngFile(Files::instance().fullPathForResource(name));
    Texture* texture = Texture::createWithImage(image);
    texture->setName(name);
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(const std::string& name) {
    textures_.erase(name);
}

}  // namespace engine
