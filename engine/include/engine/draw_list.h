// The quads of a frame in drawing order, recorded instead of drawn, to be drawn later.
#pragma once

#include <vector>

#include "engine/color.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

struct RecordedDraw {
    TexturedQuad quad;
    ColorMask mask;
    RefPtr<Texture> texture;  // keeps quad.texture alive as long as the record
};

class DrawList {
public:
    // Recording
    void add(const TexturedQuad& quad, ColorMask mask);
    void clear() { draws_.clear(); }

    // Reading
    const std::vector<RecordedDraw>& draws() const { return draws_; }
    bool isEmpty() const { return draws_.empty(); }
    void replay(Renderer& renderer) const;  // every quad in order, each with its own mask
    // A whole picture in the renderer's clip: the background, then the quads. What a later
    // quad hides entirely is neither cleared nor drawn.
    void drawOver(Renderer& renderer, Color4B background) const;

private:
    void replayFrom(Renderer& renderer, size_t first) const;
    std::vector<RecordedDraw> draws_;
};

}  // namespace engine
