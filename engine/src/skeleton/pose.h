// The changing state of one skeleton: bone values, shown attachments and world transforms.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "skeleton/skeleton_data.h"

namespace engine::skeleton {

// Scale, then rotate (degrees counter-clockwise), then move to (x, y).
AffineTransform placement(float x, float y, float degrees, float scaleX, float scaleY);

class Pose {
public:
    explicit Pose(const SkeletonData& data);

    // Changing
    void setToSetupPose();
    void apply(const AnimationData& animation, float time);  // time within 0..duration

    // Reading
    const BonePose& bone(int index) const { return bones_[index]; }
    int slotAttachment(int slot) const { return slotAttachments_[slot]; }  // -1: nothing
    std::vector<AffineTransform> worldTransforms() const;  // bone space -> skeleton space

private:
    const SkeletonData& data_;
    std::vector<BonePose> bones_;
    std::vector<int> slotAttachments_;
};

}  // namespace engine::skeleton
