// The input and life entry points as a phone host calls them: from its own threads, in
// surface pixels, taking effect with the next frame (at once on the game thread).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "front/LevelScreen.h"
#include "front/MainScreen.h"
#include "native_init.h"
#include "shell/GameApplication.h"
#include "shell/GameState.h"

namespace {

using engine::AudioEventKind;
using engine::Director;
using engine::TouchPhase;
using engine::Vec2;

// Sees every touch first, claims it so it also gets the rest, and lets it through.
class TouchLog : public engine::TargetedTouchDelegate {
public:
    // Touches are stored by value in design points, and the defaulted comparison lets a test match
    // a whole sequence against an expected vector.
    struct Seen {
        TouchPhase phase;
        int id;
        Vec2 design;
        bool operator==(const Seen&) const = default;
    };
    // The dispatcher is handed a bare this, so the destructor has to take it out again. Each test
    // declares its log after the harness, which means the log goes first.
    TouchLog() { Director::instance().touchDispatcher().addTargetedDelegate(this, INT_MIN, false); }
    ~TouchLog() override { Director::instance().touchDispatcher().removeDelegate(this); }
    bool touchBegan(engine::Touch& t) override { return note(TouchPhase::Began, t), true; }
    void touchMoved(engine::Touch& t) override { note(TouchPhase::Moved, t); }
    void touchEnded(engine::Touch& t) override { note(TouchPhase::Ended, t); }
    void touchCancelled(engine::Touch& t) override { note(TouchPhase::Cancelled, t); }
    std::vector<Seen> seen;

private:
    void note(TouchPhase phase, const engine::Touch& t) {
        seen.push_back({phase, t.id, t.location()});
    }
};

// The join means all of work's calls have returned before the caller goes on, so whatever has not
// taken effect by then is waiting for a frame. A plain function pointer accepts only lambdas
// without captures.
void onHostThread(void (*work)()) {
    std::thread host(work);
    host.join();
}

// Counts over the whole event log, so a test that does not clear it compares running totals.
int audioEvents(GameHarness& game, AudioEventKind kind) {
    const auto& events = game.audio().events();
    return int(std::count_if(events.begin(), events.end(),
                             [kind](const engine::AudioEvent& e) { return e.kind == kind; }));
}

TEST(HostEntry, TouchesFromAHostThreadArriveInOrderWithTheNextFrame) {
    GameHarness game(HarnessOptions{.surface = {2048, 1536}});  // two pixels a design point
    TouchLog log;
    onHostThread([] {
        nativeTouchDown(3, 100, 200);
        nativeTouchDown(5, 300, 400);
        nativeTouchMove(3, 120, 220);
        nativeTouchUp(5, 310, 410);
        nativeTouchCancel(3, 140, 240);
        nativeTouchMove(3, 160, 260);  // that finger is gone
    });
    EXPECT_TRUE(log.seen.empty()) << "waits for the game thread";
    game.tick();
    // Pixels are halved and y is flipped, because design space counts up from the bottom: (100,
    // 200) becomes x = 100 / 2 = 50 and y = 768 - 200 / 2 = 668. The move sent after the cancel
    // has no entry here.
    const std::vector<TouchLog::Seen> expected = {
        {TouchPhase::Began, 3, {50, 668}},     {TouchPhase::Began, 5, {150, 568}},
        {TouchPhase::Moved, 3, {60, 658}},     {TouchPhase::Ended, 5, {155, 563}},
        {TouchPhase::Cancelled, 3, {70, 648}},
    };
    EXPECT_EQ(log.seen, expected);
}

TEST(HostEntry, TouchesSentWhileFramesAreDrawnAllArrive) {
    GameHarness game;
    TouchLog log;
    constexpr int kFingers = 200;
    std::atomic<int> frames{0};
    std::atomic<bool> sent{false};
    std::thread host([&] {
        for (int id = 0; id < kFingers; ++id) {
            // Each finger is down for at least one change of the frame counter before it lifts, so
            // downs and ups are spread over many frames instead of piling up in one.
            nativeTouchDown(id, 10, 10);
            // The finger lifts while the game thread is in some later frame.
            for (const int seen = frames; frames == seen;) std::this_thread::yield();
            nativeTouchUp(id, 10, 10);
        }
        sent = true;
    });
    // The host thread waits for the counter to move, so this loop has to keep ticking until the
    // last finger is up; stopping sooner would leave that thread spinning and the join below
    // stuck.
    while (!sent) {
        game.tick();
        ++frames;
    }
    host.join();
    // The last lift may be sent after the loop's final tick has taken its touches, so one more
    // frame delivers it.
    game.tick();
    ASSERT_EQ(log.seen.size(), size_t(2 * kFingers));
    for (int id = 0; id < kFingers; ++id) {
        // Fingers follow one another strictly, so finger id owns entries 2 * id and 2 * id + 1. At
        // one pixel a point, y is 768 - 10 = 758.
        EXPECT_EQ(log.seen[2 * id], (TouchLog::Seen{TouchPhase::Began, id, {10, 758}}));
        EXPECT_EQ(log.seen[2 * id + 1].phase, TouchPhase::Ended) << id;
    }
}

TEST(HostEntry, TheBackKeyFromAHostThreadReachesTheTitleScreen) {
    GameHarness game;
    game.advance(4.5);  // the title screen takes the back key 2 s after it opens
    ASSERT_NE(game.layer<MainScreen>(), nullptr);
    onHostThread([] { nativeBackKey(); });
    // Fetches the host calls afresh each time, so the same question can be put before and after
    // the frame.
    const auto asked = [&game] {
        const auto methods = game.hostMethods();
        return std::count(methods.begin(), methods.end(), "getInstance");
    };
    EXPECT_EQ(asked(), 0) << "waits for the game thread";
    game.tick();
    EXPECT_EQ(asked(), 1);
}

TEST(HostEntry, TheBackgroundStopsTheGameUntilTheForeground) {
    GameHarness game;
    Director& director = Director::instance();
    game.foreground();  // a resume without a pause, as a host sends at its start
    EXPECT_EQ(audioEvents(game, AudioEventKind::MusicResumed), 0);

    // Called directly from the test's own thread, which is the game thread, so no tick is needed
    // before the check.
    nativePause();
    EXPECT_FALSE(director.isAnimating()) << "at once on the game thread";
    game.background();
    const double pausedAt = director.totalTime();
    game.advance(1);
    EXPECT_DOUBLE_EQ(director.totalTime(), pausedAt) << "no tick in the background";
    EXPECT_FALSE(director.isAnimating());
    // Both nativePause and the harness's background have run by now, yet the music was paused
    // once: a repeated pause adds no event.
    EXPECT_EQ(audioEvents(game, AudioEventKind::MusicPaused), 1);

    onHostThread([] { nativeResume(); });
    EXPECT_FALSE(director.isAnimating()) << "from another thread it waits for a frame";
    // This frame delivers the waiting resume and already moves the clock on.
    game.tick();
    EXPECT_GT(director.totalTime(), pausedAt);
    game.foreground();
    EXPECT_EQ(audioEvents(game, AudioEventKind::MusicResumed), 1);

    // Both within one frame: delivered in order, and the game goes on.
    onHostThread([] {
        nativePause();
        nativeResume();
    });
    game.tick();
    EXPECT_TRUE(director.isAnimating());
    // Both totals go from 1 to 2, which shows that the pair was carried out and not cancelled
    // against each other.
    EXPECT_EQ(audioEvents(game, AudioEventKind::MusicPaused), 2);
    EXPECT_EQ(audioEvents(game, AudioEventKind::MusicResumed), 2);
}

TEST(HostEntry, TouchesFollowANewSurfaceSize) {
    GameHarness game;
    const bool phoneClass = isIphone, wideClass = isIphone5;
    game.advance(4.5);
    ASSERT_NE(game.layer<MainScreen>(), nullptr);

    // A zero width is refused and logged; the valid size after it is still accepted.
    game.surfaceChanged({0, 768});
    EXPECT_TRUE(game.log().contains("surface size 0 x 768 refused"));
    game.surfaceChanged({2048, 1536});
    EXPECT_EQ(Director::instance().frameSize(), engine::Size(2048, 1536));
    EXPECT_EQ(isIphone, phoneClass) << "the device class is set once, at launch";
    EXPECT_EQ(isIphone5, wideClass);

    // The play button, at design point (707, 393), in the new surface's pixels.
    nativeTouchDown(0, 707 * 2, (768 - 393) * 2);
    game.tick();
    // The press is at pixel (1414, 750). Under the old one-to-one mapping that would be design
    // point (1414, 18), far from the button, so reaching the level screen proves the new scale is
    // in use.
    nativeTouchUp(0, 707 * 2, (768 - 393) * 2);
    game.advance(2.5);
    EXPECT_NE(game.layer<LevelScreen>(), nullptr);
}

TEST(HostEntry, ASurfaceSizeBeforeLaunchLeavesTheLaunchToTheRendererInit) {
    GameHarness game(HarnessOptions{.launch = false});
    nativeSurfaceChanged(800, 600);
    // Gives a launch that had wrongly been queued by the size call a frame in which to show
    // itself.
    game.tick();
    EXPECT_FALSE(Director::instance().hasView());
    game.launch();
    EXPECT_NE(dynamic_cast<GameApplication*>(&engine::Application::instance()), nullptr);
    // The launch takes the harness's own surface; nothing of the earlier 800 x 600 remains.
    EXPECT_EQ(Director::instance().frameSize(), engine::Size(1024, 768));
}

}  // namespace
