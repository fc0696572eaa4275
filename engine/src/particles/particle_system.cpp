/*
 * Emits, moves and draws short-lived particles as described by a property list.
 * initWithDictionary() copies the settings, update() emits what is due, advances each living
 * particle and drops the dead, and draw() makes one quad per visible particle. Each particle
 * settles its variation at birth: values are a base plus a variance times a random factor, and the
 * way to an end value is stored as a rate per second, so later steps need only dt. active_ governs
 * emission alone; particles already out live on after stopSystem().
 */
#include "engine/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/property_list.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
// 64 MiB of inflated picture; inflateAny gives up once it gets this far.
constexpr size_t kMaxEmbeddedImageBytes = size_t(64) << 20;
constexpr int kMaxParticles = 100000;

// Uniform in [-1, 1).
float randomMinus1To1() {
    return float(Random::next32() / 2147483648.0 - 1.0);
}

// NaN, infinities and numbers beyond a float count as absent: a NaN lifespan variance kills
// every particle at birth, which stalls the emission loop.
float number(const PlistValue& dict, const char* key, float fallback = 0) {
    const PlistValue* v = dict.find(key);
    const double n = v ? v->asNumber(fallback) : fallback;
    // One comparison sorts them all out: with NaN it is false, and 1e39 is above the float limit
    // of about 3.4e38.
    return std::abs(n) <= std::numeric_limits<float>::max() ? float(n) : fallback;
}

// One of the GL factors the renderer knows; any other value keeps the fallback.
BlendFactor blendFactor(const PlistValue& dict, const char* key, BlendFactor fallback) {
    const float value = number(dict, key, float(fallback));
    for (BlendFactor f :
         {BlendFactor::Zero, BlendFactor::One, BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor,
          BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::DstAlpha,
          BlendFactor::OneMinusDstAlpha, BlendFactor::DstColor, BlendFactor::OneMinusDstColor})
        if (value == float(f)) return f;
    return fallback;
}

// The prefix "startColor" reads startColorRed and so on; a missing channel, alpha included, is 0.
Color4F colour(const PlistValue& dict, const std::string& prefix) {
    return {number(dict, (prefix + "Red").c_str()), number(dict, (prefix + "Green").c_str()),
            number(dict, (prefix + "Blue").c_str()), number(dict, (prefix + "Alpha").c_str())};
}

Color4F varied(const Color4F& base, const Color4F& var) {
    auto one = [](float b, float v) { return std::clamp(b + v * randomMinus1To1(), 0.0f, 1.0f); };
    // Braces evaluate left to right, so the draws fall to red, green, blue, alpha in that order.
    return {one(base.r, var.r), one(base.g, var.g), one(base.b, var.b), one(base.a, var.a)};
}

std::vector<uint8_t> decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue;  // whitespace, padding
        // bits gathers six bits a character and count says how many are still unwritten. For "TW",
        // 19 and 22 make 1238 with 12 bits waiting; 1238 >> 4 is 77, the first byte, and 4 bits
        // wait for the next character.
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    // Fewer than eight bits left over at the end are dropped.
    return out;
}

// gzip or zlib wrapped, as particle editors write the embedded picture; empty on bad data.
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib detect either header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = const_cast<uint8_t*>(in.data());
    zs.avail_in = uInt(in.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() < kMaxEmbeddedImageBytes) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Input used up with room left in the chunk, yet no end of stream, means the data was cut
        // short.
        if (status == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) status = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    // Only a complete stream counts, so reaching the size limit first also gives an empty result.
    return status == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = autoreleased(new ParticleSystem(), &ParticleSystem::init);
    if (!system) return nullptr;
    // A missing or unreadable list is logged by the reader; the system stays empty.
    const PlistValue dict = loadPlistResource(plistFile);
    if (dict.isDictionary()) system->initWithDictionary(dict, plistFile);
    return system;
}

bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& nameForLog) {
    const float maxParticles = number(dict, "maxParticles");
    // A missing value reads as 0 and fails here, before any member is changed; a fraction is cut
    // below, so 2.7 means 2.
    if (!(maxParticles >= 1) || maxParticles > kMaxParticles) {
        log(kEngineTag, "particle list %s has no usable maxParticles", nameForLog.c_str());
        return false;
    }
    totalParticles_ = int(maxParticles);
    particles_.reserve(size_t(totalParticles_));
    duration_ = number(dict, "duration", kDurationInfinity);
    // Any value but 1, or none, selects gravity.
    mode_ = number(dict, "emitterType") == 1 ? Mode::Radius : Mode::Gravity;
    setPosition(number(dict, "sourcePositionx"), number(dict, "sourcePositiony"));
    sourcePositionVar_ =
        Vec2(number(dict, "sourcePositionVariancex"), number(dict, "sourcePositionVariancey"));
    angle_ = number(dict, "angle");
    angleVar_ = number(dict, "angleVariance");
    life_ = number(dict, "particleLifespan");
    lifeVar_ = number(dict, "particleLifespanVariance");
    startSize_ = number(dict, "startParticleSize");
    startSizeVar_ = number(dict, "startParticleSizeVariance");
    endSize_ = number(dict, "finishParticleSize");
    endSizeVar_ = number(dict, "finishParticleSizeVariance");
    startSpin_ = number(dict, "rotationStart");
    startSpinVar_ = number(dict, "rotationStartVariance");
    endSpin_ = number(dict, "rotationEnd");
    endSpinVar_ = number(dict, "rotationEndVariance");
    startColor_ = colour(dict, "startColor");
    startColorVar_ = colour(dict, "startColorVariance");
    endColor_ = colour(dict, "finishColor");
    endColorVar_ = colour(dict, "finishColorVariance");

    // Both modes' settings are read whatever mode_ is; addParticle() picks the set it needs.
    gravity_ = Vec2(number(dict, "gravityx"), number(dict, "gravityy"));
    speed_ = number(dict, "speed");
    speedVar_ = number(dict, "speedVariance");
    radialAccel_ = number(dict, "radialAcceleration");
    radialAccelVar_ = number(dict, "radialAccelVariance");
    tangentialAccel_ = number(dict, "tangentialAcceleration");
    tangentialAccelVar_ = number(dict, "tangentialAccelVariance");

    // Particles start at the list's maximum radius and head for its minimum.
    startRadius_ = number(dict, "maxRadius");
    startRadiusVar_ = number(dict, "maxRadiusVariance");
    endRadius_ = number(dict, "minRadius");
    endRadiusVar_ = number(dict, "minRadiusVariance");
    rotatePerSecond_ = number(dict, "rotatePerSecond");
    rotatePerSecondVar_ = number(dict, "rotatePerSecondVariance");

    blend_ = BlendFunc{blendFactor(dict, "blendFuncSource", BlendFactor::SrcAlpha),
                       blendFactor(dict, "blendFuncDestination", BlendFactor::OneMinusSrcAlpha)};
    // Emit the whole budget over one lifespan, so a full system stays full.
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : 0;

    const std::string textureName =
        dict.find("textureFileName") ? dict.find("textureFileName")->asString() : "";
    const std::string embedded =
        dict.find("textureImageData") ? dict.find("textureImageData")->asString() : "";
    // An embedded picture comes first; the file name is used only if texture_ is still unset after
    // it.
    if (!embedded.empty()) {
        const Image image = Image::decodePng(inflateAny(decodeBase64(embedded)));
        if (!image.isEmpty()) {
            texture_ = RefPtr<Texture>(Texture::createWithImage(image));
        } else {
            log(kEngineTag, "particle list %s: embedded picture is broken", nameForLog.c_str());
        }
    }
    if (!texture_ && !textureName.empty()) {
        texture_ = RefPtr<Texture>(TextureCache::instance().addImage(textureName));
    }
    active_ = true;
    return true;
}

