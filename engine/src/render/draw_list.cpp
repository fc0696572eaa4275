#include "engine/draw_list.h"

#include "render/frame_drawing.h"

namespace engine {

void DrawList::add(const TexturedQuad& quad, ColorMask mask) {
    // Drawing reads the texture only; the record holds it so a node removed meanwhile cannot
    // take it away.
    draws_.push_back({quad, mask, RefPtr<Texture>(const_cast<Texture*>(quad.texture))});
}

void DrawList::replay(Renderer& renderer) const {
    replayFrom(renderer, 0);
}

void DrawList::drawOver(Renderer& renderer, Color4B background) const {
    render::drawInClip(renderer, *this, render::footprints(renderer, *this), background);
}

void DrawList::replayFrom(Renderer& renderer, size_t first) const {
    const ColorMask before = renderer.colorMask();
    for (size_t i = first; i < draws_.size(); ++i) {
        renderer.setColorMask(draws_[i].mask);
        renderer.drawQuad(draws_[i].quad);
    }
    renderer.setColorMask(before);
}

}  // namespace engine
