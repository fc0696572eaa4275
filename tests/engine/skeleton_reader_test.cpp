// The skeleton JSON and atlas readers: what they keep from good files, how they refuse bad ones.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "skeleton/skeleton_data.h"

namespace engine::skeleton {
namespace {

// The span points into text's own buffer and copies nothing, so it is good only while that string
// lives. Passing kArmSkeleton makes a temporary string that ends with the full expression, which
// is long enough for the reader call but not for keeping the span.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// sink.
class SkeletonReaderTest : public ::testing::Test {
protected:
    void SetUp() override { LogSink::install(sink); }
    // Installing null here keeps a finished test's sink from staying installed for the tests that
    // follow.
    void TearDown() override { LogSink::install(nullptr); }

    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
};

// The bones stand child before parent, so a reader that kept the file's order would put hand at
// index 0 and fail the index checks. Several values are left out as well: sleeve gives no region,
// slot hand no setup attachment, and the scale key neither x nor y.
const char* const kArmSkeleton = R"({
  "bones": [
    { "name": "hand", "parent": "arm", "x": 40, "scaleX": 0.5 },
    { "name": "arm", "parent": "root", "x": 10, "y": 20, "rotation": 90 },
    { "name": "root" }
  ],
  "slots": [
    { "name": "sleeve", "bone": "arm", "attachment": "sleeve",
      "attachments": { "sleeve": { "width": 30, "height": 10 } } },
    { "name": "hand", "bone": "hand",
      "attachments": {
        "open": { "region": "hand open", "x": 1, "y": 2, "rotation": 45, "width": 10, "height": 12 },
        "fist": { "width": 8, "height": 8 } } }
  ],
  "animations": {
    "Wave": {
      "bones": { "arm": {
        "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 30, "curve": "stepped" } ],
        "scale": [ { "time": 0.25 } ] } },
      "slots": { "hand": { "attachment": [ { "time": 0, "name": "open" }, { "time": 1.5, "name": null } ] } }
    }
  }
})";

TEST_F(SkeletonReaderTest, KeepsBonesParentsFirstAndEverythingElseAsWritten) {
    std::optional<SkeletonData> data = readSkeletonJson(bytesOf(kArmSkeleton), "arm.json");
    ASSERT_TRUE(data);
    EXPECT_TRUE(sink->entries().empty());

    // The file lists hand, arm, root and the data must hold root, arm, hand. Parents are indices
    // into that new order, each smaller than the bone's own index, so one forward pass meets every
    // parent before its children.
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[0].name, "root");
    EXPECT_EQ(data->bones[1].name, "arm");
    EXPECT_EQ(data->bones[2].name, "hand");
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].setup.rotation, 90);
    EXPECT_FLOAT_EQ(data->bones[2].setup.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(data->bones[2].setup.scaleY, 1);

    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].name, "sleeve");
    EXPECT_EQ(data->slots[0].bone, 1);
    EXPECT_EQ(data->slots[0].attachments.at(0).region, "sleeve");  // defaults to its own name
    // Slot hand names no setup attachment, which is kept as -1 and not as index 0, a real
    // attachment.
    EXPECT_EQ(data->slots[1].setupAttachment, -1);
    const SlotData& hand = data->slots[1];
    // The order of attachments inside a slot is left open here, so the index of "open" is looked
    // up once and used again for the animation key below.
    int open = hand.attachments[0].name == "open" ? 0 : 1;
    EXPECT_EQ(hand.attachments[open].region, "hand open");
    EXPECT_FLOAT_EQ(hand.attachments[open].rotation, 45);
    EXPECT_FLOAT_EQ(hand.attachments[open].height, 12);

    const AnimationData* wave = data->findAnimation("Wave");
    ASSERT_NE(wave, nullptr);
    // The duration is the latest key of all timelines together: rotate ends at 0.5, scale at 0.25
    // and the attachment keys at 1.5, so the slot's timeline decides.
    EXPECT_FLOAT_EQ(wave->duration, 1.5f);
    ASSERT_EQ(wave->boneTimelines.size(), 2u);
    const BoneTimeline& rotate = wave->boneTimelines[0];
    EXPECT_EQ(rotate.bone, 1);
    EXPECT_EQ(rotate.property, BoneProperty::Rotate);
    EXPECT_EQ(rotate.keys[1].curve, Curve::Stepped);
    // A rotate key keeps its angle in x, the field that holds the horizontal factor in a scale
    // key.
    EXPECT_FLOAT_EQ(rotate.keys[1].x, 30);
    const BoneTimeline& scale = wave->boneTimelines[1];
    EXPECT_EQ(scale.property, BoneProperty::Scale);
    EXPECT_FLOAT_EQ(scale.keys[0].x, 1);  // scale keys default to 1
    ASSERT_EQ(wave->attachmentTimelines.size(), 1u);
    EXPECT_EQ(wave->attachmentTimelines[0].keys[0].attachment, open);
    // A null name in the file becomes -1, the same value as a slot without a setup attachment.
    EXPECT_EQ(wave->attachmentTimelines[0].keys[1].attachment, -1);
    EXPECT_EQ(data->findAnimation("Idle"), nullptr);
}

