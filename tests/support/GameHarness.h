// Boots the game headless with recording services, and drives and inspects it.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/geometry.h"
#include "engine/host_bridge.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"

struct HarnessOptions {
    engine::Size surface{1024, 768};  // the surface size handed to the renderer's init
    std::string language = "en";      // the device language code
    unsigned seed = 1;
    std::string dataDir;      // writable directory; empty: a fresh temporary one
    std::string resourceDir;  // resource root; empty: the generated set
    bool launch = true;       // false: services only, the test starts the game
};

// With MOONBLOOM_HARNESS_SCRIPT=FILE, the input of the harness's first finger and its frames are
// written to FILE as a desktop input script, ending with the scene reached (a test's second
// harness writes FILE.2, and so on): tools/chaos replays the level tests' play-throughs on the
// desktop host that way.
class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void launch();  // the renderer's init with the surface size

    // Time (fixed steps of 1/60 s)
    void advance(double seconds);
    void tick();  // one frame of the host: delivers input, then ticks unless in the background
    void watchFrames(std::function<void()> watcher);  // called after every frame; empty: none

    // Input in design points, origin bottom-left (as the game's positions are written)
    void touchDown(engine::Vec2 p, int id = 0);  // counts the fingers put down off the screen
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    void touchCancel(engine::Vec2 p, int id = 0);
    void tap(engine::Vec2 p);  // down, a tick, up, a tick
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    void back();                               // the back key, then a tick
    void background();                         // the app to the background, then a frame
    void foreground();                         // and back, then a frame
    void surfaceChanged(engine::Size pixels);  // a new surface size, then a frame
    void runScene(engine::Scene* scene);       // replaces the running scene at once

    // Looking
    engine::Scene* scene() const;
    engine::Node* topLayer() const;  // the running scene's first child
    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(topLayer());
    }
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    engine::Sprite* findSprite(const std::string& picture, engine::Node* root = nullptr) const;
    engine::Node* findWhere(const std::function<bool(engine::Node*)>& match,
                            engine::Node* root = nullptr) const;  // depth first, root included
    template <class T>
    T* findFirst(engine::Node* root = nullptr) const {
        return static_cast<T*>(
            findWhere([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }
    engine::Vec2 worldCentre(const engine::Node* node) const;  // where to touch a node

    // What the game did
    engine::RecordingAudio& audio() { return *audio_; }
    engine::RecordingLogSink& log() { return *log_; }
    engine::RecordingHost& host() { return *host_; }
    std::vector<std::string> hostMethods() const;  // the host methods called, in order
    engine::RecordingMessageBox& messages() { return *messages_; }
    const std::string& dataDir() const { return dataDir_; }
    int fingersOffTheScreen() const { return fingersOffTheScreen_; }  // no phone has such touches
    static std::string resourceDir();

private:
    void record(const char* command, engine::Vec2 p, int id);
    void record(const std::string& line);

    HarnessOptions options_;
    std::ofstream script_;
    long framesNotWritten_ = 0;
    std::function<void()> frameWatcher_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool launched_ = false;
    int fingersOffTheScreen_ = 0;
    engine::RecordingAudio* audio_ = nullptr;
    std::shared_ptr<engine::RecordingLogSink> log_;
    std::shared_ptr<engine::RecordingHost> host_;
    std::shared_ptr<engine::RecordingMessageBox> messages_;
};

// A picture of the resource set, as the game loads it.
engine::Image resourcePicture(const std::string& name);
// The alpha of the sprite's picture under a point of the world; -1 off the picture.
int alphaUnder(const engine::Sprite* sprite, const engine::Image& picture, engine::Vec2 world);