void ParticleSystem::onEnter() {
    // The base call sets running_, which scheduleUpdate() reads, so it has to come first.
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    if (totalParticles_ == 0) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

Vec2 ParticleSystem::emitterPosition() const {
    // draw() subtracts the present result from the one stored at birth, so this decides what
    // particles stay fixed to: the world, the parent, or, with a difference of zero, the emitter
    // itself.
    switch (positionType_) {
        case ParticlePositionType::Free:
            return convertToWorldSpace(Vec2());
        case ParticlePositionType::Relative:
            return position();
        case ParticlePositionType::Grouped:
            return Vec2();
    }
    return Vec2();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.life = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    // Life is a divisor below, so a particle without any is not made. Its turn in update() is
    // still used up.
    if (p.life <= 0) return;
    // One draw after the other: the arguments of one call may be evaluated in any order,
    // and compilers differ.
    const float offsetX = sourcePositionVar_.x * randomMinus1To1();
    const float offsetY = sourcePositionVar_.y * randomMinus1To1();
    p.position = Vec2(offsetX, offsetY);
    p.start = emitterPosition();

    const Color4F start = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    p.color = start;
    // Change per second: red going from 1 to 0 over a life of 2 gives -0.5.
    p.colorDelta = {(end.r - start.r) / p.life, (end.g - start.g) / p.life,
                    (end.b - start.b) / p.life, (end.a - start.a) / p.life};

    p.size = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    if (endSize_ != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.sizeDelta = (endSize - p.size) / p.life;
    }
    p.rotation = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotationDelta = (endSpin - p.rotation) / p.life;

    const float angle = (angle_ + angleVar_ * randomMinus1To1()) * kDegrees;
    if (mode_ == Mode::Gravity) {
        const float speed = speed_ + speedVar_ * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    } else {
        // In this mode update() works out the position from angle and radius, replacing the offset
        // drawn above.
        p.radius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radiusDelta = (endRadius - p.radius) / p.life;
        p.angle = angle;
        // Stored in radians per second, since update() adds it straight to the angle.
        p.degreesPerSecond =
            (rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1()) * kDegrees;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1 / emissionRate_;
        // The counter rests while the system is full, so no backlog bursts out when room appears.
        if (!isFull()) emitCounter_ += dt;
        // With 100 particles and a life of 2 the rate is 50 and the interval 0.02; a dt of 0.05
        // emits two and carries 0.01 over.
        while (!isFull() && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    for (Particle& p : particles_) {
        p.life -= dt;
        // Erased after the loop, since erasing here would invalidate it.
        if (p.life <= 0) continue;
        if (mode_ == Mode::Gravity) {
            Vec2 radial;
            const float length = p.position.length();
            // A particle exactly on the emitter has no outward direction; the test avoids dividing
            // by zero.
            if (length > 0) radial = p.position * (1 / length);
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
            p.direction = p.direction + accel * dt;
            // Uses the velocity just updated, so the order of these two lines affects the path.
            p.position = p.position + p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.radiusDelta * dt;
            // Angle 0 lies on the negative x side, at (-radius, 0).
            p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });

    // Waits for the last particle to die. The node is still alive after the removal, because its
    // reference goes to the pool.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    if (particles_.empty()) return;
    // A texture that is set but empty draws nothing; with none set, quads go out with a null
    // texture.
    if (texture_ && texture_->isEmpty()) return;
    const Vec2 emitter = emitterPosition();
    const float opacity = opacity_ / 255.0f;
    // Clamped because a rate times dt can overshoot the end value; 0.5 becomes 127.5 and rounds to
    // 128.
    auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    TexturedQuad quad;
    quad.texture = texture_.get();
    if (texture_) quad.source = Rect(0, 0, float(texture_->width()), float(texture_->height()));
    quad.blend = blend_;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Free and relative particles stay where they were emitted when the emitter moves on.
        const Vec2 at = p.position + (p.start - emitter);
        const float turn = -p.rotation * kDegrees;  // rotation runs clockwise
        const float c = std::cos(turn), s = std::sin(turn);
        const float half = p.size / 2;
        // Turns the quad about its middle and puts that middle at the particle: unrotated, size 10
        // at (50, 50) gives a corner at (45, 45).
        const AffineTransform local{
            c, s, -s, c, at.x - half * c + half * s, at.y - half * s - half * c};
        quad.size = Size(p.size, p.size);
        quad.toTarget = local.then(nodeToTarget);
        quad.tint = {channel(p.color.r), channel(p.color.g), channel(p.color.b),
                     channel(p.color.a * opacity)};
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
