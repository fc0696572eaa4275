// Reads a skeleton JSON file into SkeletonData, refusing anything outside the documented limits.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "skeleton/skeleton_data.h"

namespace engine::skeleton {

namespace {

using nlohmann::json;

// Sizes and counts above these limits are refused rather than cut down. The key limit holds for
// each timeline separately, and the attachment limit for each slot.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxNesting = 24;
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxSlots = 512;
constexpr size_t kMaxAttachmentsPerSlot = 64;
constexpr size_t kMaxAnimations = 256;
constexpr size_t kMaxKeys = 10000;
// Bounds positions, angles and scale factors alike, in both directions.
constexpr double kMaxMagnitude = 1e6;
constexpr double kMaxSize = 16384;
constexpr double kMaxTime = 3600;

// Counts bracket depth outside strings, so a deeply nested file is refused before parsing.
bool nestingWithin(std::span<const uint8_t> bytes, int limit) {
    // This only counts and doesn't check that brackets match: a stray closing one may take depth
    // below zero, and the parser rejects such text afterwards.
    int depth = 0;
    bool inString = false, escaped = false;
    for (uint8_t c : bytes) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote doesn't end the
            // string and brackets behind it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 24, the 24th open bracket still passes and the 25th is refused.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Walks the parsed document; the first problem found is kept as the error.
class Reader {
public:
    // Empty as long as nothing has failed. Callers of member() rely on this to tell an absent
    // member from a wrong one.
    std::string error;

    // Returns false in every case, so a reader can report and leave in one statement. Later
    // messages don't replace the first.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // Absent and null both give the fallback, which isn't checked against the range. Both bounds
    // are inclusive, and out is left alone on failure.
    bool number(const json& object, const char* key, float fallback, double lo, double hi,
                const std::string& where, float& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            out = fallback;
            return true;
        }
        if (!it->is_number()) return fail(where + ": '" + key + "' must be a number");
        // The range is tested on the double, before narrowing to float, so rounding can't bring a
        // value just outside the limit back in.
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            return fail(where + ": '" + key + "' is out of range");
        }
        out = float(v);
        return true;
    }

    bool coordinate(const json& object, const char* key, float fallback, const std::string& where,
                    float& out) {
        return number(object, key, fallback, -kMaxMagnitude, kMaxMagnitude, where, out);
    }

    bool requiredString(const json& object, const char* key, const std::string& where,
                        std::string& out) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string()) {
            return fail(where + ": '" + key + "' must be a string");
        }
        out = it->get<std::string>();
        return true;
    }

    // Absent or null: nullopt; a string: its value.
    bool optionalString(const json& object, const char* key, const std::string& where,
                        std::optional<std::string>& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            out.reset();
            return true;
        }
        if (!it->is_string()) return fail(where + ": '" + key + "' must be a string or null");
        out = it->get<std::string>();
        return true;
    }

    // Absent: nullptr; present: must have the given kind.
    const json* member(const json& object, const char* key, json::value_t kind,
                       const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        // Null from here has two meanings, so callers must look at error after getting it. An
        // explicit JSON null counts as a wrong type, unlike in number() and optionalString().
        if (it->type() != kind) {
            fail(where + ": '" + key + "' has the wrong type");
            return nullptr;
        }
        return &*it;
    }

    bool readBones(const json& root, SkeletonData& data);
    bool readSlots(const json& root, SkeletonData& data);
    bool readAttachment(const json& value, const std::string& name, const std::string& where,
                        RegionAttachment& out);
    bool readAnimations(const json& root, SkeletonData& data);
    bool readAnimation(const json& value, const SkeletonData& data, AnimationData& out);
    bool readBoneKeys(const json& keys, BoneProperty property, const std::string& where,
                      std::vector<BoneKey>& out);
    bool readAttachmentKeys(const json& keys, const SlotData& slot, const std::string& where,
                            std::vector<AttachmentKey>& out);
    bool keyTime(const json& key, const std::string& where, float previous, float& out);
};

