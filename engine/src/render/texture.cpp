#include "engine/texture.h"

#include "engine/log.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;

}  // namespace

Texture* Texture::create(int width, int height) {
    auto* texture = new Texture();
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        texture->width_ = width;
        texture->height_ = height;
        texture->pixels_.assign(size_t(width) * height * 4, 0);
    } else if (width != 0 || height != 0) {
        log(kEngineTag, "texture of %d x %d refused: empty instead", width, height);
    }
    return autoreleased(texture);
}

Texture* Texture::createWithImage(const Image& image) {
    if (image.isEmpty() || image.pixels.size() != size_t(image.width) * image.height * 4) {
        return createEmpty();
    }
    Texture* texture = create(image.width, image.height);
    if (!texture->isEmpty()) texture->pixels_ = image.pixels;
    return texture;
}

Texture* Texture::createEmpty() {
    return create(0, 0);
}

}  // namespace engine
