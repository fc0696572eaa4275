#include "engine/draw_list.h"

namespace engine {

void DrawList::add(const TexturedQuad& quad, ColorMask mask) {
    // Drawing reads the texture only; the record holds it so a node removed meanwhile cannot
    // take it away.
    draws_.push_back({quad, mask, RefPtr<Texture>(const_cast<Texture*>(quad.texture))});
}

void DrawList::replay(Renderer& renderer) const {
    const ColorMask before = renderer.colorMask();
    for (const RecordedDraw& draw : draws_) {
        renderer.setColorMask(draw.mask);
        renderer.drawQuad(draw.quad);
    }
    renderer.setColorMask(before);
}

}  // namespace engine
