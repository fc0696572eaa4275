// Skeleton and atlas data as read from their files (format: docs/skeleton-format.md).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton_node.h"

namespace engine::skeleton {

// Skeleton
struct BoneData {
    std::string name;
    int parent = -1;  // index of a bone listed earlier; -1 for a root
    BonePose setup;
};

struct RegionAttachment {
    std::string name;
    std::string region;  // atlas region name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int setupAttachment = -1;  // index into attachments; -1 shows nothing
    std::vector<RegionAttachment> attachments;
};

enum class Curve { Linear, Stepped };
enum class BoneProperty { Rotate, Translate, Scale };

struct BoneKey {
    float time = 0;
    float x = 0, y = 0;  // rotate keys use x as the angle
    Curve curve = Curve::Linear;
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys;  // non-empty, time non-decreasing
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // index into the slot's attachments; -1 shows nothing
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;  // non-empty, time non-decreasing
};

struct AnimationData {
    std::string name;
    float duration = 0;  // latest key time
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
};

struct SkeletonData {
    std::vector<BoneData> bones;  // every parent before its children
    std::vector<SlotData> slots;  // in draw order, back first
    std::vector<AnimationData> animations;

    int findBone(std::string_view name) const;  // -1 if absent
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;
};

// Atlas
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels, top-left origin
};

struct Atlas {
    std::vector<std::string> pages;  // picture names, relative to the atlas file's folder
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(std::string_view name) const;
};

// Readers: on bad input, one log line naming fileName and no result
std::optional<SkeletonData> readSkeletonJson(std::span<const uint8_t> bytes,
                                             const std::string& fileName);
std::optional<Atlas> readAtlas(std::span<const uint8_t> bytes, const std::string& fileName);

}  // namespace engine::skeleton
