/*
 * Runs the game inside the test process, with recording services in place of audio, log, host and
 * message box. Construction resets the game's state, installs the services, sets up files,
 * settings and the random seed, and then launches; destruction shuts the game down before taking
 * the services away. Touches are converted from design points to surface pixels and go in through
 * the native entry points, and tick draws the frames in which the game acts on them. When a script
 * is being written, commands and the frames between them pass through record.
 */
#include "GameHarness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "native_init.h"
#include "shell/GameState.h"

#ifndef MOONBLOOM_RESOURCE_DIR
#error "MOONBLOOM_RESOURCE_DIR names the generated resource set"
#endif

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

constexpr double kStep = 1.0 / 60;  // the animation interval the game sets

std::string makeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "moonbloom-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Depth first, a parent before its children, stopping at the first match. A null root gives null,
// so a search is allowed while no scene is running.
Node* findNode(Node* root, const std::function<bool(Node*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (Node* child : root->children())
        if (Node* found = findNode(child, match)) return found;
    return nullptr;
}

}  // namespace

std::string GameHarness::resourceDir() {
    return MOONBLOOM_RESOURCE_DIR;
}

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    restoreInitialGameState();

    auto audio = std::make_unique<engine::RecordingAudio>();
    // The engine takes sole ownership of the audio, so the pointer is kept before the move. It is
    // valid until the destructor uninstalls the audio; the other services are shared and held here
    // too.
    audio_ = audio.get();
    engine::Audio::install(std::move(audio));
    log_ = std::make_shared<engine::RecordingLogSink>();
    engine::LogSink::install(log_);
    host_ = std::make_shared<engine::RecordingHost>();
    engine::HostBridge::install(host_);
    messages_ = std::make_shared<engine::RecordingMessageBox>();
    engine::MessageBoxPresenter::install(messages_);

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTempDir();
        ownsDataDir_ = true;
    }
    engine::Files::instance().setResourceRoot(options_.resourceDir.empty() ? resourceDir()
                                                                           : options_.resourceDir);
    engine::Files::instance().setWritablePath(dataDir_);
    // Reloading must follow the new writable path, so that the settings come from this harness's
    // directory and not from the last one's.
    engine::Settings::instance().reload();
    engine::TextureCache::instance().removeAllTextures();
    engine::Random::seed(options_.seed);
    engine::Application::setDeviceLanguageCode(options_.language);

    if (const char* path = std::getenv("MOONBLOOM_HARNESS_SCRIPT")) {
        static int recorded = 0;  // a test's later harnesses write FILE.2, FILE.3, ...
        ++recorded;
        script_.open(recorded == 1 ? path : path + ("." + std::to_string(recorded)));
    }
    if (options_.launch) launch();
}

GameHarness::~GameHarness() {
    // Written while the scene still exists, as the shutdown comes next. It also flushes the last
    // wait.
    if (const Node* layer = topLayer()) record(std::string("expect-scene ") + layer->className());
    if (launched_) nativeShutdown();
    engine::TextureCache::instance().removeAllTextures();
    engine::LogSink::install(nullptr);
    engine::MessageBoxPresenter::install(nullptr);
    engine::HostBridge::install(nullptr);
    engine::Audio::install(nullptr);
    // Only a directory made here is removed. One given by the test stays, so another harness can
    // start from the same saved files. The error code keeps a failed removal from throwing out of
    // the destructor.
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void GameHarness::launch() {
    nativeInit(int(options_.surface.width), int(options_.surface.height));
    launched_ = true;
}

void GameHarness::advance(double seconds) {
    // Rounded to the nearest frame, as 1/60 is not exact in binary and cutting off could lose one.
    // 2.5 seconds make 150 frames, while 0.005 makes none.
    const long steps = std::lround(seconds / kStep);
    for (long i = 0; i < steps; ++i) tick();
}

void GameHarness::tick() {
    if (script_.is_open()) ++framesNotWritten_;
    nativeRender();
    if (frameWatcher_) frameWatcher_();
}

void GameHarness::watchFrames(std::function<void()> watcher) {
    frameWatcher_ = std::move(watcher);
}

void GameHarness::touchDown(Vec2 p, int id) {
    record("down", p, id);
    const Vec2 pixels = Director::instance().convertToUI(p);
    const engine::Size surface = Director::instance().frameSize();
    // A point right on the edge counts as on the screen. A touch outside is counted but still
    // delivered.
    if (pixels.x < 0 || pixels.y < 0 || pixels.x > surface.width || pixels.y > surface.height)
        ++fingersOffTheScreen_;
    nativeTouchDown(id, pixels.x, pixels.y);
}
void GameHarness::touchMove(Vec2 p, int id) {
    record("move", p, id);
    const Vec2 pixels = Director::instance().convertToUI(p);
    nativeTouchMove(id, pixels.x, pixels.y);
}
void GameHarness::touchUp(Vec2 p, int id) {
    record("up", p, id);
    const Vec2 pixels = Director::instance().convertToUI(p);
    nativeTouchUp(id, pixels.x, pixels.y);
}
void GameHarness::touchCancel(Vec2 p, int id) {
    const Vec2 pixels = Director::instance().convertToUI(p);
    nativeTouchCancel(id, pixels.x, pixels.y);
}

void GameHarness::tap(Vec2 p) {
    touchDown(p);
    // The frame between lets the game see the finger down before it lifts.
    tick();
    touchUp(p);
    tick();
}

void GameHarness::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    tick();
    // At least one move, even for 0 seconds. Half a second gives 30 moves, the 15th halfway, and
    // the last has t = 1 and so ends at the target.
    const long steps = std::max(1L, std::lround(seconds / kStep));
    for (long i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        touchMove(from + (to - from) * t);
        tick();
    }
    touchUp(to);
    tick();
}

