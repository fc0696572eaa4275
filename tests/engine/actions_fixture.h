// Steps the director's action manager by hand, one 1/60 s tick at a time.
#pragma once

#include <gtest/gtest.h>

#include "engine/action_manager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"

class ActionsTest : public ::testing::Test {
protected:
    static constexpr float kTick = 1.0f / 60;

    void TearDown() override {
        manager().removeAllActions();
        engine::AutoreleasePool::instance().drain();
    }

    static engine::ActionManager& manager() { return engine::Director::instance().actionManager(); }

    // A node kept alive by the test, not by any tree.
    engine::Node* makeNode() {
        nodes_.emplace_back(engine::Node::create());
        return nodes_.back().get();
    }

    // Runs unpaused, whether or not the node is in a running scene.
    engine::Action* run(engine::Node* node, engine::Action* action) {
        manager().addAction(action, node, false);
        return action;
    }

    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) manager().update(kTick);
    }

    // Ticks until the node has no running action; the number of ticks taken, or -1.
    int ticksUntilDone(engine::Node* node, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (manager().numberOfRunningActionsInTarget(node) == 0) return i;
        }
        return -1;
    }

    std::vector<engine::RefPtr<engine::Node>> nodes_;
};
