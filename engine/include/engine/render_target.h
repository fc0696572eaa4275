// An offscreen RGBA8 canvas that nodes are drawn into, shown through its own sprite.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

class RenderTarget : public Node {
public:
    // Life
    static RenderTarget* create(int widthPx, int heightPx);  // nullptr if the size is 0 or absurd

    // Drawing into it
    void begin();  // later visits draw into this buffer
    void beginWithClear(Color4B c);
    void end();
    void clear(Color4B c);   // at any time; honours the colour mask
    void visit(Node* node);  // draws node with its own transform, as a root
    using Node::visit;
    void setColorMask(ColorMask m) { mask_ = m; }  // channels later draws and clears write
    ColorMask colorMask() const { return mask_; }
    // Later draws blend this way instead of each by its own; none: their own again.
    void setBlendOverride(std::optional<BlendFunc> b) { blendOverride_ = b; }
    std::optional<BlendFunc> blendOverride() const { return blendOverride_; }

    // Out
    Sprite* sprite() const { return sprite_; }           // child showing it, flipped upright
    Texture* texture() const { return texture_.get(); }  // rows bottom-up, as GL keeps them
    Image newImage() const;                              // upright RGBA copy
    bool saveToFile(const std::string& name) const;      // upright PNG in the writable dir

    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;
    const char* className() const override { return "RenderTarget"; }

protected:
    RenderTarget() = default;
    ~RenderTarget() override;
    bool initWithSize(int widthPx, int heightPx);

private:
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;            // owned by the tree as a child
    std::unique_ptr<Renderer> renderer_;  // set between begin() and end()
    ColorMask mask_;
    std::optional<BlendFunc> blendOverride_;
};

}  // namespace engine
