/*
 * Checks how a device language code becomes a game language and how a text is looked up in that
 * language. A code is first turned into an index in the device list, and that index into a game
 * language from 0 to 10. The lookup reads the global LanguageID, so each test sets it just before
 * asking. Where a language or an entry is not available, the result falls back to English, and
 * then to the key itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/files.h"
#include "shell/GameState.h"
#include "shell/OrrMultiLanguageString.h"

namespace {

TEST(DeviceLanguage, IndexInTheFixedListWithEnglishForUnknownCodes) {
    struct Case {
        const char* code;
        int deviceIndex, gameLanguage;
    };
    // "pt" is in the device list but has no game language, so it ends at 10. "xx" and the
    // upper-case "FR" are unknown and take the index of "en", 13. "ad" shows that index 0 is a
    // proper result.
    const Case cases[] = {{"zh", 54, 0},  {"fr", 19, 1},  {"de", 10, 2},  {"es", 15, 3},
                          {"ru", 41, 4},  {"ko", 29, 5},  {"ja", 26, 6},  {"nl", 34, 7},
                          {"ar", 2, 8},   {"hi", 21, 9},  {"en", 13, 10}, {"pt", 38, 10},
                          {"hr", 22, 10}, {"xx", 13, 10}, {"ad", 0, 10},  {"FR", 13, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(deviceLanguageIndex(c.code), c.deviceIndex) << c.code;
        EXPECT_EQ(gameLanguageForDeviceIndex(deviceLanguageIndex(c.code)), c.gameLanguage)
            << c.code;
    }
}

class StringLookup : public ::testing::Test {
protected:
    HarnessOptions offline() {
        HarnessOptions o;
        o.launch = false;
        return o;
    }
    GameHarness game{offline()};
    // The comma sets LanguageID before the lookup runs. The harness has to stay declared above,
    // because members are initialised in that order.
    std::string english = (LanguageID = 10, OrrMultiLanguageString("Great Job"));
};

TEST_F(StringLookup, ReturnsTheEntryOfTheCurrentLanguage) {
    LanguageID = 1;
    const std::string french = OrrMultiLanguageString("Great Job");
    EXPECT_FALSE(french.empty());
    // Comparing with the English text avoids spelling out the translation here.
    EXPECT_NE(french, english);
    EXPECT_TRUE(game.log().contains("String " + french));
    EXPECT_TRUE(game.log().contains("LanguageID 1"));
}

TEST_F(StringLookup, ElevenReadsTheEnglishEntry) {
    LanguageID = 11;
    EXPECT_EQ(OrrMultiLanguageString("Great Job"), english);
}

TEST_F(StringLookup, NeverReadsOutsideTheTable) {
    LanguageID = 10;
    EXPECT_EQ(OrrMultiLanguageString("no such key"), "no such key");
    // Below the range, just past the accepted 11, and far outside.
    for (int damaged : {-1, 12, 1000}) {
        LanguageID = damaged;
        EXPECT_EQ(OrrMultiLanguageString("Great Job"), english) << damaged;
        EXPECT_TRUE(game.log().contains("String " + english));
    }
}

}  // namespace

namespace {

TEST(StringLookupFixture, ShortArraysFallBackToEnglishOrTheKey) {
    HarnessOptions options;
    options.launch = false;
    GameHarness game(options);
    const std::string dir = game.dataDir() + "/res";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the table is fully on disk
    // before the resource root points to it.
    std::ofstream(dir + "/MultiLanguage.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Short</key><array><string>zh</string><string>fr</string></array>
<key>Full</key><array><string>0</string><string>1</string><string>2</string><string>3</string>
<string>4</string><string>5</string><string>6</string><string>7</string><string>8</string>
<string>9</string><string>English</string></array>
</dict></plist>)";
    engine::Files::instance().setResourceRoot(dir);

    LanguageID = 1;
    EXPECT_EQ(OrrMultiLanguageString("Short"), "fr");
    // Short has two entries, so neither 5 nor the English entry 10 exists and the key comes back.
    // Full holds its own index as text up to 9, so 5 reads "5".
    LanguageID = 5;
    EXPECT_EQ(OrrMultiLanguageString("Short"), "Short");
    EXPECT_EQ(OrrMultiLanguageString("Full"), "5");
    LanguageID = 42;
    EXPECT_EQ(OrrMultiLanguageString("Full"), "English");
}

}  // namespace
