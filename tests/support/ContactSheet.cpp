// Plays the scene tour and writes a picture of each state, plus one sheet of quarter-size
// pictures a scene, for looking at every screen at once.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "SceneTour.h"
#include "engine/director.h"
#include "engine/image.h"

namespace {

constexpr int kColumns = 4, kShrink = 4;

// Replaces each byte that is not a letter or digit, so "Level 2: spa" becomes "Level-2--spa". The
// cast is needed because isalnum is undefined for negative values, which a plain char may hold.
std::string fileName(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name;
}

// Box-filtered quarter-size copy of a frame, placed in the sheet.
void paste(engine::Image& sheet, const engine::Image& frame, int index) {
    const int w = frame.width / kShrink, h = frame.height / kShrink;
    const int left = (index % kColumns) * (w + 4), top = (index / kColumns) * (h + 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Sixteen bytes add up to at most 4080, and dividing by 16 brings the average back
                // into a byte.
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += frame.pixels[(size_t(y * kShrink + dy) * size_t(frame.width) +
                                             size_t(x * kShrink + dx)) *
                                                4 +
                                            size_t(c)];
                sheet.pixels[(size_t(top + y) * size_t(sheet.width) + size_t(left + x)) * 4 +
                             size_t(c)] = uint8_t(sum / (kShrink * kShrink));
            }
}

}  // namespace

int main(int argc, char** argv) {
    HarnessOptions options;
    int width = 0, height = 0;
    const bool sized = argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) == 2;
    if ((argc != 2 && !sized) || (sized && (width < 1 || height < 1))) {
        std::fprintf(stderr, "usage: scene_contact_sheet OUTDIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (sized) options.surface = engine::Size(float(width), float(height));
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int sceneNumber = 0;
    for (const tour::ScenePlay& play : tour::scenePlays()) {
        ++sceneNumber;
        std::vector<engine::Image> frames;
        // A new game for each scene, so nothing carries over from the one before. The frames are
        // declared first and are still there when the game ends.
        GameHarness game(options);
        if (sized) tour::arrive(game, play);
        play.play(game, [&](const std::string& state) {
            // The frame is stored before the name is built, so numbering starts at 1.
            frames.push_back(engine::Director::instance().captureFrame());
            const std::string name = std::to_string(sceneNumber) + "-" + fileName(play.name) + "-" +
                                     std::to_string(frames.size()) + "-" + fileName(state) + ".png";
            frames.back().savePngFile((out / name).string());
            std::printf("%s\n", name.c_str());
        });
        // The sheet takes its size from the first frame, so there must be one.
        if (frames.empty()) continue;
        engine::Image sheet;
        // Rounds up: 5 frames need (5 + 3) / 4 = 2 rows.
        const int rows = (int(frames.size()) + kColumns - 1) / kColumns;
        // Every frame of a scene must have the first one's size, because paste places each by its
        // own.
        sheet.width = kColumns * (frames[0].width / kShrink + 4);
        sheet.height = rows * (frames[0].height / kShrink + 4);
        // Opaque white, which remains in the gaps and unused cells.
        sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
        for (size_t i = 0; i < frames.size(); ++i) paste(sheet, frames[i], int(i));
        sheet.savePngFile(
            (out / ("sheet-" + std::to_string(sceneNumber) + "-" + fileName(play.name) + ".png"))
                .string());
    }
    return 0;
}
