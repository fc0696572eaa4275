/*
 * Tests the shared file service: atomic writes, the writable path, resource lookup, reading and
 * the removal of leftover temporaries. The tests work in the fixture's directory and look at its
 * contents and the log afterwards. Since the service is a single object, a test that moves the
 * resource root has to put it back.
 */
#include "services_fixture.h"

using engine::Files;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

TEST_F(ServicesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = Files::instance().writablePath() + "Image_Save.png";
    // The first content is longer than the second, so writing over it in place would leave a
    // visible tail.
    ASSERT_TRUE(Files::instance().writeFileAtomically(path, bytesOf("first picture, long")));
    ASSERT_TRUE(Files::instance().writeFileAtomically(path, bytesOf("second")));
    EXPECT_EQ(readText("Image_Save.png"), "second");
    EXPECT_EQ(Files::instance().readFile(path), bytesOf("second"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Image_Save.png"});
}

TEST_F(ServicesTest, AWriteThatCannotHappenFailsWithALogLine) {
    // The parent directory is missing, and the writer must fail instead of creating it.
    const std::string path = dir_ + "/no such dir/x.png";
    EXPECT_FALSE(Files::instance().writeFileAtomically(path, bytesOf("x")));
    EXPECT_TRUE(log_->contains("x.png"));
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(ServicesTest, TheWritablePathEndsWithASlashAndExists) {
    const std::string nested = dir_ + "/data/inner";
    // Neither data nor inner need exist beforehand: setting the path creates both levels and adds
    // the slash. A path that already ends in one does not get a second.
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
    // A different case or a trailing space makes a different name, and the read then gives no
    // value.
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
    // An empty file gives an empty vector, not a missing value, so callers can tell it from a file
    // that is absent.
    EXPECT_EQ(Files::instance().readFile(pathOf("empty.plist")), std::vector<uint8_t>{});
}

TEST_F(ServicesTest, StaleTemporariesOfTheAtomicWriterGoAndNothingElse) {
    struct Entry {
        const char* name;
        bool removed;
    };
    // A name is removed only if something precedes ".tmp-" and exactly six letters or digits
    // follow it.
    const Entry entries[] = {
        {"settings.json.tmp-Ab12Cd", true},
        {"Image_Save.png.tmp-000000", true},
        {"Image_Save1.png.tmp-zzzzzz", true},
        {"settings.json", false},
        {"Image_Save.png", false},
        {"notes.tmp-abc", false},      // too short
        {"notes.tmp-abcdefg", false},  // too long
        {"photo.tmp-ab_cd!", false},   // not mkstemp's letters
        {".tmp-abcdef", false},        // no file it stands for
        {"settings.json.part-Ab12Cd", false},
    };
    for (const Entry& e : entries) writeText(e.name, "x");
    // The name fits the pattern, but it is a directory, and only files may go.
    std::filesystem::create_directory(pathOf("saved.tmp-Dir123"));

    Files::instance().removeStaleTemporaries();

    std::vector<std::string> expected{"saved.tmp-Dir123"};
    for (const Entry& e : entries)
        if (!e.removed) expected.push_back(e.name);
    // The expected names were gathered in table order, so they are sorted to compare with the
    // listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesInDir(), expected);
    // Each removal must be logged under its name, and a kept file must not be.
    for (const Entry& e : entries)
        EXPECT_EQ(log_->contains(std::string(e.name) + ", left by an interrupted write"), e.removed)
            << e.name;
}
