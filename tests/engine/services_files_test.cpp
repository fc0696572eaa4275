#include "services_fixture.h"

using engine::Files;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

TEST_F(ServicesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = Files::instance().writablePath() + "Image_Save.png";
    ASSERT_TRUE(Files::instance().writeFileAtomically(path, bytesOf("first picture, long")));
    ASSERT_TRUE(Files::instance().writeFileAtomically(path, bytesOf("second")));
    EXPECT_EQ(readText("Image_Save.png"), "second");
    EXPECT_EQ(Files::instance().readFile(path), bytesOf("second"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Image_Save.png"});
}

TEST_F(ServicesTest, AWriteThatCannotHappenFailsWithALogLine) {
    const std::string path = dir_ + "/no such dir/x.png";
    EXPECT_FALSE(Files::instance().writeFileAtomically(path, bytesOf("x")));
    EXPECT_TRUE(log_->contains("x.png"));
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(ServicesTest, TheWritablePathEndsWithASlashAndExists) {
    const std::string nested = dir_ + "/data/inner";
    Files::instance().setWritablePath(nested);
    EXPECT_EQ(Files::instance().writablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    Files::instance().setWritablePath(dir_ + "/");
    EXPECT_EQ(Files::instance().writablePath(), dir_ + "/");
}

TEST_F(ServicesTest, ResourcesAreFoundByTheirNameExactlyAsWritten) {
    Files& files = Files::instance();
    const std::string saved = files.resourceRoot();
    files.setResourceRoot(dir_);
    writeText("Other button [1].mp3", "sound");
    EXPECT_EQ(files.fullPathForResource("Other button [1].mp3"), dir_ + "/Other button [1].mp3");
    EXPECT_EQ(files.readResource("Other button [1].mp3"), bytesOf("sound"));
    EXPECT_FALSE(files.readResource("other button [1].mp3"));
    EXPECT_FALSE(files.readResource("Other button [1].mp3 "));
    EXPECT_TRUE(files.fileExists(dir_ + "/Other button [1].mp3"));
    // Pictures the game saved are named by their absolute path.
    EXPECT_EQ(files.fullPathForResource(dir_ + "/Image_Save1.png"), dir_ + "/Image_Save1.png");
    files.setResourceRoot(saved);
}

TEST_F(ServicesTest, ReadingSomethingThatIsNotAFileGivesNothing) {
    EXPECT_FALSE(Files::instance().readFile(dir_ + "/missing.plist"));
    EXPECT_FALSE(Files::instance().readFile(dir_));
    EXPECT_FALSE(Files::instance().fileExists(dir_));
    writeText("empty.plist", "");
    EXPECT_EQ(Files::instance().readFile(pathOf("empty.plist")), std::vector<uint8_t>{});
}
