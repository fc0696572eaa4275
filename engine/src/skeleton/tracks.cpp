#include "skeleton/tracks.h"

#include <cmath>

namespace engine::skeleton {

void Tracks::set(int track, const AnimationData& animation, bool loop) {
    tracks_[track] = Queue{Entry{&animation, loop, 0, 0}};
}

void Tracks::add(int track, const AnimationData& animation, bool loop, float delay) {
    Queue& queue = tracks_[track];
    queue.push_back(Entry{&animation, loop, delay, queue.empty() ? -delay : 0});
    settleEnd(queue);
}

void Tracks::clear(int track) {
    tracks_.erase(track);
}

void Tracks::clearAll() {
    tracks_.clear();
}

// Fixes when the current entry hands over, once something is queued behind it: a looping one
// at the end of the loop in progress, a finished one-shot right away.
void Tracks::settleEnd(Queue& queue) {
    if (queue.size() < 2) return;
    Entry& current = queue.front();
    if (current.endKnown) return;
    float duration = current.animation->duration;
    if (current.loop && duration > 0) {
        float loops = std::max(1.0f, std::ceil(current.time / duration));
        current.end = loops * duration;
    } else {
        current.end = std::max(duration, current.time);
    }
    current.endKnown = true;
}

void Tracks::applyAt(const Entry& entry, float time, Pose& pose) {
    if (time < 0) return;
    float duration = entry.animation->duration;
    pose.apply(*entry.animation,
               entry.loop && duration > 0 ? std::fmod(time, duration) : std::min(time, duration));
}

void Tracks::advance(float dt, Pose& pose) {
    for (auto& [number, queue] : tracks_) {
        if (queue.empty()) continue;
        queue.front().time += dt;
        while (queue.size() >= 2) {
            float start = queue.front().end + queue[1].delay;
            float overshoot = queue.front().time - start;
            if (overshoot < 0) break;
            // A one-shot's last keys are not lost when the tick steps past them.
            applyAt(queue.front(), start, pose);
            queue.pop_front();
            queue.front().time = overshoot;
            settleEnd(queue);
        }
        // Keep the clock small while nothing waits on it.
        Entry& current = queue.front();
        float duration = current.animation->duration;
        if (queue.size() == 1 && current.time > duration) {
            current.time =
                current.loop && duration > 0 ? std::fmod(current.time, duration) : duration;
        }
        applyAt(current, current.time, pose);
    }
}

void Tracks::apply(Pose& pose) const {
    for (const auto& [number, queue] : tracks_) {
        if (!queue.empty()) applyAt(queue.front(), queue.front().time, pose);
    }
}

const AnimationData* Tracks::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.empty() ? nullptr : it->second.front().animation;
}

}  // namespace engine::skeleton
