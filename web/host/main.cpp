// The web host: the module in a browser page. The page (web/site/host.js) loads the
// resources, then starts the game here and drives it: one frame per display refresh when a
// child plays, or a script at fixed steps as the desktop's headless mode runs it.
#include <emscripten.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_message_box.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frame_copy.h"
#include "host_log.h"
#include "logging_audio.h"
#include "native_init.h"
#include "options.h"
#include "script.h"
#include "script_runner.h"
#include "session.h"
#include "web_audio.h"
#include "web_bridge.h"
#include "web_features.h"

namespace {

constexpr const char* kResourceDir = "/resources";
constexpr int kBadInput = 2;

struct Game {
    std::shared_ptr<desktop::HostLog> log;
    std::unique_ptr<web::PageFeatures> features;
    std::unique_ptr<desktop::Session> session;
    std::optional<desktop::ScriptRunner> script;
    std::string writableDir;
    web::FrameCopy shown;  // what the page has of the frame
    std::array<int, 4> changes = {};
};

Game game;
std::string message;  // what the last call that failed has to say

// The log's FILE hands its text to the page.
ssize_t writeToPage(void*, const char* text, size_t size) {
    pageLogText(text, size);
    return ssize_t(size);
}

std::FILE* pageLogFile() {
    cookie_io_functions_t io = {};
    io.write = writeToPage;
    std::FILE* file = fopencookie(nullptr, "w", io);
    if (file) setvbuf(file, nullptr, _IOLBF, 0);
    return file;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

int badInput(const std::string& text) {
    message = text;
    return kBadInput;
}

void makeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) return;
    }
}

std::string writableDirFor(const desktop::Options& o, const char* home, const char* dataHome) {
    // Absolute, as the desktop makes it, against the working directory the page was given.
    const std::string dir = o.dataDir.empty() ? desktop::defaultDataDir(dataHome, home) : o.dataDir;
    if (!dir.empty() && dir.front() == '/') return dir;
    char cwd[4096];
    const std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    return (base == "/" ? "" : base) + "/" + dir;
}

}  // namespace

extern "C" {

// Where the game will keep its writable files, for the page to open its storage there
// first; empty when the options do not read.
EMSCRIPTEN_KEEPALIVE const char* webDataDir(const char* optionLines, const char* home,
                                            const char* dataHome) {
    const desktop::ParsedOptions parsed = desktop::parseOptions(lines(optionLines));
    message = parsed.error.empty() ? writableDirFor(parsed.options, home, dataHome) : "";
    return message.c_str();
}

// Options as the desktop host reads them, one a line; the locale variables stand in for the
// environment the desktop reads the language from; a script to play at fixed steps, or none
// (empty text). The resources are already in place. 2 and a message on bad input.
EMSCRIPTEN_KEEPALIVE int webStart(const char* optionLines, const char* locale, const char* home,
                                  const char* dataHome, const char* scriptName,
                                  const char* scriptText) {
    const desktop::ParsedOptions parsed = desktop::parseOptions(lines(optionLines));
    if (!parsed.error.empty()) return badInput(parsed.error + "\n" + desktop::usageText());
    const desktop::Options& o = parsed.options;
    const std::string script = scriptText;
    desktop::ScriptCheck check;
    if (!script.empty()) {
        std::istringstream in(script);
        check = desktop::checkScript(in);
        if (check.error)
            return badInput(desktop::printable(scriptName) + ":" +
                            std::to_string(check.error->line) + ": " + check.error->message);
    }
    game.writableDir = writableDirFor(o, home, dataHome);
    makeDirectories(game.writableDir);
    const std::string language =
        o.language.empty() ? desktop::languageFromLocale(locale, nullptr, nullptr) : o.language;

    game.log = std::make_shared<desktop::HostLog>(pageLogFile());
    game.session = std::make_unique<desktop::Session>(nullptr);
    if (!script.empty())
        game.script.emplace(scriptName, std::make_unique<std::istringstream>(script),
                            std::move(check.lastLookFor), *game.session, *game.log);
    engine::LogSink::install(game.log);
    engine::Audio::install(
        std::make_shared<desktop::LoggingAudio>(std::make_unique<web::WebAudio>()));
    game.features = std::make_unique<web::PageFeatures>();
    engine::HostBridge::install(std::make_shared<web::WebHost>(game.features.get()));
    engine::MessageBoxPresenter::install(
        std::make_shared<desktop::DesktopMessageBox>(game.features.get()));
    engine::Files::instance().setObserver([](engine::Files::Event event, const std::string& path) {
        if (event == engine::Files::Event::Written) pageFileWritten(path.c_str());
    });
    engine::Random::seed(o.seed ? *o.seed : 1);
    nativeSetContext(kResourceDir, game.writableDir, language);
    game.session->start(o.width, o.height);
    return 0;
}

// The writable directory the game was given (the page keeps it in the browser's storage).
EMSCRIPTEN_KEEPALIVE const char* webWritableDir() {
    return game.writableDir.c_str();
}

// Up to `frames` frames of the script: -1 while it runs, else the desktop's exit code
// (0 finished or quit, 1 an expectation failed, with the message).
EMSCRIPTEN_KEEPALIVE int webScriptFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        switch (game.script->beforeFrame()) {
            case desktop::ScriptRunner::Status::Running:
                game.session->frame();
                break;
            case desktop::ScriptRunner::Status::Finished:
            case desktop::ScriptRunner::Status::Quit:
                return 0;
            case desktop::ScriptRunner::Status::Failed:
                message = game.script->failure();
                return 1;
        }
    }
    return -1;
}

