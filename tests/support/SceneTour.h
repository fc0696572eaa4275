// Every scene a child meets, played through from a fresh launch as a child would, stopping at
// its named states; and the controls a child can hit in whatever state the game is in. Tests
// that must look at every screen (target sizes, privacy, flashing, screen sizes) share it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace tour {

using Stop = std::function<void(const std::string& state)>;  // called at each named state

struct ScenePlay {
    const char* name;
    int level;  // the level it plays; 0: the front end
    // From a fresh game, or from the level's scene already running, to the scene's end.
    void (*play)(GameHarness& game, const Stop& stop);
};
const std::vector<ScenePlay>& scenePlays();  // the front end, then each level as a child plays it
// From a fresh launch to where a play can start as a child gets there: a level comes after the
// title screen, which finishes setting the device class up (the wide-screen insets).
void arrive(GameHarness& game, const ScenePlay& play);
std::string testName(const ScenePlay& play);  // its name in letters and digits only

struct Control {
    std::string picture;   // what it shows
    engine::Node* node;    // a sprite or menu item of the running scene
    std::string function;  // controls that do the same thing share it
    engine::Rect art;      // the opaque part of its picture in design points, clipped to the screen
    engine::Rect box;      // where a touch takes it, in design points, wherever it lies
};
std::vector<Control> controlsOnScreen(GameHarness& game);  // the live ones, in tree order
// The live ones the state offers, shown or not; controls parked far off the screen (at least
// their own size away) are not offered.
std::vector<Control> controlsInPlay(GameHarness& game);

engine::Rect screenArea();                        // the design area the screen shows
engine::Rect artBox(const engine::Node* node);    // opaque part of a sprite or item, design points
engine::Rect touchBox(const engine::Node* node);  // its content box, design points
// Where a finger presses a node: its middle, or the middle of the part the screen shows.
engine::Vec2 pressPoint(GameHarness& game, const engine::Node* node);
void press(GameHarness& game, const engine::Node* node);  // a tap there

}  // namespace tour
