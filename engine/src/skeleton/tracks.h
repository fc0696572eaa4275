// Numbered animation tracks, each with a current entry and a queue behind it.
#pragma once

#include <deque>
#include <map>

#include "skeleton/pose.h"
#include "skeleton/skeleton_data.h"

namespace engine::skeleton {

class Tracks {
public:
    // Changing
    void set(int track, const AnimationData& animation, bool loop);  // replaces track and queue
    void add(int track, const AnimationData& animation, bool loop, float delay);
    void clear(int track);
    void clearAll();

    // Playing (lower tracks apply first)
    void advance(float dt, Pose& pose);  // an entry handing over poses its last frame first
    void apply(Pose& pose) const;
    const AnimationData* current(int track) const;

private:
    struct Entry {
        const AnimationData* animation;
        bool loop;
        float delay;    // after the entry before it ends
        float time;     // since it started; negative while an empty track waits out the delay
        float end = 0;  // when the next entry's delay starts counting
        bool endKnown = false;
    };
    using Queue = std::deque<Entry>;

    static void settleEnd(Queue& queue);
    static void applyAt(const Entry& entry, float time, Pose& pose);

    std::map<int, Queue> tracks_;
};

}  // namespace engine::skeleton
