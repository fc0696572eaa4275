/*
 * Blends rows of RGBA pixels onto target rows in integer arithmetic. The SpanBlender constructor
 * matches the blend function and colour mask to a kind, and blend() uses it to pick a dedicated
 * loop or blendGeneral, which takes any pair of factors and any mask one pixel at a time. The
 * vector loops handle four pixels a turn and leave the last three or fewer to a scalar tail with
 * the same formula. The other queries tell the caller which work it can skip, and whether tintSpan
 * must run before blend().
 */
#include "render/span_blend.h"

#include <algorithm>
#include <cstring>

#include "render/pixel_math.h"

namespace engine::render {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel masks assume RGBA in memory");

namespace {

constexpr unsigned kAllChannels = 0xf;
constexpr unsigned kAlphaOnly = 0x8;

// Bit c stands for byte c of a pixel, which lets blendGeneral test 1 << c and makes alpha alone
// 0x8.
unsigned maskBits(ColorMask m) {
    return (m.r ? 1u : 0u) | (m.g ? 2u : 0u) | (m.b ? 4u : 0u) | (m.a ? 8u : 0u);
}

// Or-ing the halves keeps an alpha bit that is set in any of the four pixels, so zero means all
// four are fully transparent. Their colours don't count.
inline bool allClear(const uint8_t* four) {
    return ((loadU64(four) | loadU64(four + 8)) & kAlphaBitsOfTwo) == 0;
}

// And-ing keeps only the bits set in every pixel, so all four alphas must be 255.
inline bool allOpaque(const uint8_t* four) {
    return (loadU64(four) & loadU64(four + 8) & kAlphaBitsOfTwo) == kAlphaBitsOfTwo;
}

inline U16x8 tintOfTwo(Color4B t) {
    return U16x8{t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a};
}

// Source alpha over destination (all four channels, as GL blends them), the tint applied on
// the way. Blocks of fully transparent source pixels, and untinted opaque ones, most of any
// flat-art sprite, skip the arithmetic.
template <bool kTinted>
void blendNormal(const uint8_t* src, uint8_t* dst, int count, Color4B t) {
    const U16x8 tint = tintOfTwo(t);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __builtin_prefetch(src + i * 4 + 1024);  // big sprites stream from memory: ask ahead
        if (allClear(src + i * 4)) continue;
        // Only for the untinted form, since a tint can make an opaque texel translucent.
        if (!kTinted && allOpaque(src + i * 4)) {
            std::memcpy(dst + i * 4, src + i * 4, 16);
            continue;
        }
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        U16x8 sLow = widenLow(s), sHigh = widenHigh(s);
        if (kTinted) {
            // The tint goes on before alpha is read, so its alpha also weakens the blend: source
            // alpha 128 under tint alpha 128 counts as 64.
            sLow = div255(sLow * tint);
            sHigh = div255(sHigh * tint);
        }
        const U16x8 aLow = alphaOfTwo(sLow), aHigh = alphaOfTwo(sHigh);
        // The two weights add up to 255, so a sum is at most 255 * 255 = 65025 and fits a 16-bit
        // lane. Alpha is blended like a colour: 128 over an opaque 255 gives (128 * 128 + 255 *
        // 127) / 255 = 191.
        store16(dst + i * 4, narrow(div255(sLow * aLow + widenLow(d) * (255 - aLow)),
                                    div255(sHigh * aHigh + widenHigh(d) * (255 - aHigh))));
    }
    const uint8_t k[4] = {t.r, t.g, t.b, t.a};
    for (; i < count; ++i) {
        uint8_t s[4];
        for (int c = 0; c < 4; ++c)
            s[c] = kTinted ? uint8_t(div255(src[i * 4 + c] * k[c])) : src[i * 4 + c];
        uint8_t* d = dst + i * 4;
        const uint32_t a = s[3];
        for (int c = 0; c < 4; ++c) d[c] = uint8_t(div255(s[c] * a + d[c] * (255 - a)));
    }
}

// dst + src * src alpha, saturated (exactly the general formula with f_dst = ONE).
template <bool kTinted>
void blendAdditive(const uint8_t* src, uint8_t* dst, int count, Color4B t) {
    const U16x8 tint = tintOfTwo(t);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        if (allClear(src + i * 4)) continue;
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        U16x8 sLow = widenLow(s), sHigh = widenHigh(s);
        if (kTinted) {
            sLow = div255(sLow * tint);
            sHigh = div255(sHigh * tint);
        }
        // Dividing before adding keeps the sum within 255 + 255 = 510, and the cap below brings it
        // back to a byte. A source of 200 at alpha 128 adds 100, so a target of 180 reaches 280
        // and ends at 255.
        U16x8 low = div255(sLow * alphaOfTwo(sLow)) + widenLow(d);
        U16x8 high = div255(sHigh * alphaOfTwo(sHigh)) + widenHigh(d);
        low = low > 255 ? 255 : low;
        high = high > 255 ? 255 : high;
        store16(dst + i * 4, narrow(low, high));
    }
    const uint8_t k[4] = {t.r, t.g, t.b, t.a};
    for (; i < count; ++i) {
        uint8_t s[4];
        for (int c = 0; c < 4; ++c)
            s[c] = kTinted ? uint8_t(div255(src[i * 4 + c] * k[c])) : src[i * 4 + c];
        uint8_t* d = dst + i * 4;
        for (int c = 0; c < 4; ++c) d[c] = uint8_t(std::min(255u, d[c] + div255(s[c] * s[3])));
    }
}

