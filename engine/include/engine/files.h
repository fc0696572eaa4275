// Where resources are read from and where the game may write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();

    // Roots
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return resourceRoot_; }
    void setWritablePath(const std::string& dir);
    std::string writablePath() const;  // ends with '/'

    // Reading
    std::string fullPathForResource(const std::string& name) const;  // name used exactly as written
    std::optional<std::vector<uint8_t>> readResource(const std::string& name) const;
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) const;
    bool fileExists(const std::string& path) const;

    // Writing (temp name, fsync, rename: never a half-written file)
    bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) const;
    void removeStaleTemporaries() const;  // at start: what an interrupted write left, logged

    // Watching: a host that keeps the writable files elsewhere (the browser's storage) saves
    // after each write; a packer learns which resources a screen reads.
    enum class Event { Read, Written };
    using Observer = std::function<void(Event event, const std::string& path)>;
    void setObserver(Observer observer);  // empty: nobody watches

private:
    Files() = default;
    void notify(Event event, const std::string& path) const;
    Observer observer_;
    std::string resourceRoot_ = ".";
    std::string writablePath_ = "./";
};

}  // namespace engine
