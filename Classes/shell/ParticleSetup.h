// A layer that plays one sparkle burst with its sound after a short delay.
#pragma once

#include "engine/layer.h"

class ParticleSetup : public engine::Layer {
public:
    static ParticleSetup* create();
    bool init() override;

    // Stores the burst and fires it once after delay; a request while one is pending only
    // updates what the pending burst will show.
    void ResetParticle(bool phase, engine::Vec2 position, float delay);
    void ResetTimer();
    const char* className() const override { return "ParticleSetup"; }

private:
    bool phaseBurst_ = false;  // the large end-of-phase burst, else the small tool burst
    engine::Vec2 burstPosition_;
};
