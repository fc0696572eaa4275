// Particle emitter node (gravity and radial modes), configured from a property list.
#pragma once

#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

class PlistValue;

// Where live particles stay when the emitter moves.
enum class ParticlePositionType {
    Free,      // in the world: a moving emitter leaves a trail
    Relative,  // in the parent: they follow the emitter's parent, not the emitter
    Grouped,   // in the emitter: they move with it
};

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;

    // Life
    static ParticleSystem* create(
        const std::string& plistFile);  // missing/broken: empty, logged once

    // Running (updates every tick from onEnter)
    void resetSystem();  // emits from the start again, old particles gone
    void stopSystem();   // no new particles; live ones play out
    bool isActive() const { return active_; }
    bool isFull() const { return int(particles_.size()) >= totalParticles_; }
    int particleCount() const { return int(particles_.size()); }
    int totalParticles() const { return totalParticles_; }
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }  // off by default
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setDuration(float seconds) { duration_ = seconds; }  // kDurationInfinity: endless
    float duration() const { return duration_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float emissionRate() const { return emissionRate_; }

    // Sizes in points (new particles)
    void setStartSize(float s) { startSize_ = s; }
    float startSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float startSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }  // kStartSizeEqualToEndSize keeps the start size
    float endSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float endSizeVar() const { return endSizeVar_; }
    static constexpr float kStartSizeEqualToEndSize = -1;

    // Look and space
    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    ParticlePositionType positionType() const { return positionType_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }
    void setTexture(Texture* texture) { texture_ = RefPtr<Texture>(texture); }
    Texture* texture() const { return texture_.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;
    const char* className() const override { return "ParticleSystem"; }

protected:
    ParticleSystem() = default;
    bool initWithDictionary(const PlistValue& dict, const std::string& nameForLog);

private:
    enum class Mode { Gravity, Radius };
    struct Particle {
        Vec2 position, start;  // offset from the emission point; emission point
        Color4F color, colorDelta;
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0;
        float life = 0;
        Vec2 direction;  // gravity: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;  // radius mode
    };
    void addParticle();
    Vec2 emitterPosition() const;  // in the space the position type keeps particles in

    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0, emitCounter_ = 0;

    int totalParticles_ = 0;
    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    Mode mode_ = Mode::Gravity;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    Vec2 sourcePositionVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    // Gravity mode
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    // Radius mode
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    BlendFunc blend_;
    RefPtr<Texture> texture_;
};

}  // namespace engine
