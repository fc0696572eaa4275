// Small textures and pixel access for the rasterizer tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "engine/color.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace render_test {

// A texture filled with one colour, owned by the handle.
inline engine::RefPtr<engine::Texture> solidTexture(int w, int h, engine::Color4B c) {
    engine::RefPtr<engine::Texture> t(engine::Texture::create(w, h));
    uint8_t* p = t->mutablePixels();
    for (int i = 0; i < w * h; ++i) std::memcpy(p + i * 4, &c, 4);
    return t;
}

// Texels given row by row, first stored row first.
inline engine::RefPtr<engine::Texture> textureOf(int w, int h,
                                                 std::initializer_list<engine::Color4B> texels) {
    engine::RefPtr<engine::Texture> t(engine::Texture::create(w, h));
    std::memcpy(t->mutablePixels(), texels.begin(), texels.size() * 4);
    return t;
}

// Pixel (x, y) of a texture in stored order (for a target: y = 0 is the bottom row).
inline engine::Color4B pixelAt(const engine::Texture& t, int x, int y) {
    engine::Color4B c;
    std::memcpy(&c, t.pixels() + (size_t(y) * t.width() + x) * 4, 4);
    return c;
}

inline void fill(engine::Texture& t, engine::Color4B c) {
    for (int i = 0; i < t.width() * t.height(); ++i) std::memcpy(t.mutablePixels() + i * 4, &c, 4);
}

}  // namespace render_test

namespace engine {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
