// A node showing a texture (or a region of one).
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

class Sprite : public Node {
public:
    // Life
    static Sprite* create();                         // no texture, size 0
    static Sprite* create(const std::string& file);  // missing file: empty texture, logged
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rectInPixels);
    bool init() override;  // anchor at the centre

    // Texture
    void setTexture(Texture* texture);  // content size follows the texture
    void setTexture(const std::string& file);
    Texture* texture() const { return texture_.get(); }
    void setTextureRect(const Rect& rectInPixels);  // region, top-left origin
    Rect textureRect() const { return textureRect_; }

    // Look
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;
    const char* className() const override { return "Sprite"; }

protected:
    Sprite() = default;
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
};

}  // namespace engine
