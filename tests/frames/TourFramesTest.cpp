#include <gtest/gtest.h>

#include <cstring>

#include "GameHarness.h"
#include "ReferenceRenderer.h"
#include "TourPlayer.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/texture.h"

namespace {

using engine::Director;
using engine::RefPtr;
using engine::Texture;

// The first pixel where two frames differ, as "x,y: (r,g,b,a) against (r,g,b,a)".
std::string firstDifference(const Texture& ours, const Texture& reference) {
    const size_t count = size_t(ours.width()) * ours.height();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* a = ours.pixels() + i * 4;
        const uint8_t* b = reference.pixels() + i * 4;
        if (std::memcmp(a, b, 4) == 0) continue;
        auto colour = [](const uint8_t* p) {
            return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                   std::to_string(p[2]) + "," + std::to_string(p[3]) + ")";
        };
        return std::to_string(i % ours.width()) + "," + std::to_string(i / ours.width()) + ": " +
               colour(a) + " against " + colour(b);
    }
    return {};
}

// Every few ticks of the tour, the frame the director shows against the same quads drawn by
// the plain per-pixel arithmetic.
TEST(TourFrames, TheRasterizerDrawsWhatThePlainArithmeticDraws) {
    constexpr int kEvery = 20;  // ticks between compared frames
    GameHarness game;
    const Texture& shown = Director::instance().frame();
    RefPtr<Texture> reference(Texture::create(shown.width(), shown.height()));
    int tick = 0;
    playTour(game, [&] {
        if (++tick % kEvery != 0 || HasFailure()) return;
        const Texture& frame = Director::instance().frame();
        reference::clear(*reference, {0, 0, 0, 255});
        reference::drawList(*reference, Director::instance().recordFrame());
        const std::string difference = firstDifference(frame, *reference);
        EXPECT_TRUE(difference.empty()) << "tick " << tick << " at " << difference;
    });
}

// After every tick of the tour the frame the director keeps up to date, drawing only what
// changed, equals the scene drawn from scratch.
TEST(TourFrames, TheFrameDrawnByChangesIsTheWholeRedrawAfterEveryTick) {
    GameHarness game;
    const Texture& shown = Director::instance().frame();
    RefPtr<Texture> whole(Texture::create(shown.width(), shown.height()));
    int tick = 0, unchanged = 0;
    uint64_t last = 0;
    playTour(game, [&] {
        ++tick;
        if (HasFailure()) return;
        const Texture& frame = Director::instance().frame();
        unchanged += frame.version() == last;
        last = frame.version();
        Director::instance().drawWholeFrame(*whole);
        const std::string difference = firstDifference(frame, *whole);
        EXPECT_TRUE(difference.empty()) << "tick " << tick << " at " << difference;
    });
    EXPECT_GT(unchanged, 0) << "some ticks of the tour change nothing on the screen";
}

}  // namespace
