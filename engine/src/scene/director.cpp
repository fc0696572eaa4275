/*
 * Runs the game loop: each tick performs posted work, delivers queued input, advances actions and
 * scheduled callbacks, switches scenes and drains the autorelease pool. Drawing is not part of a
 * tick, which only marks the frame stale; frame() draws it when someone asks. Input and scene
 * changes are queued, so they take effect at fixed points of the tick. Touch positions arrive in
 * view pixels, while the drawn frame has the size of the visible area, and convertToGL and
 * convertToUI translate between the two.
 */
#include "engine/director.h"

#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "engine/action_manager.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "render/frame_drawing.h"

namespace engine {

namespace {

constexpr Size kDefaultDesignSize{1024, 768};
constexpr Color4B kClearColour{0, 0, 0, 255};

// Touches and back keys share one queue, so they are delivered in the order they came.
struct QueuedInput {
    bool backKey = false;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 viewPoint;
};

// Every keypad-enabled layer under node, parents before children, in draw order.
void collectKeypadLayers(Node* node, std::vector<RefPtr<Layer>>& out) {
    // A layer without the keypad is left out, but its children are still searched.
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled()) {
        out.emplace_back(layer);
    }
    for (Node* child : node->children()) collectKeypadLayers(child, out);
}

Texture* newFrame(Size size) {
    Texture* frame = Texture::create(int(size.width), int(size.height));
    frame->setRowsBottomUp(true);
    return frame;
}

}  // namespace

struct Director::Impl {
    Scheduler scheduler;
    TouchDispatcher touchDispatcher;
    ActionManager actionManager;

    RefPtr<Scene> running;
    RefPtr<Scene> pending;
    bool transitionRunning = false;

    Size frameSize = kDefaultDesignSize;
    bool hasView = false;
    Size designSize = kDefaultDesignSize;
    Rect visible{0, 0, kDefaultDesignSize.width, kDefaultDesignSize.height};
    RefPtr<Texture> frame{newFrame(kDefaultDesignSize)};
    bool frameStale = true;  // the tree changed since the frame was drawn
    render::FrameUpdater updater;

    double interval = 1.0 / 60;
    bool displayStats = false;
    bool animating = false;
    bool paused = false;
    double totalTime = 0;
    unsigned long ticks = 0;

    std::deque<QueuedInput> input;
    std::map<int, Touch> touches;  // fingers down, by id; entries stay put while they live

    struct PostedWork {
        std::string key;  // empty: never replaced
        std::function<void()> work;
    };
    // Guards posted alone. The input queue is filled without a lock, so queueTouch and
    // queueBackKey belong on the thread that ticks.
    std::mutex postedMutex;
    std::vector<PostedWork> posted;  // work from other threads

    void dispatchTouch(const QueuedInput& event);
    void dispatchBackKey();
    void switchToPendingScene();
    void draw();
    void drawScene(Texture& target) const;
    DrawList record(Texture& target) const;
    // The frame shows the visible area: its bottom-left corner is the frame's origin.
    AffineTransform worldToFrame() const {
        // With a visible area starting at x = -100, world x = -100 lands on frame x = 0.
        return AffineTransform::translation(-visible.origin.x, -visible.origin.y);
    }
};

Director& Director::instance() {
    // Never destroyed: nodes released during exit still reach their scheduler.
    static Director* director = new Director();
    return *director;
}

Director::Director() : impl_(std::make_unique<Impl>()) {}
Director::~Director() = default;

// Scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (impl_->running) {
        replaceScene(scene);
        return;
    }
    impl_->pending = RefPtr<Scene>(scene);
    // The first scene is entered at once, without waiting for a tick; a later one goes through
    // replaceScene.
    impl_->switchToPendingScene();
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log(kEngineTag, "replaceScene without a scene: ignored");
        return;
    }
    // The switch waits for the end of the tick, so code running in the old scene can finish. Of
    // several calls in one tick only the last scene is entered.
    impl_->pending = RefPtr<Scene>(scene);
}

