/*
 * Samples the live textures after each frame and keeps the highest figures for the current scene.
 * When the scene's name changes, the old scene is printed and folded into the run's maxima, and
 * counting starts again. Resident memory is not sampled: the kernel tracks its peak, which is read
 * when a scene is printed and then reset.
 */
#include "memory_stats.h"

#include <algorithm>
#include <fstream>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace desktop {

namespace {

constexpr double kMb = 1024.0 * 1024.0;

// The process's peak resident set since the last reset, in MB (Linux's VmHWM).
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The field is in kB, so "VmHWM: 51200 kB" gives 50.0; stod skips the blanks and stops at
        // the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// From here on the peak counts afresh (Linux: 5 into clear_refs).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string runningSceneName() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene) return "no scene";
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<engine::Layer*>(child)) return child->className();
    }
    return scene->className();
}

}  // namespace

MemoryStats::MemoryStats(std::FILE* out) : out_(out) {
    resetPeak();
}

void MemoryStats::afterFrame() {
    const std::string now = runningSceneName();
    // Scenes are told apart by name only, so two in a row with the same name count as one.
    if (now != scene_) {
        if (!scene_.empty()) printScene();
        scene_ = now;
        textures_ = 0;
        textureBytes_ = 0;
        resetPeak();
    }
    textures_ = std::max(textures_, engine::Texture::aliveCount());
    textureBytes_ = std::max(textureBytes_, engine::Texture::aliveBytes());
}

void MemoryStats::printScene() {
    const double peak = peakResidentMb();
    // The kernel's peak is reset for each scene, so the run's is the largest of theirs.
    runPeakMb_ = std::max(runPeakMb_, peak);
    runTextures_ = std::max(runTextures_, textures_);
    runTextureBytes_ = std::max(runTextureBytes_, textureBytes_);
    std::fprintf(out_, "stats: %s: textures alive %d, %.1f MB; peak rss %.1f MB\n", scene_.c_str(),
                 textures_, double(textureBytes_) / kMb, peak);
}

void MemoryStats::finish() {
    if (!scene_.empty()) printScene();
    std::fprintf(out_, "stats: the whole run: textures alive %d, %.1f MB; peak rss %.1f MB\n",
                 runTextures_, double(runTextureBytes_) / kMb, runPeakMb_);
    std::fflush(out_);
}

}  // namespace desktop
