// Per-span pixel work: tinting source pixels and blending them into a target row.
#pragma once

#include <cstdint>

#include "engine/color.h"

namespace engine::render {

// Multiplies every pixel by the tint, channel by channel (colour x opacity).
void tintSpan(uint8_t* pixels, int count, Color4B tint);

// dst = (src x tint) * f_src + dst * f_dst on the channels the mask lets through.
class SpanBlender {
public:
    SpanBlender(BlendFunc blend, ColorMask mask, Color4B tint);
    void blend(const uint8_t* src, uint8_t* dst, int count) const;
    bool needsTintedSource() const;  // true: pass src through tintSpan first
    bool writesNothing() const { return writeMask_ == 0; }
    bool ignoresClearSource() const;  // a texel of alpha 0 leaves the target as it is
    bool copiesOpaqueSource() const;  // an opaque texel replaces the target pixel as it is
    bool erases() const;              // (ZERO, ONE_MINUS_SRC_ALPHA): only alpha is read
    bool erasesEveryChannel() const { return kind_ == Kind::EraseAll; }
    uint8_t tintAlpha() const { return tint_.a; }

private:
    enum class Kind {
        Normal,
        Copy,
        Additive,
        EraseAlpha,  // (ZERO, ONE_MINUS_SRC_ALPHA) on alpha alone
        EraseAll,    // the same on every channel
        MaskByDestinationAlpha,
        General
    };
    Kind kind_;
    BlendFunc func_;
    unsigned writeMask_;  // bit c set: channel c (r, g, b, a) is written
    Color4B tint_;
    bool tinted_;  // tint is not white
};

}  // namespace engine::render