Scene* Director::runningScene() const {
    return impl_->running.get();
}
bool Director::isSendCleanupToScene() const {
    return true;
}

void Director::setTransitionRunning(bool running) {
    impl_->transitionRunning = running;
    impl_->touchDispatcher.setDispatchEnabled(!running);
}

bool Director::isTransitionRunning() const {
    return impl_->transitionRunning;
}

void Director::Impl::switchToPendingScene() {
    if (!pending) return;
    // Pending is emptied before any scene callback runs, so a replaceScene made from onExit or
    // onEnter is kept for the next switch instead of being overwritten.
    RefPtr<Scene> next = std::move(pending);
    RefPtr<Scene> old = std::move(running);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    // A transition takes the outgoing scene over and ends it itself.
    const bool takenOver = transition && old && transition->outgoingScene() == old.get();
    if (old && !takenOver) {
        // A scene that is not running gets no onExit, but it still gets its cleanup.
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (old) {
        // Whatever still points into the old tree stays valid to the end of the tick.
        old->retain();
        old->autorelease();
    }
    running = next;
    if (!next->isRunning()) next->onEnter();
    // A plain scene has no transition to wait for, so it hears at once that its entry is complete;
    // a transition scene is not told so here.
    if (!transition) next->onEnterTransitionDidFinish();
}

// Design space

void Director::setFrameSize(Size pixels) {
    // This is the size of the view that touches are measured in. It does not resize the drawn
    // frame, which follows the visible area.
    impl_->frameSize = pixels;
    impl_->hasView = true;
}

Size Director::frameSize() const {
    return impl_->frameSize;
}
bool Director::hasView() const {
    return impl_->hasView;
}

void Director::setDesignResolutionSize(Size design, ResolutionPolicy) {
    if (design.width < 1 || design.height < 1) {
        log(kEngineTag, "design size %g x %g refused", design.width, design.height);
        return;
    }
    impl_->designSize = design;
    // Resets the visible area to the whole design, so a different area has to be set after the
    // design size.
    setVisibleArea(Rect(0, 0, design.width, design.height));
}

void Director::setVisibleArea(Rect area) {
    if (area.size.width < 1 || area.size.height < 1) {
        log(kEngineTag, "visible area %g x %g refused", area.size.width, area.size.height);
        return;
    }
    if (area == impl_->visible) return;
    // Moving the area without resizing it keeps the frame texture and only asks for a redraw.
    const bool resized = area.size != impl_->visible.size;
    impl_->visible = area;
    if (resized) impl_->frame = RefPtr<Texture>(newFrame(area.size));
    impl_->frameStale = true;
}

Size Director::winSize() const {
    return impl_->designSize;
}
Size Director::visibleSize() const {
    return impl_->visible.size;
}
Vec2 Director::visibleOrigin() const {
    return impl_->visible.origin;
}

Vec2 Director::convertToGL(Vec2 viewPoint) const {
    const Size frame = impl_->frameSize;
    const Rect& shown = impl_->visible;
    if (frame.width <= 0 || frame.height <= 0) return Vec2(0, 0);
    // View y grows downwards and world y upwards, hence the subtraction from the top edge. With a
    // 2048 x 1536 view showing (0, 0, 1024, 768), the view point (512, 384) becomes (256, 768 -
    // 192) = (256, 576).
    return Vec2(shown.minX() + viewPoint.x * shown.size.width / frame.width,
                shown.maxY() - viewPoint.y * shown.size.height / frame.height);
}

Vec2 Director::convertToUI(Vec2 glPoint) const {
    const Size frame = impl_->frameSize;
    const Rect& shown = impl_->visible;
    // The inverse of convertToGL: (256, 576) goes back to (512, 384). The divisors cannot be zero,
    // because setVisibleArea refuses sides below 1.
    return Vec2((glPoint.x - shown.minX()) * frame.width / shown.size.width,
                (shown.maxY() - glPoint.y) * frame.height / shown.size.height);
}

// Frame loop

void Director::setAnimationInterval(double seconds) {
    // advance() divides by the interval, so zero and negative values are ignored.
    if (seconds > 0) impl_->interval = seconds;
}

double Director::animationInterval() const {
    return impl_->interval;
}
void Director::setDisplayStats(bool on) {
    impl_->displayStats = on;
}
bool Director::isDisplayStats() const {
    return impl_->displayStats;
}
void Director::startAnimation() {
    impl_->animating = true;
}
void Director::stopAnimation() {
    impl_->animating = false;
}
bool Director::isAnimating() const {
    return impl_->animating;
}
void Director::pause() {
    impl_->paused = true;
}
void Director::resume() {
    impl_->paused = false;
}
bool Director::isPaused() const {
    return impl_->paused;
}

void Director::tick(float dt) {
    Impl& d = *impl_;
    d.totalTime += dt;
    ++d.ticks;
    // Groups all texture writes of this tick into one change entry per texture.
    Texture::startChangePeriod();

    std::vector<Impl::PostedWork> posted;
    {
        std::lock_guard<std::mutex> lock(d.postedMutex);
        // The list is taken under the lock but run outside it, so work may post more work without
        // deadlocking. What it posts runs in the next tick.
        posted.swap(d.posted);
    }
    for (const Impl::PostedWork& p : posted) p.work();

    std::deque<QueuedInput> input;
    // Input queued by a handler likewise waits for the next tick, and the loop below never walks a
    // queue that is growing.
    input.swap(d.input);
    for (const QueuedInput& event : input) {
        if (event.backKey) {
            d.dispatchBackKey();
        } else {
            d.dispatchTouch(event);
        }
    }

    // Pausing stops only actions and the scheduler: posted work, input, scene switches and the
    // time count go on.
    if (!d.paused) {
        d.actionManager.update(dt);
        d.scheduler.update(dt);
    }
    // Comes after the updates, so no action or callback has the scene changed beneath it by a
    // replaceScene.
    d.switchToPendingScene();
    d.frameStale = true;
    // Has to be last: the outgoing scene and other autoreleased objects may still be pointed at
    // until here.
    AutoreleasePool::instance().drain();
}

void Director::advance(double seconds) {
    // Rounds to whole ticks, so that 1 second at 1/60 gives 60 even if the division falls slightly
    // short. At that interval 0.01 s is 0.6 of a tick and runs one; 0.005 s is 0.3 and runs none.
    const long steps = std::lround(seconds / impl_->interval);
    for (long i = 0; i < steps; ++i) tick(float(impl_->interval));
}

double Director::totalTime() const {
    return impl_->totalTime;
}
unsigned long Director::tickCount() const {
    return impl_->ticks;
}

// Input

void Director::queueTouch(TouchPhase phase, int id, Vec2 viewPoint) {
    impl_->input.push_back(QueuedInput{false, phase, id, viewPoint});
}

void Director::runOnGameThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(impl_->postedMutex);
    impl_->posted.push_back({std::string(), std::move(work)});
}

