// Straight (non-premultiplied) RGBA8 pixels that sprites sample.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace engine {

// Where a row of texels shows anything, and its longest fully opaque run.
struct TexelRowCoverage {
    int visibleFirst = 0, visibleEnd = 0;  // every texel of alpha > 0 lies in [first, end)
    int opaqueFirst = 0, opaqueEnd = 0;    // alpha 255 throughout
};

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
    size_t byteSize() const { return pixels_.size(); }
    const uint8_t* pixels() const { return pixels_.data(); }  // width*height*4, row by row
    uint8_t* mutablePixels();                                 // every pixel may change
    uint8_t* mutablePixels(const PixelRect& area);            // only the pixels in area may change
    bool rowsBottomUp() const { return bottomUp_; }  // render targets keep GL's orientation
    void setRowsBottomUp(bool b) { bottomUp_ = b; }

    // Changes (an id or version is never used twice, by any texture)
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    PixelRect changedSince(uint64_t version) const;  // the whole texture when too long ago
    static void startChangePeriod();  // the director's tick: a period's changes are kept as one

    // Coverage, so that drawing can pass over what cannot show
    const TexelRowCoverage& rowCoverage(int row) const;
    PixelRect visibleBox(const PixelRect& window) const;  // the texels of alpha > 0 in window
    bool isOpaque(const PixelRect& window) const;         // alpha 255 throughout window
    const uint8_t* alphaPlane() const;  // the alpha of every texel, width * height bytes

    // Sampling
    void setAliasTexParameters() { aliased_ = true; }       // nearest sampling
    void setAntiAliasTexParameters() { aliased_ = false; }  // bilinear sampling
    bool isAliased() const { return aliased_; }

    const std::string& name() const { return name_; }  // resource name, empty if made in code
    void setName(std::string n) { name_ = std::move(n); }

    // Memory
    static int aliveCount();     // textures not yet destroyed
    static size_t aliveBytes();  // their pixels

private:
    Texture();
    ~Texture() override;
    void changed(const PixelRect& area);
    void refreshCoverage() const;

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool bottomUp_ = false;
    bool aliased_ = false;
    std::string name_;

    uint64_t id_, version_;
    struct Change {
        uint64_t version, period;
        PixelRect area;
    };
    std::vector<Change> changes_;  // the latest periods', oldest first
    uint64_t forgottenUpTo_ = 0;   // changes up to this version are no longer listed

    mutable std::vector<TexelRowCoverage> coverage_;
    mutable int staleFirst_ = 0, staleEnd_ = 0;  // rows whose coverage must be found again
    mutable std::vector<std::pair<PixelRect, PixelRect>> boxes_;  // window -> visible box
    mutable uint64_t boxesVersion_ = 0;
    mutable std::vector<uint8_t> alphas_;
    mutable uint64_t alphasVersion_ = 0;
};

}  // namespace engine
