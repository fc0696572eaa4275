// The host's callbacks and input from a thread of its own while the game thread draws frames,
// as a phone host sends them; run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "GameHarness.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/settings.h"
#include "host_callbacks.h"
#include "native_init.h"
#include "shell/GameState.h"

namespace {

TEST(HostThread, CallbacksAndInputRaceTheFramesAndTheLastOfEachWins) {
    GameHarness game;
    engine::Director& director = engine::Director::instance();
    game.advance(4.5);  // the title screen
    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    std::thread host([&] {
        for (int i = 0; i < 400; ++i) {
            hostScaleMyView(i % 2 ? "79" : "-61");
            hostAdColonyAdAvailable();
            hostAdColonyVideoShown();
            nativeTouchDown(1, float(i % 1024), 300);
            nativeTouchMove(1, float((i * 7) % 1024), 310);
            nativeTouchUp(1, float((i * 7) % 1024), 310);
            // A few callbacks a frame, as a host sends them.
            for (const int seen = frames; frames == seen && i % 4 == 3;) std::this_thread::yield();
        }
        hostScaleMyView("49");
        done = true;
    });
    while (!done) {
        game.tick();
        (void)director.frame();  // draws while the host thread calls in
        ++frames;
    }
    host.join();
    game.advance(0.5 + 2.0 / 60);

    EXPECT_FLOAT_EQ(ScalePixels.load(), 50.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_FLOAT_EQ(game.topLayer()->scaleY(), 0.5f) << "the last request was animated";
    EXPECT_LE(game.messages().shown().size(), size_t(2 * (frames + 1)))
        << "no more than one box of each kind a frame";
    engine::Settings::instance().reload();
    EXPECT_FALSE(engine::Settings::instance().getBool("isAdColonyAdAvailable", true))
        << "the last report was stored";
}

}  // namespace
