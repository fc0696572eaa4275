// moonbloom: the desktop host. Installs the desktop's services, starts the game as the real
// host does, and plays it in a window or headless from an input script.
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "desktop_host.h"
#include "desktop_message_box.h"
#include "engine/audio.h"
#include "engine/host_bridge.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/random.h"
#include "host_log.h"
#include "logging_audio.h"
#include "memory_stats.h"
#include "mixer_audio.h"
#include "native_init.h"
#include "options.h"
#include "recorder.h"
#include "script.h"
#include "script_runner.h"
#include "session.h"
#include "window.h"

#ifndef MOONBLOOM_DEFAULT_RESOURCES
#error "MOONBLOOM_DEFAULT_RESOURCES names the generated resource set"
#endif

namespace {

using namespace desktop;

// The exit code for bad options, files or directories; a script that fails while running exits
// with 1.
constexpr int kBadInput = 2;

// Returns the exit code, so main can report and leave in one statement.
int badInput(const std::string& message) {
    std::fprintf(stderr, "moonbloom: %s\n", message.c_str());
    return kBadInput;
}

// The script as a stream, or why it cannot be read.
std::unique_ptr<std::istream> openScript(const std::string& path, std::string& why) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // An error from the lookup itself is reported as a missing file too.
    if (error || !std::filesystem::exists(status)) {
        why = "no such file";
    } else if (std::filesystem::is_directory(status)) {
        // Tested before opening, because on some systems a directory opens as a stream and only
        // fails when read.
        why = "it is a directory";
    } else if (!std::filesystem::is_regular_file(status)) {
        // The script is opened twice, once to check and once to run; a pipe would be drained by
        // the first pass.
        why = "not a regular file";
    } else if (auto in = std::make_unique<std::ifstream>(path, std::ios::binary); *in) {
        return in;
    } else {
        why = "it cannot be opened";
    }
    return nullptr;
}

// Creates the directory if it is missing and proves a file can be made in it.
bool isWritableDirectory(const std::string& dir) {
    std::error_code ignored;
    // The result is ignored because the next line decides: a directory that already exists is
    // fine, and one that could not be made is not there.
    std::filesystem::create_directories(dir, ignored);
    if (!std::filesystem::is_directory(dir, ignored)) return false;
    std::string probe = dir + "/.moonbloom-probe-XXXXXX";
    // mkstemp replaces the X's in place with a name not in use, so no existing file is touched. It
    // needs a writable buffer, hence data().
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Asks the script before each frame and draws the next one only while it is running. Nothing else
// ends this loop, which is why main insists on a script when there is no window. Returns the
// process's exit code.
int runHeadless(Session& session, ScriptRunner& script) {
    while (true) {
        switch (script.beforeFrame()) {
            case ScriptRunner::Status::Running:
                session.frame();
                break;
            case ScriptRunner::Status::Finished:
            case ScriptRunner::Status::Quit:
                return 0;
            case ScriptRunner::Status::Failed:
                std::fprintf(stderr, "moonbloom: %s\n", script.failure().c_str());
                return 1;
        }
    }
}

// Never returns null, which LoggingAudio relies on: without a device, or when opening it fails,
// the recording backend stands in.
std::unique_ptr<engine::Audio> audioBackend(bool device) {
    if (device) {
        if (std::unique_ptr<MixerAudio> mixer = MixerAudio::open()) return mixer;
    }
    return std::make_unique<engine::RecordingAudio>();
}

}  // namespace

