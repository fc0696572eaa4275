// Scenes of one game layer.
#pragma once

#include "engine/scene.h"

// A new scene holding one new instance of the layer T.
template <class T>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(T::create());
    return scene;
}