// Works in three passes: read every bone, turn parent names into indexes, then append the bones to
// data with parents first. Names are resolved only after the whole list is read, so a child may be
// listed before its parent.
bool Reader::readBones(const json& root, SkeletonData& data) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array()) return fail("'bones' must be a list");
    const json& list = *it;
    if (list.size() > kMaxBones) return fail("too many bones");

    // The parent here is an index into listed, in file order. BoneData::parent is an index into
    // data.bones, whose order can differ, and is filled in by the last pass.
    struct Listed {
        BoneData bone;
        std::optional<std::string> parentName;
        int parent = -1;
    };
    std::vector<Listed> listed;
    for (const json& value : list) {
        // Errors name the bone by its position until its name has been read.
        std::string where = "bone " + std::to_string(listed.size());
        if (!value.is_object()) return fail(where + " must be an object");
        Listed l;
        BonePose& p = l.bone.setup;
        if (!requiredString(value, "name", where, l.bone.name)) return false;
        where = "bone '" + l.bone.name + "'";
        if (!optionalString(value, "parent", where, l.parentName) ||
            !coordinate(value, "x", 0, where, p.x) || !coordinate(value, "y", 0, where, p.y) ||
            !coordinate(value, "rotation", 0, where, p.rotation) ||
            !coordinate(value, "scaleX", 1, where, p.scaleX) ||
            !coordinate(value, "scaleY", 1, where, p.scaleY)) {
            return false;
        }
        // Names must be unique because parents, slots and animations refer to bones by name.
        for (const Listed& other : listed) {
            if (other.bone.name == l.bone.name) return fail("duplicate " + where);
        }
        listed.push_back(std::move(l));
    }

    for (Listed& l : listed) {
        if (!l.parentName) continue;
        auto found = std::find_if(listed.begin(), listed.end(),
                                  [&](const Listed& o) { return o.bone.name == *l.parentName; });
        if (found == listed.end()) {
            return fail("bone '" + l.bone.name + "' has unknown parent '" + *l.parentName + "'");
        }
        l.parent = int(found - listed.begin());
    }

    // Order parents before children, keeping the listed order otherwise.
    std::vector<int> placedAt(listed.size(), -1);
    // Marks are never cleared and needn't be: a bone from a finished chain has been placed, and
    // the loop below stops at a placed bone before looking at its mark.
    std::vector<bool> visiting(listed.size(), false);
    for (size_t i = 0; i < listed.size(); ++i) {
        std::vector<int> chain;
        // Climbs from a bone to its root or to the first ancestor already placed. For the list
        // hand, arm, root, each the child of the next, the first round collects all three and
        // places root at 0, arm at 1 and hand at 2; the later rounds find nothing to do.
        for (int j = int(i); j != -1 && placedAt[j] == -1; j = listed[j].parent) {
            // Meeting a marked bone that isn't placed means this same climb passed it before, so
            // the parents form a loop. Without the check the climb would never end.
            if (visiting[j]) return fail("bone '" + listed[j].bone.name + "' is its own ancestor");
            visiting[j] = true;
            chain.push_back(j);
        }
        // The chain runs from child to ancestor, so it is placed backwards.
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
            BoneData bone = listed[*c].bone;
            int parent = listed[*c].parent;
            // The parent was placed either in an earlier round or in the previous step of this
            // loop, so its entry is never -1 here.
            bone.parent = parent == -1 ? -1 : placedAt[parent];
            // Must be taken before push_back, while the size still equals the index the bone will
            // get.
            placedAt[*c] = int(data.bones.size());
            data.bones.push_back(std::move(bone));
        }
    }
    return true;
}

