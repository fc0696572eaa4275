// Every generated sound plays at one loudness (EBU R128 measured by ffmpeg): voice lines and
// effects at -16 LUFS, the music at -20, within 1 LU, with true peaks at most -1 dBTP.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Loudness {
    double integrated = -99, truePeak = 99;
    bool measured = false;
};

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// ffmpeg's summary of a sound; one shorter than the 0.4 s gating block is measured over that
// block, as if silence followed it (the resource build measures the same way).
Loudness measure(const fs::path& file) {
    const std::string command = "ffmpeg -nostdin -nostats -hide_banner -i " +
                                shellQuoted(file.string()) +
                                " -af 'apad=whole_dur=0.4,ebur128=peak=true' -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
    Loudness l;
    const size_t summary = output.rfind("Summary:");
    if (summary == std::string::npos) return l;
    std::istringstream lines(output.substr(summary));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "I:") l.measured = bool(words >> l.integrated);
        if (key == "Peak:") words >> l.truePeak;
    }
    return l;
}

TEST(SoundLoudness, EverySoundIsAtItsLevelWithRoomAtThePeaks) {
    std::ifstream manifest(MOONBLOOM_MANIFEST);
    std::vector<std::string> outliers;
    int sounds = 0;
    for (std::string name; std::getline(manifest, name);) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mp3") != 0) continue;
        ++sounds;
        const double target = name == "music.mp3" ? -20 : -16;
        const Loudness l = measure(fs::path(MOONBLOOM_RESOURCE_DIR) / name);
        char row[200];
        std::snprintf(row, sizeof row, "  \"%s\": %.1f LUFS (target %.0f), true peak %.1f dBTP",
                      name.c_str(), l.integrated, target, l.truePeak);
        if (!l.measured || l.integrated < target - 1 || l.integrated > target + 1 ||
            l.truePeak > -1)
            outliers.push_back(row);
    }
    ASSERT_GT(sounds, 0) << "the manifest names no sound";
    std::string table;
    for (const std::string& row : outliers) table += row + "\n";
    EXPECT_TRUE(outliers.empty()) << outliers.size() << " of " << sounds
                                  << " sounds are off their level:\n"
                                  << table;
}

}  // namespace
