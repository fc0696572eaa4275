// A running scene on the director, stepped one 1/60 s tick at a time, with touch helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"

namespace core_test {

constexpr float kTick = 1.0f / 60;

// Makes a node subclass the way every create() does: init, then into the pool.
template <class T, class... A>
T* make(A&&... args) {
    T* object = new T(std::forward<A>(args)...);
    EXPECT_TRUE(object->init());
    return engine::autoreleased(object);
}

// A layer that writes what it receives into a shared list of events ("name:phase:count").
class ProbeLayer : public engine::Layer {
public:
    ProbeLayer(std::vector<std::string>& events, std::string name, bool claims)
        : events_(events), name_(std::move(name)), claims_(claims) {}

    void touchesBegan(const engine::TouchSet& t) override { note("began", t.size()); }
    void touchesMoved(const engine::TouchSet& t) override { note("moved", t.size()); }
    void touchesEnded(const engine::TouchSet& t) override { note("ended", t.size()); }
    void touchesCancelled(const engine::TouchSet& t) override { note("cancelled", t.size()); }
    bool touchBegan(engine::Touch&) override {
        note("began", 1);
        return claims_;
    }
    void touchMoved(engine::Touch&) override { note("moved", 1); }
    void touchEnded(engine::Touch&) override { note("ended", 1); }
    void touchCancelled(engine::Touch&) override { note("cancelled", 1); }
    void keyBackClicked() override {
        events_.push_back(name_ + ":back");
        if (onBack) onBack();
    }

    std::function<void()> onBegan;  // runs on touch-began of either kind
    std::function<void()> onBack;

private:
    void note(const char* phase, size_t count) {
        events_.push_back(name_ + ":" + phase + ":" + std::to_string(count));
        if (phase == std::string("began") && onBegan) onBegan();
    }

    std::vector<std::string>& events_;
    std::string name_;
    bool claims_;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().end();
        director().setFrameSize(engine::Size(1024, 768));
        director().setDesignResolutionSize(engine::Size(1024, 768),
                                           engine::ResolutionPolicy::ExactFit);
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }

    void TearDown() override { director().end(); }

    static engine::Director& director() { return engine::Director::instance(); }

    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) director().tick(kTick);
    }

    // One touch event at a design point, then the tick that dispatches it.
    void touch(engine::TouchPhase phase, engine::Vec2 at, int id = 0) {
        director().queueTouch(phase, id, director().convertToUI(at));
        tick();
    }
    void tap(engine::Vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }

    ProbeLayer* addProbe(const std::string& name, engine::Node* parent = nullptr,
                         engine::TouchMode mode = engine::TouchMode::AllAtOnce, int priority = 0,
                         bool claims = false) {
        auto* layer = make<ProbeLayer>(events, name, claims);
        layer->setTouchMode(mode);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        (parent ? parent : scene)->addChild(layer);
        return layer;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> events;
};

}  // namespace core_test
