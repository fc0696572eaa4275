// Draws textured quads into an RGBA8 buffer with the GL blend equation.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/texture.h"

namespace engine {

class DrawList;
namespace render {
class QuadRaster;
class SpanBlender;
struct QuadRun;
}  // namespace render

struct TexturedQuad {
    const Texture* texture = nullptr;  // null: a solid quad of the tint colour
    Rect source;                       // texels of the texture, origin at its first stored row
    Size size;                         // quad size in node space, from (0, 0)
    AffineTransform toTarget;          // node space -> target pixels (origin bottom-left, y up)
    Color4B tint{255, 255, 255, 255};  // node colour and opacity, straight
    BlendFunc blend;
    bool flipX = false, flipY = false;
};

class Renderer {
public:
    explicit Renderer(Texture& target);  // target rows bottom-up, as a framebuffer keeps them
                                         // clipped to the whole target

    // State
    void setColorMask(ColorMask mask) { mask_ = mask; }
    ColorMask colorMask() const { return mask_; }
    void setBlendOverride(std::optional<BlendFunc> blend) { blendOverride_ = blend; }
    std::optional<BlendFunc> blendOverride() const { return blendOverride_; }
    void setRecording(DrawList* list) { recording_ = list; }  // quads go to list, not drawn
    void setClip(const PixelRect& clip) { clip_ = clip; }     // later draws touch only clip
    PixelRect clip() const { return clip_; }

    // Drawing
    void clear(Color4B c);  // honours the colour mask
    void drawQuad(const TexturedQuad& quad);

    // Where a quad would draw with the current state
    struct Footprint {
        PixelRect touched;   // every pixel it may change; empty: it changes none
        PixelRect replaced;  // pixels it sets whatever they held before
    };
    Footprint footprint(const TexturedQuad& quad) const;
    bool replaces(const TexturedQuad& quad, const PixelRect& area) const;  // every pixel of area

    Texture& target() { return target_; }

private:
    const uint8_t* sampleRun(const render::QuadRaster& raster, const render::QuadRun& run,
                             uint8_t* out);
    void drawRun(const render::QuadRaster& raster, const render::SpanBlender& blender,
                 const TexturedQuad& quad, const render::QuadRun& run, uint8_t* row);

    Texture& target_;
    ColorMask mask_;
    std::optional<BlendFunc> blendOverride_;  // in place of each quad's own blend
    PixelRect clip_;
    DrawList* recording_ = nullptr;
    std::vector<uint8_t> span_;         // one row of source pixels, reused by every draw
    std::vector<uint8_t> blendedRows_;  // a scaled run's two texel rows blended into one
};

}  // namespace engine
