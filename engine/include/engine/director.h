// Runs scenes, owns the frame loop, the design space and the per-tick order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/texture.h"
#include "engine/touch.h"

namespace engine {

class ActionManager;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ExactFit };

class Director {
public:
    static Director& instance();

    // Scenes
    void runWithScene(Scene* scene);  // the first scene
    void replaceScene(Scene* scene);  // switches after this tick's timers
    Scene* runningScene() const;
    bool isSendCleanupToScene() const;
    void setTransitionRunning(bool running);  // a transition holds touches back
    bool isTransitionRunning() const;

    // Design space (exact fit: the visible area stretched to the whole frame)
    void setFrameSize(Size pixels);  // the view's surface size
    Size frameSize() const;
    bool hasView() const;                                                // a frame size was set
    void setDesignResolutionSize(Size design, ResolutionPolicy policy);  // all of it visible
    void setVisibleArea(Rect area);          // the part of engine space the frame shows
    Size winSize() const;                    // the design size
    Size visibleSize() const;                // the frame's size in engine points
    Vec2 visibleOrigin() const;              // the engine point at the frame's bottom-left corner
    Vec2 convertToGL(Vec2 viewPoint) const;  // view pixels (y down) -> engine points
    Vec2 convertToUI(Vec2 glPoint) const;    // engine points -> view pixels

    // Frame loop
    void setAnimationInterval(double seconds);
    double animationInterval() const;
    void setDisplayStats(bool on);  // remembered; the frame shows no stats
    bool isDisplayStats() const;
    void startAnimation();  // hosts tick only while animating
    void stopAnimation();
    bool isAnimating() const;
    void pause();  // actions and timers wait, drawing goes on
    void resume();
    bool isPaused() const;
    void tick(float dt);           // input, actions, timers, scene switch, draw
    void advance(double seconds);  // fixed steps of the animation interval
    double totalTime() const;      // game time advanced so far
    unsigned long tickCount() const;

    // Input from hosts: queued, dispatched at the start of the next tick
    void queueTouch(TouchPhase phase, int id, Vec2 viewPoint);
    void queueBackKey();
    void runOnGameThread(
        std::function<void()> work);  // any thread; runs at the start of the next tick
    void runLatestOnGameThread(std::string key,
                               std::function<void()> work);  // the same; replaces waiting work
                                                             // of that key, keeping its place

    // Frame out
    const Texture& frame() const;                // the last drawn frame, rows bottom-up
    Image captureFrame() const;                  // upright copy, opaque as the screen shows it
    DrawList recordFrame() const;                // the quads the running scene draws now, in order
    void drawWholeFrame(Texture& target) const;  // the running scene from scratch, frame-sized

    // Engine parts
    Scheduler& scheduler();
    ActionManager& actionManager();
    TouchDispatcher& touchDispatcher();

    // Host lifecycle
    void recreateRenderingState();  // after the host lost its rendering context
    void end();                     // drops every scene, timer, action, posted work and the view

private:
    Director();
    ~Director();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
