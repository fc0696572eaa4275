// Drawing a recorded frame: whole, or only where it differs from the frame drawn before.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine::render {

// Each recorded quad's footprint on the renderer's target, with the quad's own mask.
std::vector<Renderer::Footprint> footprints(Renderer& renderer, const DrawList& list);

// The picture inside the renderer's clip: the background, then the quads. What a later quad
// replaces entirely is neither cleared nor drawn.
void drawInClip(Renderer& renderer, const DrawList& list,
                const std::vector<Renderer::Footprint>& prints, Color4B background);

// Keeps a frame showing a list of quads, drawing again only the pixels whose quads changed:
// a quad added, removed, moved, re-tinted or re-ordered, or the pixels of its texture.
class FrameUpdater {
public:
    void update(Texture& frame, const DrawList& list, Color4B background);
    void forget();  // the next update draws the whole frame

private:
    // What decides the pixels of a drawn quad, but for its texture's content.
    struct Drawn {
        uint64_t textureId = 0, textureVersion = 0;
        bool aliased = false;
        TexturedQuad quad;  // its texture pointer is not kept: the texture may be gone
        ColorMask mask;
        PixelRect touched;
        size_t drawIndex = 0;  // in the list it was described from
        size_t hash = 0;
        bool sameQuad(const Drawn& o) const;  // equal in all but the texture's content
    };
    static std::vector<Drawn> describe(const DrawList& list,
                                       const std::vector<Renderer::Footprint>& prints);
    std::vector<PixelRect> changedAreas(const std::vector<Drawn>& now, const DrawList& list,
                                        Renderer& renderer) const;

    std::vector<Drawn> drawn_;
    uint64_t frameVersion_ = 0;  // the frame as the last update left it; 0: none yet
    Color4B background_;
};

}  // namespace engine::render
