/*
 * Keeps boolean and integer settings in two maps in memory, backed by one JSON file. The first
 * read, write or flush loads the file, and setters then change memory alone until flush() writes
 * both maps out. One mutex covers the maps and the loaded flag, so each public call takes it
 * before loadIfNeeded(), which doesn't lock for itself.
 */
#include "engine/settings.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

// {"bool": {"key": true, ...}, "int": {"key": 3, ...}}
constexpr const char* kBoolSection = "bool";
constexpr const char* kIntSection = "int";

// The unsigned case comes first because reading a huge unsigned value as long long would wrap:
// 18446744073709551615 would turn into -1 and pass the range test below. Fractions such as 3.0 are
// refused, as they aren't stored as integers.
bool fitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<unsigned long long>() <= unsigned(std::numeric_limits<int>::max());
    }
    return value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
           value.get<long long>() <= std::numeric_limits<int>::max();
}

std::string storePath() {
    return Files::instance().writablePath() + Settings::kFileName;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

// The fallback is returned but not stored, so a later flush() doesn't write it.
bool Settings::getBool(const std::string& key, bool fallback) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = bools_.find(key);
    return it == bools_.end() ? fallback : it->second;
}

int Settings::getInt(const std::string& key, int fallback) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

void Settings::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    bools_[key] = value;
}

void Settings::setInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    ints_[key] = value;
}

bool Settings::flush() {
    std::lock_guard lock(mutex_);
    // Loading first matters even when nothing was read yet: flushing empty maps would wipe the
    // entries already in the file.
    loadIfNeeded();
    nlohmann::json document = {{kBoolSection, nlohmann::json::object()},
                               {kIntSection, nlohmann::json::object()}};
    for (const auto& [key, value] : bools_) document[kBoolSection][key] = value;
    for (const auto& [key, value] : ints_) document[kIntSection][key] = value;
    const std::string text = document.dump(2) + "\n";
    const std::string path = storePath();
    if (!Files::instance().writeFileAtomically(path,
                                               std::vector<uint8_t>(text.begin(), text.end()))) {
        log(kEngineTag, "settings not saved to %s", path.c_str());
        return false;
    }
    return true;
}

void Settings::reload() {
    std::lock_guard lock(mutex_);
    // loadIfNeeded() clears both maps before it reads, so values set since the last flush() are
    // dropped.
    loaded_ = false;
    loadIfNeeded();
}

void Settings::loadIfNeeded() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is tried and logged once, not on every
    // access; reload() makes it try again.
    loaded_ = true;
    bools_.clear();
    ints_.clear();
    const std::string path = storePath();
    const auto bytes = Files::instance().readFile(path);
    if (!bytes) {
        log(kEngineTag, "no settings at %s: using defaults", path.c_str());
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the is_object()
    // test below refuses.
    const auto document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    // A section may be missing (no keys of that kind); anything else out of shape is corrupt.
    const auto sectionOk = [&](const char* name) {
        return !document.contains(name) || document[name].is_object();
    };
    if (!document.is_object() || !sectionOk(kBoolSection) || !sectionOk(kIntSection)) {
        log(kEngineTag, "settings at %s are unreadable: using defaults", path.c_str());
        return;
    }
    // Declared outside the lambda because section() returns a reference to it, which must stay
    // valid through both loops.
    const nlohmann::json empty = nlohmann::json::object();
    const auto section = [&](const char* name) -> const nlohmann::json& {
        return document.contains(name) ? document[name] : empty;
    };
    bool skipped = false;
    for (const auto& [key, value] : section(kBoolSection).items()) {
        if (value.is_boolean()) {
            bools_[key] = value.get<bool>();
        } else {
            skipped = true;
        }
    }
    for (const auto& [key, value] : section(kIntSection).items()) {
        if (fitsInt(value)) {
            ints_[key] = int(value.get<long long>());
        } else {
            skipped = true;
        }
    }
    if (skipped) log(kEngineTag, "settings at %s: malformed entries skipped", path.c_str());
}

}  // namespace engine