void GameHarness::back() {
    record("back");
    nativeBackKey();
    tick();
}

void GameHarness::background() {
    record("background");
    nativePause();
    tick();
}

void GameHarness::foreground() {
    record("foreground");
    nativeResume();
    tick();
}

void GameHarness::surfaceChanged(engine::Size pixels) {
    nativeSurfaceChanged(int(pixels.width), int(pixels.height));
    tick();
}

void GameHarness::runScene(engine::Scene* next) {
    Director::instance().replaceScene(next);
    tick();
}

// A script has one finger; frames since the last command become one wait.
void GameHarness::record(const char* command, Vec2 p, int id) {
    if (id != 0) return;
    char line[96];
    std::snprintf(line, sizeof line, "%s %.3f %.3f", command, double(p.x), double(p.y));
    record(line);
}

void GameHarness::record(const std::string& line) {
    if (!script_.is_open()) return;
    // 90 frames since the last command become "wait 1.5". The count is then cleared, so no frame
    // is written twice.
    if (framesNotWritten_ > 0) script_ << "wait " << double(framesNotWritten_) * kStep << "\n";
    framesNotWritten_ = 0;
    script_ << line << "\n";
}

engine::Scene* GameHarness::scene() const {
    return Director::instance().runningScene();
}

// Null when no scene is running or the scene is empty; layer() then gives null as well.
Node* GameHarness::topLayer() const {
    engine::Scene* running = scene();
    if (!running || running->children().empty()) return nullptr;
    return running->children().front();
}

Node* GameHarness::findByTag(int tag, Node* root) const {
    return findWhere([tag](Node* n) { return n->tag() == tag; }, root);
}

Node* GameHarness::findWhere(const std::function<bool(Node*)>& match, Node* root) const {
    return findNode(root ? root : scene(), match);
}

std::vector<std::string> GameHarness::hostMethods() const {
    std::vector<std::string> methods;
    for (const engine::HostCall& call : host_->calls()) methods.push_back(call.method.method);
    return methods;
}

engine::Sprite* GameHarness::findSprite(const std::string& picture, Node* root) const {
    // The cast holds because the match accepts only nodes that are sprites. Those without a
    // texture are passed over.
    return static_cast<engine::Sprite*>(findNode(root ? root : scene(), [&picture](Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite && sprite->texture() && sprite->texture()->name() == picture;
    }));
}

// Converting the middle of the node's own box takes in the position and scale of the node and its
// parents.
Vec2 GameHarness::worldCentre(const Node* node) const {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

engine::Image resourcePicture(const std::string& name) {
    return engine::Image::loadPngFile(engine::Files::instance().fullPathForResource(name));
}

int alphaUnder(const engine::Sprite* sprite, const engine::Image& picture, Vec2 world) {
    const Vec2 local = sprite->convertToNodeSpace(world);
    // Picture rows run from the top and node points from the bottom: in a picture 100 high, local
    // y 0 is row 99. Rounding down matters just outside the edge, where -0.4 must become -1 and
    // not pixel 0.
    const int x = int(std::floor(local.x)), row = picture.height - 1 - int(std::floor(local.y));
    if (x < 0 || x >= picture.width || row < 0 || row >= picture.height) return -1;
    // Four bytes a pixel, with alpha last.
    return picture.pixels[(size_t(row) * size_t(picture.width) + size_t(x)) * 4 + 3];
}
