/*
 * Checks pictures on their way to and from PNG bytes, PNG files and textures, comparing pixels
 * byte for byte. Seeded noise stands in for real pictures, so a lost or altered byte in any
 * channel shows up. The failure tests read the fixture's log: they clear it just before the call
 * under test and then expect one line for each failure. Files are made in the fixture's temporary
 * directory and go away with it.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/image.h"
#include "engine/texture.h"
#include "render_files_fixture.h"
#include "render_test_support.h"

namespace {

using engine::Image;

class ImageTest : public RenderFilesTest {};

// The same seed gives the same bytes. Alpha is random too, so colour stored under a fully clear
// pixel has to survive the round trip as well.
Image randomImage(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (uint8_t& b : image.pixels) b = uint8_t(rng());
    return image;
}

TEST_F(ImageTest, EncodeDecodeIsBitExact) {
    // From a single pixel to a row of 257 * 4 = 1028 bytes. The seed follows from the size, for
    // instance 257 * 31 + 33 = 8000.
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 2}, {257, 33}}) {
        const Image image = randomImage(w, h, unsigned(w * 31 + h));
        const std::vector<uint8_t> png = image.encodePng();
        ASSERT_FALSE(png.empty());
        const Image back = Image::decodePng(png);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, image.pixels) << w << "x" << h;
    }
}

TEST_F(ImageTest, BrokenPicturesAreEmptyAndLoggedOnceWithTheirName) {
    const std::vector<uint8_t> good = randomImage(20, 20, 1).encodePng();
    std::vector<uint8_t> badCrc = good;
    badCrc[40] ^= 0x55;  // inside the compressed rows
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> broken = {
        {"truncated.png", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"garbage.png", std::vector<uint8_t>(300, 0x42)},
        {"corrupted.png", badCrc},
        {"empty.png", {}},
    };
    for (const auto& [name, bytes] : broken) {
        writeResource(name, bytes);
        const std::string path = (dir_ / "resources" / name).string();
        // Cleared for each file, so the count below covers this load alone.
        log_->clear();
        const Image image = Image::loadPngFile(path);
        EXPECT_TRUE(image.isEmpty()) << name;
        // Together with the next check this means that the single line is the one with the path.
        EXPECT_EQ(lineCount(), 1) << name;
        EXPECT_EQ(linesWith(path), 1) << name;
    }
    log_->clear();
    EXPECT_TRUE(Image::loadPngFile((dir_ / "missing.png").string()).isEmpty());
    EXPECT_EQ(linesWith("missing.png"), 1);
}

TEST_F(ImageTest, SaveWritesAtomicallyAndReportsFailure) {
    const Image image = randomImage(9, 7, 3);
    const std::string path = (dir_ / "writable" / "picture.png").string();
    // An ASSERT, because the checks below compare against this file.
    ASSERT_TRUE(image.savePngFile(path));
    EXPECT_EQ(Image::loadPngFile(path).pixels, image.pixels);

    log_->clear();
    EXPECT_FALSE(image.savePngFile((dir_ / "no_such_dir" / "picture.png").string()));
    // An empty picture aimed at a good file: it must fail before the file is touched, which the
    // reload below confirms.
    EXPECT_FALSE(Image().savePngFile(path));
    EXPECT_EQ(lineCount(), 2);                                 // one line per failure
    EXPECT_EQ(Image::loadPngFile(path).pixels, image.pixels);  // the earlier file stands
    EXPECT_TRUE(Image().encodePng().empty());
}

TEST_F(ImageTest, FromTextureTurnsBottomUpRowsUpright) {
    const engine::Color4B top{1, 2, 3, 4}, bottom{5, 6, 7, 8};
    auto texture = render_test::textureOf(1, 2, {top, bottom});
    EXPECT_EQ(Image::fromTexture(*texture).pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Only the row order is declared anew and the stored texels stay as they are, so the last
    // stored row, 5 to 8, now comes out first.
    texture->setRowsBottomUp(true);
    EXPECT_EQ(Image::fromTexture(*texture).pixels, (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}

}  // namespace
