// SkeletonNode: poses over time, the track queue, setup pose, time scale, drawing, bad files.
#include "engine/skeleton_node.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// body (red square) on a bone at (0, 10); mouth (blue closed, green open) on the head above it.
const char* const kGirlJson = R"({
  "bones": [
    { "name": "root" },
    { "name": "head", "parent": "body", "y": 20 },
    { "name": "body", "parent": "root", "y": 10 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body",
      "attachments": { "body": { "width": 20, "height": 20 } } },
    { "name": "mouth", "bone": "head", "attachment": "closed",
      "attachments": {
        "closed": { "region": "mouth closed", "width": 8, "height": 4 },
        "open": { "region": "mouth open", "width": 8, "height": 4 } } }
  ],
  "animations": {
    "Idle": { "bones": {
      "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 10 }, { "time": 2, "angle": 0 } ] },
      "body": { "translate": [ { "time": 0 }, { "time": 1, "y": 4, "curve": "stepped" }, { "time": 2 } ] }
    } },
    "Lipsing": { "slots": { "mouth": { "attachment": [
      { "time": 0, "name": "open" }, { "time": 0.25, "name": "closed" },
      { "time": 0.5, "name": "open" }, { "time": 1, "name": "closed" } ] } } },
    "Grow": { "bones": {
      "head": { "scale": [ { "time": 0 }, { "time": 0.5, "x": 2, "y": 0.5 } ] } } }
  }
})";

// A page line names the picture, and each region line gives a name, then x, y, width and height in
// page pixels. Names may contain spaces, so the numbers are the last four fields. The regions are
// smaller than the attachments that show them and are stretched when drawn, which does no harm
// because each has one flat colour.
const char* const kGirlAtlas =
    "page girl page.png\n"
    "region body 0 0 4 4\n"
    "region mouth closed 4 0 4 2\n"
    "region mouth open 4 2 4 2\n";

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr float kTick = 1.0f / 60;

// An 8 x 4 page: red body on the left, blue over green mouths on the right.
Image girlPage() {
    Image page{8, 4, std::vector<uint8_t>(8 * 4 * 4)};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color4B c = x < 4 ? kRed : y < 2 ? kBlue : kGreen;
            // Pixels are stored row by row with four bytes each: x = 5, y = 2 starts at (2 * 8 +
            // 5) * 4 = 84 and is green.
            uint8_t* p = &page.pixels[(y * 8 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return page;
}

// Gives each test a directory holding a good skeleton, atlas and page picture, and makes it the
// resource root so that nodes load by bare file name. Tests may remove or add files freely, since
// the directory is built again for the next one.
class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/moonbloom_skeleton_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The resource root is shared by the whole process, so the old one is kept for TearDown to
        // put back.
        previousRoot = Files::instance().resourceRoot();
        Files::instance().setResourceRoot(dir);
        write("girl.json", kGirlJson);
        write("girl.atlas", kGirlAtlas);
        std::vector<uint8_t> png = girlPage().encodePng();
        write("girl page.png", std::string(png.begin(), png.end()));
        // Installed last, so a test that counts lines sees only what its own nodes log.
        LogSink::install(sink);
    }

    void TearDown() override {
        LogSink::install(nullptr);
        AutoreleasePool::instance().drain();
        // Every test uses the same picture name, so a texture left in the cache could be found by
        // a later test whose picture is missing.
        TextureCache::instance().removeAllTextures();
        Files::instance().setResourceRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
    }

    // The RefPtr holds its own reference, so the node stays alive for the test whatever the
    // autorelease pool does. scale sets the size of one skeleton unit in the node's space.
    RefPtr<SkeletonNode> girl(float scale = 1) {
        return RefPtr<SkeletonNode>(SkeletonNode::create("girl.json", "girl.atlas", scale));
    }

    static void advance(SkeletonNode& node, float seconds) {
        // Runs whole ticks, as a game loop would. Rounding matters because the float quotient can
        // land just under a whole number: 0.3 s must give 18 ticks, not 17.
        for (int i = 0, n = int(std::lround(seconds / kTick)); i < n; ++i) node.update(kTick);
    }

    std::string dir, previousRoot;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
};