// The text mixes both kinds of line ending with a remark, a blank line, and spaces before and
// after an entry. None of these may end up in a name or cause a log line.
TEST_F(SkeletonReaderTest, AtlasKeepsPagesAndSpacedNames) {
    const std::string text =
        "# pictures\r\n"
        "page pages/a page.png\r\n"
        "region arm 0 0 8 8\r\n"
        "\r\n"
        "  page b.png  \n"
        "region hand  open 8 4 16 2\n";
    std::optional<Atlas> atlas = readAtlas(bytesOf(text), "arm.atlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(sink->entries().empty());
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0], "pages/a page.png");
    EXPECT_EQ(atlas->pages[1], "b.png");
    // The last four fields are the numbers and what stands before them is the name, so the two
    // spaces inside it must survive and a lookup needs both.
    const AtlasRegion* hand = atlas->findRegion("hand  open");
    ASSERT_NE(hand, nullptr);
    // A region belongs to the latest page line above it: hand follows b.png, so page 1, while arm
    // follows the first page, so page 0.
    EXPECT_EQ(hand->page, 1);
    EXPECT_EQ(hand->x, 8);
    EXPECT_EQ(hand->y, 4);
    EXPECT_EQ(hand->width, 16);
    EXPECT_EQ(hand->height, 2);
    EXPECT_EQ(atlas->findRegion("arm")->page, 0);
}

// The text is a std::string and not a character pointer, so that a case can hold a zero byte or a
// generated input of several megabytes.
struct BadInput {
    const char* what;
    std::string text;
    const char* reason;  // part of the log line
};

// The result is well-formed JSON, so depth is its only fault. The brackets already sit inside the
// top object, the bone list and one bone, so a depth of 30 nests 33 levels.
std::string nestedBones(int depth) {
    return R"({"bones": [{"name": "root", "extra": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}";
}

// Each bone gets its own name, b0 up to b(count - 1), so the duplicate check cannot answer before
// the count check. The first bone is written outside the loop, so count must be at least 1.
std::string manyBones(int count) {
    std::string text = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < count; ++i) text += R"(, {"name": "b)" + std::to_string(i) + R"("})";
    return text + "]}";
}

// The argument is pasted between the list's brackets as it is, so it may also hold two slots with
// a comma between them, as the duplicate case does.
std::string withSlot(const std::string& slot) {
    return R"({"bones": [{"name": "root"}], "slots": [)" + slot + "]}";
}

// Everything around the animation is valid: bone root, and slot mouth with attachment open. A
// refusal therefore comes from the text passed in.
std::string withAnimation(const std::string& animation) {
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "mouth", "bone": "root",
      "attachments": {"open": {"width": 1, "height": 1}}}], "animations": {"A": )" +
           animation + "}}";
}

