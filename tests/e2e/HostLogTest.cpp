/*
 * Checks the log the desktop host writes and searches for script expectations. Lines go to a
 * stream with their tag in front, while a separate memory holds just those a later search may
 * need. lookFor() therefore has to come before the lines it concerns; find() then looks without
 * consuming, and take() moves the starting point of later searches past the line it returns.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "host_log.h"

namespace {

class HostLogTest : public ::testing::Test {
protected:
    // tmpfile() gives a file open for both writing and reading, which disappears when TearDown
    // closes it.
    void SetUp() override { out_ = std::tmpfile(); }
    void TearDown() override { std::fclose(out_); }

    std::string written() {
        // Going back to the start is needed to read what was written, and C also requires a
        // reposition between writing and reading one stream.
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += char(c);
        return text;
    }

    std::FILE* out_ = nullptr;
};

TEST_F(HostLogTest, WritesEveryLineWithItsTagAndKeepsNoneUnasked) {
    desktop::HostLog log(out_);
    log.write("audio", "music paused");
    log.write("host", "call x");
    EXPECT_EQ(written(), "[audio] music paused\n[host] call x\n");
    EXPECT_FALSE(log.find("music paused"));
    // Lines are counted even when they are not kept for searching.
    EXPECT_EQ(log.linesSinceTaken(), 2u);
}

TEST_F(HostLogTest, TakingALineMovesLaterLooksPastIt) {
    desktop::HostLog log(out_);
    log.lookFor({"music started", "more-games", "effect played", "[audio]"});
    log.write("audio", "music started music.mp3");
    log.write("host", "more-games button shown");
    log.write("audio", "effect played a.mp3 id 1");

    EXPECT_EQ(log.find("effect played"), "[audio] effect played a.mp3 id 1");
    // Takes the second of three lines: the first can no longer be found, and one remains after it.
    EXPECT_EQ(log.take("more-games"), "[host] more-games button shown");
    EXPECT_FALSE(log.take("music started"));  // written before the line taken
    EXPECT_EQ(log.linesSinceTaken(), 1u);
    EXPECT_EQ(log.take("[audio]"), "[audio] effect played a.mp3 id 1");
    EXPECT_EQ(log.linesSinceTaken(), 0u);
    log.write("audio", "music stopped");
    EXPECT_EQ(log.recentLines(), std::vector<std::string>{"[audio] music stopped"});
}

TEST_F(HostLogTest, KeepsOnlyLinesATextStillLookedForHolds) {
    desktop::HostLog log(out_);
    log.lookFor({"effect played", "music"});
    for (int i = 0; i < 1000; ++i) log.write("host", "call " + std::to_string(i));
    log.write("audio", "music started music.mp3");
    log.write("audio", "effect played a.mp3 id 1");
    EXPECT_EQ(log.linesSinceTaken(), 1002u);
    // Only 2 of the 1002 lines hold a text looked for, so the other three are here merely for
    // being recent.
    EXPECT_EQ(log.recentLines().size(), 5u);
    EXPECT_EQ(log.recentLines().back(), "[audio] effect played a.mp3 id 1");
    EXPECT_FALSE(log.find("call 7")) << "no expectation looks for it";

    log.stopLookingFor("music");
    EXPECT_FALSE(log.find("music started")) << "only that text needed it";
    // A shorter search text works too, as long as the line was kept for some registered text.
    EXPECT_EQ(log.find("effect"), "[audio] effect played a.mp3 id 1");
    log.write("audio", "music stopped");
    EXPECT_FALSE(log.find("music stopped"));
}

}  // namespace
