#include "render/span_sampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/pixel_math.h"

namespace engine::render {

namespace {

inline int texelIndex(int64_t fixed, int lo, int hi) {
    return std::clamp(int(fixed >> kFixedShift), lo, hi);
}

// 8-bit weight of the right (or lower) texel.
inline uint16_t fraction(int64_t fixed) {
    return uint16_t((fixed >> (kFixedShift - 8)) & 0xff);
}

// The left (or upper) texel of the pair a sample reads, kept inside [lo, lastPair + 1], and its
// weight. Past an edge the pair stays at the edge and the weight goes all to the edge texel,
// which is exactly clamp-to-edge sampling.
inline int pairStart(int64_t fixed, int lo, int lastPair, uint16_t& weight) {
    const int i = int(fixed >> kFixedShift);
    if (i < lo) {
        weight = 0;
        return lo;
    }
    if (i > lastPair) {
        weight = 256;
        return lastPair;
    }
    weight = fraction(fixed);
    return i;
}

inline uint32_t loadTexel(const uint8_t* row, int x) {
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

inline uint64_t loadPair(const uint8_t* row, int x) {
    uint64_t v;
    std::memcpy(&v, row + size_t(x) * 4, 8);
    return v;
}

inline uint64_t pairOf(uint32_t left, uint32_t right) {
    return left | uint64_t(right) << 32;
}

inline U16x8 weightsOf(uint16_t f) {
    const auto g = uint16_t(256 - f);
    return U16x8{g, g, g, g, f, f, f, f};
}

// Four equal texels: flat-art interiors, transparent surroundings.
inline bool isFlat(uint64_t top, uint64_t bottom) {
    return top == bottom && uint32_t(top) == uint32_t(top >> 32);
}

// Both texel pairs of a row blended by the vertical weight (left texel in lanes 0-3).
inline U16x8 blendRows(uint64_t top, uint64_t bottom, uint16_t fy) {
    const U64x2 rows = {top, bottom};
    return (widenLow((U8x16)rows) * uint16_t(256 - fy) + widenHigh((U8x16)rows) * fy + 128) >> 8;
}

// Vertical then horizontal interpolation, rounding to 8 bits after each step so that every
// product fits a 16-bit lane.
inline void blendPixel(uint64_t top, uint64_t bottom, uint16_t fy, uint16_t fx, uint8_t* out) {
    const U16x8 weighted = blendRows(top, bottom, fy) * weightsOf(fx);
    const U16x8 sum =
        (weighted + __builtin_shufflevector(weighted, weighted, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8;
    const U8x16 bytes = narrow(sum, sum);
    std::memcpy(out, &bytes, 4);
}

// Two texels already blended between their rows, blended between themselves.
inline void blendColumns(uint64_t pair, uint16_t fx, uint8_t* out) {
    const U64x2 both = {pair, 0};
    const U16x8 weighted = widenLow((U8x16)both) * weightsOf(fx);
    const U16x8 sum =
        (weighted + __builtin_shufflevector(weighted, weighted, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8;
    const U8x16 bytes = narrow(sum, sum);
    std::memcpy(out, &bytes, 4);
}

// count texels of the upper row blended with the lower one by fy, as blendRows does.
inline void blendRowSpan(const uint8_t* upper, const uint8_t* lower, uint16_t fy, int count,
                         uint8_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const U8x16 a = load16(upper + i * 4), b = load16(lower + i * 4);
        const U16x8 low = (widenLow(a) * uint16_t(256 - fy) + widenLow(b) * fy + 128) >> 8;
        const U16x8 high = (widenHigh(a) * uint16_t(256 - fy) + widenHigh(b) * fy + 128) >> 8;
        store16(out + i * 4, narrow(low, high));
    }
    for (; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            out[i * 4 + c] =
                uint8_t((upper[i * 4 + c] * (256 - fy) + lower[i * 4 + c] * fy + 128) >> 8);
        }
    }
}

// A flat 2 x 2 block skips the arithmetic: the result is the same.
inline void interpolate(uint64_t top, uint64_t bottom, uint16_t fy, uint16_t fx, uint8_t* out) {
    if (isFlat(top, bottom)) {
        std::memcpy(out, &top, 4);
        return;
    }
    blendPixel(top, bottom, fy, fx, out);
}

// interpolate() for two pixels at once, the same arithmetic lane for lane.
inline void interpolateTwo(uint64_t top0, uint64_t bottom0, uint16_t fy0, uint16_t fx0,
                           uint64_t top1, uint64_t bottom1, uint16_t fy1, uint16_t fx1,
                           uint8_t* out) {
    if (isFlat(top0, bottom0) && isFlat(top1, bottom1)) {
        std::memcpy(out, &top0, 4);
        std::memcpy(out + 4, &top1, 4);
        return;
    }
    const U16x8 a = blendRows(top0, bottom0, fy0) * weightsOf(fx0);
    const U16x8 b = blendRows(top1, bottom1, fy1) * weightsOf(fx1);
    const U16x8 sum = (__builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                       __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15) + 128) >>
                      8;
    const U8x16 bytes = narrow(sum, sum);
    std::memcpy(out, &bytes, 8);
}

struct SampleRun {
    int begin, end;
};

// The samples whose 2 x 2 texels all lie inside the window: one run, since the window is
// convex and the samples move along a line.
SampleRun insideRun(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count) {
    auto inside = [&](int i) {
        const int x = int((s + i * ds) >> kFixedShift), y = int((t + i * dt) >> kFixedShift);
        return x >= w.minX && x < w.maxX && y >= w.minY && y < w.maxY;
    };
    int begin = 0, end = count;
    while (begin < count && !inside(begin)) ++begin;
    while (end > begin && !inside(end - 1)) --end;
    return {begin, end};
}

// One texel wide or high: no pair to read side by side, every read clamped.
void sampleBilinearNarrow(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt,
                          int count, uint8_t* out) {
    for (int i = 0; i < count; ++i, s += ds, t += dt) {
        const uint8_t* top = w.pixels + size_t(texelIndex(t, w.minY, w.maxY)) * w.stride;
        const uint8_t* bottom =
            w.pixels + size_t(texelIndex(t + kFixedOne, w.minY, w.maxY)) * w.stride;
        const int x0 = texelIndex(s, w.minX, w.maxX),
                  x1 = texelIndex(s + kFixedOne, w.minX, w.maxX);
        interpolate(pairOf(loadTexel(top, x0), loadTexel(top, x1)),
                    pairOf(loadTexel(bottom, x0), loadTexel(bottom, x1)), fraction(t), fraction(s),
                    out + i * 4);
    }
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

void sampleBilinear(const TexelWindow& w, int64_t s, int64_t t, int64_t ds, int64_t dt, int count,
                    uint8_t* out, std::vector<uint8_t>& rowScratch) {
    if (w.minX == w.maxX || w.minY == w.maxY) {
        sampleBilinearNarrow(w, s, t, ds, dt, count, out);
        return;
    }
    const size_t stride = size_t(w.stride);
    // Only the few samples at the ends of the inside run need clamping.
    const auto [begin, end] = insideRun(w, s, t, ds, dt, count);
    auto clamped = [&](int i) {
        uint16_t fx, fy;
        const uint8_t* top =
            w.pixels + size_t(pairStart(t + i * dt, w.minY, w.maxY - 1, fy)) * stride;
        const int x = pairStart(s + i * ds, w.minX, w.maxX - 1, fx);
        interpolate(loadPair(top, x), loadPair(top + stride, x), fy, fx, out + i * 4);
    };
    for (int i = 0; i < begin; ++i) clamped(i);
    for (int i = end; i < count; ++i) clamped(i);
    s += begin * ds;
    t += begin * dt;
    const int run = end - begin;
    if (run == 0) return;  // no row of the window is addressed: it may lie outside the texture
    out += begin * 4;

    if (dt == 0) {
        // Scaled but not rotated: both rows and their weight hold for the whole run, so the
        // rows are blended once for the texels the run reads, then each pixel blends two of
        // those (the same arithmetic as pixel by pixel).
        const uint8_t* top = w.pixels + size_t(t >> kFixedShift) * stride;
        const uint16_t fy = fraction(t);
        const int xStart = int(s >> kFixedShift), xStop = int((s + (run - 1) * ds) >> kFixedShift);
        const int lo = std::min(xStart, xStop), hi = std::max(xStart, xStop) + 1;
        const uint8_t* rows = top + size_t(lo) * 4;  // texel lo first
        if (fy != 0) {
            rowScratch.resize(size_t(hi - lo + 1) * 4);
            blendRowSpan(rows, rows + stride, fy, hi - lo + 1, rowScratch.data());
            rows = rowScratch.data();
        }
        for (int i = 0; i < run; ++i, s += ds) {
            const uint64_t pair = loadPair(rows, int(s >> kFixedShift) - lo);
            if (uint32_t(pair) == uint32_t(pair >> 32)) {
                std::memcpy(out + i * 4, &pair, 4);
                continue;
            }
            blendColumns(pair, fraction(s), out + i * 4);
        }
        return;
    }
    // Rotated: every pixel has rows of its own. Flat 2 x 2 blocks, most of flat art, are
    // copied as soon as their texels are in hand; only the others are interpolated.
    for (int i = 0; i < run; ++i, s += ds, t += dt) {
        const uint8_t* top = w.pixels + size_t(t >> kFixedShift) * stride;
        const int x = int(s >> kFixedShift);
        const uint64_t upper = loadPair(top, x), lower = loadPair(top + stride, x);
        if (isFlat(upper, lower)) {
            std::memcpy(out + i * 4, &upper, 4);
            continue;
        }
        blendPixel(upper, lower, fraction(t), fraction(s), out + i * 4);
    }
}

namespace {

// One target pixel thinned by a source alpha.
inline void erase(uint8_t* d, uint32_t alpha, uint8_t alphaScale, bool everyChannel) {
    if (alphaScale != 255) alpha = div255(alpha * alphaScale);
    if (alpha == 0) return;
    const uint32_t keep = 255 - alpha;
    if (everyChannel) {
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(div255(d[c] * keep));
    }
    d[3] = uint8_t(div255(d[3] * keep));
}

inline uint32_t bilinearAlpha(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t fx,
                              uint32_t fy) {
    const uint32_t left = (tl * (256 - fy) + bl * fy + 128) >> 8;
    const uint32_t right = (tr * (256 - fy) + br * fy + 128) >> 8;
    return (left * (256 - fx) + right * fx + 128) >> 8;
}

}  // namespace

void eraseBySamples(const TexelWindow& w, const uint8_t* alphas, int width, bool nearest, int64_t s,
                    int64_t t, int64_t ds, int64_t dt, int count, uint8_t alphaScale,
                    bool everyChannel, uint8_t* dst) {
    const size_t stride = size_t(width);
    if (nearest) {
        for (int i = 0; i < count; ++i, s += ds, t += dt) {
            erase(dst + i * 4,
                  alphas[size_t(texelIndex(t, w.minY, w.maxY)) * stride +
                         size_t(texelIndex(s, w.minX, w.maxX))],
                  alphaScale, everyChannel);
        }
        return;
    }
    // The few samples at the ends of the inside run read their texels clamped to the window's
    // edge, as the RGBA sampler does.
    const auto [begin, end] = insideRun(w, s, t, ds, dt, count);
    // Where the target's alpha is already gone an eraser of alpha alone leaves it so.
    auto done = [&](int i) { return !everyChannel && dst[i * 4 + 3] == 0; };
    auto clamped = [&](int i) {
        if (done(i)) return;
        const int64_t si = s + i * ds, ti = t + i * dt;
        const uint8_t* top = alphas + size_t(texelIndex(ti, w.minY, w.maxY)) * stride;
        const uint8_t* bottom =
            alphas + size_t(texelIndex(ti + kFixedOne, w.minY, w.maxY)) * stride;
        const int x0 = texelIndex(si, w.minX, w.maxX),
                  x1 = texelIndex(si + kFixedOne, w.minX, w.maxX);
        erase(dst + i * 4,
              bilinearAlpha(top[x0], top[x1], bottom[x0], bottom[x1], fraction(si), fraction(ti)),
              alphaScale, everyChannel);
    };
    for (int i = 0; i < begin; ++i) clamped(i);
    for (int i = end; i < count; ++i) clamped(i);
    int64_t si = s + begin * ds, ti = t + begin * dt;
    for (int i = begin; i < end; ++i, si += ds, ti += dt) {
        if (done(i)) continue;
        const uint8_t* p = alphas + size_t(ti >> kFixedShift) * stride + size_t(si >> kFixedShift);
        uint16_t top, bottom;
        std::memcpy(&top, p, 2);
        std::memcpy(&bottom, p + stride, 2);
        // Flat: the same alpha all round, as most of a brush's inside and outside is.
        const uint32_t alpha = top == bottom && (top & 0xff) == (top >> 8)
                                   ? top & 0xffu
                                   : bilinearAlpha(top & 0xff, top >> 8, bottom & 0xff, bottom >> 8,
                                                   fraction(si), fraction(ti));
        erase(dst + i * 4, alpha, alphaScale, everyChannel);
    }
}

}  // namespace engine::render