TEST_F(SkeletonReaderTest, RefusesBadSkeletonsWithOneLineNamingTheFile) {
    // Each input has one fault, so that its reason is the one reported. 1e999 does not fit a
    // double and fails as JSON, while 2e6 is a sound number and fails the range check. The
    // oversized file is a valid skeleton followed by 4 MiB of spaces, which JSON permits, so only
    // its size can be refused.
    const BadInput cases[] = {
        {"cut short", R"({"bones": [)", "malformed JSON at byte"},
        {"not JSON", "\x01\x02", "malformed JSON"},
        {"invalid UTF-8", "{\"bones\": [{\"name\": \"\xff\"}]}", "malformed JSON"},
        {"huge number", R"({"bones": [{"name": "r", "x": 1e999}]})", "malformed JSON"},
        {"top level list", "[]", "top level must be an object"},
        {"no bones", "{}", "'bones' must be a list"},
        {"bone without name", R"({"bones": [{}]})", "bone 0: 'name' must be a string"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "b"}]})", "unknown parent 'b'"},
        {"cycle", R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"},
                     {"name": "b", "parent": "a"}]})",
         "is its own ancestor"},
        {"own parent", R"({"bones": [{"name": "a", "parent": "a"}]})", "is its own ancestor"},
        {"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "duplicate bone 'a'"},
        {"number as text", R"({"bones": [{"name": "a", "x": "3"}]})", "'x' must be a number"},
        {"absurd position", R"({"bones": [{"name": "a", "y": 2e6}]})", "'y' is out of range"},
        {"deep nesting", nestedBones(30), "nesting is too deep"},
        {"too many bones", manyBones(513), "too many bones"},
        {"too large", "{\"bones\": []}" + std::string(4u << 20, ' '), "file is too large"},
        {"slot on unknown bone", withSlot(R"({"name": "s", "bone": "arm"})"), "unknown bone 'arm'"},
        {"duplicate slot",
         withSlot(R"({"name": "s", "bone": "root"}, {"name": "s", "bone": "root"})"),
         "duplicate slot 's'"},
        {"unknown setup attachment",
         withSlot(R"({"name": "s", "bone": "root", "attachment": "x"})"), "unknown attachment 'x'"},
        {"attachment without size",
         withSlot(R"({"name": "s", "bone": "root", "attachments": {"a": {"width": 3}}})"),
         "'width' and 'height' are required"},
        {"absurd size",
         withSlot(
             R"({"name": "s", "bone": "root", "attachments": {"a": {"width": 3, "height": 1e5}}})"),
         "'height' is out of range"},
        {"animation on unknown bone", withAnimation(R"({"bones": {"arm": {}}})"),
         "bone 'arm' does not exist"},
        {"animation on unknown slot", withAnimation(R"({"slots": {"eye": {}}})"),
         "slot 'eye' does not exist"},
        {"empty timeline", withAnimation(R"({"bones": {"root": {"rotate": []}}})"),
         "must be a non-empty list"},
        {"key without time", withAnimation(R"({"bones": {"root": {"rotate": [{"angle": 3}]}}})"),
         "needs a 'time'"},
        {"times backwards",
         withAnimation(R"({"bones": {"root": {"translate": [{"time": 1}, {"time": 0.5}]}}})"),
         "key times go backwards"},
        {"negative time", withAnimation(R"({"bones": {"root": {"scale": [{"time": -1}]}}})"),
         "'time' is out of range"},
        {"unknown curve",
         withAnimation(R"({"bones": {"root": {"rotate": [{"time": 0, "curve": "bezier"}]}}})"),
         "unknown curve 'bezier'"},
        {"unknown attachment key",
         withAnimation(R"({"slots": {"mouth": {"attachment": [{"time": 0, "name": "wide"}]}}})"),
         "unknown attachment 'wide'"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, the lines of earlier cases would add up and the count of one would
        // fail from the second case on.
        sink->clear();
        EXPECT_FALSE(readSkeletonJson(bytesOf(c.text), "girl_1.json"));
        std::vector<LogEntry> lines = sink->entries();
        // This has to be an ASSERT, because lines[0] below would be out of bounds with no line
        // logged. It also ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].line.find("girl_1.json"), std::string::npos) << lines[0].line;
        EXPECT_NE(lines[0].line.find(c.reason), std::string::npos) << lines[0].line;
    }
}

TEST_F(SkeletonReaderTest, RefusesBadAtlasesWithOneLineNamingTheFile) {
    // Line numbers in the reasons count from 1. The zero-byte case passes its length, 30, since a
    // string built from the bare literal would stop at that byte. a/../../b.png goes down one
    // folder and up two, so it leaves the root although it does not begin with dots. The region at
    // 16000 with width 1000 would end at 17000.
    const BadInput cases[] = {
        {"region before page", "region a 0 0 1 1\n", "line 1: region before any page"},
        {"too few fields", "page p.png\nregion a 0 0 1\n", "line 2: region needs"},
        {"negative", "page p.png\nregion a -1 0 1 1\n", "whole numbers"},
        {"fraction", "page p.png\nregion a 0 0 1.5 1\n", "whole numbers"},
        {"word", "page p.png\nregion a 0 0 w 1\n", "whole numbers"},
        {"absurd side", "page p.png\nregion a 0 0 99999 1\n", "whole numbers"},
        {"empty", "page p.png\nregion a 0 0 0 1\n", "empty or too large"},
        {"past the limit", "page p.png\nregion a 16000 0 1000 1\n", "empty or too large"},
        {"duplicate", "page p.png\nregion a 0 0 1 1\nregion a 1 1 1 1\n", "line 3: duplicate"},
        {"page without name", "page\n", "relative picture name"},
        {"absolute page", "page /etc/passwd\n", "relative picture name"},
        {"page outside the root", "page ../secret.png\n", "relative picture name"},
        {"page in a parent folder", "page a/../../b.png\n", "relative picture name"},
        {"unknown entry", "page p.png\nframe a 0 0 1 1\n", "expected 'page' or 'region'"},
        {"control character", std::string("page p.png\nregion a\0b 0 0 1 1\n", 30),
         "control character"},
        {"too large", std::string((1u << 20) + 1, '#'), "file is too large"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        // As with the skeletons, the sink is emptied for each case so that exactly one line can be
        // demanded of it.
        sink->clear();
        EXPECT_FALSE(readAtlas(bytesOf(c.text), "girl_1.atlas"));
        std::vector<LogEntry> lines = sink->entries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].line.find("girl_1.atlas"), std::string::npos) << lines[0].line;
        EXPECT_NE(lines[0].line.find(c.reason), std::string::npos) << lines[0].line;
    }
}

}  // namespace
}  // namespace engine::skeleton
