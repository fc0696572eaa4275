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

private:
    std::vector<RecordedDraw> draws_;
};

}  // namespace engine
