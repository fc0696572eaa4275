/*
 * Keeps a texture's RGBA pixels together with facts derived from their alpha: coverage per row,
 * visible boxes and a plane of alpha bytes. Writers go through mutablePixels, which gives the
 * texture a new version and marks rows stale before handing out the pointer. Readers rebuild what
 * is out of date when they ask, so a pointer kept from before such a read must not be written
 * through afterwards. The version counter and the change period are shared by all textures.
 */
#include "engine/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"

namespace engine {

namespace {

constexpr int kMaxSide = 16384;
// Readers look once a frame: a few periods back is enough.
constexpr size_t kChangesKept = 8;

uint64_t lastVersion = 0;
uint64_t changePeriod = 0;
int aliveTextures = 0;
size_t alivePixelBytes = 0;

// Loads two neighbouring texels and masks out their colour, leaving the alphas in bytes 3 and 7 of
// a little-endian word.
inline uint64_t alphaBits(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v & 0xff000000ff000000ull;
}

// First and last texel of alpha > 0, and the longest run of alpha 255, in one row. Flat art
// is mostly clear or mostly opaque, so pairs of texels are looked at together.
TexelRowCoverage coverageOf(const uint8_t* row, int width) {
    // For alphas 0, 255, 255, 0 the first visible texel is 1 and the last 2, and the opaque run
    // goes from 1 to 3, so the result is {1, 3, 1, 3}: ends are exclusive. A row with nothing
    // visible keeps the default coverage.
    TexelRowCoverage c;
    int first = -1, last = -1, runStart = 0, bestStart = 0, bestEnd = 0;
    auto texel = [&](int x) {
        const uint8_t a = row[x * 4 + 3];
        if (a != 0) {
            if (first < 0) first = x;
            last = x;
        }
        if (a != 255) {
            if (x - runStart > bestEnd - bestStart) bestStart = runStart, bestEnd = x;
            runStart = x + 1;
        }
    };
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const uint64_t a = alphaBits(row + x * 4);
        // The run test matters: if an opaque run ends at x, texel() has to see the clear texel to
        // record that run.
        if (a == 0 && runStart == x) {  // both clear, no opaque run going on
            runStart = x + 2;
            continue;
        }
        if (a == 0xff000000ff000000ull && first >= 0) {  // both opaque, inside what shows
            last = x + 1;
            continue;
        }
        texel(x);
        texel(x + 1);
    }
    for (; x < width; ++x) texel(x);
    // A run that reaches the right edge meets no texel to close it, so it is closed here.
    if (width - runStart > bestEnd - bestStart) bestStart = runStart, bestEnd = width;
    if (first >= 0) c = {first, last + 1, bestStart, bestEnd};
    return c;
}

}  // namespace

Texture::Texture() : id_(++lastVersion), version_(id_) {
    ++aliveTextures;
}

Texture::~Texture() {
    --aliveTextures;
    // Takes off what create() added; an empty texture takes off nothing.
    alivePixelBytes -= pixels_.size();
}

int Texture::aliveCount() {
    return aliveTextures;
}

size_t Texture::aliveBytes() {
    return alivePixelBytes;
}

Texture* Texture::create(int width, int height) {
    auto* texture = new Texture();
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        texture->width_ = width;
        texture->height_ = height;
        texture->pixels_.assign(size_t(width) * height * 4, 0);
        alivePixelBytes += texture->pixels_.size();
        texture->coverage_.resize(size_t(height));
    } else if (width != 0 || height != 0) {
        log(kEngineTag, "texture of %d x %d refused: empty instead", width, height);
    }
    return autoreleased(texture);
}

Texture* Texture::createWithImage(const Image& image) {
    // The byte count must match the size exactly, since the copy below trusts it.
    if (image.isEmpty() || image.pixels.size() != size_t(image.width) * image.height * 4) {
        return createEmpty();
    }
    Texture* texture = create(image.width, image.height);
    if (!texture->isEmpty()) {
        std::memcpy(texture->mutablePixels(), image.pixels.data(), image.pixels.size());
    }
    return texture;
}

Texture* Texture::createEmpty() {
    return create(0, 0);
}

uint8_t* Texture::mutablePixels() {
    changed(PixelRect(0, 0, width_, height_));
    return pixels_.data();
}

