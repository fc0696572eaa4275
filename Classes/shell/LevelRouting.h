// Which scene each level starts: 1 spa, 2 makeup, 3 hidden objects, 4 dress-up.
#pragma once

#include "engine/scene.h"

engine::Scene* activityScene(int level);  // null for levels outside 1-4
