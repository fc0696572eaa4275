#include "engine/action_manager.h"

#include <unordered_map>
#include <vector>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

struct Running {
    RefPtr<Action> action;
    unsigned long born;  // the update during which it was added, or the last before it
    bool live = true;    // false once done or stopped; dropped after the update
};

// A target's actions, kept with the target until its last action has gone.
struct Target {
    RefPtr<Node> node;
    bool paused = false;
    std::vector<Running> actions;

    bool hasLiveActions() const {
        for (const Running& r : actions) {
            if (r.live) return true;
        }
        return false;
    }
};

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Target>> targets;  // in order of arrival: a fixed stepping order
    std::unordered_map<const Node*, Target*> byNode;
    unsigned long updates = 0;
    bool updating = false;
    bool hasDead = false;

    Target* find(const Node* node) const {
        auto it = byNode.find(node);
        return it == byNode.end() ? nullptr : it->second;
    }

    void kill(Running& r) {
        if (!r.live) return;
        r.live = false;
        hasDead = true;
        r.action->stop();
    }

    // Drops finished actions and empty targets. What they release may come back into the
    // manager (a node going away removes its children's actions), so the structures are
    // settled before anything is released.
    void dropDead() {
        if (updating || !hasDead) return;
        hasDead = false;
        std::vector<RefPtr<Action>> doneActions;
        std::vector<std::unique_ptr<Target>> doneTargets;
        for (auto& target : targets) {
            auto& actions = target->actions;
            for (Running& r : actions) {
                if (!r.live) doneActions.push_back(std::move(r.action));
            }
            std::erase_if(actions, [](const Running& r) { return !r.live; });
            if (actions.empty()) {
                // The target may be inside its own cleanup: it lives to the end of the tick.
                byNode.erase(target->node.get());
                target->node->retain();
                target->node->autorelease();
                doneTargets.push_back(std::move(target));
            }
        }
        std::erase(targets, nullptr);
        doneActions.clear();
        doneTargets.clear();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->target()) {
        log(kEngineTag, "runAction: the action already runs on a %s",
            action->target()->className());
        return;
    }
    Target* entry = impl_->find(target);
    if (!entry) {
        auto created = std::make_unique<Target>();
        created->node = RefPtr<Node>(target);
        entry = created.get();
        impl_->targets.push_back(std::move(created));
        impl_->byNode[target] = entry;
        entry->paused = paused;
    } else if (!entry->hasLiveActions()) {
        entry->paused = paused;  // a target whose actions have all gone starts afresh
    }
    entry->actions.push_back(Running{RefPtr<Action>(action), impl_->updates});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    if (Target* entry = impl_->find(action->originalTarget())) {
        for (Running& r : entry->actions) {
            if (r.live && r.action.get() == action) {
                impl_->kill(r);
                break;
            }
        }
    }
    impl_->dropDead();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Target* entry = impl_->find(target)) {
        for (Running& r : entry->actions) {
            if (r.live && r.action->tag() == tag) {
                impl_->kill(r);
                break;
            }
        }
    }
    impl_->dropDead();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Target* entry = impl_->find(target)) {
        // Index loop: a stopped action may run actions on this same target.
        for (size_t i = 0; i < entry->actions.size(); ++i) impl_->kill(entry->actions[i]);
    }
    impl_->dropDead();
}

void ActionManager::removeAllActions() {
    for (size_t t = 0; t < impl_->targets.size(); ++t) {
        Target* entry = impl_->targets[t].get();
        for (size_t i = 0; i < entry->actions.size(); ++i) impl_->kill(entry->actions[i]);
    }
    impl_->dropDead();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (Target* entry = impl_->find(target)) {
        for (const Running& r : entry->actions) {
            if (r.live && r.action->tag() == tag) return r.action.get();
        }
    }
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    int count = 0;
    if (Target* entry = impl_->find(target)) {
        for (const Running& r : entry->actions) count += r.live ? 1 : 0;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Target* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Target* entry = impl_->find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    if (impl_->updating) return;
    impl_->updating = true;
    const unsigned long now = ++impl_->updates;
    // Index loops throughout: steps may add targets and actions (stepped from the next
    // update on) and stop any action; nothing is erased until the loop is over.
    for (size_t t = 0; t < impl_->targets.size(); ++t) {
        Target* entry = impl_->targets[t].get();
        for (size_t i = 0; i < entry->actions.size() && !entry->paused; ++i) {
            if (!entry->actions[i].live || entry->actions[i].born >= now) continue;
            RefPtr<Action> action = entry->actions[i].action;
            action->step(dt);
            if (entry->actions[i].live && action->isDone()) impl_->kill(entry->actions[i]);
        }
    }
    impl_->updating = false;
    impl_->dropDead();
}

}  // namespace engine
