// Feeds arbitrary bytes to the skeleton JSON reader and poses whatever it accepts.
#include <cstddef>
#include <cstdint>

#include "skeleton/pose.h"
#include "skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto skeleton = engine::skeleton::readSkeletonJson({data, size}, "fuzz.json");
    if (!skeleton) return 0;
    engine::skeleton::Pose pose(*skeleton);
    for (const auto& animation : skeleton->animations) {
        for (float t : {0.0f, animation.duration / 2, animation.duration}) {
            pose.apply(animation, t);
            pose.worldTransforms();
        }
    }
    return 0;
}
