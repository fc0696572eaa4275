/*
 * Checks how picture files become textures and sprites: their size, sharing through the cache,
 * what stands in for a picture that cannot be read, and what survives emptying the cache. The
 * fixture points the process-wide Files object at a new temporary directory, empties the cache and
 * installs a recording log sink. Its tests write files there, create sprites by bare file name,
 * then look at the sprites and count log lines. The last test builds textures directly and needs
 * no fixture.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

using namespace engine;

namespace {

// Pictures written into a fresh resource root, loaded through the cache.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "moonbloom-core-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer, and root_ is copied only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The resource root belongs to a singleton that outlives the test, so the old value is
        // kept for TearDown to put back.
        previousRoot_ = Files::instance().resourceRoot();
        Files::instance().setResourceRoot(root_);
        // Tests reuse names such as Level_4.png, and a texture cached by an earlier test would
        // hide this test's file.
        TextureCache::instance().removeAllTextures();
        log_ = std::make_shared<RecordingLogSink>();
        LogSink::install(log_);
    }

    void TearDown() override {
        // The cache drops its textures before the pool is drained. The recorder is removed only
        // after both steps, so anything they log still goes to it.
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().drain();
        LogSink::install(nullptr);
        Files::instance().setResourceRoot(previousRoot_);
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Every pixel gets the given red and 255 in the other three channels, so byte 0 of a loaded
    // texture tells which picture it came from. A failed ASSERT here returns from this helper
    // only; the calling test carries on.
    void writePicture(const std::string& name, int w, int h, uint8_t red) {
        Image image;
        image.width = w;
        image.height = h;
        // Widening w first makes the whole product size_t arithmetic; 6 x 4 gives 96 bytes.
        image.pixels.assign(size_t(w) * h * 4, 255);
        for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
        const std::vector<uint8_t> png = image.encodePng();
        ASSERT_FALSE(png.empty());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a sprite loads it.
        std::ofstream(root_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    size_t linesMentioning(const std::string& text) const {
        size_t n = 0;
        // The comparison adds 0 or 1, so an entry holding the text twice still counts once.
        for (const LogEntry& e : log_->entries()) n += e.line.find(text) != std::string::npos;
        return n;
    }

    std::string root_, previousRoot_;
    std::shared_ptr<RecordingLogSink> log_;
};

}  // namespace

TEST_F(TextureCacheTest, ASpriteTakesItsSizeFromThePictureAndSharesTheTexture) {
    writePicture("Level_1 (big).png", 6, 4, 10);
    RefPtr<Sprite> a(Sprite::create("Level_1 (big).png"));
    RefPtr<Sprite> b(Sprite::create("Level_1 (big).png"));
    EXPECT_EQ(a->contentSize(), Size(6, 4));
    EXPECT_EQ(a->textureRect(), Rect(0, 0, 6, 4));
    // This compares pointers: both sprites must hold the same Texture object, not equal copies.
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->texture()->name(), "Level_1 (big).png");
    EXPECT_EQ(a->texture()->pixels()[0], 10);
    EXPECT_EQ(a->anchorPoint(), Vec2(0.5f, 0.5f));

    a->setTextureRect(Rect(1, 1, 2, 3));
    EXPECT_EQ(a->contentSize(), Size(2, 3));
    // Setting the texture by name goes back to the whole picture, even though it is the texture
    // already in use.
    a->setTexture("Level_1 (big).png");
    EXPECT_EQ(a->contentSize(), Size(6, 4));
}

TEST_F(TextureCacheTest, AMissingPictureIsLoggedOnceAndGivesAnEmptyTexture) {
    RefPtr<Sprite> first(Sprite::create("no such picture.png"));
    RefPtr<Sprite> second(Sprite::create("no such picture.png"));
    ASSERT_NE(first->texture(), nullptr);
    EXPECT_TRUE(first->texture()->isEmpty());
    EXPECT_EQ(first->contentSize(), Size(0, 0));
    EXPECT_TRUE(first->boundingBox().isEmpty());
    EXPECT_EQ(linesMentioning("no such picture.png"), 1u);

    std::ofstream(root_ + "/broken.png") << "not a png";
    RefPtr<Sprite> broken(Sprite::create("broken.png"));
    EXPECT_TRUE(broken->texture()->isEmpty());
    EXPECT_EQ(linesMentioning("broken.png"), 1u);
}

TEST_F(TextureCacheTest, APictureThatCannotBeReadShowsAPlaceholderOfItsListedSize) {
    // The third and fourth lines are the two counted as unreadable below: one has no numbers, the
    // other a zero width. The second shows that a name may contain spaces.
    std::ofstream(root_ + "/" + TextureCache::kPictureSizesFile) << "40 30 Level_4.png\n"
                                                                 << "64 64 broken card.png\n"
                                                                 << "not a size line\n"
                                                                 << "0 10 zero.png\n"
                                                                 << "20 20 fine.png\n";
    // A correct PNG signature with no valid chunks after it, so the file looks like a PNG but
    // cannot be decoded.
    std::ofstream(root_ + "/broken card.png") << "\x89PNG\r\n\x1a\ntruncated";
    writePicture("fine.png", 3, 2, 10);

    const struct {
        const char* picture;
        Size size;  // 0 x 0: an empty texture
    } kCases[] = {
        {"Level_4.png", {40, 30}},      // listed, missing
        {"broken card.png", {64, 64}},  // listed, damaged
        {"fine.png", {3, 2}},           // read: the picture's own size wins
        {"zero.png", {0, 0}},           // its line is refused
        {"unlisted.png", {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.picture);
        RefPtr<Sprite> sprite(Sprite::create(c.picture));
        EXPECT_EQ(sprite->contentSize(), c.size);
        EXPECT_EQ(sprite->boundingBox().size, c.size) << "touches find it by this box";
    }
    // Five sprites were created, yet the list's bad lines are reported once.
    EXPECT_EQ(linesMentioning("2 unreadable lines skipped"), 1u);

    // Plainly drawn: an opaque frame colour at the corner, an opaque card colour inside it.
    const Texture* card = TextureCache::instance().addImage("Level_4.png");
    const uint8_t* corner = card->pixels();
    // Byte offset of the pixel at x 5, y 15 in a row of 40: (15 * 40 + 5) * 4 = 2420.
    const uint8_t* inside = card->pixels() + (size_t(15) * 40 + 5) * 4;
    EXPECT_EQ(corner[3], 255);
    EXPECT_EQ(inside[3], 255);
    EXPECT_NE(std::vector<uint8_t>(corner, corner + 3), std::vector<uint8_t>(inside, inside + 3));
    EXPECT_GE(linesMentioning("Level_4.png"), 1u);
}

TEST_F(TextureCacheTest, WithoutAListOfSizesAPictureThatCannotBeReadIsEmpty) {
    RefPtr<Sprite> sprite(Sprite::create("Level_4.png"));
    EXPECT_TRUE(sprite->texture()->isEmpty());
    EXPECT_EQ(linesMentioning(TextureCache::kPictureSizesFile), 1u);
}

TEST_F(TextureCacheTest, EmptyingTheCacheLeavesSpritesTheirTexturesAndReloadsLater) {
    writePicture("face.png", 4, 4, 200);
    RefPtr<Sprite> kept(Sprite::create("face.png"));
    Texture* before = kept->texture();
    TextureCache::instance().removeAllTextures();
    // With the cache emptied and the pool drained, the sprite's own reference has to keep the
    // texture alive.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(kept->texture(), before);
    EXPECT_EQ(kept->texture()->pixels()[0], 200);

    writePicture("face.png", 8, 2, 50);  // the file changed on disk
    RefPtr<Sprite> fresh(Sprite::create("face.png"));
    // The old texture is still held by kept, so its address cannot have been reused and different
    // pointers prove a reload.
    EXPECT_NE(fresh->texture(), before);
    EXPECT_EQ(fresh->contentSize(), Size(8, 2));
    EXPECT_EQ(kept->contentSize(), Size(4, 4));
}

TEST(Texture, SizesAndImages) {
    RefPtr<Texture> blank(Texture::create(3, 2));
    EXPECT_EQ(blank->contentSize(), Size(3, 2));
    EXPECT_EQ(blank->pixels()[0], 0);
    EXPECT_TRUE(RefPtr<Texture>(Texture::create(-4, 4))->isEmpty());

    Image image;
    image.width = 1;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    RefPtr<Texture> copy(Texture::createWithImage(image));
    EXPECT_EQ(std::vector<uint8_t>(copy->pixels(), copy->pixels() + 8), image.pixels);
    // Seven bytes remain where 1 x 2 pixels need eight.
    image.pixels.pop_back();  // pixels that do not match the size
    EXPECT_TRUE(RefPtr<Texture>(Texture::createWithImage(image))->isEmpty());
}
