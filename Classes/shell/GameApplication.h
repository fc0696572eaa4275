// The game's application object: brings the game up and follows background/foreground.
#pragma once

#include "engine/application.h"

class GameApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
