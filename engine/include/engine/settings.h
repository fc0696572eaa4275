// The key-value settings store: bool and int keys, one file in the writable directory.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

class Settings {
public:
    static Settings& instance();

    // Values (missing keys give the default)
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Storage
    bool flush();   // temp file, fsync, rename; false (and a log line) on failure
    void reload();  // re-reads the file; missing or corrupt: defaults, one log line
    static constexpr const char* kFileName = "settings.json";

private:
    Settings() = default;
    void loadIfNeeded();
    std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
};

}  // namespace engine
