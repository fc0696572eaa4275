#include <gtest/gtest.h>

#include <cstdio>

#include "host_log.h"

namespace {

class HostLogTest : public ::testing::Test {
protected:
    void SetUp() override { out_ = std::tmpfile(); }
    void TearDown() override { std::fclose(out_); }

    std::string written() {
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += char(c);
        return text;
    }

    std::FILE* out_ = nullptr;
};

TEST_F(HostLogTest, WritesEveryLineWithItsTag) {
    desktop::HostLog log(out_);
    log.write("audio", "music paused");
    log.write("host", "call x");
    EXPECT_EQ(written(), "[audio] music paused\n[host] call x\n");
    EXPECT_TRUE(log.lines().empty());  // nothing kept unless asked
}

TEST_F(HostLogTest, TakingALineMovesLaterLooksPastIt) {
    desktop::HostLog log(out_);
    log.keepLines(true);
    log.write("audio", "music started music.mp3");
    log.write("host", "more-games button shown");
    log.write("audio", "effect played a.mp3 id 1");

    EXPECT_EQ(log.find("effect played"), "[audio] effect played a.mp3 id 1");
    EXPECT_EQ(log.lines().size(), 3u);  // finding takes nothing
    EXPECT_EQ(log.take("more-games"), "[host] more-games button shown");
    EXPECT_FALSE(log.take("music started"));  // written before the line taken
    EXPECT_EQ(log.take("[audio]"), "[audio] effect played a.mp3 id 1");
    EXPECT_TRUE(log.lines().empty());
    log.write("audio", "music stopped");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[audio] music stopped"});
}

}  // namespace
