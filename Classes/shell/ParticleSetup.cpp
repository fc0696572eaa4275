/*
 * Plays a sparkle burst with its sound after a delay. ResetParticle() stores what to show and
 * schedules ResetTimer(), which reads the stored values when it fires and adds a new particle
 * system to the layer.
 */
#include "shell/ParticleSetup.h"

#include "engine/audio.h"
#include "engine/particle_system.h"
#include "shell/GameState.h"
#include "shell/ScreenMetrics.h"

ParticleSetup* ParticleSetup::create() {
    return engine::autoreleased(new ParticleSetup(), &ParticleSetup::init);
}

bool ParticleSetup::init() {
    return engine::Layer::init();
}

void ParticleSetup::ResetParticle(bool phase, engine::Vec2 position, float delay) {
    phaseBurst_ = phase;
    burstPosition_ = position;
    scheduleOnce(
        "ResetTimer", [this](float) { ResetTimer(); }, delay);
}

void ParticleSetup::ResetTimer() {
    engine::ParticleSystem* burst;
    if (phaseBurst_) {
        engine::Audio::instance().playEffect("particle 2.mp3");
        burst = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
        // The phase burst ignores the stored position and starts at the middle of the top edge:
        // (512, 768) on a 1024 x 768 screen.
        burst->setPosition(0.5f * My_ScreenSize.width, My_ScreenSize.height);
    } else {
        engine::Audio::instance().playEffect("particle 1.mp3");
        burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
        burst->setPosition(burstPosition_);
    }
    setFullScreenScale(burst);
    addChild(burst, phaseBurst_ ? 9990 : 10000);
    burst->resetSystem();
}
