// What --stats prints: for each scene as it is replaced, and for the whole run, the textures
// alive at most (and their pixels' bytes) and the peak resident memory.
#pragma once

#include <cstdio>
#include <string>

namespace desktop {

class MemoryStats {
public:
    explicit MemoryStats(std::FILE* out);
    void afterFrame();  // a new scene: the figures of the one that ended
    void finish();      // the last scene's and the whole run's

private:
    void printScene();

    std::FILE* out_;
    std::string scene_;  // the running scene's layer class, or the scene's own
    int textures_ = 0;   // the most alive during the scene
    size_t textureBytes_ = 0;
    double runPeakMb_ = 0;
    int runTextures_ = 0;
    size_t runTextureBytes_ = 0;
};

}  // namespace desktop
