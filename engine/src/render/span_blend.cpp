#include "render/span_blend.h"

#include <algorithm>
#include <cstring>

#include "render/pixel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel masks assume RGBA in memory");

namespace {

constexpr unsigned kAllChannels = 0xf;
constexpr unsigned kAlphaOnly = 0x8;

unsigned maskBits(ColorMask m) {
    return (m.r ? 1u : 0u) | (m.g ? 2u : 0u) | (m.b ? 4u : 0u) | (m.a ? 8u : 0u);
}

// Which of four pixels are opaque and which fully transparent, as 4-bit masks.
struct AlphaClass {
    unsigned opaque, clear;
};

inline AlphaClass classifyFour(const uint8_t* p) {
    const uint64_t a0 = loadU64(p) & kAlphaBitsOfTwo, a1 = loadU64(p + 8) & kAlphaBitsOfTwo;
    return {(a0 & a1) == kAlphaBitsOfTwo ? 0xfu : 0u, (a0 | a1) == 0 ? 0xfu : 0u};
}

// Source alpha over destination (all four channels, as GL blends them). Blocks of opaque or
// fully transparent source pixels, most of any flat-art sprite, skip the arithmetic.
void blendNormal(const uint8_t* src, uint8_t* dst, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const AlphaClass c = classifyFour(src + i * 4);
        if (c.clear == 0xf) continue;
        if (c.opaque == 0xf) {
            std::memcpy(dst + i * 4, src + i * 4, 16);
            continue;
        }
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        const U16x8 sLow = widenLow(s), sHigh = widenHigh(s);
        const U16x8 aLow = alphaOfTwo(sLow), aHigh = alphaOfTwo(sHigh);
        store16(dst + i * 4, narrow(div255(sLow * aLow + widenLow(d) * (255 - aLow)),
                                    div255(sHigh * aHigh + widenHigh(d) * (255 - aHigh))));
    }
    for (; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        uint8_t* d = dst + i * 4;
        const uint32_t a = s[3];
        for (int c = 0; c < 4; ++c) d[c] = uint8_t(div255(s[c] * a + d[c] * (255 - a)));
    }
}

// dst + src * src alpha, saturated (exactly the general formula with f_dst = ONE).
void blendAdditive(const uint8_t* src, uint8_t* dst, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        if (classifyFour(src + i * 4).clear == 0xf) continue;
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        const U16x8 sLow = widenLow(s), sHigh = widenHigh(s);
        U16x8 low = div255(sLow * alphaOfTwo(sLow)) + widenLow(d);
        U16x8 high = div255(sHigh * alphaOfTwo(sHigh)) + widenHigh(d);
        low = low > 255 ? 255 : low;
        high = high > 255 ? 255 : high;
        store16(dst + i * 4, narrow(low, high));
    }
    for (; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        uint8_t* d = dst + i * 4;
        for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::min(255u, d[c] + div255(s[c] * s[3])));
    }
}

// The eraser stamp: (ZERO, ONE_MINUS_SRC_ALPHA) with only alpha written.
void blendEraseAlpha(const uint8_t* src, uint8_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t sa = src[i * 4 + 3];
        if (sa == 0) continue;
        uint8_t& da = dst[i * 4 + 3];
        da = uint8_t(div255(da * (255 - sa)));
    }
}

// (DST_ALPHA, ZERO): the source cut out by what is already in the target.
void blendMaskByDestinationAlpha(const uint8_t* src, uint8_t* dst, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        store16(dst + i * 4, narrow(div255(widenLow(s) * alphaOfTwo(widenLow(d))),
                                    div255(widenHigh(s) * alphaOfTwo(widenHigh(d)))));
    }
    for (; i < count; ++i) {
        const uint32_t da = dst[i * 4 + 3];
        for (int c = 0; c < 4; ++c) dst[i * 4 + c] = uint8_t(div255(src[i * 4 + c] * da));
    }
}

uint32_t factor(BlendFactor f, const uint8_t* s, const uint8_t* d, int c) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcColor: return s[c];
        case BlendFactor::OneMinusSrcColor: return 255u - s[c];
        case BlendFactor::SrcAlpha: return s[3];
        case BlendFactor::OneMinusSrcAlpha: return 255u - s[3];
        case BlendFactor::DstAlpha: return d[3];
        case BlendFactor::OneMinusDstAlpha: return 255u - d[3];
        case BlendFactor::DstColor: return d[c];
        case BlendFactor::OneMinusDstColor: return 255u - d[c];
    }
    return 0;
}

void blendGeneral(BlendFunc func, unsigned writeMask, const uint8_t* src, uint8_t* dst,
                  int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        uint8_t* d = dst + i * 4;
        uint8_t out[4];
        for (int c = 0; c < 4; ++c) {
            const uint32_t sum =
                s[c] * factor(func.source, s, d, c) + d[c] * factor(func.destination, s, d, c);
            out[c] = uint8_t(std::min(255u, div255(std::min(sum, 65535u))));
        }
        for (int c = 0; c < 4; ++c) {
            if (writeMask & (1u << c)) d[c] = out[c];
        }
    }
}

}  // namespace

void tintSpan(uint8_t* pixels, int count, Color4B tint) {
    const U16x8 t = {tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const U8x16 p = load16(pixels + i * 4);
        if ((loadU64(pixels + i * 4) | loadU64(pixels + i * 4 + 8)) == 0) continue;  // stays zero
        store16(pixels + i * 4, narrow(div255(widenLow(p) * t), div255(widenHigh(p) * t)));
    }
    for (; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        p[0] = uint8_t(div255(p[0] * tint.r));
        p[1] = uint8_t(div255(p[1] * tint.g));
        p[2] = uint8_t(div255(p[2] * tint.b));
        p[3] = uint8_t(div255(p[3] * tint.a));
    }
}

SpanBlender::SpanBlender(BlendFunc blend, ColorMask mask)
    : kind_(Kind::General), func_(blend), writeMask_(maskBits(mask)) {
    using F = BlendFactor;
    if (writeMask_ == kAllChannels) {
        if (blend == BlendFunc{F::SrcAlpha, F::OneMinusSrcAlpha}) kind_ = Kind::Normal;
        if (blend == BlendFunc{F::One, F::Zero}) kind_ = Kind::Copy;
        if (blend == BlendFunc{F::SrcAlpha, F::One}) kind_ = Kind::Additive;
        if (blend == BlendFunc{F::DstAlpha, F::Zero}) kind_ = Kind::MaskByDestinationAlpha;
    }
    if (writeMask_ == kAlphaOnly && blend == BlendFunc{F::Zero, F::OneMinusSrcAlpha}) {
        kind_ = Kind::EraseAlpha;
    }
}

void SpanBlender::blend(const uint8_t* src, uint8_t* dst, int count) const {
    switch (kind_) {
        case Kind::Normal: blendNormal(src, dst, count); return;
        case Kind::Copy: std::memcpy(dst, src, size_t(count) * 4); return;
        case Kind::Additive: blendAdditive(src, dst, count); return;
        case Kind::EraseAlpha: blendEraseAlpha(src, dst, count); return;
        case Kind::MaskByDestinationAlpha: blendMaskByDestinationAlpha(src, dst, count); return;
        case Kind::General: blendGeneral(func_, writeMask_, src, dst, count); return;
    }
}

}  // namespace engine::render