bool Reader::readAttachment(const json& value, const std::string& name, const std::string& where,
                            RegionAttachment& out) {
    if (!value.is_object()) return fail(where + " must be an object");
    out.name = name;
    std::optional<std::string> region;
    if (!optionalString(value, "region", where, region) ||
        !coordinate(value, "x", 0, where, out.x) || !coordinate(value, "y", 0, where, out.y) ||
        !coordinate(value, "rotation", 0, where, out.rotation) ||
        !coordinate(value, "scaleX", 1, where, out.scaleX) ||
        !coordinate(value, "scaleY", 1, where, out.scaleY)) {
        return false;
    }
    // number() would quietly turn an absent size into 0, so presence is tested separately.
    if (!value.contains("width") || !value.contains("height")) {
        return fail(where + ": 'width' and 'height' are required");
    }
    if (!number(value, "width", 0, 0, kMaxSize, where, out.width) ||
        !number(value, "height", 0, 0, kMaxSize, where, out.height)) {
        return false;
    }
    // An attachment without a region uses its own name as the atlas region name. Whether the atlas
    // has such a region isn't checked here.
    out.region = region ? *region : name;
    return true;
}

// Needs data.bones complete, because each slot's bone name is turned into an index at once. The
// slots keep their listed order, which is the draw order.
bool Reader::readSlots(const json& root, SkeletonData& data) {
    const json* list = member(root, "slots", json::value_t::array, "skeleton");
    // Absent slots are allowed and leave the list empty; a value of the wrong type has set error
    // and fails.
    if (!list) return error.empty();
    if (list->size() > kMaxSlots) return fail("too many slots");

    for (const json& value : *list) {
        std::string where = "slot " + std::to_string(data.slots.size());
        if (!value.is_object()) return fail(where + " must be an object");
        SlotData slot;
        std::string boneName;
        std::optional<std::string> setupName;
        if (!requiredString(value, "name", where, slot.name)) return false;
        where = "slot '" + slot.name + "'";
        // Looks through the slots accepted so far, as the current one is appended only at the end
        // of the round.
        if (data.findSlot(slot.name) != -1) return fail("duplicate " + where);
        if (!requiredString(value, "bone", where, boneName) ||
            !optionalString(value, "attachment", where, setupName)) {
            return false;
        }
        slot.bone = data.findBone(boneName);
        if (slot.bone == -1) return fail(where + " names unknown bone '" + boneName + "'");

        if (const json* attachments = member(value, "attachments", json::value_t::object, where)) {
            if (attachments->size() > kMaxAttachmentsPerSlot) {
                return fail(where + " has too many attachments");
            }
            // The library keeps object members sorted by name, so attachment indexes follow name
            // order and not the order in the file.
            for (const auto& [name, attachment] : attachments->items()) {
                RegionAttachment a;
                if (!readAttachment(attachment, name, where + " attachment '" + name + "'", a)) {
                    return false;
                }
                slot.attachments.push_back(std::move(a));
            }
        } else if (!error.empty()) {
            return false;
        }

        // Has to wait until the attachments are read, since the name becomes an index into them.
        // Without a name the index stays -1 and the slot starts out showing nothing.
        if (setupName) {
            auto found =
                std::find_if(slot.attachments.begin(), slot.attachments.end(),
                             [&](const RegionAttachment& a) { return a.name == *setupName; });
            if (found == slot.attachments.end()) {
                return fail(where + " shows unknown attachment '" + *setupName + "'");
            }
            slot.setupAttachment = int(found - slot.attachments.begin());
        }
        data.slots.push_back(std::move(slot));
    }
    return true;
}

// Checks what bone keys and attachment keys share. Callers pass the time of the key before, or 0
// for the first.
bool Reader::keyTime(const json& key, const std::string& where, float previous, float& out) {
    if (!key.is_object()) return fail(where + ": every key must be an object");
    if (!key.contains("time")) return fail(where + ": every key needs a 'time'");
    if (!number(key, "time", 0, 0, kMaxTime, where, out)) return false;
    // Equal times are allowed: after a key at 0.5, another at 0.5 passes and one at 0.4 is
    // refused. Sampling depends on this order, because it finds keys by binary search.
    if (out < previous) return fail(where + ": key times go backwards");
    return true;
}

