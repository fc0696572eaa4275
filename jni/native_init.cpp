#include "native_init.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "shell/GameApplication.h"

namespace {

std::unique_ptr<GameApplication> application;
bool inBackground = false;  // game thread only

// Input and life events from the host's other threads, delivered by the next frame. They
// wait here rather than in the director's posted work because a game in the background does
// not tick, yet its frames must still deliver the resume.
std::mutex eventsMutex;
std::vector<std::function<void()>> events;
std::atomic<std::thread::id> renderThread;  // the thread that inits and draws: the game's

void deliverEvents() {
    std::vector<std::function<void()>> arrived;
    {
        std::lock_guard<std::mutex> lock(eventsMutex);
        arrived.swap(events);
    }
    for (const auto& event : arrived) event();
}

void post(std::function<void()> event) {
    {
        std::lock_guard<std::mutex> lock(eventsMutex);
        events.push_back(std::move(event));
    }
    // On the game thread itself nothing has to wait: this and anything before it, in order.
    if (std::this_thread::get_id() == renderThread.load()) deliverEvents();
}

void postTouch(engine::TouchPhase phase, int id, float x, float y) {
    post([phase, id, x, y] { engine::Director::instance().queueTouch(phase, id, {x, y}); });
}

}  // namespace

void nativeSetContext(const std::string& resourceDir, const std::string& writableDir,
                      const std::string& languageCode) {
    engine::Files::instance().setResourceRoot(resourceDir);
    engine::Files::instance().setWritablePath(writableDir);
    engine::Files::instance().removeStaleTemporaries();
    engine::Settings::instance().reload();
    engine::Application::setDeviceLanguageCode(languageCode);
}

void nativeInit(int width, int height) {
    renderThread = std::this_thread::get_id();
    engine::Director& director = engine::Director::instance();
    if (director.hasView()) {
        // The host recreated its rendering context after a pause: no scene is touched.
        director.recreateRenderingState();
        return;
    }
    director.setFrameSize(engine::Size(float(width), float(height)));
    application = std::make_unique<GameApplication>();
    application->run();
}

void nativeRender() {
    renderThread = std::this_thread::get_id();
    deliverEvents();
    engine::Director& director = engine::Director::instance();
    if (director.isAnimating()) director.tick(float(director.animationInterval()));
}

void nativeTouchDown(int id, float x, float y) {
    postTouch(engine::TouchPhase::Began, id, x, y);
}

void nativeTouchMove(int id, float x, float y) {
    postTouch(engine::TouchPhase::Moved, id, x, y);
}

void nativeTouchUp(int id, float x, float y) {
    postTouch(engine::TouchPhase::Ended, id, x, y);
}

void nativeTouchCancel(int id, float x, float y) {
    postTouch(engine::TouchPhase::Cancelled, id, x, y);
}

void nativeBackKey() {
    post([] { engine::Director::instance().queueBackKey(); });
}

void nativePause() {
    post([] {
        if (!application || inBackground) return;
        inBackground = true;
        application->applicationDidEnterBackground();
    });
}

void nativeResume() {
    post([] {
        if (!application || !inBackground) return;
        inBackground = false;
        application->applicationWillEnterForeground();
    });
}

void nativeSurfaceChanged(int width, int height) {
    post([width, height] {
        engine::Director& director = engine::Director::instance();
        // Before launch the size comes with nativeInit, which must still find no view.
        if (!director.hasView()) return;
        if (width < 1 || height < 1) {
            engine::log(engine::kEngineTag, "surface size %d x %d refused", width, height);
            return;
        }
        director.setFrameSize(engine::Size(float(width), float(height)));
    });
}

void nativeShutdown() {
    {
        std::lock_guard<std::mutex> lock(eventsMutex);
        events.clear();
    }
    engine::Director::instance().end();
    application.reset();
    inBackground = false;
    renderThread = std::thread::id();
}
