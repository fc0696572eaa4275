// Fixed-point helpers and the small vector types the span kernels use.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine::render {

// GCC/Clang vector extensions: SSE2 on x86-64, NEON on ARM, one source for both.
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));
typedef uint64_t U64x2 __attribute__((vector_size(16)));

// round(x / 255) for 0 <= x <= 65535 (exact in that range).
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline U16x8 div255(U16x8 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline U8x16 load16(const uint8_t* p) {
    U8x16 v;
    std::memcpy(&v, p, 16);
    return v;
}

inline void store16(uint8_t* p, U8x16 v) {
    std::memcpy(p, &v, 16);
}

// Bytes 0-7 / 8-15 widened to 16-bit lanes (an interleave with zero, one instruction).
inline U16x8 widenLow(U8x16 v) {
    const U8x16 z = {};
    return (U16x8)__builtin_shufflevector(v, z, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7,
                                          23);
}

inline U16x8 widenHigh(U8x16 v) {
    const U8x16 z = {};
    return (U16x8)__builtin_shufflevector(v, z, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14,
                                          30, 15, 31);
}

// Back to bytes; every lane already holds 0..255.
inline U8x16 narrow(U16x8 low, U16x8 high) {
    const U8x16 a = (U8x16)low, b = (U8x16)high;
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}

// Each pixel's alpha copied into its four lanes (two pixels per vector).
inline U16x8 alphaOfTwo(U16x8 v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

inline uint64_t loadU64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline constexpr uint64_t kAlphaBitsOfTwo = 0xff000000ff000000ull;  // little-endian RGBA

}  // namespace engine::render