void Director::runLatestOnGameThread(std::string key, std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(impl_->postedMutex);
    for (Impl::PostedWork& p : impl_->posted) {
        // The newer work takes over the place of the older one: posting a, b, a runs the second a,
        // then b. An empty key matches nothing.
        if (!key.empty() && p.key == key) {
            p.work = std::move(work);
            return;
        }
    }
    impl_->posted.push_back({std::move(key), std::move(work)});
}

void Director::queueBackKey() {
    impl_->input.push_back(QueuedInput{true, TouchPhase::Began, 0, Vec2()});
}

void Director::Impl::dispatchTouch(const QueuedInput& event) {
    // Fingers are tracked during a transition too, but only touches begun outside one are sent.
    if (event.phase == TouchPhase::Began) {
        if (transitionRunning) {
            // Forgets any earlier finger with this id, so the moves and end of the ignored touch
            // find no entry and are dropped.
            touches.erase(event.id);
            return;
        }
        Touch& touch = touches[event.id];
        // All three positions start at the touch point, so a new touch shows no movement.
        touch = Touch{event.id, event.viewPoint, event.viewPoint, event.viewPoint};
        touchDispatcher.dispatch(TouchPhase::Began, {&touch});
        return;
    }
    auto it = touches.find(event.id);
    if (it == touches.end()) return;
    Touch& touch = it->second;
    touch.previousLocationInView = touch.locationInView;
    touch.locationInView = event.viewPoint;
    // During a transition the position is still updated, so the first move sent afterwards starts
    // from where the finger really was.
    if (!transitionRunning) touchDispatcher.dispatch(event.phase, {&touch});
    // Every phase but Moved finishes the touch. The entry goes only after the dispatch, which
    // hands out a pointer to it.
    if (event.phase != TouchPhase::Moved) touches.erase(event.id);
}