TEST_F(SkeletonNodeTest, PosesBonesAtKnownTimesAndLoops) {
    RefPtr<SkeletonNode> node = girl();
    ASSERT_FALSE(node->isEmpty());
    EXPECT_TRUE(sink->entries().empty());
    node->setAnimation(0, "Idle", true);

    struct Expected {
        float step, headRotation, bodyY;
    };
    // The steps add up, so the rows are read at 0.5, 1, 1.5 and 2.25 s. bodyY is the setup value
    // 10 plus the animated offset: halfway to the key of 4 gives 10 + 2 = 12.
    const Expected timeline[] = {
        {0.5f, 5, 12},      // halfway up; translate moves linearly to its stepped key
        {0.5f, 10, 14},     // at the key
        {0.5f, 5, 14},      // the stepped key holds
        {0.75f, 2.5f, 11},  // looped: 2.25 s is 0.25 s into the second loop
    };
    for (const Expected& e : timeline) {
        node->update(e.step);
        EXPECT_NEAR(node->bonePose("head")->rotation, e.headRotation, 1e-4);
        EXPECT_NEAR(node->bonePose("body")->y, e.bodyY, 1e-4);
        EXPECT_FLOAT_EQ(node->bonePose("body")->x, 0);
    }
    // Asking for a bone that does not exist gives an empty result, so callers must test it before
    // using it.
    EXPECT_FALSE(node->bonePose("tail"));

    node->setAnimation(0, "Grow", false);
    node->update(0.25f);
    // The first key names no scale and so counts as 1. Halfway to the key at 0.5 s, x is (1 + 2) /
    // 2 = 1.5 and y is (1 + 0.5) / 2 = 0.75.
    EXPECT_NEAR(node->bonePose("head")->scaleX, 1.5f, 1e-5);
    EXPECT_NEAR(node->bonePose("head")->scaleY, 0.75f, 1e-5);
    node->update(10);  // a one-shot holds its last pose
    EXPECT_NEAR(node->bonePose("head")->scaleX, 2, 1e-5);
    EXPECT_EQ(node->currentAnimation(0), "Grow");
}

TEST_F(SkeletonNodeTest, LipsingOnceThenIdleLooping) {
    RefPtr<SkeletonNode> node = girl();
    node->addAnimation(0, "Lipsing", false);
    node->addAnimation(0, "Idle", true);
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
    EXPECT_EQ(node->slotAttachment("mouth"), "open");  // the first frame shows before any update

    // The checks fall at 0.3, 0.6, 0.95 and 1.05 s in all. The mouth changes at 0.25 and 0.5 s,
    // and the queued Idle takes over when Lipsing ends at 1 s.
    advance(*node, 0.3f);
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");
    advance(*node, 0.3f);
    EXPECT_EQ(node->slotAttachment("mouth"), "open");
    advance(*node, 0.35f);
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
    advance(*node, 0.1f);
    EXPECT_EQ(node->currentAnimation(0), "Idle");
    // Idle starts from its own beginning; Lipsing's last key stays on the mouth.
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");
    // Idle is about 0.05 s in and turns 10 degrees per second, hence 0.5. The tolerance of 0.2
    // leaves room for one tick, which is worth about 0.17 degrees.
    EXPECT_NEAR(node->bonePose("head")->rotation, 0.5f, 0.2f);

    advance(*node, 9);
    EXPECT_EQ(node->currentAnimation(0), "Idle");
}

TEST_F(SkeletonNodeTest, QueuedAfterALoopStartsAtTheEndOfThatLoopPlusDelay) {
    RefPtr<SkeletonNode> node = girl();
    node->setAnimation(0, "Idle", true);
    node->update(2.5f);  // half a second into the second loop, which ends at 4
    // The start is due at 4 + 0.25 = 4.25 s, counted from the end of the loop now playing and not
    // from the moment of this call.
    node->addAnimation(0, "Lipsing", false, 0.25f);
    node->update(1.5f);
    EXPECT_EQ(node->currentAnimation(0), "Idle");
    node->update(0.2f);  // 4.2: Idle keeps looping through the delay
    EXPECT_EQ(node->currentAnimation(0), "Idle");
    node->update(0.35f);  // 4.55: Lipsing is 0.3 s in
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
    // Lipsing is past its key at 0.25 s, so the time beyond the start was carried into it rather
    // than lost.
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");

    node->setAnimation(0, "Grow", false);  // drops the queue
    node->addAnimation(0, "Idle", true);
    node->setAnimation(0, "Lipsing", false);
    // Lipsing lasts only 1 s, so a queued Idle that had survived setAnimation would have taken
    // over long before this.
    node->update(5);
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
}

