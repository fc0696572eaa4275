// A node that draws a skeleton (JSON + atlas, docs/skeleton-format.md) and plays its
// animations on numbered tracks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"

namespace engine {

// A bone's values in its parent's space (degrees counter-clockwise, y up).
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

namespace skeleton {
struct Loaded;
}

class SkeletonNode : public Node {
public:
    // Life
    static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                                float skeletonScale);    // never null; bad files: empty, logged
    bool isEmpty() const { return loaded_ == nullptr; }  // nothing loaded: draws nothing

    // Tracks (each plays one animation at a time; lower tracks apply first)
    void setAnimation(int track, const std::string& name, bool loop);  // drops the track's queue
    void addAnimation(int track, const std::string& name, bool loop,
                      float delay = 0);  // delay after the last queued one ends (or now)
    void clearTrack(int track);          // the pose stays as it is
    void clearTracks();
    void setToSetupPose();           // bones and slots as in the file
    void setTimeScale(float scale);  // 1 is normal speed; negative counts as 0
    float timeScale() const { return timeScale_; }

    // Inspection
    std::string currentAnimation(int track) const;                    // "" when the track is empty
    std::optional<BonePose> bonePose(const std::string& bone) const;  // nullopt: no such bone
    std::string slotAttachment(const std::string& slot) const;  // "" when the slot shows nothing

    // Frame
    void update(float dt) override;  // advances the tracks and poses the bones
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;
    const char* className() const override { return "SkeletonNode"; }

protected:
    SkeletonNode();
    ~SkeletonNode() override;

private:
    void queueAnimation(int track, const std::string& name, bool loop, float delay, bool replace);

    std::unique_ptr<skeleton::Loaded> loaded_;
    float timeScale_ = 1;
};

}  // namespace engine
