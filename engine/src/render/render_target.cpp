/*
 * Makes a texture usable as a scene node that other nodes can be painted into. Between begin() and
 * end() a Renderer bound to the texture exists, and visit(Node*) draws through it; outside that
 * pair such a visit only logs. A child sprite shows the same texture when the canvas is itself
 * drawn as part of a scene, and newImage() and saveToFile() read the picture back.
 */
#include "engine/render_target.h"

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr int kMaxSide = 8192;

// A saved picture lands in the writable directory itself, never beside or below it.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

RenderTarget* RenderTarget::create(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0 || widthPx > kMaxSide || heightPx > kMaxSide) {
        log(kEngineTag, "render target of %d x %d refused", widthPx, heightPx);
        return nullptr;
    }
    return autoreleased(new RenderTarget(), &RenderTarget::initWithSize, widthPx, heightPx);
}

RenderTarget::~RenderTarget() = default;

bool RenderTarget::initWithSize(int widthPx, int heightPx) {
    if (!Node::init()) return false;
    texture_ = RefPtr<Texture>(Texture::create(widthPx, heightPx));
    texture_->setRowsBottomUp(true);
    setContentSize(texture_->contentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));

    sprite_ = Sprite::createWithTexture(texture_.get());
    // The texture is marked as holding its rows bottom first, so the sprite that shows it is
    // flipped to match.
    sprite_->setFlipY(true);
    sprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(widthPx / 2.0f, heightPx / 2.0f);
    addChild(sprite_);
    return true;
}

void RenderTarget::begin() {
    renderer_ = std::make_unique<Renderer>(*texture_);
}

void RenderTarget::beginWithClear(Color4B c) {
    begin();
    clear(c);
}

void RenderTarget::end() {
    renderer_.reset();
}

// Works on a Renderer of its own, so it needs no open begin(). Channels switched off in mask_ keep
// their pixels.
void RenderTarget::clear(Color4B c) {
    Renderer renderer(*texture_);
    renderer.setColorMask(mask_);
    renderer.clear(c);
}

void RenderTarget::visit(Node* node) {
    if (!node) return;
    if (!renderer_) {
        log(kEngineTag, "RenderTarget::visit outside begin()/end(): nothing drawn");
        return;
    }
    // Handed over on every visit, so a mask or blend changed between two visits takes effect
    // without a new begin().
    renderer_->setColorMask(mask_);
    renderer_->setBlendOverride(blendOverride_);
    node->visit(*renderer_, AffineTransform::identity());
}

void RenderTarget::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    // Drawing the canvas into itself would read pixels while they are written.
    if (&renderer.target() == texture_.get()) return;
    Node::visit(renderer, parentToTarget);
}

Image RenderTarget::newImage() const {
    return Image::fromTexture(*texture_);
}

bool RenderTarget::saveToFile(const std::string& name) const {
    if (!isPlainFileName(name)) {
        log(kEngineTag, "picture name \"%s\" refused: not a plain file name", name.c_str());
        return false;
    }
    return newImage().savePngFile(Files::instance().writablePath() + name);
}

}  // namespace engine
