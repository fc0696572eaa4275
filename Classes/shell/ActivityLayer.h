// The activity kit: what the settings panel asks of the activity scene that carries it, and
// the pieces every activity builds with.
#pragma once

#include <string>

#include "engine/layer.h"
#include "engine/sprite.h"

class ActivityLayer : public engine::Layer {
public:
    virtual void DoMasking() {}                                   // save the look before leaving
    virtual engine::Node* doneButton() const { return nullptr; }  // kept out of shared pictures

protected:
    // Timers on the activity's own methods, under the names the game gives them. A one-shot
    // requested again while pending keeps its first delay.
    template <class Activity>
    void requestOnce(const char* key, void (Activity::*timer)(), float delay);
    template <class Activity>
    void requestEveryFrame(const char* key, void (Activity::*timer)());

    void backToLevelMenu();  // every effect stops, then the level menu comes in through the iris
};

// Sprites and sounds. addSprite converts the design point by the layout factors; addSpriteAt
// takes a point of the parent's space as it is.
engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 design,
                          int z);
engine::Sprite* addSpriteAt(engine::Node* parent, const std::string& picture, engine::Vec2 position,
                            int z);
void play(const std::string& effect);  // one sound effect, not looped

template <class Activity>
void ActivityLayer::requestOnce(const char* key, void (Activity::*timer)(), float delay) {
    scheduleOnce(
        key, [this, timer](float) { (static_cast<Activity*>(this)->*timer)(); }, delay);
}

template <class Activity>
void ActivityLayer::requestEveryFrame(const char* key, void (Activity::*timer)()) {
    schedule(key, [this, timer](float) { (static_cast<Activity*>(this)->*timer)(); });
}
