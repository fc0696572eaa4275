// What the settings panel asks of the activity scene that carries it.
#pragma once

#include "engine/layer.h"

class ActivityLayer : public engine::Layer {
public:
    virtual void DoMasking() {}                                   // save the look before leaving
    virtual engine::Node* doneButton() const { return nullptr; }  // kept out of shared pictures
};
