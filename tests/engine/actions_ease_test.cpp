/*
 * Checks the easing curves first as plain functions, then through the actions that wrap them. The
 * action tests step the manager by hand in 1/60 s ticks, so a number of ticks stands for a known
 * share of a duration. Values along the way are compared within a tolerance, while end values must
 * match exactly.
 */
#include <cmath>

#include "actions_fixture.h"

using namespace engine;

namespace {

struct Curve {
    const char* name;
    float (*ease)(float);
    float atHalf;
};

// Fixes the exponent at 2, because Curve::ease takes the time alone.
float rateIn2(float t) {
    return easing::rateIn(t, 2);
}
float rateOut2(float t) {
    return easing::rateOut(t, 2);
}
float rateInOut2(float t) {
    return easing::rateInOut(t, 2);
}

// Back, bounce and sine mirror In into Out, so their mid values add up to 1, as in 0.234375 +
// 0.765625. The rate pair does not: 0.5 squared is 0.25, its root about 0.707.
const Curve kCurves[] = {
    {"backIn", easing::backIn, -0.0876975f},         {"backOut", easing::backOut, 1.0876975f},
    {"backInOut", easing::backInOut, 0.5f},          {"bounceIn", easing::bounceIn, 0.234375f},
    {"bounceOut", easing::bounceOut, 0.765625f},     {"bounceInOut", easing::bounceInOut, 0.5f},
    {"sineIn", easing::sineIn, 1 - std::sqrt(0.5f)}, {"sineOut", easing::sineOut, std::sqrt(0.5f)},
    {"sineInOut", easing::sineInOut, 0.5f},          {"rateIn 2", rateIn2, 0.25f},
    {"rateOut 2", rateOut2, std::sqrt(0.5f)},        {"rateInOut 2", rateInOut2, 0.5f},
};

}  // namespace

TEST(Easing, CurvesStartAtZeroEndAtOneAndPassTheirPublishedMidValue) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease(0), 0, 1e-6);
        EXPECT_NEAR(c.ease(1), 1, 1e-6);
        EXPECT_NEAR(c.ease(0.5f), c.atHalf, 1e-5);
    }
    // The first half is bounceIn at double speed and half height: bounceIn(0.5) / 2 = 0.1171875.
    EXPECT_NEAR(easing::bounceInOut(0.25f), 0.1171875f, 1e-6);
    EXPECT_NEAR(easing::backInOut(0.25f), -0.0996818f, 1e-5);  // overshoots below 0 first
    EXPECT_NEAR(easing::rateInOut(0.25f, 2), 0.125f, 1e-6);
}

TEST_F(ActionsTest, AnEasedActionFollowsItsCurveAndEndsExactlyOnItsTarget) {
    Node* bounced = makeNode();
    Node* backed = makeNode();
    run(bounced, EaseBounceOut::create(ScaleTo::create(1, 3)));
    run(backed, EaseBackInOut::create(MoveTo::create(1, Vec2(897, 186))));
    tick(30);
    EXPECT_NEAR(bounced->scale(), 1 + 2 * easing::bounceOut(0.5f), 1e-4);
    EXPECT_NEAR(backed->position().x, 897 * 0.5f, 1e-2);
    tick(15);
    EXPECT_GT(backed->position().x, 897);  // back easing overshoots before it settles
    tick(15);
    EXPECT_EQ(manager().numberOfRunningActionsInTarget(bounced), 0);
    EXPECT_EQ(bounced->scale(), 3);
    EXPECT_EQ(backed->position(), Vec2(897, 186));
}

TEST_F(ActionsTest, AnEaseKeepsTheDurationOfItsActionAndClonesWithIt) {
    auto* ease = EaseIn::create(RotateBy::create(0.7f, 90), 3);
    EXPECT_EQ(ease->duration(), 0.7f);
    Node* first = makeNode();
    Node* second = makeNode();
    run(first, ease);
    run(second, ease->clone());
    tick(21);
    EXPECT_NEAR(first->rotation(), 90 * std::pow(0.5f, 3.0f), 1e-3);
    EXPECT_EQ(first->rotation(), second->rotation());
    EXPECT_EQ(ticksUntilDone(first), 21);
    // ticksUntilDone steps the whole manager, so the clone has finished as well.
    EXPECT_EQ(second->rotation(), 90);
}
