/*
 * Tests the process-wide settings store against a file in the fixture's new directory. Setters
 * change values in memory, flush writes them out, and reload replaces what is in memory with what
 * the file holds. The store outlives each test, so every test reloads before it sets or reads a
 * value, which drops whatever the previous test left.
 */
#include <climits>
#include <thread>

#include "engine/settings.h"
#include "services_fixture.h"

using engine::Settings;

namespace {

Settings& settings() {
    return Settings::instance();
}

}  // namespace

TEST_F(ServicesTest, SettingsSurviveAFlushAndAReload) {
    settings().reload();
    settings().setBool("IsLocalAppLanguage", true);
    settings().setInt("MyMultiLanguageID", 7);
    settings().setInt("lowest", INT_MIN);
    ASSERT_TRUE(settings().flush());
    settings().setInt("MyMultiLanguageID", 3);  // not flushed: lost on reload

    settings().reload();
    EXPECT_TRUE(settings().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 7);
    EXPECT_EQ(settings().getInt("lowest"), INT_MIN);
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(settings().getInt("missing", 42), 42);
    // The settings file must be the only entry, so flush may not leave a temporary file beside it.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{Settings::kFileName});
}

TEST_F(ServicesTest, AMissingSettingsFileGivesDefaultsAndOneLogLine) {
    settings().reload();
    EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 0);
    // The line comes from the reload; the two lookups that fall back to defaults add none.
    ASSERT_EQ(log_->entries().size(), 1u);
    EXPECT_TRUE(log_->contains(Settings::kFileName));
}

TEST_F(ServicesTest, ACorruptOrTruncatedSettingsFileGivesDefaultsAndOneLogLine) {
    settings().reload();
    settings().setBool("IsLocalAppLanguage", true);
    settings().setInt("MyMultiLanguageID", 4);
    ASSERT_TRUE(settings().flush());
    const std::string good = readText(Settings::kFileName);

    // These cover an empty file, one cut in half, wrong types at the top level or in a section,
    // and binary data. The explicit length 10 keeps the two zero bytes that a plain C string would
    // lose.
    const std::string broken[] = {
        "",
        good.substr(0, good.size() / 2),
        "{\"bool\": [\"IsLocalAppLanguage\"], \"int\": {\"MyMultiLanguageID\": 4}}",
        "[true, 4]",
        "{\"bool\": 3, \"int\": {}}",
        "{\"bool\": {\"IsLocalAppLanguage\": true}, \"int\": [4]}",
        "{\"bool\": {\"IsLocalAppLanguage\": true}, \"int\": 4}",
        "{\"bool\": {\"IsLocalAppLanguage\": true}, \"int\": \"MyMultiLanguageID\"}",
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        writeText(Settings::kFileName, text);
        // Cleared on each pass so that the count below covers this reload alone.
        log_->clear();
        settings().reload();
        // Some of the texts hold a valid bool section that sets this key to true, yet the default
        // is expected: one bad section rejects the whole file.
        EXPECT_FALSE(settings().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(settings().getInt("MyMultiLanguageID", -1), -1);
        ASSERT_EQ(log_->entries().size(), 1u);
        EXPECT_TRUE(log_->contains(Settings::kFileName));
    }

    // The next flush writes a whole, readable file again.
    settings().setInt("MyMultiLanguageID", 9);
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 9);
}

TEST_F(ServicesTest, MalformedSettingsEntriesAreSkippedAndTheRestKept) {
    writeText(Settings::kFileName,
              R"({"bool": {"sound": true, "count": 1},
                  "int": {"level": 3, "huge": 99999999999, "name": "x", "ratio": 0.5}})");
    settings().reload();
    EXPECT_TRUE(settings().getBool("sound"));
    EXPECT_TRUE(settings().getBool("count", true));
    EXPECT_EQ(settings().getInt("level"), 3);
    // 99999999999 does not fit an int, so the entry is dropped rather than wrapped or clamped.
    EXPECT_EQ(settings().getInt("huge", -1), -1);
    EXPECT_EQ(settings().getInt("name", -1), -1);
    // A fraction is dropped too, not cut down to 0.
    EXPECT_EQ(settings().getInt("ratio", -1), -1);
    // All the bad entries of one file share a single line.
    EXPECT_EQ(log_->entries().size(), 1u);

    // A file without one kind of key is whole.
    writeText(Settings::kFileName, R"({"bool": {"sound": true}})");
    log_->clear();
    settings().reload();
    EXPECT_TRUE(settings().getBool("sound"));
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(ServicesTest, AFailedSettingsFlushSaysSoAndLeavesNoPartFile) {
    std::filesystem::create_directory(pathOf(Settings::kFileName));  // nothing can replace it
    log_->clear();
    settings().reload();
    settings().setBool("IsLocalAppLanguage", true);
    // Reloading from a directory may log as well, so the log is emptied to leave only what flush
    // says.
    log_->clear();
    EXPECT_FALSE(settings().flush());
    EXPECT_FALSE(log_->entries().empty());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{Settings::kFileName});
    EXPECT_TRUE(settings().getBool("IsLocalAppLanguage"));  // still held in memory
}

TEST_F(ServicesTest, SettingsMayBeWrittenFromAnotherThread) {
    settings().reload();
    std::thread host([] {
        for (int i = 0; i < 20; ++i) {
            // The last pass has i = 19, which is odd, so the flag ends as false.
            settings().setBool("isAdColonyAdAvailable", i % 2 == 0);
            settings().flush();
        }
    });
    for (int i = 0; i < 50; ++i) {
        settings().setInt("MyMultiLanguageID", i);
        settings().getBool("isAdColonyAdAvailable");
    }
    host.join();
    // The last setInt may come after the other thread's final flush, so the value 49 needs a flush
    // of its own after the join.
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable", true));
    EXPECT_EQ(settings().getInt("MyMultiLanguageID"), 49);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{Settings::kFileName});
}
