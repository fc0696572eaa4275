// Builds a particle system from an arbitrary property list, runs it for a while and draws it.
#include <cstddef>
#include <cstdint>

#include "engine/files.h"
#include "engine/particle_system.h"
#include "engine/property_list.h"
#include "engine/ref.h"
#include "engine/render_target.h"
#include "engine/texture_cache.h"

namespace {

// The system is only made from a resource name; this reaches the same configuration step
// from bytes already in memory.
class FuzzedParticles : public engine::ParticleSystem {
public:
    static engine::RefPtr<FuzzedParticles> fromPlist(const engine::PlistValue& dict) {
        engine::RefPtr<FuzzedParticles> system;
        auto* made = new FuzzedParticles();
        if (made->init() && made->initWithDictionary(dict, "fuzz.plist"))
            system = engine::RefPtr<FuzzedParticles>(made);
        made->release();
        return system;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Texture names in the list are looked up in an empty resource root.
    static const bool rooted = (engine::Files::instance().setResourceRoot("/nonexistent"), true);
    (void)rooted;
    const engine::PlistValue dict = engine::parsePlist({data, data + size}, "fuzz.plist");
    if (!dict.isDictionary()) return 0;
    if (auto system = FuzzedParticles::fromPlist(dict)) {
        system->setPosition(16, 16);
        engine::RefPtr<engine::RenderTarget> target(engine::RenderTarget::create(32, 32));
        for (int tick = 0; tick < 30; ++tick) system->update(1.0f / 30);
        target->begin();
        target->visit(system.get());
        target->end();
        system->stopSystem();
        system->update(1.0f / 30);
    }
    engine::TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();
    return 0;
}
