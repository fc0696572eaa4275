// The colour choices of the makeup scene, shared by the face pictures and the panel items so
// that item j of a tool paints exactly the colour it shows (and the dress-up girl, which reads
// the chosen numbers, wears the same colours). Index 0 is colour item 1.
#pragma once

#include <array>

#include "draw.h"

namespace gen::makeup {

using Colours = std::array<Color, 8>;

inline constexpr Colours kEyeShadow = {hex(0xff8fc4), hex(0xb79cf2), hex(0x8fd3ff), hex(0x8ee6c4),
                                       hex(0xffc857), hex(0xffb89a), hex(0xf2559b), hex(0x8e5cc4)};
// The second palette is shimmering duos: the lid colour and the wing colour.
inline constexpr Colours kShimmerLid = {hex(0xff9ad0), hex(0x8fd3ff), hex(0xffd36a), hex(0x8ee6c4),
                                        hex(0xe3b8ff), hex(0xd6e4f0), hex(0xffa08a), hex(0xc08af0)};
inline constexpr Colours kShimmerWing = {hex(0xa04fd8), hex(0x2fa6a0), hex(0xf28a2e),
                                         hex(0x2f9f7a), hex(0xf25aa8), hex(0x5a7ad6),
                                         hex(0xe8447a), hex(0x3a3a9a)};
inline constexpr Colours kLash = {hex(0x231a26), hex(0x5b3621), hex(0x2c3e8c), hex(0x7b3fa0),
                                  hex(0x1f8a82), hex(0xe0447f), hex(0x2e8b3e), hex(0x2f7fd8)};
inline constexpr Colours kBrow = {hex(0x5a3422), hex(0x2b2024), hex(0x9a6a45), hex(0x8a3b22),
                                  hex(0xc99a5b), hex(0x6d5a50), hex(0xd8648f), hex(0x7a4aa8)};
inline constexpr Colours kBlush = {hex(0xff8fb0), hex(0xf26d8f), hex(0xffa58a), hex(0xff7a7a),
                                   hex(0xd49cf0), hex(0xffb870), hex(0xe0508a), hex(0xff5a6a)};
inline constexpr Colours kLips = {hex(0xee7f95), hex(0xff5fa2), hex(0xe0283a), hex(0xff7a5a),
                                  hex(0xb0306a), hex(0x8e44ad), hex(0xe9a08a), hex(0xff2e93)};

// The fifteen stickers of the blusher tab's second page, as Twemoji code points.
inline constexpr std::array<const char*, 15> kStickers = {
    "2b50",  "1f496", "1f380", "1f98b", "1f338", "1f31f", "1f308", "1f353",
    "1f984", "1f451", "1f33c", "1f49c", "1f36d", "2728",  "1f319"};

}  // namespace gen::makeup
