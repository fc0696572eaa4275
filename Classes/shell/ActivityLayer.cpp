/*
 * Moves activities back to the level menu and gives them sprites and sounds; addSprite converts a
 * design point, then shares addSpriteAt's steps.
 */
#include "shell/ActivityLayer.h"

#include "engine/audio.h"
#include "front/LevelScreen.h"
#include "shell/IrisTransition.h"
#include "shell/ScreenMetrics.h"

using namespace engine;

void ActivityLayer::backToLevelMenu() {
    // Effects are not tied to the scene, so a long one could otherwise sound on over the menu.
    Audio::instance().stopAllEffects();
    replaceSceneWithIris(LevelScreen::scene(), 0.5f);
}

Sprite* addSprite(Node* parent, const std::string& picture, Vec2 design, int z) {
    return addSpriteAt(parent, picture, designPoint(design.x, design.y), z);
}

Sprite* addSpriteAt(Node* parent, const std::string& picture, Vec2 position, int z) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

void play(const std::string& effect) {
    Audio::instance().playEffect(effect);
}
