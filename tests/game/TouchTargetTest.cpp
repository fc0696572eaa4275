// Every control a child must hit is big enough to hit, and controls that do different things
// do not lie on one another, in every state of every scene on the 1024 x 768 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "SceneTour.h"

namespace {

// Both limits are in the points of the control's art box. A side of exactly 45 passes, and so does
// an overlap of exactly 4, since the checks below compare strictly.
constexpr float kSmallestSide = 45;  // points
constexpr float kMostOverlap = 4;    // points, between controls that do different things

std::string describe(const engine::Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f at (%.0f, %.0f)", r.size.width, r.size.height,
                  r.minX(), r.minY());
    return text;
}

// The shorter side of the shared area, signed: boxes spanning x 0 to 50 and 47 to 97 at the same
// height share 3 points, which is allowed. Boxes that are apart give a negative number, so they
// never exceed the limit.
float overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return std::min(w, h);
}

// One row a problem: state, control, what is wrong.
std::vector<std::string> offenders(const std::string& state,
                                   const std::vector<tour::Control>& controls) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < controls.size(); ++i) {
        const tour::Control& c = controls[i];
        if (c.art.size.width < kSmallestSide || c.art.size.height < kSmallestSide)
            rows.push_back(state + " | " + c.picture + " | too small: " + describe(c.art));
        // Starting after i meets each pair once, and files the row under the earlier control.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const tour::Control& d = controls[j];
            // A finger that lands on either of two controls with the same function gets the same
            // result, so their overlap does no harm.
            if (c.function == d.function) continue;
            const float shared = overlap(c.art, d.art);
            if (shared > kMostOverlap)
                rows.push_back(state + " | " + c.picture + " | overlaps " + d.picture + " by " +
                               std::to_string(int(shared)) + " points");
        }
    }
    return rows;
}

class TouchTargets : public ::testing::TestWithParam<tour::ScenePlay> {};

// Rows from all states are gathered before anything is judged, so one failure prints the whole
// table for the scene. The count of states with controls keeps a tour that shows nothing from
// passing with an empty table.
TEST_P(TouchTargets, AreBigEnoughAndApartInEveryState) {
    GameHarness game;
    std::vector<std::string> rows;
    int statesWithControls = 0;
    GetParam().play(game, [&](const std::string& state) {
        const std::vector<tour::Control> controls = tour::controlsOnScreen(game);
        statesWithControls += !controls.empty();
        for (const std::string& row : offenders(state, controls)) rows.push_back(row);
    });
    EXPECT_GT(statesWithControls, 0) << "the tour found nothing to touch";
    std::string table;
    for (const std::string& row : rows) table += "  " + row + "\n";
    EXPECT_TRUE(rows.empty()) << "state | control | problem\n" << table;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchTargets, ::testing::ValuesIn(tour::scenePlays()),
                         [](const auto& info) { return tour::testName(info.param); });

// The measure itself: a control's art is its opaque pixels, not its picture's box.
TEST(TouchTargetMeasure, TheArtIsTheOpaquePartOfThePictureAtItsScale) {
    GameHarness game;
    game.advance(4);
    engine::Sprite* play = game.findSprite("play_button.png");
    ASSERT_NE(play, nullptr);
    // The test sets the scale by hand from here on, so no running action may go on changing it.
    play->stopAllActions();
    play->setScale(1);
    const engine::Rect art = tour::artBox(play);
    const engine::Rect box = play->boundingBox();
    EXPECT_LE(art.size.width, box.size.width);
    // The lower bound matters because an empty measure, with width 0, would pass the check above.
    EXPECT_GT(art.size.width, 0.5f * box.size.width);
    play->setScale(2);
    EXPECT_NEAR(tour::artBox(play).size.width, 2 * art.size.width, 1);
    play->setScale(0);
    bool listed = false;
    for (const tour::Control& c : tour::controlsOnScreen(game)) listed |= c.node == play;
    EXPECT_FALSE(listed) << "a control at scale 0 cannot be touched";
}

}  // namespace
