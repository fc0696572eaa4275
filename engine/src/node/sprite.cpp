/*
 * Draws a rectangle of a texture as one quad that fills the node's content size. Setting a texture
 * resets both the source rectangle and the content size, so setTextureRect has to come after it,
 * as createWithTexture does. draw() hands the current state to the renderer each time and keeps
 * nothing between calls.
 */
#include "engine/sprite.h"

#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace engine {

Sprite* Sprite::create() {
    return autoreleased(new Sprite(), &Sprite::init);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    // Position then refers to the middle of the picture.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(file);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    if (sprite) sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPixels) {
    Sprite* sprite = createWithTexture(texture);
    if (sprite) sprite->setTextureRect(rectInPixels);
    return sprite;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    // Without a texture both the rectangle and the content size fall back to Size().
    const Size size = texture ? texture->contentSize() : Size();
    textureRect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::instance().addImage(file));
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    textureRect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    if (!texture_ || texture_->isEmpty()) return;
    TexturedQuad quad;
    quad.texture = texture_.get();
    quad.source = textureRect_;
    quad.size = contentSize_;
    quad.toTarget = nodeToTarget;
    // Alpha comes from opacity_ alone.
    quad.tint = Color4B{color_.r, color_.g, color_.b, opacity_};
    quad.blend = blend_;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    renderer.drawQuad(quad);
}

}  // namespace engine
