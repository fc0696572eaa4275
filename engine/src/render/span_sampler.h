// Reading a run of texels along one target row.
#pragma once

#include <cstdint>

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
void sampleBilinear(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                    uint8_t* out);

}  // namespace engine::render