// Runs in four stages: check the input, open the log, window and recording, install the services
// and play, then take everything down in reverse. Returns 0 for a normal end, 1 for a failed
// script and 2 for bad input.
int main(int argc, char** argv) {
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return badInput(parsed.error + "\n" + usageText());
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    // Everything outside is checked before anything runs: the script in a first pass of its
    // own, since the run reads it as it goes.
    ScriptCheck check;
    if (!o.script.empty()) {
        std::string why;
        std::unique_ptr<std::istream> in = openScript(o.script, why);
        if (!in) return badInput("cannot read the script " + printable(o.script) + ": " + why);
        check = checkScript(*in);
        if (check.error)
            return badInput(printable(o.script) + ":" + std::to_string(check.error->line) + ": " +
                            check.error->message);
    }
    // The set named at build time serves when no directory is given.
    const std::string resources =
        o.resourceDir.empty() ? MOONBLOOM_DEFAULT_RESOURCES : o.resourceDir;
    std::error_code ignored;
    if (!std::filesystem::is_directory(resources, ignored))
        return badInput("the resource directory " + resources + " does not exist");
    const std::string dataDir =
        o.dataDir.empty() ? defaultDataDir(getenv("XDG_DATA_HOME"), getenv("HOME")) : o.dataDir;
    if (!isWritableDirectory(dataDir))
        return badInput("the data directory " + dataDir + " is not writable");
    // Absolute, so the shared picture's path means something wherever it is shown.
    const std::string writableDir = std::filesystem::absolute(dataDir, ignored).string();
    const std::string language =
        o.language.empty()
            ? languageFromLocale(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG"))
            : o.language;

    std::FILE* logFile = stderr;
    // Mode "w" empties an earlier log, so this waits until the script, resources and data
    // directory have passed their checks.
    if (!o.log.empty() && !(logFile = std::fopen(o.log.c_str(), "w")))
        return badInput("cannot write the log file " + o.log);
    // Before the window, whose icon is the first resource read.
    auto log = std::make_shared<HostLog>(logFile);
    engine::LogSink::install(log);

    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string why;
        window = Window::open(o.width, o.height, resources + "/window_icon.png", why);
        // A missing display is fatal only without a script; with one, the run goes on headless.
        if (!window && o.script.empty())
            return badInput("no display to open a window on (" + why +
                            "); use --headless --script FILE");
        if (!window)
            std::fprintf(stderr, "moonbloom: no display (%s); running headless\n", why.c_str());
    } else if (o.script.empty()) {
        return badInput("--headless needs --script FILE");
    }

    // A given seed wins. Otherwise a window gets a different game each time from the clock, and a
    // run without one gets 1, so it repeats. This tests the window rather than the option, so a
    // fallback to headless also gets 1.
    const uint64_t seed =
        o.seed   ? *o.seed
        : window ? uint64_t(std::chrono::system_clock::now().time_since_epoch().count())
                 : 1;
    std::unique_ptr<Recorder> recorder;
    if (!o.record.empty()) {
        const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
        // The header holds the command that replays the recording, with the size, language and
        // seed actually used; the seed must therefore be settled by now.
        recorder = Recorder::open(
            o.record, {"Moonbloom input, recorded by the desktop host. Replay with a fresh data "
                       "directory:",
                       "moonbloom --headless --size " + size + " --lang " + language + " --seed " +
                           std::to_string(seed) + " --script " + o.record});
        if (!recorder) return badInput("cannot write the recording " + o.record);
    }

    // The desktop's services, then the game, started as the real host starts it.
    Session session(recorder.get());
    std::optional<ScriptRunner> script;
    if (!o.script.empty()) {
        // Opened again for the run; expectations look back to the very start.
        std::string why;
        // A fresh stream, since the checking pass has already read from the first one.
        std::unique_ptr<std::istream> in = openScript(o.script, why);
        if (!in) return badInput("cannot read the script " + printable(o.script) + ": " + why);
        script.emplace(o.script, std::move(in), std::move(check.lastLookFor), session, *log);
    }
    // The audio device is tried only with a window and without mute, so headless runs never open
    // one.
    engine::Audio::install(std::make_unique<LoggingAudio>(audioBackend(window && !o.mute)));
    // Null without a window. Otherwise it points into the window, so the two services given it
    // must be uninstalled before the window goes.
    HostFeatures* features = window ? &window->overlay() : nullptr;
    engine::HostBridge::install(std::make_shared<DesktopHost>(features));
    engine::MessageBoxPresenter::install(std::make_shared<DesktopMessageBox>(features));
    // Seeded before the game starts, so that even its first random draws follow the seed.
    engine::Random::seed(seed);
    nativeSetContext(resources, writableDir, language);

    std::optional<MemoryStats> stats;
    if (o.stats) {
        stats.emplace(stdout);
        // The callback holds a reference to stats, not a copy, so the figures gather in the object
        // finished below.
        session.setAfterFrame([&stats] { stats->afterFrame(); });
    }
    session.start(o.width, o.height);

    // The script can be dereferenced without a window: both ways of getting here with neither have
    // returned above.
    const int code =
        window ? window->run(session, script ? &*script : nullptr) : runHeadless(session, *script);

    if (recorder) recorder->finish(session.frames());
    if (stats) stats->finish();
    session.stop();
    // Services go in the reverse of the order they were installed, the log last so the others can
    // still write to it. All of them go before the window and SDL.
    engine::MessageBoxPresenter::install(nullptr);
    engine::HostBridge::install(nullptr);
    engine::Audio::install(nullptr);
    engine::LogSink::install(nullptr);
    window.reset();
    SDL_Quit();
    // Closed only after the sink is uninstalled; standard error was not opened here and stays
    // open.
    if (logFile != stderr) std::fclose(logFile);
    return code;
}