TEST_F(SkeletonNodeTest, AddingToAnEmptyTrackWaitsOutTheDelay) {
    RefPtr<SkeletonNode> node = girl();
    node->addAnimation(0, "Lipsing", false, 0.5f);
    node->update(0.4f);
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");  // still the setup pose
    // Now 0.6 s in all, 0.1 s past the delay, so the first key of Lipsing applies.
    node->update(0.2f);
    EXPECT_EQ(node->slotAttachment("mouth"), "open");
}

TEST_F(SkeletonNodeTest, ClearingKeepsThePoseUntilTheSetupPoseIsRestored) {
    RefPtr<SkeletonNode> node = girl();
    node->setAnimation(0, "Idle", true);
    node->setAnimation(1, "Lipsing", true);
    node->update(1.25f);
    // At 1.25 s the head is a quarter of the way back from 10 to 0, which gives 7.5. Lipsing loops
    // every second, so it stands at 0.25 s, right on its "closed" key.
    ASSERT_NEAR(node->bonePose("head")->rotation, 7.5f, 1e-4);
    ASSERT_EQ(node->slotAttachment("mouth"), "closed");

    node->clearTrack(0);
    EXPECT_EQ(node->currentAnimation(0), "");
    EXPECT_EQ(node->currentAnimation(1), "Lipsing");
    // At 1.5 s Idle would have brought the head to 5, so a value still at 7.5 shows that track 0
    // no longer writes to the bone. Lipsing reaches 0.5 s and opens the mouth.
    node->update(0.25f);
    EXPECT_NEAR(node->bonePose("head")->rotation, 7.5f, 1e-4);  // where track 0 left it
    EXPECT_EQ(node->slotAttachment("mouth"), "open");           // track 1 plays on
    node->clearTracks();
    EXPECT_EQ(node->currentAnimation(1), "");

    node->setToSetupPose();
    EXPECT_FLOAT_EQ(node->bonePose("head")->rotation, 0);
    EXPECT_FLOAT_EQ(node->bonePose("body")->y, 10);
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");
    // With both tracks cleared there is nothing to apply, so time passing must leave the setup
    // pose alone.
    node->update(1);
    EXPECT_FLOAT_EQ(node->bonePose("head")->rotation, 0);
}

TEST_F(SkeletonNodeTest, TimeScaleStretchesTime) {
    RefPtr<SkeletonNode> node = girl();
    node->setTimeScale(0.8f);
    EXPECT_FLOAT_EQ(node->timeScale(), 0.8f);
    node->addAnimation(0, "Lipsing", false);
    node->addAnimation(0, "Idle", true);
    advance(*node, 1.2f);  // 0.96 s of animation time
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
    advance(*node, 0.1f);  // 1.04 s
    EXPECT_EQ(node->currentAnimation(0), "Idle");

    node->setAnimation(0, "Idle", true);
    // setAnimation starts Idle again from 0, and 1.25 s at scale 0.8 is 1 s of animation, the key
    // where the head is at 10.
    node->update(1.25f);
    EXPECT_NEAR(node->bonePose("head")->rotation, 10, 1e-4);

    // A negative scale must hold time still. From the peak at 1 s, a second in either direction
    // would bring the head to 0, so 10 shows that nothing moved.
    node->setTimeScale(-1);
    node->update(1);
    EXPECT_NEAR(node->bonePose("head")->rotation, 10, 1e-4);
}

