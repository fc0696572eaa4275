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
    void (*play)(GameHarness& game, const Stop& stop);  // from a fresh game to the scene's end
};
const std::vector<ScenePlay>& scenePlays();   // the front end, then each level as a child plays it
std::string testName(const ScenePlay& play);  // its name in letters and digits only

struct Control {
    std::string picture;   // what it shows
    engine::Node* node;    // a sprite or menu item of the running scene
    std::string function;  // controls that do the same thing share it
    engine::Rect art;      // the opaque part of its picture in design points, clipped to the screen
};
std::vector<Control> controlsOnScreen(GameHarness& game);  // the live ones, in tree order

engine::Rect artBox(const engine::Node* node);  // opaque part of a sprite or item, design points

}  // namespace tour
