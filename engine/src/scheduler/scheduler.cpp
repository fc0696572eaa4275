#include "engine/scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/elapsed.h"

namespace engine {

namespace {

struct Timer {
    const void* target;
    std::string key;
    Scheduler::Callback fn;
    double interval;       // between calls, from the next call on
    unsigned repeatsLeft;  // calls after the next one; kRepeatForever never runs out
    double wait;           // before the next call: the delay, then the interval of the last call
    double elapsed = 0;
    bool live = true;   // false once unscheduled or finished; dropped after the update
    bool fresh = true;  // scheduled during the current update: waits for the next one
};

struct TargetState {
    bool paused = false;
    std::vector<Timer*> timers;  // live ones, in scheduling order
};

}  // namespace

struct Scheduler::Impl {
    std::vector<std::unique_ptr<Timer>> timers;  // every timer in scheduling order
    std::unordered_map<const void*, TargetState> targets;
    bool updating = false;
    bool sweeping = false;
    bool hasDead = false;

    Timer* find(const void* target, const std::string& key) const {
        auto it = targets.find(target);
        if (it == targets.end()) return nullptr;
        for (Timer* t : it->second.timers) {
            if (t->key == key) return t;
        }
        return nullptr;
    }

    void kill(Timer* timer) {
        timer->live = false;
        hasDead = true;
        auto it = targets.find(timer->target);
        if (it == targets.end()) return;
        std::erase(it->second.timers, timer);
        if (it->second.timers.empty() && !it->second.paused) targets.erase(it);
    }

    // Drops dead timers. Their callbacks may own things whose release unschedules more, so
    // the list is settled before any callback is destroyed.
    void sweep() {
        if (updating || sweeping || !hasDead) return;
        sweeping = true;
        hasDead = false;
        std::vector<std::unique_ptr<Timer>> dead;
        for (auto& t : timers) {
            if (!t->live) dead.push_back(std::move(t));
        }
        std::erase(timers, nullptr);
        dead.clear();
        sweeping = false;
        sweep();
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!fn) return;
    if (Timer* existing = impl_->find(target, key)) {
        // Scheduling a pending key again only changes how often it repeats after its next call.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    const double every = std::max(0.0f, interval);
    auto timer = std::make_unique<Timer>(
        Timer{target, key, std::move(fn), every, repeat, delay > 0 ? double(delay) : every});
    timer->fresh = impl_->updating;
    TargetState& state = impl_->targets.try_emplace(target, TargetState{paused, {}}).first->second;
    state.timers.push_back(timer.get());
    impl_->timers.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback fn, float delay,
                             bool paused) {
    if (impl_->find(target, key)) return;  // the first delay stands
    schedule(target, key, std::move(fn), 0, 0, delay, paused);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* t = impl_->find(target, key)) impl_->kill(t);
    impl_->sweep();
}

void Scheduler::unscheduleAll(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    const std::vector<Timer*> timers = it->second.timers;
    for (Timer* t : timers) impl_->kill(t);
    impl_->targets.erase(target);
    impl_->sweep();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : impl_->timers) {
        t->live = false;
    }
    impl_->hasDead = !impl_->timers.empty();
    impl_->targets.clear();
    impl_->sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return impl_->find(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    impl_->targets[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    it->second.paused = false;
    if (it->second.timers.empty()) impl_->targets.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = impl_->targets.find(target);
    return it != impl_->targets.end() && it->second.paused;
}

void Scheduler::update(float dt) {
    const double step = double(dt) * timeScale_;
    impl_->updating = true;
    // Timers scheduled by callbacks join the end of the list and wait for the next update.
    for (size_t i = 0; i < impl_->timers.size(); ++i) {
        Timer* t = impl_->timers[i].get();
        if (!t->live || t->fresh || isTargetPaused(t->target)) continue;
        t->elapsed += step;
        if (!hasElapsed(t->elapsed, t->wait)) continue;
        const float since = float(t->elapsed);
        t->elapsed = t->wait > 0 ? std::max(0.0, t->elapsed - t->wait) : 0;
        t->wait = t->interval;
        const bool last = t->repeatsLeft == 0;
        if (last) {
            // Gone before its call, so the callback may ask for the same key again.
            impl_->kill(t);
        } else if (t->repeatsLeft != kRepeatForever) {
            --t->repeatsLeft;
        }
        t->fn(since);
    }
    for (auto& t : impl_->timers) t->fresh = false;
    impl_->updating = false;
    impl_->sweep();
}

}  // namespace engine