bool Reader::readBoneKeys(const json& keys, BoneProperty property, const std::string& where,
                          std::vector<BoneKey>& out) {
    // An empty list is refused because sampling reads a key without checking, and the duration is
    // taken from the last one.
    if (!keys.is_array() || keys.empty()) return fail(where + " must be a non-empty list");
    if (keys.size() > kMaxKeys) return fail(where + " has too many keys");
    float previous = 0;
    for (const json& key : keys) {
        BoneKey k;
        if (!keyTime(key, where, previous, k.time)) return false;
        previous = k.time;
        // The angle goes into x, where Pose::apply() looks for it, and y stays 0.
        if (property == BoneProperty::Rotate) {
            if (!coordinate(key, "angle", 0, where, k.x)) return false;
        } else {
            // Pose::apply() multiplies scale keys into the setup scale and adds translate keys to
            // the setup position, so 1 and 0 are the values that change nothing. A scale key with
            // only x 2 doubles the width and leaves y as it was.
            float fallback = property == BoneProperty::Scale ? 1 : 0;
            if (!coordinate(key, "x", fallback, where, k.x) ||
                !coordinate(key, "y", fallback, where, k.y)) {
                return false;
            }
        }
        std::optional<std::string> curve;
        if (!optionalString(key, "curve", where, curve)) return false;
        // An absent or null curve keeps the linear default from BoneKey.
        if (curve && *curve == "stepped") {
            k.curve = Curve::Stepped;
        } else if (curve && *curve != "linear") {
            return fail(where + ": unknown curve '" + *curve + "'");
        }
        out.push_back(k);
    }
    return true;
}

// The slot must already have its attachments, because names are turned into indexes into that
// slot's own list.
bool Reader::readAttachmentKeys(const json& keys, const SlotData& slot, const std::string& where,
                                std::vector<AttachmentKey>& out) {
    if (!keys.is_array() || keys.empty()) return fail(where + " must be a non-empty list");
    if (keys.size() > kMaxKeys) return fail(where + " has too many keys");
    float previous = 0;
    for (const json& key : keys) {
        AttachmentKey k;
        std::optional<std::string> name;
        if (!keyTime(key, where, previous, k.time) || !optionalString(key, "name", where, name)) {
            return false;
        }
        previous = k.time;
        // A key with no name, or a null one, keeps -1 and so hides whatever the slot was showing.
        if (name) {
            auto found = std::find_if(slot.attachments.begin(), slot.attachments.end(),
                                      [&](const RegionAttachment& a) { return a.name == *name; });
            if (found == slot.attachments.end()) {
                return fail(where + " names unknown attachment '" + *name + "'");
            }
            k.attachment = int(found - slot.attachments.begin());
        }
        out.push_back(k);
    }
    return true;
}