TEST_F(SkeletonNodeTest, UnknownAnimationIsLoggedAndIgnored) {
    RefPtr<SkeletonNode> node = girl();
    node->setAnimation(0, "Idle", true);
    node->setAnimation(0, "Dance", true);
    node->addAnimation(0, "Dance", false);
    std::vector<LogEntry> lines = sink->entries();
    // setAnimation and addAnimation each log one line, and the line names the skeleton file and
    // the animation asked for.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].line.find("girl.json"), std::string::npos) << lines[0].line;
    EXPECT_NE(lines[0].line.find("'Dance'"), std::string::npos) << lines[0].line;
    EXPECT_EQ(node->currentAnimation(0), "Idle");
    // The rejected calls neither stopped nor restarted Idle, which reaches its 10 degree key after
    // this second.
    node->update(1);
    EXPECT_NEAR(node->bonePose("head")->rotation, 10, 1e-4);
}

// Reads one pixel straight from the texture's memory, four bytes each, row by row. Nothing checks
// the range, so x and y must lie inside the target. The cast widens y before the multiplication.
Color4B pixelAt(const Texture& target, int x, int y) {
    const uint8_t* p = target.pixels() + (size_t(y) * target.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(SkeletonNodeTest, DrawsSlotsWhereTheBonesAreWithTheNodeTransform) {
    RefPtr<SkeletonNode> node = girl(0.5f);
    node->setPosition(32, 8);
    node->setScale(2);  // with the skeleton scale 0.5, one skeleton unit is one pixel
    RefPtr<Texture> target(Texture::create(64, 64));
    // With the rows stored from the bottom up, the y given to pixelAt grows upwards as node
    // positions do, so the expected points can be worked out directly.
    target->setRowsBottomUp(true);
    Renderer renderer(*target);
    node->visit(renderer, AffineTransform::identity());

    // The body is 20 pixels square around (32, 18), so it covers x 22 to 42 and y 8 to 28. The two
    // empty points below lie just under it and to its left.
    EXPECT_EQ(pixelAt(*target, 32, 18), kRed);      // body centre: 8 + 10
    EXPECT_EQ(pixelAt(*target, 32, 38), kBlue);     // mouth closed: 8 + 10 + 20
    EXPECT_EQ(pixelAt(*target, 32, 5), Color4B{});  // below the body
    EXPECT_EQ(pixelAt(*target, 10, 18), Color4B{});

    node->setAnimation(0, "Lipsing", false);
    // The two tracks move different parts, Lipsing the mouth and Idle the bones, so both show in
    // one pose.
    node->setAnimation(1, "Idle", true);
    node->update(1);  // head turned 10 degrees, body lifted 4
    // Drawing goes over what is already there. Without the clear, red from the first pass would
    // still be at y = 10, which the lifted body no longer covers.
    renderer.clear(Color4B{});
    node->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(pixelAt(*target, 32, 22), kRed);
    // The mouth sits at 8 + 10 + 4 + 20 = 42 because the head follows the lifted body. The head
    // turns about its own origin, where the mouth is centred, so the turn does not shift this
    // point.
    EXPECT_EQ(pixelAt(*target, 32, 42), kBlue);  // Lipsing ended on "closed"
    EXPECT_EQ(pixelAt(*target, 32, 10), Color4B{});
}

TEST_F(SkeletonNodeTest, PlaysAndDrawsInARunningScene) {
    Director& director = Director::instance();
    Scene* scene = Scene::create();
    RefPtr<SkeletonNode> node = girl();
    node->setPosition(100, 50);
    node->setTimeScale(0.8f);
    node->addAnimation(0, "Lipsing", false);
    node->addAnimation(0, "Idle", true);
    // The scene drives the node from here on, so the test calls director.advance and never
    // node->update.
    scene->addChild(node.get(), 12);
    director.runWithScene(scene);

    director.advance(0.5);  // 0.4 s of animation: the mouth is closed again
    EXPECT_EQ(node->currentAnimation(0), "Lipsing");
    EXPECT_EQ(node->slotAttachment("mouth"), "closed");
    // That makes 1.5 s in all, or 1.2 s of animation at scale 0.8, so Idle is about 0.2 s in.
    director.advance(1);
    EXPECT_EQ(node->currentAnimation(0), "Idle");
    Image frame = director.captureFrame();
    // The width is checked before any pixel is read, since the lookup below relies on the frame's
    // size.
    ASSERT_EQ(frame.width, 1024);
    auto upright = [&](int x, int y) {
        // The captured rows run from the top down, so y is flipped to count from the bottom: y =
        // 61 reads row height - 62.
        const uint8_t* p = &frame.pixels[(size_t(frame.height - 1 - y) * frame.width + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // The node is at 50, the body bone adds 10, and Idle lifts it by about 0.8, which puts the
    // centre near 61.
    EXPECT_EQ(upright(100, 61), kRed);  // the body, lifted a little by Idle
    // The director is shared between tests, so the run is ended here rather than left for the next
    // one.
    director.end();
}

TEST_F(SkeletonNodeTest, BadFilesGiveAnEmptyNodeAndOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::string json, atlas;  // empty: leave the good file
        float scale;
        // The file name that the single log line must contain.
        const char* named;
    };
    const std::string goodAtlas = kGirlAtlas;
    // The blame goes to the file at fault. An atlas that is well formed but lacks "mouth closed"
    // is reported against the skeleton that asks for it, while a region 9 pixels wide on an 8
    // pixel page is reported against the atlas.
    const Case cases[] = {
        {"missing json", "-", "", 1, "missing.json"},
        {"missing atlas", "", "-", 1, "missing.atlas"},
        {"malformed json", "{\"bones\": [", "", 1, "broken.json"},
        {"malformed atlas", "", "region body 0 0 4 4\n", 1, "broken.atlas"},
        {"region missing from the atlas", "", "page girl page.png\nregion body 0 0 4 4\n", 1,
         "girl.json"},
        {"region outside the page", "", goodAtlas + "region wide 0 0 9 4\n", 1, "broken.atlas"},
        {"absurd scale", "", "", -2, "girl.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->clear();
        std::string jsonName = "girl.json", atlasName = "girl.atlas";
        // A dash stands for a name that is never written to disk, an empty string keeps the good
        // file, and other text is written out under a broken name.
        if (c.json == "-") jsonName = "missing.json";
        if (c.atlas == "-") atlasName = "missing.atlas";
        // The assignment inside the call does two jobs: it names the file to write and changes the
        // name passed to create.
        if (!c.json.empty() && c.json != "-") write(jsonName = "broken.json", c.json);
        if (!c.atlas.empty() && c.atlas != "-") write(atlasName = "broken.atlas", c.atlas);
        RefPtr<SkeletonNode> node(SkeletonNode::create(jsonName, atlasName, c.scale));
        // create hands back a node even when loading fails, so callers can add it to a scene
        // without a null check. isEmpty tells the two cases apart.
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->isEmpty());
        std::vector<LogEntry> lines = sink->entries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].line.find(c.named), std::string::npos) << lines[0].line;

        // An empty node must accept all these calls quietly. Even asking for an animation it does
        // not have adds no line, so the count stays at one.
        node->addAnimation(0, "Idle", true);
        node->update(1);
        node->clearTrack(0);
        node->setToSetupPose();
        EXPECT_EQ(node->currentAnimation(0), "");
        EXPECT_FALSE(node->bonePose("head"));
        EXPECT_EQ(sink->entries().size(), 1u);  // the failed load was reported once
        RefPtr<Texture> target(Texture::create(8, 8));
        Renderer renderer(*target);
        // Drawing an empty node must also work and leave the target untouched.
        node->visit(renderer, AffineTransform::identity());
        EXPECT_EQ(pixelAt(*target, 4, 4), Color4B{});
    }
}

TEST_F(SkeletonNodeTest, MissingPagePictureStillAnimatesButDrawsNothing) {
    // The picture has to go before the node is created, because that is when its absence is
    // logged.
    std::filesystem::remove(dir + "/girl page.png");
    RefPtr<SkeletonNode> node = girl();
    // Only the skeleton and the atlas decide whether a node is empty. Without the page picture,
    // the bones still load and move.
    EXPECT_FALSE(node->isEmpty());
    EXPECT_TRUE(sink->contains("girl page.png"));
    node->setAnimation(0, "Idle", true);
    node->update(1);
    EXPECT_NEAR(node->bonePose("head")->rotation, 10, 1e-4);
    RefPtr<Texture> target(Texture::create(64, 64));
    Renderer renderer(*target);
    node->setPosition(32, 8);
    node->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(pixelAt(*target, 32, 18), Color4B{});
}

}  // namespace
}  // namespace engine
