// The rasterizer's arithmetic written out pixel by pixel, for checking its fast paths: the
// same runs and texel positions, then one plain sample, tint and blend per pixel.
#pragma once

#include "engine/color.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace reference {

void drawQuad(engine::Texture& target, const engine::TexturedQuad& quad, engine::ColorMask mask);
void drawList(engine::Texture& target, const engine::DrawList& list);
void clear(engine::Texture& target, engine::Color4B colour);

}  // namespace reference