// (ZERO, ONE_MINUS_SRC_ALPHA): the target thinned by the source's alpha (times the tint's
// alpha), on alpha alone (the eraser stamp) or on every channel (a cut-out).
template <bool kTinted>
void blendEraseAlpha(const uint8_t* src, uint8_t* dst, int count, uint8_t tintAlpha) {
    for (int i = 0; i < count; ++i) {
        uint32_t sa = src[i * 4 + 3];
        if (kTinted) sa = div255(sa * tintAlpha);
        if (sa == 0) continue;
        uint8_t& da = dst[i * 4 + 3];
        // Only the alpha byte is written; the colours stay as they were. A target alpha of 200
        // under a source alpha of 51 becomes 200 * 204 / 255 = 160.
        da = uint8_t(div255(da * (255 - sa)));
    }
}

template <bool kTinted>
void blendEraseAll(const uint8_t* src, uint8_t* dst, int count, uint8_t tintAlpha) {
    // All eight lanes hold the tint's alpha. Its colour has no effect, because the source factor
    // is zero.
    const U16x8 tint = U16x8{} + tintAlpha;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        if (allClear(src + i * 4)) continue;
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        U16x8 aLow = alphaOfTwo(widenLow(s)), aHigh = alphaOfTwo(widenHigh(s));
        if (kTinted) {
            aLow = div255(aLow * tint);
            aHigh = div255(aHigh * tint);
        }
        store16(dst + i * 4,
                narrow(div255(widenLow(d) * (255 - aLow)), div255(widenHigh(d) * (255 - aHigh))));
    }
    for (; i < count; ++i) {
        uint32_t sa = src[i * 4 + 3];
        if (kTinted) sa = div255(sa * tintAlpha);
        for (int c = 0; c < 4; ++c) dst[i * 4 + c] = uint8_t(div255(dst[i * 4 + c] * (255 - sa)));
    }
}

// (DST_ALPHA, ZERO): the source cut out by what is already in the target.
void blendMaskByDestinationAlpha(const uint8_t* src, uint8_t* dst, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const U8x16 s = load16(src + i * 4), d = load16(dst + i * 4);
        // The source's alpha is cut along with its colours: over a target alpha of 51, a source
        // alpha of 255 becomes 51 and a colour of 100 becomes 20. Where the target's alpha is 0,
        // the whole pixel turns to zero.
        store16(dst + i * 4, narrow(div255(widenLow(s) * alphaOfTwo(widenLow(d))),
                                    div255(widenHigh(s) * alphaOfTwo(widenHigh(d)))));
    }
    for (; i < count; ++i) {
        const uint32_t da = dst[i * 4 + 3];
        for (int c = 0; c < 4; ++c) dst[i * 4 + c] = uint8_t(div255(src[i * 4 + c] * da));
    }
}

// Factors run from 0 to 255, with 255 standing for one. The colour factors follow channel c, while
// the alpha factors use byte 3 for every channel.
uint32_t factor(BlendFactor f, const uint8_t* s, const uint8_t* d, int c) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 255u - s[c];
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255u - s[3];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255u - d[3];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 255u - d[c];
    }
    return 0;
}

