/*
 * Fills a fresh temporary directory with symbolic links to the entries of the shared resource
 * directory, and deletes it on destruction. Removing or replacing a top-level entry acts on the
 * link, so the shared file behind it stays as it was.
 */
#include "ResourceVariant.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/texture_cache.h"

namespace fs = std::filesystem;

ResourceVariant::ResourceVariant() {
    std::string pattern = (fs::temp_directory_path() / "moonbloom-resources-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (const auto& entry : fs::directory_iterator(GameHarness::resourceDir()))
        fs::create_symlink(entry.path(), fs::path(root_) / entry.path().filename());
}

ResourceVariant::~ResourceVariant() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ResourceVariant::leaveOut(const std::string& picture) {
    remove(picture);
    const fs::path sizes = fs::path(root_) / engine::TextureCache::kPictureSizesFile;
    std::ifstream in(sizes);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // The name is all that follows the second space, so it may hold spaces itself: "12 34 a
        // b.png" yields "a b.png".
        const size_t name = line.find(' ', line.find(' ') + 1);
        if (name == std::string::npos || line.substr(name + 1) != picture) kept += line + "\n";
    }
    in.close();
    replace(engine::TextureCache::kPictureSizesFile, kept);
}

void ResourceVariant::remove(const std::string& name) {
    fs::remove(fs::path(root_) / name);
}

void ResourceVariant::replace(const std::string& name, const std::string& bytes) {
    // The link has to go first: opening it for writing would follow it and overwrite the shared
    // file.
    remove(name);
    std::ofstream(fs::path(root_) / name, std::ios::binary) << bytes;
}