uint8_t* Texture::mutablePixels(const PixelRect& area) {
    changed(area.intersected(PixelRect(0, 0, width_, height_)));
    return pixels_.data();
}

void Texture::changed(const PixelRect& area) {
    version_ = ++lastVersion;
    if (area.isEmpty()) return;
    // Writes within one period share an entry whose area only grows and whose version moves up. A
    // reader that looked in mid-period may get too large an area back, but not too small a one.
    if (!changes_.empty() && changes_.back().period == changePeriod) {
        changes_.back().version = version_;
        changes_.back().area = changes_.back().area.united(area);
    } else {
        changes_.push_back({version_, changePeriod, area});
    }
    if (changes_.size() > kChangesKept) {
        // Once an entry is dropped, a reader whose version is older than it can no longer be
        // answered exactly, and changedSince gives it the whole texture.
        forgottenUpTo_ = changes_.front().version;
        changes_.erase(changes_.begin());
    }
    if (staleFirst_ == staleEnd_) {
        staleFirst_ = area.y0;
        staleEnd_ = area.y1;
    } else {
        staleFirst_ = std::min(staleFirst_, area.y0);
        staleEnd_ = std::max(staleEnd_, area.y1);
    }
}

void Texture::startChangePeriod() {
    ++changePeriod;
}

PixelRect Texture::changedSince(uint64_t version) const {
    if (version < forgottenUpTo_) return PixelRect(0, 0, width_, height_);
    PixelRect area;
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->version > version; ++it) {
        area = area.united(it->area);
    }
    return area;
}

void Texture::refreshCoverage() const {
    if (staleFirst_ == staleEnd_) return;
    const size_t rowBytes = size_t(width_) * 4;
    for (int y = staleFirst_; y < staleEnd_; ++y) {
        coverage_[size_t(y)] = coverageOf(pixels_.data() + rowBytes * size_t(y), width_);
    }
    staleFirst_ = staleEnd_ = 0;
}

const TexelRowCoverage& Texture::rowCoverage(int row) const {
    refreshCoverage();
    return coverage_[size_t(row)];
}

PixelRect Texture::visibleBox(const PixelRect& window) const {
    refreshCoverage();
    // Boxes are remembered per window for one version; any write empties the list.
    if (boxesVersion_ != version_) {
        boxes_.clear();
        boxesVersion_ = version_;
    }
    for (const auto& [w, box] : boxes_) {
        if (w == window) return box;
    }
    PixelRect box;
    const bool wholeRows = window.x0 == 0 && window.x1 == width_;
    for (int y = window.y0; y < window.y1; ++y) {
        const TexelRowCoverage& c = coverage_[size_t(y)];
        int first = std::max(c.visibleFirst, window.x0), end = std::min(c.visibleEnd, window.x1);
        if (first >= end) continue;
        if (!wholeRows) {  // the row's coverage may lie in other windows: look inside this one
            const uint8_t* row = pixels_.data() + (size_t(y) * width_) * 4;
            while (first < end && row[first * 4 + 3] == 0) ++first;
            while (end > first && row[(end - 1) * 4 + 3] == 0) --end;
            if (first >= end) continue;
        }
        box = box.united(PixelRect(first, y, end, y + 1));
    }
    boxes_.emplace_back(window, box);
    return box;
}

const uint8_t* Texture::alphaPlane() const {
    if (alphasVersion_ != version_) {
        alphas_.resize(size_t(width_) * height_);
        for (size_t i = 0; i < alphas_.size(); ++i) alphas_[i] = pixels_[i * 4 + 3];
        alphasVersion_ = version_;
    }
    return alphas_.data();
}

bool Texture::isOpaque(const PixelRect& window) const {
    refreshCoverage();
    for (int y = window.y0; y < window.y1; ++y) {
        const TexelRowCoverage& c = coverage_[size_t(y)];
        // Only the longest opaque run of a row is known. With runs 0 to 3 and 5 to 12, a window
        // from 0 to 3 is reported as not opaque, so false means "not proven" while true is exact.
        if (c.opaqueFirst > window.x0 || c.opaqueEnd < window.x1) return false;
    }
    return !window.isEmpty();
}

}  // namespace engine
