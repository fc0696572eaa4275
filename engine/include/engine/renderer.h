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

    // State
    void setColorMask(ColorMask mask) { mask_ = mask; }
    ColorMask colorMask() const { return mask_; }
    void setBlendOverride(std::optional<BlendFunc> blend) { blendOverride_ = blend; }
    std::optional<BlendFunc> blendOverride() const { return blendOverride_; }
    void setRecording(DrawList* list) { recording_ = list; }  // quads go to list, not drawn

    // Drawing
    void clear(Color4B c);  // honours the colour mask
    void drawQuad(const TexturedQuad& quad);

    Texture& target() { return target_; }

private:
    Texture& target_;
    ColorMask mask_;
    std::optional<BlendFunc> blendOverride_;  // in place of each quad's own blend
    DrawList* recording_ = nullptr;
    std::vector<uint8_t> span_;  // one row of source pixels, reused by every draw
};

}  // namespace engine
