/*
 * Draws a cut-out part of a sprite to show a percentage as a bar. The setters only store clamped
 * values; draw asks visibleRect for the shown part on each call, so a change appears at the next
 * draw. The sprite supplies texture, texture rectangle and blend function, while colour, opacity
 * and size are the timer's own.
 */
#include "engine/progress_timer.h"

#include <algorithm>

#include "engine/renderer.h"

namespace engine {

namespace {

Vec2 clamp01(Vec2 v) {
    return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = autoreleased(new ProgressTimer(), &ProgressTimer::init);
    if (!timer) return nullptr;
    timer->sprite_ = RefPtr<Sprite>(sprite);
    timer->setContentSize(sprite->contentSize());
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    return timer;
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 m) {
    midpoint_ = clamp01(m);
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    changeRate_ = clamp01(r);
}

Rect ProgressTimer::visibleRect() const {
    const float done = percentage_ / 100;
    // Per axis: the shown fraction, placed so that it grows away from the midpoint.
    const float fx = 1 - changeRate_.x * (1 - done);
    const float fy = 1 - changeRate_.y * (1 - done);
    const float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
    const Size size = contentSize();
    // At 25 percent with size 200 x 40 and change rate (1, 0), fx is 0.25 and fy is 1: midpoint.x
    // 0 shows x from 0 to 50 at full height, midpoint.x 1 shows 150 to 200.
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    Texture* texture = sprite_->texture();
    const Rect shown = visibleRect();
    const Size size = contentSize();
    // The size checks also keep the divisions below from dividing by zero.
    if (!texture || shown.isEmpty() || size.width <= 0 || size.height <= 0) return;
    // The same part of the sprite's texture rect; texture rows run top first, node y runs up.
    const Rect region = sprite_->textureRect();
    const float kx = region.size.width / size.width, ky = region.size.height / size.height;
    TexturedQuad quad;
    quad.texture = texture;
    quad.source =
        Rect(region.minX() + shown.minX() * kx, region.minY() + (size.height - shown.maxY()) * ky,
             shown.size.width * kx, shown.size.height * ky);
    quad.size = shown.size;
    // The quad starts at its own origin, so it is moved to the shown part's corner before the
    // node's transform applies.
    quad.toTarget = AffineTransform::translation(shown.minX(), shown.minY()).then(nodeToTarget);
    const Color3B c = color();
    quad.tint = Color4B{c.r, c.g, c.b, opacity()};
    quad.blend = sprite_->blendFunc();
    renderer.drawQuad(quad);
}

}  // namespace engine