EMSCRIPTEN_KEEPALIVE const char* webMessage() {
    return message.c_str();
}

// One frame of play, at the display's rate.
EMSCRIPTEN_KEEPALIVE void webFrame() {
    game.session->frame();
}

// The last drawn frame, RGBA rows bottom first.
EMSCRIPTEN_KEEPALIVE const uint8_t* webFramePixels() {
    return engine::Director::instance().frame().pixels();
}
EMSCRIPTEN_KEEPALIVE int webFrameWidth() {
    return engine::Director::instance().frame().width();
}
EMSCRIPTEN_KEEPALIVE int webFrameHeight() {
    return engine::Director::instance().frame().height();
}

// What changed of the frame since the page last took it, {x0, y0, x1, y1} in pixels, row 0
// the bottom one: for a WebGL texture.
EMSCRIPTEN_KEEPALIVE const int* webFrameChanges() {
    const engine::PixelRect area = game.shown.changed(engine::Director::instance().frame());
    game.changes = {area.x0, area.y0, area.x1, area.y1};
    return game.changes.data();
}

// For a 2-D canvas: the frame upright and opaque (webCanvasPixels), brought up to date where
// it changed; that area, row 0 the top one.
EMSCRIPTEN_KEEPALIVE const int* webCanvasChanges() {
    const engine::PixelRect area = game.shown.updateUpright(engine::Director::instance().frame());
    game.changes = {area.x0, area.y0, area.x1, area.y1};
    return game.changes.data();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* webCanvasPixels() {
    return game.shown.upright();
}

// The page's copy is gone (a new canvas size clears it): the next changes are all rows.
EMSCRIPTEN_KEEPALIVE void webFrameForget() {
    game.shown.forget();
}

// A pointer, in surface pixels: 0 down, 1 move, 2 up, 3 cancel.
EMSCRIPTEN_KEEPALIVE void webPointer(int phase, int id, float x, float y) {
    switch (phase) {
        case 0:
            nativeTouchDown(id, x, y);
            break;
        case 1:
            nativeTouchMove(id, x, y);
            break;
        case 2:
            nativeTouchUp(id, x, y);
            break;
        default:
            nativeTouchCancel(id, x, y);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void webBackKey() {
    nativeBackKey();
}

EMSCRIPTEN_KEEPALIVE void webPause() {
    game.session->background();
}

EMSCRIPTEN_KEEPALIVE void webResume() {
    game.session->foreground();
}

EMSCRIPTEN_KEEPALIVE void webSurfaceChanged(int width, int height) {
    nativeSurfaceChanged(width, height);
}

// The page's storage could not keep the writable files.
EMSCRIPTEN_KEEPALIVE void webStorageFailed(const char* why) {
    engine::log(desktop::kHostTag, "saved data not stored in the browser: %s", why);
}

}  // extern "C"
