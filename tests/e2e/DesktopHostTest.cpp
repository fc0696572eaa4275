// Runs the desktop host binary on small scripts and checks what it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostCallRules.h"
#include "engine/image.h"

#ifndef MOONBLOOM_TOUR
#error "MOONBLOOM_TOUR names the scripted tour"
#endif
#ifndef MOONBLOOM_BINARY
#error "MOONBLOOM_BINARY names the desktop host under test"
#endif

namespace fs = std::filesystem;

namespace {

// The exit code stays -1 unless the child ended by itself, so a host killed by a signal cannot
// match the 0, 1 or 2 the tests expect; 127 means that the child could not enter its directory or
// start the binary.
struct HostRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// A file that does not exist reads as empty text instead of throwing, so a test fails on its own
// expectation and can still print what it found.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Gives each test a temporary directory of its own. write() puts scripts and saved data there,
// run() starts the host inside it, and the test then reads the files the host left. Relative names
// in arguments and scripts therefore resolve under dir_, unless a test passes another working
// directory.
class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "moonbloom-e2e-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer, and
        // dir_ may only be copied from it afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The name may contain directories, as in "scripts/a.script"; they are created first. The
    // unnamed stream closes at the end of its statement, so the text is in the file before a host
    // is started. An existing file is replaced, which lets loops reuse one script name.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

