// Reading a run of texels along one target row.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::render {

// Texel coordinates are 32.32 fixed point; a texel i covers [i, i + 1).
inline constexpr int kFixedShift = 32;
inline constexpr int64_t kFixedOne = int64_t(1) << kFixedShift;

// The texels a quad may read; reads outside are clamped to its edge texels.
struct TexelWindow {
    const uint8_t* pixels = nullptr;
    int stride = 0;                              // bytes per stored row
    int minX = 0, minY = 0, maxX = 0, maxY = 0;  // inclusive
};

// (s, t) is the texel position of the first pixel centre, (ds, dt) the step to the next pixel.
void sampleNearest(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                   uint8_t* out);
// rowScratch holds the blended texel rows of a scaled run between calls.
void sampleBilinear(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                    uint8_t* out, std::vector<uint8_t>& rowScratch);
// The eraser, (ZERO, ONE_MINUS_SRC_ALPHA): each target pixel's alpha, or every channel of it,
// thinned by its sample's alpha (times alphaScale). Only the alpha is sampled, from the
// texture's alpha plane (one byte a texel, rows of `width`), as the RGBA sampler's alpha lane.
void eraseBySamples(const TexelWindow& w, const uint8_t* alphas, int width, bool nearest, int64_t s,
                    int64_t t, int64_t ds, int64_t dt, int count, uint8_t alphaScale,
                    bool everyChannel, uint8_t* dst);

}  // namespace engine::render
