// A picture composed through another picture's alpha, offscreen, and the saved sticker layer
// that the makeup scene writes and the makeup and dress-up scenes rebuild with it.
#pragma once

#include "engine/sprite.h"

// Saved sticker layer, in the writable directory ("Image_Save.png" is the share picture)
inline constexpr const char* kStickerLayerFile = "Image_Save1.png";    // the stickers alone
inline constexpr const char* kStickerClipFile = "Image_SaveMask.png";  // where they may show
inline constexpr const char* kComposedFile = "Image_Cake.png";         // the last composition

// textureSprite's pixels times maskSprite's alpha on a 1024 x 768 canvas, as a new unparented
// sprite placed where the mask is (also written to kComposedFile). Both inputs keep their places
// and the blend functions the composition gave them. Null when either input is missing.
engine::Sprite* maskedSpriteWithSprite(engine::Sprite* textureSprite, engine::Sprite* maskSprite,
                                       float offsetX, float offsetY);

// A picture of the writable directory as the file holds it now, never a cached copy; null and
// one log line naming the file when it is missing or unreadable.
engine::Sprite* savedPictureSprite(const char* fileName);

// The saved stickers clipped to the saved clip shape, composed at (512, 384) with full-screen
// scale; null (one log line) when either file is missing or unreadable.
engine::Sprite* composeSavedStickers();
