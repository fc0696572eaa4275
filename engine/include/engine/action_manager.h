// Runs every node's actions once per tick.
#pragma once

#include <memory>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // Running
    void addAction(Action* action, Node* target,
                   bool paused);  // retains both until done or stopped
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;  // done actions no longer count

    // Pausing (a paused target's actions wait. A pause belongs to the target's actions: once they
    // have all gone, finished or stopped, inside an update or not, the target forgets it and the
    // next addAction's flag decides; pausing a target without actions does nothing)
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Time (an action's first step is in the first update after it was added, instants too;
    // steps may stop, add or remove anything, the stepped action and its target included)
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