void blendGeneral(BlendFunc func, unsigned writeMask, const uint8_t* src, uint8_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* s = src + i * 4;
        uint8_t* d = dst + i * 4;
        uint8_t out[4];
        for (int c = 0; c < 4; ++c) {
            // Two full products can reach 130050, hence the 32-bit sum. Capping it at 65535 before
            // the division loses nothing, because any sum that large ends at 255 anyway.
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
        // Tests the colours as well as alpha, unlike allClear: a copy also writes the colour of a
        // clear pixel, so that colour has to be tinted.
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

SpanBlender::SpanBlender(BlendFunc blend, ColorMask mask, Color4B tint)
    : kind_(Kind::General),
      func_(blend),
      writeMask_(maskBits(mask)),
      tint_(tint),
      tinted_(tint != Color4B{255, 255, 255, 255}) {
    using F = BlendFactor;
    // These loops write all four channels, so they are chosen only under a full mask. With a
    // channel switched off, the same blends stay General, which applies the mask.
    if (writeMask_ == kAllChannels) {
        if (blend == BlendFunc{F::SrcAlpha, F::OneMinusSrcAlpha}) kind_ = Kind::Normal;
        if (blend == BlendFunc{F::One, F::Zero}) kind_ = Kind::Copy;
        if (blend == BlendFunc{F::SrcAlpha, F::One}) kind_ = Kind::Additive;
        if (blend == BlendFunc{F::DstAlpha, F::Zero}) kind_ = Kind::MaskByDestinationAlpha;
    }
    // The eraser also has a loop for alpha alone; under any other partial mask it stays General.
    if (blend == BlendFunc{F::Zero, F::OneMinusSrcAlpha}) {
        if (writeMask_ == kAlphaOnly) kind_ = Kind::EraseAlpha;
        if (writeMask_ == kAllChannels) kind_ = Kind::EraseAll;
    }
}

bool SpanBlender::needsTintedSource() const {
    // The remaining kinds apply the tint, or just its alpha, inside their own loops. Tinting their
    // source beforehand would apply it twice.
    return tinted_ &&
           (kind_ == Kind::Copy || kind_ == Kind::MaskByDestinationAlpha || kind_ == Kind::General);
}

bool SpanBlender::ignoresClearSource() const {
    using F = BlendFactor;
    // At source alpha 0 a SrcAlpha factor is 0 and a OneMinusSrcAlpha factor is 255, so the target
    // comes out unchanged. A copy fails the second test, because its target factor is zero.
    const bool sourceVanishes = func_.source == F::Zero || func_.source == F::SrcAlpha;
    const bool targetKept = func_.destination == F::One || func_.destination == F::OneMinusSrcAlpha;
    return sourceVanishes && targetKept;
}

bool SpanBlender::erases() const {
    return kind_ == Kind::EraseAlpha || kind_ == Kind::EraseAll;
}

bool SpanBlender::copiesOpaqueSource() const {
    // At source alpha 255 the normal blend gives the target a weight of 0, which makes it a copy.
    // A tint would change the texels, so it rules this out.
    return !tinted_ && (kind_ == Kind::Normal || kind_ == Kind::Copy);
}

void SpanBlender::blend(const uint8_t* src, uint8_t* dst, int count) const {
    // Copy, MaskByDestinationAlpha and General don't look at tint_, so when needsTintedSource() is
    // true the caller must pass a source that is already tinted.
    switch (kind_) {
        case Kind::Normal:
            tinted_ ? blendNormal<true>(src, dst, count, tint_)
                    : blendNormal<false>(src, dst, count, tint_);
            return;
        case Kind::Copy:
            std::memcpy(dst, src, size_t(count) * 4);
            return;
        case Kind::Additive:
            tinted_ ? blendAdditive<true>(src, dst, count, tint_)
                    : blendAdditive<false>(src, dst, count, tint_);
            return;
        case Kind::EraseAlpha:
            tinted_ ? blendEraseAlpha<true>(src, dst, count, tint_.a)
                    : blendEraseAlpha<false>(src, dst, count, tint_.a);
            return;
        case Kind::EraseAll:
            tinted_ ? blendEraseAll<true>(src, dst, count, tint_.a)
                    : blendEraseAll<false>(src, dst, count, tint_.a);
            return;
        case Kind::MaskByDestinationAlpha:
            blendMaskByDestinationAlpha(src, dst, count);
            return;
        case Kind::General:
            blendGeneral(func_, writeMask_, src, dst, count);
            return;
    }
}

}  // namespace engine::render
