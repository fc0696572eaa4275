/*
 * Checks a progress timer from two sides: the rectangle it reports, and the rows it really inks
 * when drawn into a small offscreen target. The fixture builds a bar from a solid texture; the
 * tests then set midpoint, change rate and percentage on it and compare both results. Teardown
 * drains the autorelease pool, so no timer may be used after its test body has ended.
 */
#include <gtest/gtest.h>

#include "engine/progress_timer.h"
#include "engine/render_target.h"
#include "render_test_support.h"

namespace {

using engine::Color4B;
using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

class ProgressTimerTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // A 4 x 10 bar, drawn at the origin of a target of its size.
    ProgressTimer* bar() {
        // The fixture holds the handle, so the texture outlives the local sprite pointer for the
        // whole test.
        texture_ = render_test::solidTexture(4, 10, kInk);
        ProgressTimer* timer =
            ProgressTimer::create(engine::Sprite::createWithTexture(texture_.get()));
        timer->setAnchorPoint(Vec2(0, 0));
        return timer;
    }
    // Draws into a fresh target and samples a single column, x = 1, so a bar narrowed from the
    // left or right could go unnoticed. With no inked row, lowest stays -1.
    static int inkedRows(ProgressTimer* timer, int& lowest) {
        engine::RefPtr<engine::RenderTarget> target(engine::RenderTarget::create(4, 10));
        target->begin();
        target->visit(timer);
        target->end();
        int rows = 0;
        lowest = -1;
        for (int y = 0; y < 10; ++y) {
            if (render_test::pixelAt(*target->texture(), 1, y) == kInk) {
                ++rows;
                if (lowest < 0) lowest = y;
            }
        }
        return rows;
    }

    static constexpr Color4B kInk{250, 90, 160, 255};
    engine::RefPtr<engine::Texture> texture_;
};

// Filling from the bottom up, as the makeup progress bar does.
TEST_F(ProgressTimerTest, FillsFromTheMidpointAtTheChangeRate) {
    struct Case {
        float percent;
        Rect visible;
        int rows;
    };
    const Case cases[] = {
        {0, Rect(0, 0, 4, 0), 0},     {50, Rect(0, 0, 4, 5), 5},
        {100, Rect(0, 0, 4, 10), 10}, {250, Rect(0, 0, 4, 10), 10},  // clamped
        {-3, Rect(0, 0, 4, 0), 0},
    };
    ProgressTimer* timer = bar();
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(0, 1));
    for (const Case& c : cases) {
        timer->setPercentage(c.percent);
        EXPECT_EQ(timer->visibleRect(), c.visible) << c.percent;
        int lowest;
        EXPECT_EQ(inkedRows(timer, lowest), c.rows) << c.percent;
        // At zero rows lowest is -1, so the check applies only when something was drawn.
        if (c.rows) EXPECT_EQ(lowest, 0) << "grows from the bottom at " << c.percent;
    }
}

TEST_F(ProgressTimerTest, OtherMidpointsGrowFromThere) {
    ProgressTimer* timer = bar();
    timer->setPercentage(40);
    // The midpoint at y = 1 pins the top edge: 40 percent of 10 is 4, so the rectangle spans 6 to
    // 10. The change rate of 0 in x keeps the full width.
    timer->setMidpoint(Vec2(0.5f, 1));
    timer->setBarChangeRate(Vec2(0, 1));
    const Rect fromTop = timer->visibleRect();  // from the top down
    EXPECT_FLOAT_EQ(fromTop.minY(), 6);
    EXPECT_FLOAT_EQ(fromTop.maxY(), 10);
    EXPECT_FLOAT_EQ(fromTop.size.width, 4);
    int lowest;
    EXPECT_EQ(inkedRows(timer, lowest), 4);
    EXPECT_EQ(lowest, 6);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    // Both axes now shrink around the centre (2, 5), to 1.6 wide and 4 high.
    timer->setBarChangeRate(Vec2(1, 1));
    const Rect centred = timer->visibleRect();
    EXPECT_FLOAT_EQ(centred.midX(), 2);
    EXPECT_FLOAT_EQ(centred.midY(), 5);
    EXPECT_FLOAT_EQ(centred.size.height, 4);
}

TEST_F(ProgressTimerTest, NeedsASprite) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
