/*
 * Plays and draws a skeletal animation as a scene node. load() reads an atlas and a skeleton file
 * and ties the attachments to texture pages, so that drawing looks nothing up by name. The result
 * sits in loaded_, which is null after a failed load; animation calls then do nothing and nothing
 * is drawn. On a tick, update() moves the track clocks and the tracks write into the pose, which
 * draw() turns into quads.
 */
#include "engine/skeleton_node.h"

#include <cmath>
#include <map>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "skeleton/pose.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/tracks.h"

namespace engine {

namespace skeleton {

// A region attachment tied to its page: what one draw needs.
struct BoundAttachment {
    RefPtr<Texture> texture;
    Rect source;             // texels of the page
    Size size;               // drawn size in skeleton units
    AffineTransform toBone;  // quad space (origin at the picture's corner) -> bone space
};

// The tracks keep pointers to animations found in `data`, so `data` must not be replaced while
// something plays.
struct Loaded {
    // `pose(data)` reads the member, not the moved-from `d`. Members initialise in declaration
    // order, so `data` must stay declared above `pose`.
    Loaded(std::string file, SkeletonData d, float s)
        : fileName(std::move(file)), data(std::move(d)), scale(s), pose(data) {}

    std::string fileName;
    SkeletonData data;
    float scale;
    // Runs parallel to `data.slots` and their attachments, so the index the pose gives for a slot
    // fits both.
    std::vector<std::vector<BoundAttachment>> attachments;  // [slot][attachment]
    Pose pose;
    Tracks tracks;
};

namespace {

// Moves the picture's centre to the origin first, so that rotation and scale turn about the
// centre: for a 100 x 40 picture the corner (0, 0) becomes (-50, -20).
AffineTransform attachmentToBone(const RegionAttachment& a) {
    return AffineTransform::translation(-a.width / 2, -a.height / 2)
        .then(placement(a.x, a.y, a.rotation, a.scaleX, a.scaleY));
}

// Keeps the slash, so a file name can be appended directly: "a/b.atlas" gives "a/", and a name
// without a slash gives "".
std::string folderOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::unique_ptr<Loaded> load(const std::string& jsonFile, const std::string& atlasFile,
                             float skeletonScale) {
    // NaN <= 0 is false, so the finite test is what turns NaN away.
    if (!std::isfinite(skeletonScale) || skeletonScale <= 0) {
        log(kEngineTag, "skeleton %s: scale %g is not a positive number", jsonFile.c_str(),
            double(skeletonScale));
        return nullptr;
    }
    auto atlasBytes = Files::instance().readResource(atlasFile);
    if (!atlasBytes) {
        log(kEngineTag, "atlas %s: cannot read the file", atlasFile.c_str());
        return nullptr;
    }
    auto jsonBytes = Files::instance().readResource(jsonFile);
    if (!jsonBytes) {
        log(kEngineTag, "skeleton %s: cannot read the file", jsonFile.c_str());
        return nullptr;
    }
    std::optional<Atlas> atlas = readAtlas(*atlasBytes, atlasFile);
    if (!atlas) return nullptr;
    std::optional<SkeletonData> data = readSkeletonJson(*jsonBytes, jsonFile);
    if (!data) return nullptr;

    std::vector<RefPtr<Texture>> pages;
    for (const std::string& page : atlas->pages) {
        pages.emplace_back(TextureCache::instance().addImage(folderOf(atlasFile) + page));
    }
    // The keys and pointers borrow from `atlas`, which must stay unchanged until the attachments
    // below are bound.
    std::map<std::string_view, const AtlasRegion*> regions;
    for (const AtlasRegion& r : atlas->regions) {
        const RefPtr<Texture>& page = pages[r.page];
        // An empty texture has no size to check against; the skeleton still loads and draw() skips
        // that page. Touching the edge is allowed: x 100 plus width 28 fits a page 128 wide.
        if (!page->isEmpty() &&
            (r.x + r.width > page->width() || r.y + r.height > page->height())) {
            log(kEngineTag, "atlas %s: region '%s' lies outside its page", atlasFile.c_str(),
                r.name.c_str());
            return nullptr;
        }
        // When a region name repeats, emplace keeps the first.
        regions.emplace(r.name, &r);
    }

    auto loaded = std::make_unique<Loaded>(jsonFile, std::move(*data), skeletonScale);
    for (const SlotData& slot : loaded->data.slots) {
        // A slot without attachments still gets its empty list, or the later slots would shift out
        // of step.
        std::vector<BoundAttachment>& bound = loaded->attachments.emplace_back();
        for (const RegionAttachment& a : slot.attachments) {
            auto found = regions.find(a.region);
            if (found == regions.end()) {
                log(kEngineTag, "skeleton %s: attachment '%s' needs region '%s', missing from %s",
                    jsonFile.c_str(), a.name.c_str(), a.region.c_str(), atlasFile.c_str());
                return nullptr;
            }
            const AtlasRegion& r = *found->second;
            bound.push_back({pages[r.page],
                             Rect(float(r.x), float(r.y), float(r.width), float(r.height)),
                             Size(a.width, a.height), attachmentToBone(a)});
        }
    }
    return loaded;
}

}  // namespace

}  // namespace skeleton

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

// A failed load still returns a node, one that shows nothing; null means only that the node itself
// could not be set up.
SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float skeletonScale) {
    auto* node = autoreleased(new SkeletonNode(), &SkeletonNode::init);
    if (!node) return nullptr;
    node->loaded_ = skeleton::load(jsonFile, atlasFile, skeletonScale);
    node->scheduleUpdate();
    return node;
}

void SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    queueAnimation(track, name, loop, 0, true);
}

void SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    queueAnimation(track, name, loop, delay, false);
}

void SkeletonNode::queueAnimation(int track, const std::string& name, bool loop, float delay,
                                  bool replace) {
    if (!loaded_) return;  // the failed load was logged
    const skeleton::AnimationData* animation = loaded_->data.findAnimation(name);
    if (!animation) {
        log(kEngineTag, "skeleton %s: no animation '%s'", loaded_->fileName.c_str(), name.c_str());
        return;
    }
    if (replace) {
        loaded_->tracks.set(track, *animation, loop);
    } else {
        // A negative or non-finite delay counts as 0. NaN would pass the `overshoot < 0` test in
        // Tracks::advance and end up in the next entry's clock.
        loaded_->tracks.add(track, *animation, loop,
                            std::isfinite(delay) ? std::max(delay, 0.0f) : 0);
    }
    // Poses at once, so a new animation shows its first frame without waiting for update(). An
    // entry still waiting out its delay changes nothing yet.
    loaded_->tracks.apply(loaded_->pose);
}

// Only the queue goes: the pose keeps the values the track last wrote.
void SkeletonNode::clearTrack(int track) {
    if (loaded_) loaded_->tracks.clear(track);
}

void SkeletonNode::clearTracks() {
    if (loaded_) loaded_->tracks.clearAll();
}

// Tracks keep running, so the next update() writes their animated values over the setup pose.
void SkeletonNode::setToSetupPose() {
    if (loaded_) loaded_->pose.setToSetupPose();
}

// A negative scale becomes 0, which freezes playback; a non-finite one leaves the old scale in
// place.
void SkeletonNode::setTimeScale(float scale) {
    if (std::isfinite(scale)) timeScale_ = std::max(scale, 0.0f);
}

// A finished one-shot is still reported, because it stays at the front of its track until
// something replaces it.
std::string SkeletonNode::currentAnimation(int track) const {
    const skeleton::AnimationData* a = loaded_ ? loaded_->tracks.current(track) : nullptr;
    return a ? a->name : std::string();
}

std::optional<BonePose> SkeletonNode::bonePose(const std::string& bone) const {
    int index = loaded_ ? loaded_->data.findBone(bone) : -1;
    if (index == -1) return std::nullopt;
    return loaded_->pose.bone(index);
}

std::string SkeletonNode::slotAttachment(const std::string& slot) const {
    int index = loaded_ ? loaded_->data.findSlot(slot) : -1;
    if (index == -1) return {};
    int shown = loaded_->pose.slotAttachment(index);
    return shown == -1 ? std::string() : loaded_->data.slots[index].attachments[shown].name;
}

// A NaN step would stay in the track clocks for good, so it is dropped here.
void SkeletonNode::update(float dt) {
    if (!loaded_ || !std::isfinite(dt) || dt < 0) return;
    loaded_->tracks.advance(dt * timeScale_, loaded_->pose);
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& nodeToTarget) {
    if (!loaded_) return;
    const skeleton::Loaded& l = *loaded_;
    // The skeleton scale applies before the node's transform: at scale 0.5 a point at x = 200
    // enters `nodeToTarget` as 100.
    AffineTransform skeletonToTarget =
        AffineTransform::scaling(l.scale, l.scale).then(nodeToTarget);
    std::vector<AffineTransform> world = l.pose.worldTransforms();
    for (size_t slot = 0; slot < l.data.slots.size(); ++slot) {
        int shown = l.pose.slotAttachment(int(slot));
        if (shown == -1) continue;
        const skeleton::BoundAttachment& a = l.attachments[slot][shown];
        if (a.texture->isEmpty()) continue;  // the missing page was logged by the cache
        TexturedQuad quad;
        quad.texture = a.texture.get();
        quad.source = a.source;
        quad.size = a.size;
        // The order matters: picture corner to bone, bone to skeleton, then skeleton to target.
        quad.toTarget = a.toBone.then(world[l.data.slots[slot].bone]).then(skeletonToTarget);
        quad.tint = Color4B{color_.r, color_.g, color_.b, opacity_};
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
