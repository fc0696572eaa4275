/*
 * Checks the script language from text to commands and back. parseScript() handles a whole text,
 * ScriptReader takes a stream line by line, and checkScript() goes through a stream once for
 * errors and expectations. All three report a bad line by number, counting comments and blank
 * lines too. The tables of good and bad lines hold most of the grammar, and the good ones are used
 * again to show that formatCommand() writes what the parser can read.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "script.h"

using desktop::Command;
using desktop::Op;
using desktop::parseScript;

namespace {

// Numbers and text are the two kinds of argument; the one a command does not use must come back
// empty.
struct GoodLine {
    const char* line;
    Op op;
    std::vector<double> numbers;
    std::string text;
};

// Two tests walk this table, so a new row is checked for reading and for writing. Rows with free
// text show that inner spaces are kept, two in a row included, and that a # after the command
// belongs to the text.
const GoodLine kGoodLines[] = {
    {"wait 1.5", Op::Wait, {1.5}, ""},
    {"wait 0", Op::Wait, {0}, ""},
    {"tap 707 393", Op::Tap, {707, 393}, ""},
    {"down -10 +20.25", Op::Down, {-10, 20.25}, ""},
    {"move 1e2 3", Op::Move, {100, 3}, ""},
    {"up 0 0", Op::Up, {0, 0}, ""},
    {"drag 100 200 300 400 0.5", Op::Drag, {100, 200, 300, 400, 0.5}, ""},
    {"back", Op::Back, {}, ""},
    {"background", Op::Background, {}, ""},
    {"foreground", Op::Foreground, {}, ""},
    {"host-scale 12 px", Op::HostScale, {}, "12 px"},
    {"host-ad-available", Op::HostAdAvailable, {}, ""},
    {"host-ad-shown", Op::HostAdShown, {}, ""},
    {"shot out/title screen.png", Op::Shot, {}, "out/title screen.png"},
    {"expect-log [audio] effect played  Other button.mp3",
     Op::ExpectLog,
     {},
     "[audio] effect played  Other button.mp3"},
    {"expect-no-log # not a comment", Op::ExpectNoLog, {}, "# not a comment"},
    {"expect-scene MainScreen", Op::ExpectScene, {}, "MainScreen"},
    {"quit", Op::Quit, {}, ""},
};

TEST(ScriptParser, ReadsEveryCommand) {
    for (const GoodLine& good : kGoodLines) {
        SCOPED_TRACE(good.line);
        const desktop::ParsedScript parsed = parseScript(good.line);
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        // Needed before commands[0] is touched, as an empty list would make that access invalid.
        ASSERT_EQ(parsed.commands.size(), 1u);
        const Command& c = parsed.commands[0];
        EXPECT_EQ(c.op, good.op);
        EXPECT_EQ(c.numbers, good.numbers);
        EXPECT_EQ(c.text, good.text);
        EXPECT_EQ(c.line, 1);
    }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const desktop::ParsedScript parsed =
        parseScript("# the title screen\n\n   # indented comment\n  wait 2\r\n\ttap 1 2\t\nquit");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.commands.size(), 3u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 5);
    EXPECT_EQ(parsed.commands[1].numbers, (std::vector<double>{1, 2}));
    EXPECT_EQ(parsed.commands[2].line, 6);
    EXPECT_TRUE(parseScript("").commands.empty());
    EXPECT_FALSE(parseScript("\n\n# only comments\n").error);
}

// The text is searched for within the message, while the line number must match exactly.
struct BadLine {
    const char* script;
    int line;
    const char* says;
};

const BadLine kBadLines[] = {
    {"wait 1\ntapp 1 2", 2, "unknown command 'tapp'"},
    {"Wait 1", 1, "unknown command 'Wait'"},
    {"tap 707 393 # play", 1, "tap takes 2 arguments, got 4"},
    {"tap 1", 1, "tap takes 2 arguments, got 1"},
    {"drag 1 2 3 4", 1, "drag takes 5 arguments, got 4 (usage: drag X1 Y1 X2 Y2 SECONDS)"},
    {"wait", 1, "wait takes 1 argument, got 0"},
    {"back now", 1, "back takes no arguments, got 1"},
    {"quit 0", 1, "quit takes no arguments"},
    {"shot", 1, "shot needs an argument"},
    {"expect-log   ", 1, "expect-log needs an argument"},
    {"expect-scene Main Screen", 1, "expect-scene takes 1 argument, got 2"},
    {"wait two", 1, "bad number 'two'"},
    {"tap 1x 2", 1, "bad number '1x'"},
    {"tap 0x10 2", 1, "bad number '0x10'"},
    {"wait nan", 1, "bad number 'nan'"},
    {"tap inf 2", 1, "bad number 'inf'"},
    {"wait -1", 1, "bad number '-1': seconds cannot be negative"},
    {"drag 1 2 3 4 -0.5", 1, "seconds cannot be negative"},
    {"wait 1e9", 1, "bad number '1e9': at most 86400 seconds"},
    {"drag 1 2 3 4 86400.5", 1, "at most 86400 seconds"},
    {"# fine\nwait 1\n\nup 1 2 3\ntapp", 4, "up takes 2 arguments, got 3"},
    // What came from outside is shown escaped and cut.
    {"tap\x01\xff 1 2", 1, "unknown command 'tap\\x01\\xff'"},
    {"wait 1\\2", 1, "bad number '1\\x5c2'"},
};

TEST(ScriptParser, NamesTheFirstBadLineAndKeepsNoCommands) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.script);
        const desktop::ParsedScript parsed = parseScript(bad.script);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, bad.line);
        EXPECT_NE(parsed.error->message.find(bad.says), std::string::npos) << parsed.error->message;
        // Good lines before the bad one are dropped too, so a caller cannot run half a script.
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(ScriptParser, AnOversizedTokenIsCutInItsMessage) {
    const std::string word(5000, 'w');
    const desktop::ParsedScript parsed = parseScript("wait 1\n" + word + " 1 2\n");
    ASSERT_TRUE(parsed.error);
    // Compared whole: 120 bytes of the word are shown, followed by its full length.
    EXPECT_EQ(parsed.error->message,
              "unknown command '" + std::string(120, 'w') + "... (5000 bytes)'");

    // "# " and 65536 more bytes make 65538, over the limit, and being a comment does not excuse
    // the line. Two bytes fewer in the filler give exactly 65536, which is still accepted below.
    const desktop::ParsedScript tooLong =
        parseScript("tap 1 2\n# " + std::string(desktop::kMaxLineBytes, 'x') + "\n");
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->line, 2);
    EXPECT_NE(tooLong.error->message.find("longer than 65536 bytes"), std::string::npos);
    EXPECT_TRUE(parseScript("# " + std::string(desktop::kMaxLineBytes - 2, 'x')).commands.empty());
    EXPECT_FALSE(parseScript("# " + std::string(desktop::kMaxLineBytes - 2, 'x')).error);
}

TEST(ScriptParser, ReadsAStreamALineAtATimeAndStopsAtALineTooLong) {
    std::istringstream in("wait 1\n# note\ntap 1 2\nexpect-log " +
                          std::string(desktop::kMaxLineBytes, 'x') + "\nquit\n");
    // The reader works on the stream itself, so commands before the bad line are handed out before
    // the error is known, unlike with parseScript().
    desktop::ScriptReader reader(in);
    EXPECT_EQ(reader.next()->op, Op::Wait);
    const std::optional<Command> tap = reader.next();
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->line, 3);
    // An empty result can mean the end or an error; error() tells which.
    EXPECT_FALSE(reader.next());
    ASSERT_TRUE(reader.error());
    EXPECT_EQ(reader.error()->line, 4);
    EXPECT_NE(reader.error()->message.find("longer than 65536 bytes"), std::string::npos);
    // A valid quit follows in the stream, but the reader must stay stopped once it has failed.
    EXPECT_FALSE(reader.next()) << "nothing after a bad line";
}

TEST(ScriptParser, TheFirstPassFindsTheLastExpectationOfEachText) {
    std::istringstream good(
        "expect-log [audio] music\nwait 1\nexpect-no-log boom\nexpect-log [audio] music\n"
        "expect-scene MainScreen\n");
    const desktop::ScriptCheck check = desktop::checkScript(good);
    EXPECT_FALSE(check.error);
    EXPECT_EQ(check.lastLookFor, (std::map<std::string, int>{{"[audio] music", 4}, {"boom", 3}}));

    std::istringstream bad("expect-log x\ntap 1\n");
    const desktop::ScriptCheck failed = desktop::checkScript(bad);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->line, 2);
}

TEST(ScriptParser, WrittenCommandsReadBackTheSame) {
    for (const GoodLine& good : kGoodLines) {
        SCOPED_TRACE(good.line);
        const Command original = parseScript(good.line).commands.at(0);
        const desktop::ParsedScript again = parseScript(desktop::formatCommand(original));
        // Compares the commands and not the text, since 1e2 or +20.25 need not be written back in
        // the same spelling.
        ASSERT_FALSE(again.error);
        EXPECT_EQ(again.commands.at(0), original);
    }
}

TEST(ScriptParser, WritesGameCoordinatesBriefly) {
    // Points come from float game coordinates; the text gives back the same float.
    const float x = 383.3f;
    const std::string text = desktop::formatNumber(x);
    EXPECT_EQ(text, "383.3");
    EXPECT_EQ(float(parseScript("wait " + text).commands.at(0).numbers[0]), x);
    EXPECT_EQ(desktop::formatNumber(0.0167), "0.0167");
    EXPECT_EQ(desktop::formatNumber(512), "512");
}

}  // namespace
