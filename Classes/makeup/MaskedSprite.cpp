/*
 * Cuts one picture to the shape of another by drawing both onto an offscreen canvas, the second
 * multiplied by the alpha the first left there. The functions after it read pictures back from the
 * writable directory and send the saved stickers and their clip shape through the same
 * composition.
 */
#include "makeup/MaskedSprite.h"

#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/render_target.h"
#include "engine/texture_cache.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

namespace {

constexpr int kCanvasWidth = 1024, kCanvasHeight = 768;  // pixels, whatever the layout factors

}  // namespace

Sprite* maskedSpriteWithSprite(Sprite* textureSprite, Sprite* maskSprite, float offsetX,
                               float offsetY) {
    if (!textureSprite || !maskSprite) {
        engine::log(kLogTag, "maskedSpriteWithSprite: a picture is missing, nothing composed");
        return nullptr;
    }
    const Vec2 texturePlace = textureSprite->position();
    const Vec2 maskPlace = maskSprite->position();
    const Size t = textureSprite->contentSize();
    const Size m = maskSprite->contentSize();
    // A centred mask gets its lower left corner at the canvas origin and the texture shifts with
    // it. With both pictures 1024 wide, the mask at x = 512 and no offset, the texture lands at
    // 512 - 512 + 512 = 512.
    textureSprite->setPosition(t.width / 2 - maskPlace.x + m.width / 2 - offsetX,
                               t.height / 2 - maskPlace.y + m.height / 2 + offsetY);
    maskSprite->setPosition(m.width / 2, m.height / 2);

    TextureCache::instance().removeAllTextures();
    RenderTarget* canvas = RenderTarget::create(kCanvasWidth, kCanvasHeight);

    maskSprite->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    if (maskSprite->texture()) maskSprite->texture()->setAliasTexParameters();
    textureSprite->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});

    canvas->begin();
    // The mask goes first: the texture's DstAlpha factor reads the alpha it left, so 0.5 there
    // halves the texture.
    canvas->visit(maskSprite);
    canvas->visit(textureSprite);
    canvas->end();
    canvas->saveToFile(kComposedFile);

    Sprite* composed = Sprite::createWithTexture(canvas->texture());
    // Canvas rows are stored bottom-up, so the sprite is flipped to stand upright.
    composed->setFlipY(true);

    textureSprite->setPosition(texturePlace);
    maskSprite->setPosition(maskPlace);
    composed->setPosition(maskPlace);
    return composed;
}

Sprite* savedPictureSprite(const char* fileName) {
    const std::string path = Files::instance().writablePath() + fileName;
    const auto bytes = Files::instance().readFile(path);
    const Image image = bytes ? Image::decodePng(*bytes) : Image{};
    if (image.isEmpty()) {
        engine::log(kLogTag, "%s is missing or unreadable", fileName);
        return nullptr;
    }
    return Sprite::createWithTexture(Texture::createWithImage(image));
}

Sprite* composeSavedStickers() {
    Sprite* stickers = savedPictureSprite(kStickerLayerFile);
    // The clip is read only after the stickers have loaded, which keeps a failure to one log line.
    Sprite* clip = stickers ? savedPictureSprite(kStickerClipFile) : nullptr;
    if (!clip) return nullptr;
    for (Sprite* s : {stickers, clip}) {
        s->setPosition(designPoint(512, 384));
        setFullScreenScale(s);
    }
    return maskedSpriteWithSprite(stickers, clip, 0, 0);
}