void Director::Impl::dispatchBackKey() {
    if (!running) return;
    // Holds references, so a layer stays alive even if an earlier layer's handler removes it from
    // the tree.
    std::vector<RefPtr<Layer>> layers;
    collectKeypadLayers(running.get(), layers);
    for (const RefPtr<Layer>& layer : layers) layer->keyBackClicked();
}

// Only what changed since the last frame is drawn again.
void Director::Impl::draw() {
    updater.update(*frame, record(*frame), kClearColour);
}

void Director::Impl::drawScene(Texture& target) const {
    // Draws the whole scene into the caller's target and leaves the updater and the stale mark
    // alone.
    Renderer renderer(target);
    record(target).drawOver(renderer, kClearColour);
}

DrawList Director::Impl::record(Texture& target) const {
    DrawList list;
    Renderer recorder(target);
    recorder.setRecording(&list);
    // Without a running scene the list stays empty, and drawing it leaves just the clear colour.
    if (running) running->visit(recorder, worldToFrame());
    return list;
}

// Frame out

// Frames are drawn when asked for: headless runs that never look draw nothing.
const Texture& Director::frame() const {
    if (impl_->frameStale) {
        impl_->draw();
        impl_->frameStale = false;
    }
    return *impl_->frame;
}
// A screen shows colour only: the alpha that GL-style blending leaves in the frame is dropped.
Image Director::captureFrame() const {
    Image image = Image::fromTexture(frame());
    // Alpha is every fourth byte, starting at index 3.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

DrawList Director::recordFrame() const {
    // Visits the tree as it is now, whether or not the frame is stale, and draws nothing into the
    // frame.
    return impl_->record(*impl_->frame);
}

void Director::drawWholeFrame(Texture& target) const {
    impl_->drawScene(target);
}

// Engine parts

Scheduler& Director::scheduler() {
    return impl_->scheduler;
}
ActionManager& Director::actionManager() {
    return impl_->actionManager;
}
TouchDispatcher& Director::touchDispatcher() {
    return impl_->touchDispatcher;
}

// Host lifecycle

void Director::recreateRenderingState() {
    impl_->frame = RefPtr<Texture>(newFrame(impl_->visible.size));
    // The new texture starts out blank, so the next frame() has to draw.
    impl_->frameStale = true;
}

void Director::end() {
    Impl& d = *impl_;
    // Dropped first, so a scene still waiting is never entered.
    d.pending = RefPtr<Scene>();
    if (RefPtr<Scene> old = std::move(d.running)) {
        // The scene leaves while the action manager and scheduler still hold their entries;
        // whatever it does not remove itself is cleared below.
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    d.actionManager.removeAllActions();
    d.scheduler.unscheduleEverything();
    d.touchDispatcher.removeAllDelegates();
    d.input.clear();
    d.touches.clear();
    {
        std::lock_guard<std::mutex> lock(d.postedMutex);
        d.posted.clear();
    }
    // Also turns touch dispatching back on, in case the end came in the middle of a transition.
    // The design size, visible area and interval are kept for a later run.
    setTransitionRunning(false);
    d.hasView = false;
    d.paused = false;
    d.animating = false;
    d.totalTime = 0;
    d.ticks = 0;
    AutoreleasePool::instance().drain();
}

}  // namespace engine
