/*
 * Samples animation keys into bone values and shown attachments, then turns the bone values into
 * world transforms. A pose starts from the setup values, apply() overwrites what the animation has
 * timelines for, and worldTransforms() computes its result afresh from the current values. The
 * pose keeps a reference to its skeleton data, which must outlive it.
 */
#include "skeleton/pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::skeleton {

namespace {

// The key segment holding time: the last key at or before it, or the first key.
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& k) { return t < k.time; });
    // Among keys with equal times the last one wins, because upper_bound steps past all of them.
    return after == keys.begin() ? 0 : size_t(after - keys.begin()) - 1;
}

Vec2 valueAt(const std::vector<BoneKey>& keys, float time) {
    size_t i = keyAt(keys, time);
    const BoneKey& k = keys[i];
    // Past this line time lies strictly between the two key times, so the division can't be by
    // zero. Keys at 1 and 3 with x 10 and 20 give alpha 0.25 and x 12.5 at time 1.5.
    if (i + 1 == keys.size() || k.curve == Curve::Stepped || time <= k.time) return {k.x, k.y};
    const BoneKey& next = keys[i + 1];
    float alpha = (time - k.time) / (next.time - k.time);
    return {k.x + (next.x - k.x) * alpha, k.y + (next.y - k.y) * alpha};
}

}  // namespace

AffineTransform placement(float x, float y, float degrees, float scaleX, float scaleY) {
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Pose::Pose(const SkeletonData& data) : data_(data) {
    setToSetupPose();
}

void Pose::setToSetupPose() {
    bones_.clear();
    for (const BoneData& b : data_.bones) bones_.push_back(b.setup);
    slotAttachments_.clear();
    for (const SlotData& s : data_.slots) slotAttachments_.push_back(s.setupAttachment);
}

// Values are worked out from the setup pose, not the current one, so repeated calls don't add up.
// Bones and slots without a timeline keep what they had; call setToSetupPose() first to clear what
// an earlier animation left.
void Pose::apply(const AnimationData& animation, float time) {
    for (const BoneTimeline& timeline : animation.boneTimelines) {
        const BonePose& setup = data_.bones[timeline.bone].setup;
        BonePose& pose = bones_[timeline.bone];
        Vec2 v = valueAt(timeline.keys, time);
        switch (timeline.property) {
            case BoneProperty::Rotate:
                pose.rotation = setup.rotation + v.x;
                break;
            case BoneProperty::Translate:
                pose.x = setup.x + v.x;
                pose.y = setup.y + v.y;
                break;
            case BoneProperty::Scale:
                pose.scaleX = setup.scaleX * v.x;
                pose.scaleY = setup.scaleY * v.y;
                break;
        }
    }
    for (const AttachmentTimeline& timeline : animation.attachmentTimelines) {
        slotAttachments_[timeline.slot] = timeline.keys[keyAt(timeline.keys, time)].attachment;
    }
}

std::vector<AffineTransform> Pose::worldTransforms() const {
    std::vector<AffineTransform> world;
    world.reserve(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BonePose& p = bones_[i];
        AffineTransform local = placement(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        int parent = data_.bones[i].parent;
        // Parents come before their children in the bone list, so world[parent] is already filled
        // in.
        world.push_back(parent == -1 ? local : local.then(world[parent]));
    }
    return world;
}

}  // namespace engine::skeleton
