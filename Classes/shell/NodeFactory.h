// The create pattern every game layer follows: construct, init, hand to the pool.
#pragma once

#include "engine/scene.h"

// Null when init fails (the object is released again).
template <class T>
T* createInitialized() {
    T* node = new T();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A new scene holding one new instance of the layer T.
template <class T>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(T::create());
    return scene;
}
