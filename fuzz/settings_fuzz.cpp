// Puts arbitrary bytes in place of the settings file of a scratch writable directory, reloads
// the store and reads it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "engine/settings.h"

namespace {

// Under TMPDIR, which tools/fuzz points at memory where it can: a run writes the file anew.
std::string scratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "settings_fuzz.XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (!dir) std::abort();
    static std::string made = dir;
    std::atexit([] { std::filesystem::remove_all(made); });
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string store = [] {
        const std::string dir = scratchDirectory();
        engine::Files::instance().setWritablePath(dir);
        return engine::Files::instance().writablePath() + engine::Settings::kFileName;
    }();
    // A plain write: the atomic one syncs to disk, which would make every run slow.
    std::ofstream(store, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::Settings& settings = engine::Settings::instance();
    settings.reload();
    settings.getBool("IsLocalAppLanguage");
    settings.getInt("MyMultiLanguageID");
    settings.getBool("");
    settings.getInt("level", -1);
    return 0;
}
