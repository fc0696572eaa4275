/*
 * Checks particle systems from their property list to their pixels. The fixture writes a list from
 * quiet defaults plus a few overrides, loads it, and steps the system by hand in ticks of 1/60 s.
 * Tests then compare the number of live particles with rate times time, or draw the system into a
 * small target and look at where the ink is. Random numbers are seeded before each test, so counts
 * and places repeat. Only the last test leaves the stepping to the director.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <map>
#include <sstream>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/render_target.h"
#include "engine/scene.h"
#include "render_files_fixture.h"
#include "render_test_support.h"

namespace {

using engine::ParticleSystem;

constexpr float kTick = 1.0f / 60;

class ParticleTest : public RenderFilesTest {
protected:
    void SetUp() override {
        RenderFilesTest::SetUp();
        // The generator is shared by the whole program, so without this a test would depend on
        // what ran before it.
        engine::Random::seed(7);
    }

    // A particle list with quiet defaults: no variance, no motion, no texture (solid quads).
    std::string plist(const std::map<std::string, std::string>& overrides) const {
        // The rate follows from the list as maxParticles over particleLifespan, here 100 a second.
        // A duration of -1 never ends. Blend factors 1 and 0 overwrite the target, so the alpha
        // drawn is the particle's own.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "100"},       {"duration", "-1"},         {"emitterType", "0"},
            {"particleLifespan", "1"},     {"startParticleSize", "4"}, {"finishParticleSize", "4"},
            {"startColorRed", "1"},        {"startColorGreen", "1"},   {"startColorBlue", "1"},
            {"startColorAlpha", "1"},      {"finishColorRed", "1"},    {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},      {"finishColorAlpha", "1"},  {"blendFuncSource", "1"},
            {"blendFuncDestination", "0"},
        };
        // Replaces a default or adds a new key.
        for (const auto& [k, v] : overrides) keys[k] = v;
        std::ostringstream out;
        out << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>";
        for (const auto& [k, v] : keys) {
            // These two keys hold text and the rest numbers. Values go in unescaped, so an
            // override must not contain < or &.
            const bool text = k == "textureFileName" || k == "textureImageData";
            out << "<key>" << k << "</key>" << (text ? "<string>" : "<real>") << v
                << (text ? "</string>" : "</real>");
        }
        out << "</dict></plist>";
        return out.str();
    }

    ParticleSystem* systemFrom(const std::map<std::string, std::string>& overrides) {
        // Each call overwrites the same file, so tests with several systems rely on create()
        // having read its list before the next call.
        writeResource("test.plist", plist(overrides));
        return ParticleSystem::create("test.plist");
    }

    static void run(ParticleSystem* s, float seconds) {
        // Rounded, because a float quotient can fall just short: a 14.9999 cut down to 14 would
        // lose a tick of the 15 in 0.25 s. Calling update() directly needs no running scene.
        for (int i = 0, n = int(std::lround(seconds / kTick)); i < n; ++i) s->update(kTick);
    }

    // Where a system draws, as the inked pixels of a 64 x 64 target.
    static std::vector<std::pair<int, int>> inked(engine::Node* node) {
        // A new target for each call, so ink from an earlier drawing cannot be counted.
        engine::RefPtr<engine::RenderTarget> target(engine::RenderTarget::create(64, 64));
        target->begin();
        target->visit(node);
        target->end();
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (render_test::pixelAt(*target->texture(), x, y).a != 0) out.emplace_back(x, y);
        return out;
    }
};

TEST_F(ParticleTest, FiniteSystemEmitsForItsDurationThenEmpties) {
    // 100 particles over a 1 s life: 100 a second, for half a second.
    ParticleSystem* s = systemFrom({{"duration", "0.5"}});
    ASSERT_EQ(s->totalParticles(), 100);
    EXPECT_FLOAT_EQ(s->emissionRate(), 100);
    EXPECT_TRUE(s->isActive());
    run(s, 0.25f);
    EXPECT_NEAR(s->particleCount(), 25, 1);
    // t = 0.6 s: emission ended at 0.5 s with 50 born, and none has reached the age of 1 s.
    run(s, 0.35f);
    EXPECT_FALSE(s->isActive());
    EXPECT_NEAR(s->particleCount(), 50, 1);
    run(s, 0.6f);  // t = 1.2 s: those born in the first 0.2 s are gone
    EXPECT_NEAR(s->particleCount(), 30, 2);
    // t = 1.6 s, past 0.5 + 1, when the last one dies.
    run(s, 0.4f);
    EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(ParticleTest, EndlessSystemStaysFull) {
    // 30 over a life of 0.5 s is 60 a second, so 15 after the first quarter and full after half a
    // second.
    ParticleSystem* s = systemFrom({{"maxParticles", "30"}, {"particleLifespan", "0.5"}});
    run(s, 0.25f);
    EXPECT_NEAR(s->particleCount(), 15, 1);
    for (int second = 0; second < 3; ++second) {
        run(s, 1);
        EXPECT_TRUE(s->isActive());
        // Slightly below the limit is allowed, as a place freed by a dying particle may wait for
        // the next tick.
        EXPECT_GE(s->particleCount(), 28);
        EXPECT_LE(s->particleCount(), 30);
    }
}

TEST_F(ParticleTest, NumbersBeyondAFloatCountAsAbsent) {
    // As if the variance were not there: 100 a second. A NaN one used to kill every particle.
    for (const char* value : {"nan", "inf", "-inf", "1e300"}) {
        ParticleSystem* s = systemFrom({{"particleLifespanVariance", value}});
        run(s, 0.25f);
        EXPECT_NEAR(s->particleCount(), 25, 1) << value;
    }
}

TEST_F(ParticleTest, OnlyKnownBlendFactorsAreTaken) {
    struct Case {
        const char* source;
        const char* destination;
        engine::BlendFunc expected;
    };
    // In the last two rows neither factor is a known one: negative, huge, fractional or simply not
    // on the list. The fraction must not be cut to a whole number that happens to be valid.
    const Case cases[] = {
        {"770", "1", engine::BlendFunc::additive()},
        {"-5", "1e30", engine::BlendFunc::normal()},
        {"771.5", "12345", engine::BlendFunc::normal()},
    };
    for (const Case& c : cases) {
        ParticleSystem* s =
            systemFrom({{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}});
        EXPECT_EQ(s->blendFunc(), c.expected) << c.source << " " << c.destination;
    }
}

TEST_F(ParticleTest, StopLetsParticlesPlayOutAndResetStartsAgain) {
    ParticleSystem* s = systemFrom({});
    run(s, 0.5f);
    s->stopSystem();
    // Half a second of emission. At t = 1.2 s the first 20 have died, which leaves 30, and by 1.7
    // s all are gone.
    const int live = s->particleCount();
    EXPECT_NEAR(live, 50, 1);
    run(s, 0.7f);  // those born in the first 0.2 s are gone, none came after the stop
    EXPECT_NEAR(s->particleCount(), 30, 2);
    run(s, 0.5f);
    EXPECT_EQ(s->particleCount(), 0);
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    // 0.1 s at 100 a second gives 10, so the reset also starts the emission again from nothing.
    run(s, 0.1f);
    EXPECT_NEAR(s->particleCount(), 10, 1);
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedSystemOutOfTheTree) {
    engine::Node* parent = engine::Node::create();
    // The parent is in no scene, so the test holds its own reference to it.
    engine::RefPtr<engine::Node> keep(parent);
    ParticleSystem* kept = systemFrom({{"duration", "0.1"}, {"particleLifespan", "0.2"}});
    ParticleSystem* removed = systemFrom({{"duration", "0.1"}, {"particleLifespan", "0.2"}});
    EXPECT_FALSE(removed->isAutoRemoveOnFinish());
    removed->setAutoRemoveOnFinish(true);
    parent->addChild(kept);
    parent->addChild(removed);
    run(kept, 1);
    // The system finishes after about 0.3 s and leaves its parent in the middle of this run, which
    // goes on updating it. That works only while something other than the parent keeps it alive:
    // the autorelease pool, drained in TearDown.
    run(removed, 1);
    EXPECT_EQ(kept->parent(), parent);
    EXPECT_EQ(removed->parent(), nullptr);
}

TEST_F(ParticleTest, BrokenListsGiveAnEmptySystemAndOneLine) {
    writeResource("broken.plist", std::string("<plist><dict><key>maxParticles"));
    writeResource("no_budget.plist", plist({{"maxParticles", "0"}}));
    // Cut off in the middle of a tag, absent, and well formed but with room for no particle. Each
    // gives a usable object instead of null, so callers can update and draw it as usual.
    for (const char* name : {"broken.plist", "missing.plist", "no_budget.plist"}) {
        log_->clear();
        ParticleSystem* s = ParticleSystem::create(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(lineCount(), 1) << name;
        EXPECT_EQ(linesWith(name), 1) << name;
        // A reset normally starts emission, so this checks that it cannot wake an empty system.
        s->resetSystem();
        run(s, 0.5f);
        EXPECT_EQ(s->particleCount(), 0) << name;
        EXPECT_FALSE(s->isActive()) << name;
        EXPECT_TRUE(inked(s).empty()) << name;
    }
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, with zeros for those past the end, then cuts them into
        // four groups of six. The shifts below bind tighter than the &. A single byte 0x4D gives
        // groups 19 and 16 and two pads: "TQ==".
        const uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single deflate() call with Z_FINISH below can complete
    // without a loop.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    // Without ZLIB_CONST the field is a pointer to non-const, though deflate() only reads the
    // input.
    zs.next_in = const_cast<uint8_t*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer from its bound to the bytes written, read before deflateEnd() ends the
    // stream.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST_F(ParticleTest, EmbeddedPictureIsDecoded) {
    const engine::Image star{3, 5, std::vector<uint8_t>(3 * 5 * 4, 200)};
    // The list also names a file that does not exist. The embedded picture has to win, and the
    // empty log shows that the missing file raised no complaint.
    ParticleSystem* s = systemFrom({{"textureImageData", base64(gzip(star.encodePng()))},
                                    {"textureFileName", "not_there.png"}});
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_EQ(s->texture()->width(), 3);
    EXPECT_EQ(s->texture()->height(), 5);
    EXPECT_EQ(lineCount(), 0);

    log_->clear();
    // Data that yields no picture leaves the system without a texture and logs one line.
    ParticleSystem* broken = systemFrom({{"textureImageData", "bm90IGd6aXA="}});
    EXPECT_EQ(broken->texture(), nullptr);
    EXPECT_EQ(linesWith("embedded picture"), 1);
}

TEST_F(ParticleTest, ReadsBlendAndSizesAndTheirSetters) {
    ParticleSystem* s = systemFrom({{"blendFuncSource", "770"},
                                    {"blendFuncDestination", "1"},
                                    {"startParticleSize", "30"},
                                    {"startParticleSizeVariance", "6"},
                                    {"finishParticleSize", "8"}});
    EXPECT_EQ(s->blendFunc(), engine::BlendFunc::additive());
    EXPECT_FLOAT_EQ(s->startSize(), 30);
    EXPECT_FLOAT_EQ(s->startSizeVar(), 6);
    EXPECT_FLOAT_EQ(s->endSize(), 8);
    s->setStartSize(s->startSize() * 0.5f);
    EXPECT_FLOAT_EQ(s->startSize(), 15);
}

// Gravity moves a particle; the radial mode keeps it on its circle.
TEST_F(ParticleTest, GravityAndRadialModesMoveParticles) {
    ParticleSystem* falling = systemFrom({{"maxParticles", "1"}, {"gravityy", "-40"}});
    // From the list the rate would be one a second. At 1000 a tick asks for more than 16, but
    // maxParticles holds it to one, and with a life of 1 s that same particle is still there at
    // 0.9 s.
    falling->setEmissionRate(1000);  // born on the first tick
    falling->setPosition(32, 50);
    run(falling, 0.9f);  // born at about t = 0, fallen 0.5 * 40 * 0.9^2 = 16
    for (auto [x, y] : inked(falling)) {
        EXPECT_NEAR(x, 32, 3);
        EXPECT_NEAR(y, 34, 3);
    }
    // The loop above passes when there are no pixels at all, so ink has to be demanded separately.
    EXPECT_FALSE(inked(falling).empty());

    // Equal radii keep the distance at 20, and an angle variance of 180 spreads the births around
    // the whole circle. 40 a second for 0.5 s gives about 20 particles of 2 x 2 pixels.
    ParticleSystem* circling = systemFrom({{"emitterType", "1"},
                                           {"maxRadius", "20"},
                                           {"minRadius", "20"},
                                           {"rotatePerSecond", "90"},
                                           {"angleVariance", "180"},
                                           {"maxParticles", "40"},
                                           {"startParticleSize", "2"},
                                           {"finishParticleSize", "2"}});
    circling->setPosition(32, 32);
    run(circling, 0.5f);
    const auto pixels = inked(circling);
    EXPECT_GT(pixels.size(), 20u);
    // The 0.5 moves from a pixel's corner to its centre, in line with the emitter at (32, 32).
    for (auto [x, y] : pixels) EXPECT_NEAR(std::hypot(x + 0.5 - 32, y + 0.5 - 32), 20, 2);
}

// Free particles stay where they were emitted when the emitter moves on; grouped ones follow.
TEST_F(ParticleTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    for (auto type : {engine::ParticlePositionType::Free, engine::ParticlePositionType::Grouped}) {
        ParticleSystem* s = systemFrom({{"maxParticles", "1"}, {"particleLifespan", "5"}});
        s->setEmissionRate(1000);
        s->setPositionType(type);
        s->setPosition(16, 32);
        run(s, 0.1f);
        // Moved after the birth and with no update in between, so only the position type decides
        // where the particle is drawn: at 16 if free, at 48 if grouped.
        s->setPosition(48, 32);
        const auto pixels = inked(s);
        ASSERT_FALSE(pixels.empty());
        const int expected = type == engine::ParticlePositionType::Free ? 16 : 48;
        for (auto [x, y] : pixels) EXPECT_NEAR(x, expected, 3);
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    const std::map<std::string, std::string> keys = {
        {"angleVariance", "180"}, {"speed", "20"}, {"speedVariance", "10"}};
    std::vector<std::vector<std::pair<int, int>>> runs;
    for (int i = 0; i < 2; ++i) {
        // Seeded again before the system is made, so both rounds start from the same point in the
        // random sequence.
        engine::Random::seed(99);
        ParticleSystem* s = systemFrom(keys);
        s->setPosition(32, 32);
        run(s, 0.5f);
        runs.push_back(inked(s));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// In a running scene the system updates itself every tick.
TEST_F(ParticleTest, UpdatesItselfInARunningScene) {
    engine::Scene* scene = engine::Scene::create();
    ParticleSystem* s = systemFrom({});
    scene->addChild(s);
    engine::Director& director = engine::Director::instance();
    director.runWithScene(scene);
    // Nothing here calls update() on the system; the 50 particles come from the director's ticks
    // alone.
    director.advance(0.5);
    EXPECT_NEAR(s->particleCount(), 50, 2);
    // The director is one shared instance, so the scene must not be left running for later tests.
    director.end();
}

}  // namespace
