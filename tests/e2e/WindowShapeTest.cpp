#include <gtest/gtest.h>

#include "window_shape.h"

using desktop::Box;
using desktop::Extent;

namespace {

// The tablet surface is 4 : 3, the wide phone 16 : 9.
constexpr Extent kTablet{1024, 768}, kWidePhone{1136, 640};

TEST(WindowShape, TheSideNotDraggedFollowsTheSurfacesShape) {
    struct Case {
        Extent previous, dragged, surface, kept;
    };
    const Case cases[] = {
        {{1024, 768}, {1200, 770}, kTablet, {1200, 900}},   // wider: the height follows
        {{1024, 768}, {1030, 600}, kTablet, {800, 600}},    // lower: the width follows
        {{1024, 768}, {1024, 768}, kTablet, {1024, 768}},   // already in shape
        {{1136, 640}, {568, 700}, kWidePhone, {568, 320}},  // the width moved more
        {{1136, 640}, {1130, 320}, kWidePhone, {568, 320}},
    };
    for (const Case& c : cases) {
        const Extent kept = desktop::keptShape(c.previous, c.dragged, c.surface);
        EXPECT_EQ(kept.width, c.kept.width) << c.dragged.width << "x" << c.dragged.height;
        EXPECT_EQ(kept.height, c.kept.height) << c.dragged.width << "x" << c.dragged.height;
    }
}

TEST(WindowShape, AnImposedShapeShowsTheFrameInItsOwnWithBars) {
    const Box wide = desktop::fittedFrame({1920, 1080}, kTablet);  // bars left and right
    EXPECT_EQ(wide.height, 1080);
    EXPECT_EQ(wide.width, 1440);
    EXPECT_EQ(wide.x, 240);
    EXPECT_EQ(wide.y, 0);
    const Box tall = desktop::fittedFrame({800, 1000}, kTablet);  // bars above and below
    EXPECT_EQ(tall.width, 800);
    EXPECT_EQ(tall.height, 600);
    EXPECT_EQ(tall.y, 200);
    const Box exact = desktop::fittedFrame({512, 384}, kTablet);
    EXPECT_EQ(exact.x, 0);
    EXPECT_EQ(exact.width, 512);
}

}  // namespace