    // Runs the host in `cwd` (inside the test's directory) with a fresh data directory
    // there unless the arguments name one.
    HostRun run(std::vector<std::string> args, const std::string& cwd = ".",
                const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const fs::path workdir = dir_ / cwd;
        fs::create_directories(workdir);
        // One file serves all runs of a test and is truncated by the next one, so its text is
        // copied into the result before run() returns.
        const fs::path outputFile = dir_ / "output.txt";
        // The binary's path becomes argv[0], as programs expect. args is a copy, so the caller's
        // list stays as it was.
        args.insert(args.begin(), MOONBLOOM_BINARY);
        const pid_t pid = fork();
        if (pid == 0) {
            // Opened once and duplicated onto both descriptors, so standard output and error share
            // one file offset and follow each other in the order written; two separate opens would
            // overwrite one another.
            const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // _exit skips the exit handlers and stdio buffers inherited from the test process,
            // which exit() would run and flush a second time in the child.
            if (chdir(workdir.c_str()) != 0) _exit(127);
            // Set after the fork, so the changes reach the host but not the test process or later
            // runs. The last argument, 1, replaces a value that was inherited.
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            // execv takes writable pointers and a null at the end. The pointers borrow from args,
            // which must not change between here and the call.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // execv does not search PATH, and the directory has already changed, so
            // MOONBLOOM_BINARY has to be an absolute path. It returns only on failure, which is
            // why the next line needs no test.
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        // Blocks until the host has ended, so the output, log and pictures read afterwards are no
        // longer being written by it.
        waitpid(pid, &status, 0);
        HostRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readText(outputFile);
        return result;
    }

    // A resource set of links to the generated one, but with `name` holding `bytes` (null:
    // missing).
    fs::path damagedResources(const std::string& damage, const std::string& name,
                              const char* bytes) {
        // The damage word keeps the directories of one test apart, such as resources-empty and
        // resources-garbage. Use each word once per test: create_symlink throws when the link is
        // already there.
        const fs::path resources = dir_ / ("resources-" + damage);
        fs::create_directories(resources);
        // Only the top level is walked, and a subdirectory is linked as a whole, so `name` must be
        // a plain file name at the top of the set. The link targets start with
        // MOONBLOOM_RESOURCE_DIR, which must be absolute for them to resolve from here.
        for (const auto& entry : fs::directory_iterator(MOONBLOOM_RESOURCE_DIR))
            if (entry.path().filename() != name)
                fs::create_symlink(entry.path(), resources / entry.path().filename());
        // The loop left `name` out, so this creates a new file. Had it been linked, the write
        // would go through the link and damage the generated resource itself. An empty string is
        // not null and makes a file of zero bytes.
        if (bytes) std::ofstream(resources / name) << bytes;
        return resources;
    }

    // Empty until SetUp has made the directory; TearDown removes everything below it.
    fs::path dir_;
};

TEST_F(DesktopHost, RunsAShortScriptHeadlessAndWritesItsShot) {
    write("short.script",
          "# the splash, a tap, a picture\n"
          "wait 0.5\n"
          "tap 512 384\n"
          "shot splash.png\n"
          "expect-log [audio] music started music.mp3 (loop)\n"
          "expect-log [host] call com/moonbloom/salon/MainActivity.hideMore\n"
          "expect-scene SplashScreen\n");
    const HostRun result =
        run({"--headless", "--script", "short.script", "--log", "game.log", "--data-dir", "data"});
    // Stops here on failure, with the host's own words, because the picture and log read below
    // would mean nothing.
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const engine::Image shot = engine::Image::loadPngFile((dir_ / "splash.png").string());
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The splash picture fills the frame: not one flat colour.
    size_t differing = 0;
    // Compares three colour bytes of the four per pixel and leaves out the last. It starts at 4
    // because pixel 0 is the one compared against.
    for (size_t i = 4; i < shot.pixels.size(); i += 4)
        differing += std::memcmp(&shot.pixels[i], &shot.pixels[0], 3) != 0;
    // Size / 4 is the pixel count, and / 10 a tenth of it: 1024 x 768 gives 786432 pixels, so more
    // than 78643 must differ from the first. A few stray pixels on a flat frame would not pass.
    EXPECT_GT(differing, shot.pixels.size() / 4 / 10);
    EXPECT_NE(readText(dir_ / "game.log").find("[host] call "), std::string::npos);
}

TEST_F(DesktopHost, AFailedExpectationNamesItsLineAndWhatWasSeen) {
    // Each row fails in its own way: a line that is absent, a line that should be absent, and a
    // different scene. The second column is the part of the message that tells what the host
    // found.
    const struct {
        const char* expectation;
        const char* seen;
    } kFailures[] = {
        {"expect-log no line says this", "no such line among the"},
        {"expect-no-log [audio] music started", "seen: [audio] music started music.mp3"},
        {"expect-scene LevelScreen", "the running scene's layer is SplashScreen"},
    };
    for (const auto& failure : kFailures) {
        SCOPED_TRACE(failure.expectation);
        write("fail.script", std::string("wait 0.1\n") + failure.expectation + "\nwait 1\n");
        const HostRun result = run({"--headless", "--script", "fail.script", "--log", "game.log"});
        // 1 stands for a script that ran and failed an expectation; input refused before the run
        // gives 2, as in the tests further down.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find(std::string("fail.script:2: ") + failure.expectation),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(failure.seen), std::string::npos) << result.output;
    }
}

TEST_F(DesktopHost, AFailureShowsAnOversizedCommandCut) {
    write("long.script", "wait 0.1\nexpect-log " + std::string(10000, 'z') + "\n");
    const HostRun result = run({"--headless", "--script", "long.script", "--log", "game.log"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("long.script:2: expect-log zzz"), std::string::npos)
        << result.output.substr(0, 500);
    // The size counts the whole command: "expect-log " is 11 bytes and the text 10000, together
    // 10011.
    EXPECT_NE(result.output.find("... (10011 bytes): no such line"), std::string::npos)
        << result.output.substr(0, 500);
    // Checks that the long text is not printed in full elsewhere either; the failure messages
    // above cut the output to 500 characters for the same reason.
    EXPECT_LT(result.output.size(), 2000u);
}

TEST_F(DesktopHost, ABadScriptRunsNothing) {
    write("bad.script", "shot early.png\nwait 1\ntap 10 twenty\n");
    const HostRun result = run({"--headless", "--script", "bad.script", "--log", "game.log"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("bad.script:3: bad number 'twenty'"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(dir_ / "early.png"));
    EXPECT_FALSE(fs::exists(dir_ / "game.log"));
}

TEST_F(DesktopHost, RefusesWhatItCannotUseAndNamesIt) {
    write("ok.script", "wait 0.1\n");
    // A plain file, so that file/data cannot be created as a directory below it.
    write("file", "not a directory");
    write("scripts/a.script", "wait 0.1\n");
    // Each message must quote the offending value. The long --size is 300 nines, an x and a
    // control byte, 302 bytes in all, of which the first 120 are shown; the escape character in
    // --lang must come out as the visible text \x1b.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } kBad[] = {
        {{"--resources", "no-such-dir"}, "the resource directory no-such-dir does not exist"},
        {{"--data-dir", "file/data"}, "the data directory file/data is not writable"},
        {{"--script", "missing.script"}, "cannot read the script missing.script: no such file"},
        {{"--script", "scripts"}, "cannot read the script scripts: it is a directory"},
        {{"--size", std::string(300, '9') + "x\x01"},
         "'" + std::string(120, '9') + "... (302 bytes)'"},
        {{"--lang", "\x1b[2J"}, "bad --lang '\\x1b[2J'"},
        {{"--size", "1024by768"}, "bad --size '1024by768'"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& bad : kBad) {
        SCOPED_TRACE(bad.says);
        std::vector<std::string> args = {"--headless", "--script", "ok.script"};
        // The row's arguments come after a usable script, so rows that give --script again count
        // on the later value replacing the earlier one. The other rows are left with just one
        // thing wrong.
        args.insert(args.end(), bad.args.begin(), bad.args.end());
        const HostRun result = run(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.output.find(bad.says), std::string::npos) << result.output;
    }
    // Stands outside the loop because the loop supplies a script to every row.
    const HostRun noScript = run({"--headless"});
    EXPECT_EQ(noScript.exitCode, 2);
    EXPECT_NE(noScript.output.find("--headless needs --script"), std::string::npos);
}

TEST_F(DesktopHost, AStartRemovesWhatAnInterruptedSaveLeftAndNothingElse) {
    write("ok.script", "wait 0.1\n");
    // Half a JSON object, as a write cut off midway would leave. The files are put in place before
    // the host starts, in the directory then passed as --data-dir.
    write("data/settings.json.tmp-Ab12Cd", "{\"bool\": {");
    write("data/Image_Save.png.tmp-Q9x0Zt", "");
    // Has .tmp- in its name as well, but does not follow a settings.json or Image_Save.png name,
    // so it must survive: matching on the mark alone would delete a file the host did not write.
    write("data/notes.tmp-1", "kept");
    const HostRun result =
        run({"--headless", "--script", "ok.script", "--log", "game.log", "--data-dir", "data"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(fs::exists(dir_ / "data/settings.json.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(dir_ / "data/Image_Save.png.tmp-Q9x0Zt"));
    EXPECT_TRUE(fs::exists(dir_ / "data/notes.tmp-1"));
    const std::string log = readText(dir_ / "game.log");
    EXPECT_NE(log.find("settings.json.tmp-Ab12Cd, left by an interrupted write"), std::string::npos)
        << log;
}

TEST_F(DesktopHost, AMissingOrDamagedSoundIsLoggedOnceByName) {
    write("ok.script", "wait 3\n");
    // "empty" and "garbage" expect the same message from the same game.log. A count of one in the
    // third pass therefore also needs the host to start its log afresh; an appended log would give
    // two.
    const struct {
        const char* damage;
        const char* bytes;  // null: the file is missing
        const char* says;
    } kDamages[] = {
        {"missing", nullptr, "[audio] missing sound music.mp3"},
        {"empty", "", "[audio] cannot decode sound music.mp3"},
        {"garbage", "<html>not a sound</html>", "[audio] cannot decode sound music.mp3"},
    };
    for (const auto& d : kDamages) {
        SCOPED_TRACE(d.damage);
        const fs::path resources = damagedResources(d.damage, "music.mp3", d.bytes);
        const HostRun result = run({"--headless", "--script", "ok.script", "--log", "game.log",
                                    "--resources", resources.string()});
        // A sound that cannot be played must not end the run, so the exit code stays 0.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string log = readText(dir_ / "game.log");
        size_t count = 0;
        // Counts the occurrences by searching again from one past the last hit; find() alone would
        // not notice a message repeated on each attempt to play the sound.
        for (size_t at = log.find(d.says); at != std::string::npos; at = log.find(d.says, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << log.substr(0, 2000);
    }
}

// The window's icon is read before the game starts: a damaged one is named in the log file too,
// not on standard error, and the window opens all the same.
TEST_F(DesktopHost, AWindowWhoseIconCannotBeReadSaysSoInItsLog) {
    // Without --headless the script has to end the window's run itself, hence the quit.
    write("quit.script", "wait 0.2\nquit\n");
    const fs::path resources = damagedResources("icon", "window_icon.png", "not a picture");
    const HostRun result = run({"--script", "quit.script", "--mute", "--log", "game.log",
                                "--resources", resources.string()},
                               ".", {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Makes sure a window was really opened: had the host fallen back to running headless, the
    // icon checks below would prove little.
    EXPECT_EQ(result.output.find("running headless"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("window_icon.png"), std::string::npos) << result.output;
    const std::string log = readText(dir_ / "game.log");
    EXPECT_NE(log.find("cannot decode picture " + (resources / "window_icon.png").string()),
              std::string::npos)
        << log.substr(0, 2000);
}

// Every kind of input a session can hold, spread over the splash and the title screen.
const char* const kSession =
    "wait 2.6\n"
    "tap 300 300\n"
    "drag 200 200 600 500 0.4\n"
    "wait 0.3\n"
    "down 100 100\n"
    "move 120 110\n"
    "move 140 120\n"
    "up 140 120\n"
    "host-scale 3\n"
    "host-ad-available\n"
    "wait 0.2\n"
    "background\n"
    "wait 0.5\n"
    "foreground\n"
    "host-ad-shown\n"
    "wait 0.5\n"
    "back\n"
    "wait 0.7\n";

TEST_F(DesktopHost, ARecordedSessionReplaysHeadlessToTheSameLog) {
    // Both rows are recorded with the same script and seed and differ in how the host runs. The
    // replay is headless for both, so the second row compares a windowed run with a headless one.
    const struct {
        const char* session;
        std::vector<std::string> mode;
        std::vector<std::pair<std::string, std::string>> env;
    } kSessions[] = {
        {"headless", {"--headless"}, {}},
        // A real window and audio device on SDL's dummy drivers, in real time.
        {"window", {}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}},
    };
    write("session.script", std::string(kSession) + "quit\n");
    for (const auto& session : kSessions) {
        SCOPED_TRACE(session.session);
        // Removed before the recording and again before the replay, so both start without saved
        // data; what the first run saved could otherwise change the second one's log.
        fs::remove_all(dir_ / "data");
        std::vector<std::string> args = {"--seed",     "7",           "--script", "session.script",
                                         "--record",   "session.rec", "--log",    "recorded.log",
                                         "--data-dir", "data"};
        args.insert(args.end(), session.mode.begin(), session.mode.end());
        const HostRun recorded = run(args, ".", session.env);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        EXPECT_EQ(recorded.output.find("running headless"), std::string::npos) << recorded.output;

        fs::remove_all(dir_ / "data");
        // Plays the file written by --record, not the original script, with the same seed 7 as the
        // recording.
        const HostRun replayed = run({"--headless", "--seed", "7", "--script", "session.rec",
                                      "--log", "replayed.log", "--data-dir", "data"});
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        const std::vector<std::string> first = lines(readText(dir_ / "recorded.log"));
        // Two empty logs would compare equal, so the recorded one must first have a fair number of
        // lines.
        EXPECT_GT(first.size(), 20u);
        EXPECT_EQ(lines(readText(dir_ / "replayed.log")), first);
    }
}

// What the tour tells the host, parsed back from the host's "call" log lines.
struct LoggedCall {
    // Filled from three strings in this order: the class, the method name and the signature.
    engine::HostMethod method;
    std::vector<std::string> args;
};

// Splits a line at its first space, at the next " (" and at the last dot of the target. For
// example, [host] call a/B.show (I)V ("x", "y") gives class a/B, method show, signature (I)V and
// the arguments x and y. Other log lines are passed over.
std::vector<LoggedCall> hostCalls(const std::vector<std::string>& log) {
    const std::string mark = "[host] call ";
    std::vector<LoggedCall> calls;
    for (const std::string& line : log) {
        // rfind with position 0 can match only at the start, so a line that merely quotes the mark
        // further on is not taken for a call.
        if (line.rfind(mark, 0) != 0) continue;
        const std::string rest = line.substr(mark.size());
        // The search for " (" starts after the first space because the signature itself may open
        // with a parenthesis. In the example above, starting at the space would find (I)V instead
        // of the argument list.
        const size_t space = rest.find(' '), open = rest.find(" (", space + 1);
        const std::string target = rest.substr(0, space);
        const size_t dot = target.rfind('.');
        LoggedCall call{{target.substr(0, dot), target.substr(dot + 1),
                         rest.substr(space + 1, open - space - 1)},
                        {}};
        // Skips the space and opening parenthesis and drops the closing one, which must be the
        // last character of the line.
        const std::string list = rest.substr(open + 2, rest.size() - open - 3);
        // q stands on an opening quote and end on its closing one. Setting q to end lets the loop
        // step go on to the next opening quote. Values logged without quotes are not collected.
        for (size_t q = list.find('"'); q != std::string::npos; q = list.find('"', q + 1)) {
            const size_t end = list.find('"', q + 1);
            call.args.push_back(list.substr(q + 1, end - q - 1));
            q = end;
        }
        calls.push_back(call);
    }
    return calls;
}

// Directories are not listed, so an empty one the host creates is not counted as a stray file. The
// iterator throws if dir does not exist.
std::vector<std::string> filesUnder(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    return files;
}

// The tour without its pictures, with home, temporary and working directories of its own:
// the host tells its host only the known calls and writes nothing outside the data directory.
TEST_F(DesktopHost, TheTourSendsNothingPersonalAndWritesOnlyItsDataDirectory) {
    std::string tour;
    // The shot commands would write pictures into the working directory, which is watched for
    // stray files below.
    for (const std::string& line : lines(readText(MOONBLOOM_TOUR)))
        if (line.rfind("shot ", 0) != 0) tour += line + "\n";
    const fs::path script = write("tour.script", tour);
    const fs::path home = dir_ / "home", tmp = dir_ / "tmp", cwd = dir_ / "cwd";
    // Made beforehand because filesUnder() throws on a directory that is not there; run() creates
    // cwd itself.
    fs::create_directories(home);
    fs::create_directories(tmp);
    // The host runs in cwd, so the script, data and log are given by full path; the last two then
    // land beside the watched directories, not inside them.
    const HostRun r = run({"--headless", "--script", script.string(), "--data-dir",
                           (dir_ / "data").string(), "--log", (dir_ / "tour.log").string()},
                          "cwd",
                          {{"HOME", home.string()},
                           {"TMPDIR", tmp.string()},
                           {"XDG_CONFIG_HOME", (home / ".config").string()},
                           {"XDG_DATA_HOME", (home / ".local/share").string()},
                           {"XDG_STATE_HOME", (home / ".local/state").string()}});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::vector<LoggedCall> calls = hostCalls(lines(readText(dir_ / "tour.log")));
    // With no calls parsed, the loop below would find no offenders and pass without having checked
    // anything.
    EXPECT_GT(calls.size(), 6u);
    std::string offenders;
    for (const LoggedCall& call : calls) {
        // An empty answer means the call is allowed. The reasons are gathered so that one failure
        // lists all offending calls.
        const std::string why = privacy::unexpectedCall(call.method, call.args);
        if (!why.empty()) offenders += "  " + why + "\n";
    }
    EXPECT_TRUE(offenders.empty()) << "calls that should not reach the host:\n" << offenders;

    std::string strays;
    // HOME, TMPDIR and the XDG variables point into these directories, so a file saved to a usual
    // place outside the data directory turns up here.
    for (const fs::path& watched : {home, tmp, cwd})
        for (const std::string& file : filesUnder(watched)) strays += "  " + file + "\n";
    EXPECT_TRUE(strays.empty()) << "written outside the data directory:\n" << strays;
    // Shows that the tour did save something, so the absence of strays is not just the absence of
    // writing.
    EXPECT_FALSE(filesUnder(dir_ / "data").empty()) << "the tour saved its language choice";
}

}  // namespace
