/*
 * Checks nodes from the ground up: reference counts and the release pool, rects and affine maps,
 * bounding boxes and space conversions, draw order, and what becomes of timers and actions as a
 * node enters or leaves the scene. Tests of geometry or tree order mostly build loose nodes, while
 * those on CoreTest use the fixture's scene and pass time with tick() where timers or actions
 * matter. The probe nodes report through references to locals of the test, so they must be gone
 * before those locals are.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "core_fixture.h"
#include "engine/actions.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/touch.h"

using namespace engine;
using core_test::CoreTest;
using core_test::make;

namespace {

// Writes its name into a shared list when drawn.
class DrawProbe : public Node {
public:
    DrawProbe(std::vector<std::string>& drawn, std::string name)
        : drawn_(drawn), name_(std::move(name)) {}
    // Records just its own name. Children are reached by visit(), so the list shows the order that
    // visit() chose.
    void draw(Renderer&, const AffineTransform&) override { drawn_.push_back(name_); }

private:
    std::vector<std::string>& drawn_;
    std::string name_;
};

// Raises a flag when destroyed.
class Tracked : public Node {
public:
    explicit Tracked(bool& destroyed) : destroyed_(destroyed) {}
    // Writing the flag from the destructor lets a test tell destruction during a callback from
    // destruction after the tick.
    ~Tracked() override { destroyed_ = true; }
    // The caller picks the result, and the mark is written first, so a test can see that the step
    // ran with its arguments even when it reports failure.
    bool setUp(bool succeeds, int mark, int* seen) {
        *seen = mark;
        return succeeds;
    }

private:
    bool& destroyed_;
};

// Clearing first makes each result cover a single pass. The list comes back as a copy, so a later
// pass does not alter it. The small canvas is there because a Renderer needs a target; the probes
// paint nothing on it.
std::vector<std::string> drawOrder(Node& root, std::vector<std::string>& drawn) {
    drawn.clear();
    RefPtr<Texture> canvas(Texture::create(4, 4));
    Renderer renderer(*canvas);
    root.visit(renderer, AffineTransform::identity());
    return drawn;
}

// Content 100 x 50, anchor at the centre, positioned at (200, 100), then scaled and turned.
RefPtr<Node> boxNode(float scaleX, float scaleY, float rotation) {
    // The handle keeps the node alive although it has no parent. With the anchor in the middle,
    // scale and rotation act about (200, 100), so that point stays the centre of the box.
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    node->setRotation(rotation);
    return node;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

}  // namespace

// A raw pointer never turns into an owning handle unseen: that would take a second count.
static_assert(!std::is_convertible_v<Node*, RefPtr<Node>>);

// Success returns the object with one count left for the pool to give up; failure returns null
// with the object already destroyed.
TEST(Ref, AutoreleasedRunsTheSetUpStepThenHandsTheObjectToThePool) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        bool destroyed = false;
        auto* node = new Tracked(destroyed);
        int seen = 0;
        Node* made = autoreleased(node, &Tracked::setUp, succeeds, 7, &seen);
        EXPECT_EQ(seen, 7);  // the step ran, with its arguments
        EXPECT_EQ(made, succeeds ? node : nullptr);
        EXPECT_EQ(destroyed, !succeeds);  // a failed set-up is released at once
        // Guarded because after a failed set-up the pointer refers to a destroyed object and must
        // not be followed. The one count belongs to the pool.
        if (succeeds) EXPECT_EQ(node->referenceCount(), 1);
        // Must happen inside the loop pass: the destructor writes to this pass's flag, which ends
        // with it.
        AutoreleasePool::instance().drain();
        EXPECT_TRUE(destroyed);
    }
    bool destroyed = false;
    EXPECT_NE(autoreleased(new Tracked(destroyed)), nullptr);  // nothing to set up
    AutoreleasePool::instance().drain();
    EXPECT_TRUE(destroyed);
}

TEST(Geometry, EmptyRectsContainAndMeetNothing) {
    const Rect box(0, 0, 10, 10);
    EXPECT_TRUE(box.containsPoint(Vec2(10, 10)));  // edges belong to the rect
    EXPECT_FALSE(box.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(box.intersectsRect(Rect(10, 10, 5, 5)));
    // These rects start inside the box, so comparing closed edges would not be enough: for the
    // first, 5 <= 5 <= 5 holds on both axes. Emptiness has to be tested apart, and a zero or
    // negative side on one axis is sufficient.
    for (const Rect& empty : {Rect(5, 5, 0, 0), Rect(5, 5, 0, 3), Rect(5, 5, 3, -1)}) {
        EXPECT_FALSE(empty.containsPoint(Vec2(5, 5)));
        EXPECT_FALSE(empty.intersectsRect(box));
        EXPECT_FALSE(box.intersectsRect(empty));
    }
}

TEST(Geometry, TransformsComposeAndInvert) {
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    const AffineTransform move = AffineTransform::translation(10, -4);
    const AffineTransform both = scale.then(move);
    // Scaling comes first: (1, 1) becomes (2, 3) and then (12, -1). In the other order the result
    // would be (22, -9).
    EXPECT_EQ(both.apply(Vec2(1, 1)), Vec2(12, -1));
    const Vec2 back = both.inverse().apply(Vec2(12, -1));
    EXPECT_NEAR(back.x, 1, 1e-6);
    EXPECT_NEAR(back.y, 1, 1e-6);
    // A flattened map has no inverse: its points land nowhere, inside no rect.
    const Vec2 nowhere = AffineTransform::scaling(0, 1).inverse().apply(Vec2(3, 3));
    // The rect reaches a million units each way, so an inverse that fell back to zeros or to the
    // identity would give a point inside it and fail here.
    EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).containsPoint(nowhere));
}

TEST(NodeBoundingBox, IsTheParentSpaceBoxOfTheTransformedContent) {
    // A quarter turn swaps the sides, so 100 x 50 about (200, 100) starts at (175, 50). At 45
    // degrees half the box is (50 + 25) * 0.7071 = 53.033 on both axes. The mirrored case shows
    // that sizes stay positive under a negative scale.
    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // Expected boxes of boxNode's 100 x 50 content at (200, 100).
    const Case cases[] = {
        {"plain", 1, 1, 0, Rect(150, 75, 100, 50)},
        {"scaled", 2, 1.5f, 0, Rect(100, 62.5f, 200, 75)},
        {"mirrored by a negative scale", -1, 1, 0, Rect(150, 75, 100, 50)},
        {"rotated a quarter turn", 1, 1, 90, Rect(175, 50, 50, 100)},
        {"rotated 45 degrees", 1, 1, 45, Rect(200 - 53.033f, 100 - 53.033f, 106.066f, 106.066f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> node = boxNode(c.scaleX, c.scaleY, c.rotation);
        expectRect(node->boundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST(NodeBoundingBox, FlippedSpritesKeepTheirBox) {
    RefPtr<Texture> picture(Texture::create(40, 20));
    RefPtr<Sprite> sprite(Sprite::createWithTexture(picture.get()));
    sprite->setPosition(100, 100);
    // A 40 x 20 picture centred on (100, 100) starts at (80, 90). Flipping may mirror the picture
    // but must not enter the node's transform, hence the exact comparison below.
    const Rect unflipped = sprite->boundingBox();
    expectRect(unflipped, 80, 90, 40, 20);
    sprite->setFlipX(true);
    sprite->setFlipY(true);
    EXPECT_EQ(sprite->boundingBox(), unflipped);
}

TEST(NodeBoundingBox, ZeroScaleGivesAnEmptyBoxThatContainsAndMeetsNothing) {
    struct Case {
        float scaleX, scaleY, rotation;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 0}, Case{0, 1, 45}}) {
        SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY << " at " << c.rotation);
        RefPtr<Node> node = boxNode(c.scaleX, c.scaleY, c.rotation);
        const Rect box = node->boundingBox();
        EXPECT_TRUE(box.isEmpty());
        // This is the node's own position, on which the flattened content lies, so a box with
        // closed edges would be likeliest to accept it.
        EXPECT_FALSE(box.containsPoint(Vec2(200, 100)));
        EXPECT_FALSE(box.intersectsRect(Rect(0, 0, 1000, 1000)));
    }
}

TEST(NodeSpaces, RotationIsClockwiseAboutTheAnchor) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 100));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(300, 300);
    node->setRotation(90);
    // The point lies 50 to the right of the anchor at (300, 300). With y up, a clockwise quarter
    // turn takes it 50 below, to y 250; the other direction would give 350.
    const Vec2 right = node->convertToWorldSpace(Vec2(100, 50));  // middle of the right edge
    EXPECT_NEAR(right.x, 300, 1e-3);
    EXPECT_NEAR(right.y, 250, 1e-3);
}

TEST_F(CoreTest, LayerAnchoredAtTheTopAndSquashedKeepsItsTopEdge) {
    // Twice the design size of 1024 x 768, so the touch further down also exercises the division
    // by two.
    director().setFrameSize(Size(2048, 1536));
    Layer* layer = Layer::create();
    layer->setAnchorPoint(Vec2(0.5f, 1));
    layer->setScaleY(0.9f);
    scene->addChild(layer);
    Node* child = Node::create();
    child->setPosition(512, 384);
    layer->addChild(child);

    EXPECT_EQ(layer->position(), Vec2(0, 0));  // the anchor does not move a layer
    const Vec2 top = layer->convertToWorldSpace(Vec2(0, 768));
    EXPECT_NEAR(top.y, 768, 1e-3);
    // The scale works about the anchor at y 768, so the bottom edge rises to 768 - 0.9 * 768 =
    // 76.8 while the top edge stays put. The middle column is on the anchor's x and does not move.
    const Vec2 bottom = layer->convertToWorldSpace(Vec2(512, 0));
    EXPECT_NEAR(bottom.x, 512, 1e-3);
    EXPECT_NEAR(bottom.y, 76.8, 1e-3);
    const Vec2 childAt = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(childAt.y, 768 - 0.9 * 384, 1e-3);

    // A touch at that bottom edge, in view pixels (y down, twice the design size).
    Touch touch;
    touch.locationInView = Vec2(1024, (768 - 76.8f) * 2);
    // The view y of 1382.4 halves to 691.2 and flips to 768 - 691.2 = 76.8, which is the squashed
    // layer's bottom edge and so its local y 0.
    const Vec2 inLayer = layer->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(inLayer.x, 512, 1e-2);
    EXPECT_NEAR(inLayer.y, 0, 1e-2);

    // Moved right like a wide-screen layout: everything shifts, the squash stays.
    layer->setPosition(44, 0);
    // Undoing the shift gives x 512. The point is 90 below the top edge, and 90 / 0.9 = 100 in the
    // layer's own units, hence y 668.
    const Vec2 shifted = layer->convertToNodeSpace(Vec2(44 + 512, 768 - 0.9f * 100));
    EXPECT_NEAR(shifted.x, 512, 1e-2);
    EXPECT_NEAR(shifted.y, 668, 1e-2);
}

TEST(NodeTree, ChildrenDrawInZThenArrivalOrderAroundTheParent) {
    std::vector<std::string> drawn;
    RefPtr<DrawProbe> root(make<DrawProbe>(drawn, "root"));
    // The parent's handle keeps the child alive, so the raw pointer returned can be used as long
    // as the child stays in the tree.
    auto add = [&](const char* name, int z) {
        auto* child = make<DrawProbe>(drawn, name);
        root->addChild(child, z);
        return child;
    };
    DrawProbe* a = add("a", 0);
    add("b", -1);
    add("c", 0);
    DrawProbe* d = add("d", 1);
    // Children below z 0 come before the parent and the rest after it; equal z falls back to
    // arrival, which puts a before c.
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"b", "root", "a", "c", "d"}));

    root->reorderChild(a, 0);  // same z: a becomes the newest of its group
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"b", "root", "c", "a", "d"}));
    // d joins the z 0 group as its newest member, behind c and a, which is where it already was at
    // z 1.
    d->setZOrder(0);
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"b", "root", "c", "a", "d"}));
    a->setZOrder(-5);
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"a", "b", "root", "c", "d"}));
}

TEST(NodeTree, AHiddenNodeHidesItsSubtree) {
    std::vector<std::string> drawn;
    RefPtr<DrawProbe> root(make<DrawProbe>(drawn, "root"));
    auto* branch = make<DrawProbe>(drawn, "branch");
    branch->addChild(make<DrawProbe>(drawn, "leaf"));
    root->addChild(branch);
    branch->setVisible(false);
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"root"}));
    // Hiding the branch leaves the leaf's own flag alone, so showing the branch again is enough to
    // bring both back.
    branch->setVisible(true);
    EXPECT_EQ(drawOrder(*root, drawn), (std::vector<std::string>{"root", "branch", "leaf"}));
}

TEST(NodeTree, TagLookupFindsTheFirstInDrawOrder) {
    RefPtr<Node> root(Node::create());
    Node* late = Node::create();
    Node* early = Node::create();
    root->addChild(late, 2, 7);
    root->addChild(early, -1, 7);
    // Both children carry tag 7. The one at z -1 wins although it was added second, and removal by
    // tag picks the same one, leaving the other to be found next.
    EXPECT_EQ(root->getChildByTag(7), early);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), late);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
}

TEST(NodeTree, AChildWithAParentIsNotAddedTwice) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    Node* child = Node::create();
    first->addChild(child);
    // The second add is refused and the first parent keeps the child. Moving a node therefore
    // takes a removal first.
    second->addChild(child);
    EXPECT_EQ(child->parent(), first.get());
    EXPECT_TRUE(second->children().empty());
}

TEST_F(CoreTest, TimersAndActionsWaitUntilTheNodeRuns) {
    Node* node = Node::create();
    int fired = 0;
    node->schedule(
        "count", [&](float) { ++fired; }, 0);
    // The move covers 60 units in a second, or one per tick. Five ticks in the scene give x 5,
    // which shows that the five ticks before it joined were not counted.
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    tick(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    scene->addChild(node);
    tick(5);
    EXPECT_EQ(fired, 5);
    EXPECT_NEAR(node->position().x, 5, 1e-3);

    // Passing false keeps the timer and the action on the node, so adding it back resumes them
    // without scheduling anything again.
    node->removeFromParent(false);  // no cleanup: kept but paused
    tick(5);
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(node->isScheduled("count"));
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    scene->addChild(node);
    tick(1);
    EXPECT_EQ(fired, 6);
}

TEST_F(CoreTest, RemovalDuringATimerCallbackStopsTheNodeAndDestroysItAfterTheTick) {
    bool destroyed = false;
    auto* victim = make<Tracked>(destroyed);
    scene->addChild(victim);
    bool aliveInCallback = false;
    // Scheduled before the victim's own timer, so it runs first in the tick it fires.
    scene->scheduleOnce(
        "remove",
        [&](float) {
            victim->removeFromParent();
            // The flag is tested first, so the node is not touched if it has already been
            // destroyed. These facts hold just during the callback and are gone by the end of the
            // tick.
            aliveInCallback = !destroyed && !victim->isRunning() && victim->parent() == nullptr;
            EXPECT_FALSE(victim->isScheduled("own"));
            EXPECT_EQ(victim->numberOfRunningActions(), 0);
        },
        2 * core_test::kTick);
    int victimTicks = 0;
    victim->schedule(
        "own", [&](float) { ++victimTicks; }, 0);
    victim->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    // On the first tick the victim's timer runs, as the removal is due on the second. There the
    // removal runs first and cancels the victim's timer before its turn.
    tick();
    EXPECT_EQ(victimTicks, 1);
    EXPECT_FALSE(destroyed);
    tick();
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(victimTicks, 1) << "removed before its timer came up in the same tick";
}

TEST_F(CoreTest, ACallbackMayRemoveTheNodeWhoseTimerIsRunning) {
    bool destroyed = false;
    auto* node = make<Tracked>(destroyed);
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        "self",
        [&](float) {
            ++calls;
            node->removeFromParent();
            // Uses the node again after its removal, so it must outlive its own callback, and
            // cancelling timers that are already gone must do no harm.
            node->unscheduleAllSchedules();
        },
        0);
    tick(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(CoreTest, RemovalDuringAnActionStepIsSafe) {
    bool destroyed = false;
    auto* victim = make<Tracked>(destroyed);
    scene->addChild(victim);
    victim->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    Node* remover = Node::create();
    scene->addChild(remover);
    // The delay of 0.1 s is six ticks, so nothing happens in the first five. On the sixth the
    // callback removes the victim and also the remover, whose own sequence is still being stepped.
    remover->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&] { scene->removeAllChildren(); })}));
    tick(5);
    EXPECT_FALSE(destroyed);
    tick();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(scene->children().empty());
}
