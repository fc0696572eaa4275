/*
 * Pins down how the desktop host reads its command line and picks its defaults. parseOptions()
 * returns the options together with an error text, and an empty error means they may be used, so
 * the tests check it before the values. The language and data directory helpers take the
 * environment's values as arguments, which lets the tests cover them without changing the process
 * environment.
 */
#include <gtest/gtest.h>

#include "options.h"

using desktop::parseOptions;

namespace {

TEST(DesktopOptions, ReadsEveryOption) {
    // Mixes the two spellings, a separate value and one after an equals sign. The language is
    // given as FR and must come back in lower case.
    const desktop::ParsedOptions parsed = parseOptions(
        {"--headless", "--size", "480x320", "--lang=FR", "--data-dir", "/tmp/d", "--resources",
         "res", "--seed", "42", "--script", "s.txt", "--record=r.txt", "--log", "l.txt", "--mute"});
    ASSERT_EQ(parsed.error, "");
    const desktop::Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 320);
    EXPECT_EQ(o.language, "fr");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourceDir, "res");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.log, "l.txt");
    EXPECT_TRUE(o.mute);
}

TEST(DesktopOptions, DefaultsLeaveTheChoicesOpen) {
    const desktop::ParsedOptions parsed = parseOptions({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_EQ(parsed.options.width, 1024);
    EXPECT_EQ(parsed.options.height, 768);
    // The seed is optional: unset is distinct from a seed of 0.
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_EQ(parsed.options.language, "");
}

TEST(DesktopOptions, RefusesBadOptionsWithAReason) {
    // The sizes cover a height left out, a zero, a negative and a number too large. The texts are
    // searched for within the error, so some rows name just its beginning.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } kBad[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "1024"}, "bad --size '1024'"},
        {{"--size", "0x768"}, "bad --size"},
        {{"--size", "1024x-1"}, "bad --size"},
        {{"--size", "99999x768"}, "bad --size"},
        {{"--lang", "french"}, "bad --lang 'french'"},
        {{"--lang", "f1"}, "bad --lang"},
        {{"--seed", "-3"}, "bad --seed '-3'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--log="}, "--log needs a value"},
    };
    for (const auto& bad : kBad) {
        SCOPED_TRACE(bad.args.front());
        const std::string error = parseOptions(bad.args).error;
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    }
}

TEST(DesktopOptions, LanguageComesFromTheFirstLocaleSet) {
    EXPECT_EQ(desktop::languageFromLocale("de_DE.UTF-8", "fr_FR", "es_ES"), "de");
    // An empty value counts as unset, so the second argument decides, and fr_FR.UTF-8 is cut to
    // fr. C and POSIX name no language and give en.
    EXPECT_EQ(desktop::languageFromLocale("", "fr_FR.UTF-8", "es_ES"), "fr");
    EXPECT_EQ(desktop::languageFromLocale(nullptr, nullptr, "ja_JP.eucJP"), "ja");
    EXPECT_EQ(desktop::languageFromLocale(nullptr, nullptr, "ar"), "ar");
    EXPECT_EQ(desktop::languageFromLocale(nullptr, nullptr, "C.UTF-8"), "en");
    EXPECT_EQ(desktop::languageFromLocale("POSIX", nullptr, nullptr), "en");
    EXPECT_EQ(desktop::languageFromLocale(nullptr, nullptr, nullptr), "en");
}

TEST(DesktopOptions, DataDirectoryFollowsTheDesktopConvention) {
    EXPECT_EQ(desktop::defaultDataDir("/x/share", "/home/u"), "/x/share/moonbloom");
    // The XDG convention accepts only absolute paths, so a relative one is ignored and the home
    // directory is used as if none were set.
    EXPECT_EQ(desktop::defaultDataDir("relative", "/home/u"), "/home/u/.local/share/moonbloom");
    EXPECT_EQ(desktop::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/moonbloom");
}

}  // namespace
