/*
 * Runs the spa scene for 3.2 s, saves a picture of it and prints how long the ticks and a reset
 * take; the times are for reading only and no check depends on them.
 */
#include <gtest/gtest.h>
#include <chrono>
#include "GameHarness.h"
#include "SpaView.h"
#include "engine/director.h"
#include "engine/image.h"

TEST(SpaScratch, Smoke) {
    GameHarness game;
    game.runScene(SpaView::scene());
    auto t0 = std::chrono::steady_clock::now();
    game.advance(3.2);
    auto t1 = std::chrono::steady_clock::now();
    // 3.2 s at 60 ticks a second make 192.
    printf("ticks/s: %f ms per tick\n", std::chrono::duration<double, std::milli>(t1 - t0).count() / 192);
    SpaView* spa = game.layer<SpaView>();
    ASSERT_NE(spa, nullptr);
    engine::Director::instance().captureFrame().savePngFile("/tmp/spa-scratch/start.png");
    t0 = std::chrono::steady_clock::now();
    spa->reset();
    t1 = std::chrono::steady_clock::now();
    printf("reset: %f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
}
