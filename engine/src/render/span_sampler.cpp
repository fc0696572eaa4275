#include "render/span_sampler.h"

#include <algorithm>
#include <cstring>

#include "render/pixel_math.h"

namespace engine::render {

namespace {

inline int texelIndex(int64_t fixed, int lo, int hi) {
    return std::clamp(int(fixed >> kFixedShift), lo, hi);
}

// 8-bit weight of the right (or lower) texel.
inline uint16_t fraction(int64_t fixed) { return uint16_t((fixed >> (kFixedShift - 8)) & 0xff); }

inline uint32_t loadTexel(const uint8_t* row, int x) {
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

// Vertical then horizontal interpolation of a texel pair from each of two rows (left texel in
// the low half), rounding to 8 bits after each step so every product fits a 16-bit lane.
// Flat-art interiors (four equal texels) skip the arithmetic: the result would be the same.
inline void interpolate(uint64_t top, uint64_t bottom, uint16_t fy, uint16_t fx, uint8_t* out) {
    if (top == bottom && uint32_t(top) == uint32_t(top >> 32)) {
        std::memcpy(out, &top, 4);
        return;
    }
    const U64x2 rows = {top, bottom};
    const U16x8 columns =
        (widenLow((U8x16)rows) * uint16_t(256 - fy) + widenHigh((U8x16)rows) * fy + 128) >> 8;
    const U16x8 weights = {uint16_t(256 - fx), uint16_t(256 - fx), uint16_t(256 - fx),
                           uint16_t(256 - fx), fx, fx, fx, fx};
    const U16x8 weighted = columns * weights;
    const U16x8 sum =
        (weighted + __builtin_shufflevector(weighted, weighted, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8;
    const U8x16 bytes = narrow(sum, sum);
    std::memcpy(out, &bytes, 4);
}

inline uint64_t pairOf(uint32_t left, uint32_t right) { return left | uint64_t(right) << 32; }

// First step i >= 0 at which s + i * ds crosses the limit (>= limit going up, < limit going
// down), or count if it does not within the span.
int firstCrossing(int64_t s, int64_t ds, int64_t limit, int count) {
    int64_t i;
    if (ds > 0) {
        i = s >= limit ? 0 : (limit - s + ds - 1) / ds;
    } else if (ds < 0) {
        i = s < limit ? 0 : (s - limit) / -ds + 1;
    } else {
        i = (s >= limit) ? 0 : count;
    }
    return int(std::min<int64_t>(i, count));
}

}  // namespace

void sampleNearest(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                   uint8_t* out) {
    if (dt == 0) {
        const uint8_t* row = w.pixels + size_t(texelIndex(t, w.minY, w.maxY)) * w.stride;
        for (int i = 0; i < count; ++i, s += ds) {
            std::memcpy(out + i * 4, row + texelIndex(s, w.minX, w.maxX) * 4, 4);
        }
        return;
    }
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        const uint8_t* row = w.pixels + size_t(texelIndex(t, w.minY, w.maxY)) * w.stride;
        std::memcpy(out + i * 4, row + texelIndex(s, w.minX, w.maxX) * 4, 4);
    }
}

// [begin, end) of the steps at which fixed + i * step stays in [low, high).
void insideRange(int64_t fixed, int64_t step, int64_t low, int64_t high, int count, int& begin,
                 int& end) {
    if (step >= 0) {
        begin = firstCrossing(fixed, step, low, count);
        end = firstCrossing(fixed, step, high, count);
    } else {
        begin = firstCrossing(fixed, step, high, count);
        end = firstCrossing(fixed, step, low, count);
    }
    end = std::max(begin, end);
}

void sampleBilinear(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                    uint8_t* out) {
    // The run of pixels whose 2 x 2 texels all lie inside the window: no clamping there, and
    // each texel pair is one 8-byte read.
    int sBegin, sEnd, tBegin, tEnd;
    insideRange(s, ds, int64_t(w.minX) << kFixedShift, int64_t(w.maxX) << kFixedShift, count,
                sBegin, sEnd);
    insideRange(t, dt, int64_t(w.minY) << kFixedShift, int64_t(w.maxY) << kFixedShift, count,
                tBegin, tEnd);
    const int begin = std::max(sBegin, tBegin);
    const int end = std::max(begin, std::min(sEnd, tEnd));
    const size_t stride = size_t(w.stride);
    for (int i = 0; i < count;) {
        if (i == begin && begin < end) {
            const uint8_t* top = w.pixels + size_t(t >> kFixedShift) * stride;
            const uint16_t fy = fraction(t);
            for (; i < end; ++i, s += ds, t += dt) {
                if (dt != 0) top = w.pixels + size_t(t >> kFixedShift) * stride;
                uint64_t a, b;
                const size_t x = size_t(s >> kFixedShift) * 4;
                std::memcpy(&a, top + x, 8);
                std::memcpy(&b, top + stride + x, 8);
                interpolate(a, b, dt != 0 ? fraction(t) : fy, fraction(s), out + i * 4);
            }
            continue;
        }
        const uint8_t* top = w.pixels + size_t(texelIndex(t, w.minY, w.maxY)) * stride;
        const uint8_t* bottom = w.pixels + size_t(texelIndex(t + kFixedOne, w.minY, w.maxY)) * stride;
        const int x0 = texelIndex(s, w.minX, w.maxX);
        const int x1 = texelIndex(s + kFixedOne, w.minX, w.maxX);
        interpolate(pairOf(loadTexel(top, x0), loadTexel(top, x1)),
                    pairOf(loadTexel(bottom, x0), loadTexel(bottom, x1)), fraction(t),
                    fraction(s), out + i * 4);
        ++i;
        s += ds;
        t += dt;
    }
}

}  // namespace engine::render
