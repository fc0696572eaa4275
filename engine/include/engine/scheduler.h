// Per-tick, interval and one-shot timers, keyed by (target, name).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    Scheduler();
    ~Scheduler();

    // Scheduling (interval 0 = every tick; a timer fires on the first tick its delay has elapsed;
    // time past a due call counts towards the next; scheduling a pending key again only changes
    // the interval after its next call, which stays where it was; `paused` applies to a target
    // the scheduler does not know yet)
    void schedule(const void* target, const std::string& key, Callback fn, float interval,
                  unsigned repeat, float delay, bool paused);
    void scheduleOnce(const void* target, const std::string& key, Callback fn, float delay,
                      bool paused);  // a pending call with this key keeps its first delay
    void unschedule(const void* target, const std::string& key);  // safe from inside callbacks
    void unscheduleAll(const void* target);
    void unscheduleEverything();
    bool isScheduled(const void* target, const std::string& key) const;

    // Pausing (a paused target's timers wait; their time does not run)
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Time
    void update(float dt);  // runs due timers in the order they were scheduled
    void setTimeScale(float s) { timeScale_ = s; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1;
};

}  // namespace engine
