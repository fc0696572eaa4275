// The desktop host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    bool headless = false;
    int width = 1024, height = 768;  // the surface size handed to the renderer's init
    std::string language;            // empty: from the environment's locale
    std::string dataDir;             // empty: the per-user data directory
    std::string resourceDir;         // empty: the generated set in the build tree
    std::optional<uint64_t> seed;    // empty: 1 headless, the clock in a window
    std::string script, record, log;
    bool mute = false;
    bool stats = false;  // memory figures per scene and for the run, on standard output
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

// Reading
ParsedOptions parseOptions(const std::vector<std::string>& args);  // without the program name
std::string usageText();

// Defaults from the environment
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
std::string defaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace desktop
