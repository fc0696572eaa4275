// Straight (non-premultiplied) RGBA8 pixels that sprites sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
public:
    // Life
    static Texture* create(int width, int height);        // transparent black
    static Texture* createWithImage(const Image& image);  // rows as in the picture, top first
    static Texture* createEmpty();                        // 0 x 0, what a missing picture gives

    // Pixels
    int width() const { return width_; }
    int height() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const uint8_t* pixels() const { return pixels_.data(); }  // width*height*4, row by row
    uint8_t* mutablePixels() { return pixels_.data(); }
    bool rowsBottomUp() const { return bottomUp_; }  // render targets keep GL's orientation
    void setRowsBottomUp(bool b) { bottomUp_ = b; }

    // Sampling
    void setAliasTexParameters() { aliased_ = true; }       // nearest sampling
    void setAntiAliasTexParameters() { aliased_ = false; }  // bilinear sampling
    bool isAliased() const { return aliased_; }

    const std::string& name() const { return name_; }  // resource name, empty if made in code
    void setName(std::string n) { name_ = std::move(n); }

private:
    Texture() = default;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool bottomUp_ = false;
    bool aliased_ = false;
    std::string name_;
};

}  // namespace engine