// Expects out.name to be set, since every message is built from it. Timelines are stored with bone
// and slot indexes, so those lists must be final before this runs.
bool Reader::readAnimation(const json& value, const SkeletonData& data, AnimationData& out) {
    const std::string where = "animation '" + out.name + "'";
    if (!value.is_object()) return fail(where + " must be an object");

    if (const json* bones = member(value, "bones", json::value_t::object, where)) {
        for (const auto& [boneName, timelines] : bones->items()) {
            const std::string boneWhere = where + " bone '" + boneName + "'";
            int bone = data.findBone(boneName);
            if (bone == -1) return fail(boneWhere + " does not exist");
            if (!timelines.is_object()) return fail(boneWhere + " must be an object");
            // Only these three members are read; others in the object are ignored. Going through
            // the table fixes the timeline order for a bone whatever the order in the file.
            static const std::pair<const char*, BoneProperty> kProperties[] = {
                {"rotate", BoneProperty::Rotate},
                {"translate", BoneProperty::Translate},
                {"scale", BoneProperty::Scale},
            };
            for (const auto& [key, property] : kProperties) {
                auto it = timelines.find(key);
                if (it == timelines.end()) continue;
                BoneTimeline timeline{bone, property, {}};
                if (!readBoneKeys(*it, property, boneWhere + " " + key, timeline.keys)) {
                    return false;
                }
                // Key times never go backwards, so the last key is the latest in its timeline.
                // Timelines ending at 1.5 and 2 give a duration of 2.
                out.duration = std::max(out.duration, timeline.keys.back().time);
                out.boneTimelines.push_back(std::move(timeline));
            }
        }
    } else if (!error.empty()) {
        return false;
    }

    if (const json* slots = member(value, "slots", json::value_t::object, where)) {
        for (const auto& [slotName, timelines] : slots->items()) {
            const std::string slotWhere = where + " slot '" + slotName + "'";
            int slot = data.findSlot(slotName);
            if (slot == -1) return fail(slotWhere + " does not exist");
            if (!timelines.is_object()) return fail(slotWhere + " must be an object");
            auto it = timelines.find("attachment");
            // A slot entry without attachment keys is accepted and adds no timeline.
            if (it == timelines.end()) continue;
            AttachmentTimeline timeline{slot, {}};
            if (!readAttachmentKeys(*it, data.slots[slot], slotWhere + " attachment",
                                    timeline.keys)) {
                return false;
            }
            out.duration = std::max(out.duration, timeline.keys.back().time);
            out.attachmentTimelines.push_back(std::move(timeline));
        }
    } else if (!error.empty()) {
        return false;
    }
    return true;
}

// Animations are optional, and each one takes its name from its member key. They are stored in
// name order, as the library sorts object members.
bool Reader::readAnimations(const json& root, SkeletonData& data) {
    const json* animations = member(root, "animations", json::value_t::object, "skeleton");
    if (!animations) return error.empty();
    if (animations->size() > kMaxAnimations) return fail("too many animations");
    for (const auto& [name, value] : animations->items()) {
        AnimationData animation;
        animation.name = name;
        if (!readAnimation(value, data, animation)) return false;
        data.animations.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

// Returns the first match. Readers above treat -1 as an unknown name and must test for it before
// using the result as an index.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return int(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return int(i);
    }
    return -1;
}

// The pointer refers into animations, so it doesn't survive a change to that vector or the end of
// the SkeletonData.
const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Cheap checks on the raw bytes come first, then parsing, then the Reader fills data from the
// parsed tree. Every failure goes through refuse(), which gives the one log line and the empty
// result that callers expect.
std::optional<SkeletonData> readSkeletonJson(std::span<const uint8_t> bytes,
                                             const std::string& fileName) {
    auto refuse = [&](const std::string& why) -> std::optional<SkeletonData> {
        log(kEngineTag, "skeleton %s: %s", fileName.c_str(), why.c_str());
        return std::nullopt;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("file is too large");
    if (!nestingWithin(bytes, kMaxNesting)) return refuse("nesting is too deep");

    json root;
    try {
        // Syntax errors carry a byte position, so they are caught first and reported with it. The
        // general handler takes other library errors, such as the one for 1e999, which doesn't fit
        // a double.
        root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
        return refuse("malformed JSON at byte " + std::to_string(e.byte));
    } catch (const json::exception&) {
        return refuse("malformed JSON (a number out of range)");
    }
    // The readers call find() on root by key, which works only on an object.
    if (!root.is_object()) return refuse("the top level must be an object");

    Reader reader;
    SkeletonData data;
    // The order is required: slots look up bones by name, and animations look up both. The chain
    // stops at the first failure, and the partly filled data is then thrown away.
    if (!reader.readBones(root, data) || !reader.readSlots(root, data) ||
        !reader.readAnimations(root, data)) {
        return refuse(reader.error);
    }
    return data;
}

}  // namespace engine::skeleton
